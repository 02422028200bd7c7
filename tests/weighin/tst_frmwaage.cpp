/*
 * Drives the weigh-in window TfrmWaage through Qt Test with a simulated serial scale. It covers
 * scanned start numbers and three-line labels, manual entry with year and club resolution, scale
 * readings, saving, moving a listed participant, and handing new participants to the register
 * window TfrmMain. Before every test, init loads the weigh-in test data, starts a Waagensimulator,
 * writes its port into the [waage] ini section and opens a fresh window; cleanup tears these down
 * in reverse order. Expected messages are taken by number with m_melder.nimm, and each test ends
 * with OBITRACK_KEINE_MELDUNG.
 */
#include "core/datenbank.h"
#include "core/zustand.h"
#include "register/gui/frmmain.h"
#include "setup/gui/frmvereine.h"
#include "support/fenstertest.h"
#include "support/texte.h"
#include "support/waagensimulator.h"
#include "weighin/gui/frmmatchcodevereinsliste.h"
#include "weighin/gui/frmwaage.h"
#include "wiegen_testdaten.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace obi;
using obi::test::Waagensimulator;

// Fixture owning one weigh-in window and one scale simulator per test, on top of the database and
// message recorder that FensterTest provides as m_db and m_melder.
class TstFrmWaage : public obi::test::FensterTest
{
    Q_OBJECT

    std::unique_ptr<TfrmWaage> m_w;
    // Simulated scale: port() is written into the ini so the window reads from it, antworten sets
    // the replies for the coming readings in order, and anfragen counts the requests it received.
    std::unique_ptr<Waagensimulator> m_waage;

    // Lookups by object name always search the current m_w, so they must not be used after m_w has
    // been reset.
    QLineEdit *edt(const char *name) { return feld(m_w.get(), name); }
    QPushButton *btn(const char *name) { return knopf(m_w.get(), name); }
    // A visible pnlWaage is how these tests tell that a participant is loaded and ready to be
    // weighed.
    bool panel() { return obi::test::kind<QFrame>(*m_w, "pnlWaage")->isVisible(); }
    QString status() { return obi::test::kind<QLabel>(*m_w, "lblStatus")->text(); }
    void tippen(const char *name, const QString &text) { FensterTest::tippen(*m_w, name, text); }
    // Runs a single-value SQL query on the test database; an unset column comes back as a null
    // QVariant, which gewichtUeberAllenGrenzenSpeichertNicht relies on.
    QVariant wert(const QString &sql) { return m_db.dm().einzelwert(sql); }

    // One line into the input field, ended with Enter as a scanner does.
    void eingeben(const QString &text)
    {
        tippen("edtIN", text);
        // Return is what makes the window evaluate the line; typing alone only fills edtIN.
        QTest::keyClick(edt("edtIN"), Qt::Key_Return);
        QCoreApplication::processEvents(); // the focus moves after the event
    }

    void waage_ini(const QString &zusatz = {})
    {
        // zusatz is appended as extra ini lines, e.g. "auto=1\n" in autoLiestBeimOeffnenDesPanels,
        // which calls this again while the window is already open.
        m_db.schreibeIni(QStringLiteral("[waage]\nserial=") + m_waage->port()
                         + QStringLiteral("\nmin=15\nmax=150\ntimeout=100\ntimer=3\n") + zusatz);
    }

    void oeffnen()
    {
        m_w = std::make_unique<TfrmWaage>();
        m_w->show();
        // Waiting for activation keeps the focusWidget checks in the tests deterministic.
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
    }

private Q_SLOTS:
    void init()
    {
        // When the base fixture cannot set up windows, init stops here and nothing below is
        // created.
        if (!fensterInit())
            return;
        // Order matters: the data comes first, then the simulator, whose port the ini needs, then
        // the window that reads that ini.
        QVERIFY(test::wiegen_testdaten(m_db.dm()));
        m_waage = std::make_unique<Waagensimulator>();
        QVERIFY(m_waage->bereit());
        waage_ini();
        oeffnen();
    }

    void cleanup()
    {
        // The window goes first, then the scale, then the base fixture's own teardown.
        m_w.reset();
        m_waage.reset();
        fensterCleanup();
    }

    void startnummerLaedtDenTeilnehmer()
    {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("OBITRACK - Waage"));
        QCOMPARE(m_w->focusWidget(), edt("edtIN"));
        QVERIFY(!btn("btnLabel")->isEnabled()); // labels are not printed here
        // The open count covers all three not-yet-weighed participants until one is loaded; then
        // it narrows to that participant's age class (U18: 2).
        QCOMPARE(obi::test::kind<QLabel>(*m_w, "lblOffen")->text(), QStringLiteral("Noch nicht gewogen: 3"));
        // Start number 123 followed by its check digit 9, which loads MEIER.
        eingeben(QStringLiteral("1239"));
        QVERIFY(panel());
        QCOMPARE(edt("edtSTNR")->text(), QStringLiteral("123"));
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("MEIER"));
        QCOMPARE(edt("edtLOS")->text(), QStringLiteral("1"));
        QCOMPARE(obi::test::kind<QLabel>(*m_w, "lblAKShow")->text(), QStringLiteral("U18"));
        QCOMPARE(edt("edtNameShow")->text(), QStringLiteral("MEIER, Hans"));
        QCOMPARE(edt("edtVERNShow")->text(), QStringLiteral("JC Mitte/BE"));
        // The weight field starts at 00,0 with the decimal comma in place.
        QCOMPARE(edt("edtGEWN")->text(), QStringLiteral("00,0")); // the decimal comma the weight is typed with
        QCOMPARE(m_w->focusWidget(), edt("edtGEWN"));
        QVERIFY(edt("edtIN")->text().isEmpty());
        // The age class fixes the sex.
        QCOMPARE(obi::test::kind<QComboBox>(*m_w, "cbMW")->currentText(), QStringLiteral("M"));
        QVERIFY(!obi::test::kind<QComboBox>(*m_w, "cbMW")->isEnabled());
        QCOMPARE(obi::test::kind<QLabel>(*m_w, "lblOffen")->text(), QStringLiteral("Noch nicht gewogen (U18): 2"));

        // A wrong check digit: the panel closes, the input stays for correcting it.
        eingeben(QStringLiteral("1238"));
        // Message 31008 must have been raised for 1238, exactly once for this input.
        QVERIFY(m_melder.nimm(31008));
        QVERIFY(!panel());
        QCOMPARE(m_w->focusWidget(), edt("edtIN"));
        // An unreadable barcode only sets the status line and raises no message.
        eingeben(QStringLiteral("X17"));
        QCOMPARE(status(), QStringLiteral("Barcode ungültig"));
        // The printed form of the card is read too.
        eingeben(QStringLiteral("45.2"));
        QVERIFY(panel());
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("BRAUN"));

        // "Initialisieren": whatever is typed next is a new participant.
        QTest::mouseClick(btn("btnClear"), Qt::LeftButton);
        QVERIFY(!panel());
        // After clearing, the start number reads 0 rather than empty.
        QCOMPARE(edt("edtSTNR")->text(), QStringLiteral("0"));
        QVERIFY(edt("edtNAME")->text().isEmpty());
        QCOMPARE(status(), QStringLiteral("Felder initialisiert"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void labelInBeliebigerReihenfolge()
    {
        // 9 + 10 + 8 characters: the G line carries 27.
        eingeben(QStringLiteral("VJC MITTE"));
        QVERIFY(!panel());
        // The G line splits as 009 for the year (2009), PAUL for the first name and 27 for the
        // total label length; the panel still waits for the remaining line.
        eingeben(QStringLiteral("G009PAUL27"));
        QVERIFY(!panel());
        QCOMPARE(edt("edtJG")->text(), QStringLiteral("2009"));
        QCOMPARE(edt("edtVNAM")->text(), QStringLiteral("Paul"));
        QCOMPARE(edt("edtPRFZ")->text(), QStringLiteral("27"));
        eingeben(QStringLiteral("NMUELLER"));
        // Only once all three lines are in does the panel open, whatever the order of scanning.
        QVERIFY(panel());
        QCOMPARE(edt("edtLen")->text(), QStringLiteral("27"));
        // Names and club are stored in mixed case although the label carries capitals.
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("Mueller"));
        QCOMPARE(edt("edtVERN")->text(), QStringLiteral("JC Mitte"));
        QCOMPARE(edt("edtLOS")->text(), QStringLiteral("1"));
        // A label carries no start number, so it stays at 0.
        QCOMPARE(edt("edtSTNR")->text(), QStringLiteral("0"));
        QCOMPARE(m_w->ermittelte_altersklasse(), QStringLiteral("U18"));

        // The same label with a wrong length check.
        QTest::mouseClick(btn("btnClear"), Qt::LeftButton);
        eingeben(QStringLiteral("NMUELLER"));
        // Here the G line claims 26 while the three lines still add up to 27 characters.
        eingeben(QStringLiteral("G009PAUL26"));
        eingeben(QStringLiteral("VJC MITTE"));
        // The mismatch raises 31023 only when the third line arrives, and the panel stays closed.
        QVERIFY(m_melder.nimm(31023));
        QVERIFY(!panel());
        QCOMPARE(edt("edtLen")->text(), QStringLiteral("27"));
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("Mueller")); // the fields stay
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void jahrgangBeimVerlassen()
    {
        // Each tippen moves on to the next field, so typing the name is what makes edtAK lose
        // focus and be upper-cased.
        tippen("edtAK", QStringLiteral("maenner"));
        tippen("edtNAME", QStringLiteral("Neu"));
        QCOMPARE(edt("edtAK")->text(), QStringLiteral("MAENNER")); // checked on leaving
        tippen("edtVNAM", QStringLiteral("Nina"));
        // Two-digit years are widened on leaving: 87 becomes 1987, while 05 and 00 become 2005 and
        // 2000.
        const std::pair<const char *, const char *> faelle[] = {{"87", "1987"}, {"05", "2005"}, {"00", "2000"}};
        for (const auto &[ein, aus] : faelle) {
            tippen("edtJG", QString::fromLatin1(ein));
            edt("edtNAME")->setFocus();
            QCOMPARE(edt("edtJG")->text(), QString::fromLatin1(aus));
        }
        // A single digit is left as typed, raises 31039 and sends the focus back; QTRY because the
        // focus returns after the event.
        tippen("edtJG", QStringLiteral("1"));
        edt("edtNAME")->setFocus();
        QCOMPARE(edt("edtJG")->text(), QStringLiteral("1"));
        QVERIFY(m_melder.nimm(31039));
        QTRY_COMPARE(m_w->focusWidget(), edt("edtJG"));

        // Enter in the year shows the age class it leads to.
        tippen("edtJG", QStringLiteral("1990"));
        QTest::keyClick(edt("edtJG"), Qt::Key_Return);
        // Return in the year field shows exactly one message of kind 'H' naming the class (1990
        // with MAENNER).
        QCOMPARE(m_melder.angezeigt.size(), 1);
        QCOMPARE(m_melder.angezeigt.first().text, QStringLiteral("Altersklasse: MAENNER"));
        QCOMPARE(m_melder.angezeigt.first().art, QChar(u'H'));
        // The shown messages are emptied after checking, before the closing no-message check.
        m_melder.angezeigt.clear();
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void altersklasseNichtEindeutig()
    {
        // setText fires no focus-out, so none of the leave-time checks run before btnWiegen is
        // clicked.
        edt("edtNAME")->setText(QStringLiteral("Neu"));
        edt("edtVNAM")->setText(QStringLiteral("Nina"));
        edt("edtJG")->setText(QStringLiteral("2010"));
        edt("edtVERN")->setText(QStringLiteral("TSV Nord"));
        auto *wiegen = obi::test::kind<QToolButton>(*m_w, "btnWiegen");
        wiegen->click();
        QVERIFY(m_melder.nimm(3002)); // M 2010: U18 and U15
        QVERIFY(!panel());
        QVERIFY(m_w->ermittelte_altersklasse().isEmpty());
        // With the age class given the year fits.
        edt("edtAK")->setText(QStringLiteral("u15"));
        wiegen->click();
        QVERIFY(panel());
        QCOMPARE(edt("edtAK")->text(), QStringLiteral("U15"));
        QCOMPARE(m_w->ermittelte_altersklasse(), QStringLiteral("U15"));
        // The club TSV Nord resolves to draw number 3.
        QCOMPARE(edt("edtLOS")->text(), QStringLiteral("3"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void unbekannterVereinSchnellerfassungAbgebrochen()
    {
        tippen("edtAK", QStringLiteral("MAENNER"));
        tippen("edtNAME", QStringLiteral("Neu"));
        tippen("edtVNAM", QStringLiteral("Nils"));
        tippen("edtJG", QStringLiteral("1985"));
        // An unknown club name; leaving the field resolves it.
        tippen("edtVERN", QStringLiteral("neuland"));
        Vereinsanfrage anfrage;
        // The handler is registered before the dialog opens; it records the request and cancels.
        beantworte<TfrmVereine>(QStringLiteral("frmVereine"), {[&anfrage](TfrmVereine &dlg) {
                                    anfrage = dlg.anfrage();
                                    dlg.reject();
                                }});
        edt("edtNAME")->setFocus(); // leaving the club resolves it
        // The quick-entry request comes in mode W with a completed name and federation, neither of
        // which was typed.
        QCOMPARE(anfrage.modus, QStringLiteral("W"));
        QCOMPARE(anfrage.name, QStringLiteral("SV Neuland"));
        QCOMPARE(anfrage.verband, QStringLiteral("NW"));
        // Cancelling raises 31030, leaves the panel closed and the draw number at 0, and still
        // three clubs in tournament 1.
        QVERIFY(m_melder.nimm(31030));
        QVERIFY(!panel());
        QCOMPARE(edt("edtLOS")->text(), QStringLiteral("0"));
        QCOMPARE(wert(QStringLiteral("select count(*) from vereine where VEWKNR = 1")).toInt(), 3);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void vereinslisteMitMehrerenTreffernUndSchnellerfassung()
    {
        tippen("edtAK", QStringLiteral("MAENNER"));
        tippen("edtNAME", QStringLiteral("Neu"));
        tippen("edtVNAM", QStringLiteral("Nils"));
        tippen("edtJG", QStringLiteral("1985"));
        // A partial name that matches two master-list entries and no club of the tournament.
        tippen("edtVERN", QStringLiteral("judo club"));
        // Two entries of the master list and no club of the tournament: the
        // master list opens filtered, the chosen one is created in the tournament.
        QString titel, filter;
        QStringList zeilen;
        beantworte<TfrmMatchcode_Vereinsliste>(QStringLiteral("frmMatchcode_Vereinsliste"),
                                               {[&](TfrmMatchcode_Vereinsliste &dlg) {
                                                   titel = dlg.windowTitle();
                                                   filter = feld(&dlg, "edtAusw")->text();
                                                   auto *grid = obi::test::kind<QTableView>(dlg, "grdSFL");
                                                   zeilen = spalte(grid, 0);
                                                   // Row 1 selects the second entry, "Judo Club
                                                   // Rot-Weiss", and Return confirms it.
                                                   grid->setCurrentIndex(grid->model()->index(1, 0));
                                                   QTest::keyClick(grid, Qt::Key_Return);
                                               }});
        Vereinsanfrage anfrage;
        beantworte<TfrmVereine>(QStringLiteral("frmVereine"), {[&anfrage](TfrmVereine &dlg) {
                                    anfrage = dlg.anfrage();
                                    // Saving the quick-entry dialog is what creates the club in
                                    // the tournament.
                                    knopf(&dlg, "btnSpeichern")->click();
                                }});
        // Return in the club field starts the resolution: the filtered list first, then the
        // quick-entry dialog.
        QTest::keyClick(edt("edtVERN"), Qt::Key_Return);
        // The title is compared exactly, trailing space included.
        QCOMPARE(titel, QStringLiteral("OBITRACK - Auswahl Verein "));
        // The list filter is the typed text upper-cased.
        QCOMPARE(filter, QStringLiteral("JUDO CLUB"));
        QCOMPARE(zeilen, texte({"Judo Club Rot", "Judo Club Rot-Weiss"}));
        QCOMPARE(anfrage.modus, QStringLiteral("W"));
        QCOMPARE(anfrage.name, QStringLiteral("Judo Club Rot-Weiss"));
        QCOMPARE(anfrage.verband, QStringLiteral("NW"));
        QVERIFY(panel());
        // The newly created club gets VELOS 4, which both edtLOS and the database row show.
        QCOMPARE(edt("edtLOS")->text(), QStringLiteral("4"));
        QCOMPARE(edt("edtVERNShow")->text(), QStringLiteral("Judo Club Rot-Weiss/NW"));
        QCOMPARE(wert(QStringLiteral("select VENAME from vereine where VEWKNR = 1 and VELOS = 4")).toString(),
                 QStringLiteral("Judo Club Rot-Weiss"));

        // A filter without a hit says so and chooses nothing.
        TfrmMatchcode_Vereinsliste leer(m_w.get(), QStringLiteral("gibt es nicht"));
        leer.show();
        // Message 9901 comes on showing, and the grid stays empty.
        QVERIFY(m_melder.nimm(9901));
        QCOMPARE(obi::test::kind<QTableView>(leer, "grdSFL")->model()->rowCount(), 0);
        knopf(&leer, "btnOK")->click();
        // With no row selected, OK chooses nothing.
        QVERIFY(!leer.gewaehlt());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void gewichtUeberAllenGrenzenSpeichertNicht()
    {
        eingeben(QStringLiteral("452"));
        QVERIFY(panel());
        // At 70 no class is found, so edtGEWK stays empty and OK neither saves nor closes.
        tippen("edtGEWN", QStringLiteral("70"));
        QTest::keyClick(edt("edtGEWN"), Qt::Key_Return);
        QVERIFY(edt("edtGEWK")->text().isEmpty());
        QTest::mouseClick(btn("btnOK"), Qt::LeftButton);
        QVERIFY(m_w->isVisible());
        QVERIFY(panel());
        // STGEWN stays NULL for participant 45, so nothing at all was written.
        QVERIFY(wert(QStringLiteral("select STGEWN from starter where STWKNR = 1 and STSTNR = 45")).isNull());

        // Typed within a limit: the class, then the focus on "Speichern".
        tippen("edtGEWN", QStringLiteral("51.5"));
        QTest::keyClick(edt("edtGEWN"), Qt::Key_Return);
        QCOMPARE(edt("edtGEWK")->text(), QStringLiteral("-52"));
        // QTRY because the focus moves to Speichern after the key event.
        QTRY_COMPARE(m_w->focusWidget(), btn("btnOK"));
        QTest::keyClick(btn("btnOK"), Qt::Key_Return);
        QCOMPARE(wert(QStringLiteral("select STGEWN from starter where STWKNR = 1 and STSTNR = 45")).toDouble(), 51.5);
        QCOMPARE(wert(QStringLiteral("select STGEWK from starter where STWKNR = 1 and STSTNR = 45")).toString(),
                 QStringLiteral("-52"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void waageLesenUndSpeichern()
    {
        // One queued reply, 72,5, for the single reading that follows.
        m_waage->antworten({Waagensimulator::antwort("72,5")});
        eingeben(QStringLiteral("1239"));
        QTest::mouseClick(btn("btnGetWeight"), Qt::LeftButton);
        // The window goes on while the scale answers; no second reading meanwhile.
        QVERIFY(m_w->liest_waage());
        QVERIFY(!btn("btnGetWeight")->isEnabled());
        QTRY_COMPARE(edt("edtGEWN")->text(), QStringLiteral("72,5"));
        // 72,5 for MEIER (U18) gives class +66.
        QCOMPARE(edt("edtGEWK")->text(), QStringLiteral("+66"));
        QTRY_COMPARE(m_w->focusWidget(), btn("btnOK"));
        QTest::mouseClick(btn("btnOK"), Qt::LeftButton);

        // Saved in place; the window stays open for the next one.
        QVERIFY(m_w->isVisible());
        QVERIFY(!panel());
        QCOMPARE(edt("edtSTNR")->text(), QStringLiteral("0"));
        QVERIFY(edt("edtNAME")->text().isEmpty());
        // zuletzt_gespeichert keeps the start number of the last save even though the fields are
        // cleared.
        QCOMPARE(m_w->zuletzt_gespeichert(), 123);
        // The status names the participant, the class and the weight with a decimal comma.
        QCOMPARE(status(), QStringLiteral("Gespeichert: MEIER, Hans (+66, 72,5 kg)"));
        QCOMPARE(wert(QStringLiteral("select STGEWN from starter where STWKNR = 1 and STSTNR = 123")).toDouble(), 72.5);
        QCOMPARE(wert(QStringLiteral("select STGEWK from starter where STWKNR = 1 and STSTNR = 123")).toString(),
                 QStringLiteral("+66"));
        // The open count drops from 3 to 2 and, with no participant loaded, is no longer narrowed
        // to a class.
        QCOMPARE(obi::test::kind<QLabel>(*m_w, "lblOffen")->text(), QStringLiteral("Noch nicht gewogen: 2"));
        QTRY_COMPARE(m_w->focusWidget(), edt("edtIN"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // A participant already in the generated list of his class: "Speichern"
    // into another class asks; Cancel stores nothing, OK moves him and his
    // open bouts there are decided against him.
    void umsetzenAusEinerListeNurNachFrage()
    {
        // Adds a generated list in which 123 stands in U18 -60 with one bout decided and two open.
        QVERIFY(test::wiegen_mit_liste(m_db.dm()));
        eingeben(QStringLiteral("1239"));
        QVERIFY(panel());
        tippen("edtGEWN", QStringLiteral("65,2"));
        QTest::keyClick(edt("edtGEWN"), Qt::Key_Return);
        // 65,2 gives -66, a class other than the listed -60, which is what triggers the question.
        QCOMPARE(edt("edtGEWK")->text(), QStringLiteral("-66"));
        const QString frage
            = QStringLiteral("MEIER, Hans steht bereits in der Wettkampfliste U18 -60 (1 Kampf "
                             "entschieden, 2 offen).\nTrotzdem in U18 -66 umsetzen? Die offenen "
                             "Kämpfe in U18 -60 werden wie bei einer Streichung gegen ihn entschieden.");
        // Counts his rows in the -60 list that are still open (WLSTAT below 5) among positions
        // below 1000.
        auto offen = [this] {
            return m_db.dm().anzahl_Saetze(
                QStringLiteral("select WLLPOS from wk_liste where WLWKNR = 1 and WLGEWK = '-60' and WLLPOS < 1000 and "
                               "WLSTAT < 5 and (WLBLAU = 123 or WLWEIS = 123)"));
        };

        // The first answer is false, as with pressing Cancel in the question.
        m_melder.antworten = {false};
        QTest::mouseClick(btn("btnOK"), Qt::LeftButton);
        QCOMPARE(m_melder.fragen, QStringList {frage});
        QVERIFY(panel()); // still on the participant
        QCOMPARE(status(),
                 QStringLiteral("Nicht gespeichert: MEIER steht in der Wettkampfliste U18 -60 (1 Kampf "
                                "entschieden, 2 offen)"));
        QCOMPARE(wert(QStringLiteral("select STGEWK from starter where STWKNR = 1 and STSTNR = 123")).toString(),
                 QStringLiteral("-60"));
        // STGEWN stays 0 and STGEWK stays -60, so nothing was stored.
        QVERIFY(wert(QStringLiteral("select STGEWN from starter where STWKNR = 1 and STSTNR = 123")).toDouble() == 0.0);
        QCOMPARE(offen(), 2);

        m_melder.fragen.clear();
        // The same question, now answered with OK.
        m_melder.antworten = {true};
        QTest::mouseClick(btn("btnOK"), Qt::LeftButton);
        QCOMPARE(m_melder.fragen, QStringList {frage});
        QVERIFY(!panel());
        QCOMPARE(m_w->zuletzt_gespeichert(), 123);
        QCOMPARE(wert(QStringLiteral("select STGEWK from starter where STWKNR = 1 and STSTNR = 123")).toString(),
                 QStringLiteral("-66"));
        // After moving him, none of his -60 bouts is still open.
        QCOMPARE(offen(), 0);
        // Both formerly open bouts now carry WLDEL = 1 and a WLSTNR other than 123.
        QCOMPARE(m_db.dm().anzahl_Saetze(QStringLiteral(
                     "select WLLPOS from wk_liste where WLWKNR = 1 and WLGEWK = '-60' and WLLPOS < 1000 and WLDEL = 1 "
                     "and (WLBLAU = 123 or WLWEIS = 123) and WLSTNR <> 123")),
                 2);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void fehlgeschlageneLesungLeertDasGewicht()
    {
        eingeben(QStringLiteral("1239"));
        // A weight is typed first, so the empty field afterwards shows that the reading cleared
        // it.
        tippen("edtGEWN", QStringLiteral("55"));
        // 151,0 lies above max=150 from waage_ini; this reading counts as failed with 31035.
        m_waage->antworten({Waagensimulator::antwort("151,0")});
        QTest::mouseClick(btn("btnGetWeight"), Qt::LeftButton);
        // QTRY waits until the asynchronous reading has ended.
        QTRY_VERIFY(!m_w->liest_waage());
        QVERIFY(m_melder.nimm(31035));
        QVERIFY(edt("edtGEWN")->text().isEmpty());
        QVERIFY(edt("edtGEWK")->text().isEmpty());

        // Silent scale.
        QTest::mouseClick(btn("btnGetWeight"), Qt::LeftButton);
        QTRY_VERIFY(!m_w->liest_waage());
        QVERIFY(m_melder.nimm(31034));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void autoLiestBeimOeffnenDesPanels()
    {
        // auto=1 makes opening the panel start a reading without pressing btnGetWeight.
        waage_ini(QStringLiteral("auto=1\n"));
        // 59,0 serves MEIER; the empty second reply serves the reading for 452, which fails.
        m_waage->antworten({Waagensimulator::antwort("59,0"), QByteArray()});
        eingeben(QStringLiteral("1239"));
        QTRY_COMPARE(edt("edtGEWN")->text(), QStringLiteral("59,0"));
        // 59,0 for MEIER gives -60, where 72,5 gave +66.
        QCOMPARE(edt("edtGEWK")->text(), QStringLiteral("-60"));
        QTRY_COMPARE(m_w->focusWidget(), btn("btnOK"));

        // A failed automatic reading leaves the weight empty, not 00.0.
        eingeben(QStringLiteral("452"));
        QTRY_VERIFY(!m_w->liest_waage());
        QVERIFY(m_melder.nimm(31034));
        // Empty, not 00,0, after the failed automatic reading.
        QVERIFY(edt("edtGEWN")->text().isEmpty());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void wiegeschleifeUebergibtNeueTeilnehmerDemRegister()
    {
        // Only the register's own weigh-in window may exist, so the fixture's window is dropped.
        m_w.reset();
        // The tournament name is set before wettkampf_uebernehmen takes the tournament over.
        zustand().aktueller_wettkampfname = QStringLiteral("Wiegeturnier");
        TfrmMain haupt;
        haupt.setze_startablauf(false);
        haupt.wettkampf_uebernehmen();
        haupt.show();
        QVERIFY(QTest::qWaitForWindowActive(&haupt));

        int runden = 0;
        // First handler: enters a new participant and saves, which hands him to the register.
        auto neuer = [&runden](TfrmWaage &w) {
            ++runden;
            // A failed check below returns early: close the window, or the loop waits forever.
            auto fehlschlag = qScopeGuard([&w] { w.close(); });
            // The offscreen platform leaves the register active under its
            // modal child, so the fields are filled without focus changes.
            feld(&w, "edtAK")->setText(QStringLiteral("MAENNER"));
            feld(&w, "edtNAME")->setText(QStringLiteral("NEUMANN"));
            feld(&w, "edtVNAM")->setText(QStringLiteral("Nils"));
            feld(&w, "edtJG")->setText(QStringLiteral("1985"));
            feld(&w, "edtVERN")->setText(QStringLiteral("tsv"));
            // "tsv" resolves to TSV Nord, whose draw number 3 is checked in the database below.
            QTest::keyClick(feld(&w, "edtVERN"), Qt::Key_Return); // resolves and opens the panel
            QVERIFY(obi::test::kind<QFrame>(w, "pnlWaage")->isVisible());
            feld(&w, "edtGEWN")->setText(QStringLiteral("70,4"));
            QTest::keyClick(feld(&w, "edtGEWN"), Qt::Key_Return);
            // 70,4 for MAENNER gives class -73.
            QCOMPARE(feld(&w, "edtGEWK")->text(), QStringLiteral("-73"));
            w.setProperty("beantwortet", false); // the loop shows the same window again
            fehlschlag.dismiss();
            QTest::mouseClick(knopf(&w, "btnOK"), Qt::LeftButton);
        };
        // Second handler: the reopened window must be empty, and closing it ends the loop.
        auto verlassen = [&runden](TfrmWaage &w) {
            ++runden;
            QVERIFY(w.uebergabe() == std::nullopt); // a new opening starts clean
            QVERIFY(feld(&w, "edtNAME")->text().isEmpty());
            QTest::mouseClick(knopf(&w, "btnClose"), Qt::LeftButton);
        };
        // Handlers are used in order; offen is read after the loop and must be 0, and runden
        // counts both calls.
        auto offen = beantworte<TfrmWaage>(QStringLiteral("frmWaage"), {neuer, verlassen});
        obi::test::kind<QAction>(haupt, "mnuWiegen")->trigger();
        QCOMPARE(*offen, 0);
        QCOMPARE(runden, 2);
        // The continue flag is cleared once the weigh-in loop ends by closing.
        QVERIFY(!zustand().wiegen_weiter);

        // The register stored the new participant with its own checks.
        QCOMPARE(wert(QStringLiteral("select count(*) from starter where STWKNR = 1 and STNAME = 'NEUMANN' and "
                                     "STVNAM = 'Nils' and STAKID = 'MAENNER' and STGEWK = '-73' and STJG = 1985 "
                                     "and STLOS = 3"))
                     .toInt(),
                 1);
        // The weight arrives as 70.4, stored by the register with its own checks.
        QCOMPARE(wert(QStringLiteral("select STGEWN from starter where STWKNR = 1 and STNAME = 'NEUMANN'")).toDouble(),
                 70.4);
        QCOMPARE(feld(&haupt, "edtNAME")->text(), QStringLiteral("NEUMANN"));
        QCOMPARE(feld(&haupt, "edtGEWN")->text(), QStringLiteral("70,4"));
        // The handed-over participant counts as saved, so the register shows no pending change.
        QVERIFY(!haupt.geaendert());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void registerLiestDieWaageInsGewichtsfeld()
    {
        m_w.reset();
        TfrmMain haupt;
        haupt.setze_startablauf(false);
        haupt.wettkampf_uebernehmen();
        haupt.show();
        // Waits only for exposure, not activation, before typing into the search field.
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        // The register stands on MEIER (U18).
        QTest::keyClicks(feld(&haupt, "edtSuchName"), QStringLiteral("MEIER"));
        QTest::keyClick(feld(&haupt, "edtSuchName"), Qt::Key_Return);
        QCOMPARE(feld(&haupt, "edtAKID")->text(), QStringLiteral("U18"));
        // 65,2 serves the first double-click; the empty reply serves the second.
        m_waage->antworten({Waagensimulator::antwort("65,2"), QByteArray()});
        // A double-click on the weight field reads the scale directly into it.
        QTest::mouseDClick(feld(&haupt, "edtGEWN"), Qt::LeftButton);
        QCOMPARE(feld(&haupt, "edtGEWN")->text(), QStringLiteral("65,2"));
        // 65,2 for U18 gives -66, as in the move test.
        QCOMPARE(feld(&haupt, "edtGEWK")->text(), QStringLiteral("-66"));
        QVERIFY(haupt.geaendert());
        // Exactly one request reached the scale for the first reading.
        QCOMPARE(m_waage->anfragen(), 1);

        // A failed reading empties the weight and leaves the class alone.
        QTest::mouseDClick(feld(&haupt, "edtGEWN"), Qt::LeftButton);
        // The empty reply makes the second reading fail with 31034.
        QVERIFY(m_melder.nimm(31034));
        QVERIFY(feld(&haupt, "edtGEWN")->text().isEmpty());
        // The class from the earlier reading remains while the weight is emptied.
        QCOMPARE(feld(&haupt, "edtGEWK")->text(), QStringLiteral("-66"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

// Creates the application, runs every private slot between init and cleanup, and needs the moc
// include for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TstFrmWaage)
#include "tst_frmwaage.moc"

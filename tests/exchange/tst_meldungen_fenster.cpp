// The registration-import windows along their main paths: reading a file
// into the check grid, checking, saving, broken files, and the DEM import.
#include "meldungen_testdaten.h"
#include "transfer_testdaten.h"

#include "core/datenbank.h"
#include "core/gui/aktionen.h"
#include "core/konfig.h"
#include "core/zustand.h"
#include "exchange/gui/frmimport_meldungen_dem.h"
#include "exchange/gui/frmimport_meldungen_struktur.h"
#include "exchange/gui/frmimport_meldungen_uni.h"
#include "register/demo.h"
#include "support/fenstertest.h"
#include "support/texte.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace obi;
using obi::test::kind;

namespace {

// The main window as a menu handler sees it: counts the register's readings
// and the wait indication.
class Kontext final : public Aktionskontext
{
public:
    // The handlers get no parent window.
    QWidget *eltern() override { return nullptr; }
    Registerstand registerstand() const override { return {}; }
    // Both ways of re-reading the register add to the same counter, so the test does not depend on
    // which one the handler calls.
    void neu_lesen(int) override { ++gelesen; }
    void suche_setzen(const Registerstand &) override { ++gelesen; }
    // Each switch of the wait indication is recorded in order; one on/off pair gives {true,
    // false}.
    void beschaeftigt(bool an) override { warten << an; }

    int gelesen = 0;
    QList<bool> warten;
};

} // namespace

// Window tests of the three registration imports on a demo tournament created for each test. m_wk
// holds its number, and every count is limited to it.
class TstMeldungenFenster : public obi::test::FensterTest
{
    Q_OBJECT

    int m_wk = 0;

    // Builds a path to a file in the test data's meldungen folder.
    static QString datei(const char *name) { return test::testdatei("meldungen/") + QString::fromUtf8(name); }
    static QStringList protokoll(const QWidget &w)
    {
        // Splits the protocol into lines; an empty text gives a single empty string.
        return kind<QPlainTextEdit>(&w, "memProtokoll")->toPlainText().split(u'\n');
    }
    static QTableWidget *grid(const QWidget &w) { return kind<QTableWidget>(&w, "grdImport"); }
    // Tells whether a window has a check grid. Only such windows are given a file in the menu
    // test.
    static bool aktion_hat_grid(const QWidget *w) { return w->findChild<QTableWidget *>(QStringLiteral("grdImport")); }

    int anzahl(const QString &sql, const QVariantList &werte = {}) { return m_db.dm().anzahl_Saetze(sql, werte); }
    int teilnehmer() { return anzahl(QStringLiteral("select * from starter where STWKNR = ?"), {m_wk}); }
    // Age class, weight class, year and club name of a participant found by name.
    QString starter(const char *name)
    {
        // Joins with vereine on the lot number, so a participant without a club row yields an
        // empty string.
        auto q = m_db.dm().abfrage(QStringLiteral("select STAKID, STGEWK, STJG, VENAME, VEVERB, VELOS from starter, "
                                                  "vereine where STWKNR = ? and VEWKNR = STWKNR and VELOS = STLOS "
                                                  "and STNAME = ?"),
                                   {m_wk, QString::fromUtf8(name)});
        if (!q || !q->next())
            return {};
        QStringList t;
        // Joins only the first five columns, leaving out VELOS, for example
        // "U15m|-50|2012|Judofreunde Testhausen|TST".
        for (int i = 0; i < 5; ++i)
            t << q->value(i).toString().trimmed();
        return t.join(u'|');
    }
    int los(const char *verein)
    {
        auto q = m_db.dm().abfrage(QStringLiteral("select VELOS from vereine where VEWKNR = ? and VENAME = ?"),
                                   {m_wk, QString::fromUtf8(verein)});
        // Returns 0 when no club of that name exists, which the lot checks below tell apart from a
        // real lot number.
        return q && q->next() ? q->value(0).toInt() : 0;
    }

    void starten(QWidget &w, const QString &pfad)
    {
        // Types the path into edtfn and clicks GO, as a user would.
        tippen(w, "edtfn", pfad);
        QTest::mouseClick(knopf(&w, "btnGO"), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        if (!fensterInit())
            return;
        // The demo tournament's number becomes the current one, so the windows work on it.
        const auto nr = demo_anlegen({120, 3});
        QVERIFY(nr.has_value());
        m_wk = *nr;
        zustand().aktueller_wettkampf = QString::number(m_wk);
        // The windows read their import settings from this ini. universellOhneImportAbschnitt
        // shows what happens when the [Import] section is missing.
        m_db.schreibeIni(test::meldungen_ini());
    }
    void cleanup() { fensterCleanup(); }

    void universellPruefenUndSpeichern()
    {
        const int vorher = teilnehmer();
        TfrmImport_Meldungen_uni w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Import Meldungen (universell)"));
        QCOMPARE(protokoll(w), texte({"Willkommen zum Import ...."}));
        // The grid stays hidden until a file has been read.
        QVERIFY(grid(w)->isHidden());
        starten(w, datei("fenster_uni.csv"));
        QVERIFY(grid(w)->isVisible());
        QCOMPARE(grid(w)->horizontalHeaderItem(0)->text(), QStringLiteral("Lfd."));
        // Column 3 holds the surnames and column 0 the running numbers.
        QCOMPARE(spalte(grid(w), 3), texte({"Adler", "Berger", "Cramer", "Dorn"}));
        QCOMPARE(spalte(grid(w), 0), texte({"1", "2", "3", "4"}));
        QCOMPARE(protokoll(w).first(), QStringLiteral("4 Sätze importiert"));
        QVERIFY(protokoll(w).contains(QStringLiteral("Import beendet")));

        // Checking completes the cells and names the faulty row; nothing is written.
        QTest::mouseClick(knopf(&w, "btnPruefen"), Qt::LeftButton);
        // Checking flags row 4 (Dorn) for its club.
        QVERIFY2(protokoll(w).contains(QStringLiteral("Zeile 4: Fehler bei Verein")),
                 qPrintable(protokoll(w).join(u'/')));
        // Checking fills in the age class of row 3 as U15m.
        QCOMPARE(zelle(grid(w), 2, 1), QStringLiteral("U15m"));
        QCOMPARE(teilnehmer(), vorher);
        QCOMPARE(grid(w)->rowCount(), 4);

        // An edited cell counts: the first name typed into the grid is saved.
        grid(w)->item(0, 4)->setText(QStringLiteral("Antonius"));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(teilnehmer(), vorher + 3);
        QCOMPARE(grid(w)->rowCount(), 1);
        QCOMPARE(spalte(grid(w), 3), texte({"Dorn"}));
        QCOMPARE(spalte(grid(w), 0), texte({"1"}));
        QVERIFY(protokoll(w).contains(QStringLiteral("Zeile 1: Fehler bei Verein")));
        QCOMPARE(starter("Adler"), QStringLiteral("U15m|-50|2012|Judofreunde Testhausen|TST"));
        QCOMPARE(starter("Cramer"), QStringLiteral("U15m|-46|2013|Budokan Probstadt|TST"));
        QCOMPARE(anzahl(QStringLiteral("select * from starter where STWKNR = ? and STVNAM = 'Antonius'"), {m_wk}), 1);
        // New clubs of a new federation start a block of their own.
        const int los1 = los("Judofreunde Testhausen");
        // New clubs of a new federation start a block of 20, for example lot 21, and the next new
        // club gets 22.
        QVERIFY(los1 > 0 && los1 % 20 == 1);
        QCOMPARE(los("Budokan Probstadt"), los1 + 1);

        // Saving again writes nothing twice; the row with the error stays.
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        // Saving again adds nothing, and the faulty row is still there.
        QCOMPARE(teilnehmer(), vorher + 3);
        QCOMPARE(grid(w)->rowCount(), 1);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void universellAusTabelle()
    {
        const int vorher = teilnehmer();
        TfrmImport_Meldungen_uni w;
        w.show();
        starten(w, datei("fenster_uni.xlsx"));
        QCOMPARE(spalte(grid(w), 3), texte({"Eckert", "Fuxbauer"}));
        // In the workbook, column 2 holds the weight class and column 5 the year.
        QCOMPARE(spalte(grid(w), 2), texte({"-52", "-60"}));
        QCOMPARE(spalte(grid(w), 5), texte({"2010", "2009"}));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(teilnehmer(), vorher + 2);
        // All rows are saved, so the grid is empty.
        QCOMPARE(grid(w)->rowCount(), 0);
        QCOMPARE(starter("Eckert"), QStringLiteral("U18w|-52|2010|Judoclub Tabellenhausen|XLS"));
        QCOMPARE(starter("Fuxbauer"), QStringLiteral("U18m|-60|2009|Judoclub Tabellenhausen|XLS"));
        // An emptied grid has nothing left to check.
        QTest::mouseClick(knopf(&w, "btnPruefen"), Qt::LeftButton);
        // Checking an empty grid yields message 9901.
        QVERIFY(m_melder.nimm(9901));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void kaputteDateiAendertNichts_data()
    {
        QTest::addColumn<QString>("pfad");
        // Two failing sources: a workbook without a worksheet, and a csv file that does not exist.
        QTest::newRow("kein Arbeitsblatt") << datei("fenster_kaputt.xlsx");
        QTest::newRow("fehlt") << datei("gibt_es_nicht.csv");
    }
    void kaputteDateiAendertNichts()
    {
        QFETCH(QString, pfad);
        const int vorher = teilnehmer();
        const int vereine = anzahl(QStringLiteral("select * from vereine"));
        TfrmImport_Meldungen_uni w;
        w.show();
        // A good file first: the broken one must not leave its rows behind.
        starten(w, datei("fenster_uni.csv"));
        QCOMPARE(grid(w)->rowCount(), 4);
        starten(w, pfad);
        QVERIFY(m_melder.nimm(19905));
        QVERIFY2(
            protokoll(w).first().startsWith(QStringLiteral("Datei ") + pfad + QStringLiteral(" kann nicht gelesen")),
            qPrintable(protokoll(w).join(u'/')));
        // The line must be longer than the prefix up to the colon, so a reason follows it.
        QVERIFY(protokoll(w).first().size()
                > (QStringLiteral("Datei ") + pfad + QStringLiteral(" kann nicht gelesen werden: ")).size());
        QVERIFY(grid(w)->isHidden());
        QCOMPARE(grid(w)->rowCount(), 0);
        // Saving with an empty grid yields 9901 and writes neither participants nor clubs.
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QVERIFY(m_melder.nimm(9901));
        QCOMPARE(teilnehmer(), vorher);
        QCOMPARE(anzahl(QStringLiteral("select * from vereine")), vereine);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void strukturErkenntDenTyp()
    {
        const int vorher = teilnehmer();
        TfrmImport_Meldungen_struktur w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Import Meldungen (Strukturierte Dateien)"));
        // The grid's headers are set before anything is read.
        QCOMPARE(grid(w)->horizontalHeaderItem(1)->text(), QStringLiteral("Alterskl."));

        // A file no type describes: said plainly, no grid.
        starten(w, datei("fenster_uni.csv"));
        QCOMPARE(m_melder.angezeigt.size(), 1);
        QCOMPARE(m_melder.angezeigt.takeFirst().text, QStringLiteral("Dateityp nicht erkannt"));
        QCOMPARE(feld(&w, "edtDTYP_Bez")->text(), QStringLiteral("Dateityp nicht erkannt"));
        QVERIFY(grid(w)->isHidden());

        // The age class is typed in lower case; after the read the field shows U15m.
        tippen(w, "edtAKID", QStringLiteral("u15M"));
        starten(w, datei("fenster_struktur.txt"));
        QVERIFY(m_melder.nimm(102));
        QCOMPARE(feld(&w, "edtAKID")->text(), QStringLiteral("U15m"));
        QCOMPARE(feld(&w, "edtDTYP_Bez")->text(), QStringLiteral("Vereinsmeldung mit Vereinssätzen"));
        QVERIFY(grid(w)->isVisible());
        // The third row has no surname.
        QCOMPARE(spalte(grid(w), 3), texte({"Adler", "Cramer", ""}));
        QCOMPARE(spalte(grid(w), 7),
                 texte({"Judofreunde Strukturhausen", "Judofreunde Strukturhausen", "Judofreunde Strukturhausen"}));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(teilnehmer(), vorher + 2);
        QCOMPARE(spalte(grid(w), 4), texte({"Niemand"}));
        QVERIFY(protokoll(w).contains(QStringLiteral("Zeile 1: Fehler bei Name")));
        QCOMPARE(starter("Cramer"), QStringLiteral("U15m|-43|2013|Judofreunde Strukturhausen|STR"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void menueOeffnetFensterUndLiestRegister_data()
    {
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("titel");
        QTest::newRow("univ") << QStringLiteral("mnuImportUniv")
                              << QStringLiteral("OBITRACK - Import Meldungen (universell)");
        QTest::newRow("struktur") << QStringLiteral("mnuImportStruktur")
                                  << QStringLiteral("OBITRACK - Import Meldungen (Strukturierte Dateien)");
        QTest::newRow("dem") << QStringLiteral("mnuImportDEM") << QStringLiteral("OBITRACK - Import Meldungen (DEM)");
    }
    void menueOeffnetFensterUndLiestRegister()
    {
        QFETCH(QString, aktion);
        QFETCH(QString, titel);
        Kontext k;
        QString gezeigt;
        // The universal window has rows in its grid: closing asks.
        if (aktion == u"mnuImportUniv")
            m_melder.antworten << true;
        // Runs while the window opened by the action is shown modally. It records the window's
        // title, reads the file where there is a grid, and closes the window with btnBeenden.
        imModalen([&gezeigt](QWidget *w) {
            gezeigt = w->windowTitle();
            if (aktion_hat_grid(w)) {
                // The wait indication of the main window while the file is read.
                tippen(*w, "edtfn", datei("fenster_uni.csv"));
                QTest::mouseClick(knopf(w, "btnGO"), Qt::LeftButton);
            }
            QTest::mouseClick(knopf(w, "btnBeenden"), Qt::LeftButton);
        });
        // ausloesen runs the registered action with the counting context.
        QVERIFY(Aktionsregister::instanz().ausloesen(aktion, k));
        QCOMPARE(gezeigt, titel);
        // Each opening leads to exactly one reading of the register.
        QCOMPARE(k.gelesen, 1);
        if (aktion == u"mnuImportUniv") {
            // The wait indication is switched on for the read and off afterwards.
            QCOMPARE(k.warten, (QList<bool> {true, false}));
            QCOMPARE(m_melder.fragen,
                     QStringList {QStringLiteral("4 Zeilen sind nicht gespeichert. Fenster trotzdem schließen ?")});
        }
        // The structured window also has a grid and shows "Dateityp nicht erkannt" for this file;
        // clearing it keeps that message from staying pending.
        m_melder.angezeigt.clear(); // the structured window finds no type for this file
    }

    // Rows read but not saved are not lost by a click on "Beenden", Escape or
    // the close box: closing asks, and "Abbrechen" keeps the window.
    void schliessenMitUngespeichertenZeilenFragt()
    {
        TfrmImport_Meldungen_uni w;
        w.show();
        // With nothing read, Escape closes the window without a question.
        QTest::keyClick(&w, Qt::Key_Escape); // nothing read yet: no question
        QVERIFY(!w.isVisible());
        QVERIFY(m_melder.fragen.isEmpty());

        w.show();
        starten(w, datei("fenster_uni.csv"));
        const QString frage = QStringLiteral("4 Zeilen sind nicht gespeichert. Fenster trotzdem schließen ?");
        // Three refusals for three close attempts (button, Escape, close()), so the window stays
        // visible.
        m_melder.antworten << false << false << false;
        QTest::mouseClick(knopf(&w, "btnBeenden"), Qt::LeftButton);
        QTest::keyClick(&w, Qt::Key_Escape);
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(m_melder.fragen, (QStringList {frage, frage, frage}));

        // After saving only the faulty row is left; saying yes closes.
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        m_melder.antworten << true;
        QTest::mouseClick(knopf(&w, "btnBeenden"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(m_melder.fragen.last(),
                 QStringLiteral("1 Zeilen sind nicht gespeichert. Fenster trotzdem schließen ?"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // The same file a second time: its rows are registered already and are
    // saved again only when the operator says so.
    void zweiterImportFragtVorDemSpeichern()
    {
        const int vorher = teilnehmer();
        TfrmImport_Meldungen_uni w;
        w.show();
        starten(w, datei("fenster_uni.csv"));
        // The first save stores 3 rows, and Dorn remains.
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(teilnehmer(), vorher + 3);

        // Reading the file again puts all 4 rows back into the grid.
        starten(w, datei("fenster_uni.csv"));
        // A no saves nothing and keeps all 4 rows; the protocol marks each already registered row.
        m_melder.antworten << false;
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(m_melder.fragen,
                 QStringList {QStringLiteral("3 Zeilen sind bereits gemeldet (Name, Vorname und Jahrgang wie bei "
                                             "einem Teilnehmer des Wettkampfs). Trotzdem speichern ?")});
        QCOMPARE(teilnehmer(), vorher + 3);
        QCOMPARE(grid(w)->rowCount(), 4);
        QVERIFY2(protokoll(w).contains(QStringLiteral("Zeile 1: Fehler bei bereits gemeldet")),
                 qPrintable(protokoll(w).join(u'/')));

        m_melder.antworten << true;
        // A yes saves the 3 rows a second time, making 6 more than at the start, and leaves only
        // Dorn.
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(teilnehmer(), vorher + 6);
        QCOMPARE(grid(w)->rowCount(), 1);
        QVERIFY(protokoll(w).contains(QStringLiteral("Adler, Anton: bereits gemeldet, trotzdem gespeichert")));
        // The wait indication is gone while the question waits.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // A newcomer without section [Import] is told where and what.
    void universellOhneImportAbschnitt()
    {
        // An empty ini has no [Import] section.
        m_db.schreibeIni(QString());
        TfrmImport_Meldungen_uni w;
        w.show();
        starten(w, datei("fenster_uni.csv"));
        QCOMPARE(m_melder.angezeigt.size(), 1);
        const QString text = m_melder.angezeigt.first().text;
        QVERIFY2(m_melder.nimm(31051), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("fehlt der Abschnitt [Import]")), qPrintable(text));
        // The message names the ini path with the platform's separators.
        QVERIFY2(text.contains(QDir::toNativeSeparators(ini_pfad())), qPrintable(text));
        QVERIFY(protokoll(w).first().contains(QStringLiteral("[Import]")));
        QVERIFY(grid(w)->isHidden());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void pickerMitF4()
    {
        TfrmImport_Meldungen_uni w;
        w.show();
        tippen(w, "edtAKID", QStringLiteral("U1"));
        QString filter;
        // The matchcode dialog is answered by copying its filter text and rejecting the dialog.
        beantworte<QDialog>(QStringLiteral("frmMatchcodeAK"), {[&filter](QDialog &dlg) {
                                filter = kind<QLineEdit>(dlg, "edtAusw")->text();
                                dlg.reject();
                            }});
        // F4 in edtAKID opens the picker with the typed text as its filter; rejecting the picker
        // leaves the field unchanged.
        QTest::keyClick(feld(&w, "edtAKID"), Qt::Key_F4);
        QCOMPARE(filter, QStringLiteral("U1"));
        QCOMPARE(feld(&w, "edtAKID")->text(), QStringLiteral("U1"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void kopfPrueftLosnummer()
    {
        TfrmImport_Meldungen_uni w;
        w.show();
        // Lot 99999 is refused with 21005 before the file is read; the grid stays hidden and focus
        // returns to edtLOS.
        tippen(w, "edtLOS", QStringLiteral("99999"));
        starten(w, datei("fenster_uni.csv"));
        QVERIFY(m_melder.nimm(21005));
        QVERIFY(grid(w)->isHidden());
        QCOMPARE(w.focusWidget(), feld(&w, "edtLOS"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void demMitLoeschen()
    {
        const int vorher = teilnehmer();
        TfrmImport_Meldungen_DEM w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Import Meldungen (DEM)"));
        tippen(w, "edtfn", datei("fenster_dem.csv"));
        tippen(w, "edtAKID", QStringLiteral("u15m"));
        // import_starten returns true after an import and false when it is cancelled, as the last
        // step shows.
        QVERIFY(w.import_starten());
        QCOMPARE(feld(&w, "edtAKID")->text(), QStringLiteral("U15m"));
        QCOMPARE(teilnehmer(), vorher + 3);
        // Iversen has an invalid year and is still saved, with year 0.
        QVERIFY2(protokoll(w).contains(QStringLiteral("Iversen, Ingo: Jahrgang ungültig")),
                 qPrintable(protokoll(w).join(u'/')));
        QVERIFY(protokoll(w).contains(QStringLiteral("3 Sätze importiert")));
        QCOMPARE(starter("Iversen"), QStringLiteral("U15m|-55|0|Judofreunde Demstadt|BAY"));

        // The corrected file replaces the clubs' earlier import.
        const int von = std::min(los("Judofreunde Demstadt"), los("TSV Demdorf"));
        // bis is one past the larger lot because the count uses STLOS < bis; for lots 41 and 42
        // that gives von 41 and bis 43. The same bounds go into the window.
        const int bis = std::max(los("Judofreunde Demstadt"), los("TSV Demdorf")) + 1;
        const int imBereich = anzahl(
            QStringLiteral("select * from starter where STWKNR = ? and STLOS >= ? and STLOS < ?"), {m_wk, von, bis});
        kind<QCheckBox>(&w, "chkLoeschen")->setChecked(true);
        tippen(w, "edtLosVon", QString::number(von));
        tippen(w, "edtLosBis", QString::number(bis));
        m_melder.antworten << true;
        QVERIFY(w.import_starten());
        // The question counts the participants in the range against all participants of the
        // tournament.
        QCOMPARE(m_melder.fragen,
                 QStringList {QStringLiteral("%1 von %2 Sätzen löschen").arg(imBereich).arg(vorher + 3)});
        QVERIFY(protokoll(w).contains(QStringLiteral("Sätze erfolreich gelöscht")));
        // The participants in the range are deleted, then the 3 rows are imported again.
        QCOMPARE(teilnehmer(), vorher + 3 - imBereich + 3);
        // Hansen appears exactly once, so the re-import did not double him.
        QCOMPARE(anzahl(QStringLiteral("select * from starter where STWKNR = ? and STNAME = 'Hansen'"), {m_wk}), 1);

        // Cancelled: nothing deleted, nothing imported.
        const int danach = teilnehmer();
        // Refusing the deletion stops the whole import: the call returns false, message 2002 is
        // shown, and the count is unchanged.
        m_melder.antworten << false;
        QVERIFY(!w.import_starten());
        QVERIFY(m_melder.nimm(2002));
        QCOMPARE(teilnehmer(), danach);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

QTEST_MAIN(TstMeldungenFenster)
#include "tst_meldungen_fenster.moc"

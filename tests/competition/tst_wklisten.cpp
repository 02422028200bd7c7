/*
 * GUI tests for the competition list window TfrmWKListen. Before each test, init seeds competition
 * 1 with the age classes U15 and U18, their weight classes and starters. Each test opens the
 * window, works its fields, radio buttons and buttons as a user would, and then checks the window
 * state, the rows written to wk_liste and the message numbers taken from m_melder with nimm.
 * Dialogs that the window opens (print preview, PDF file dialog, picker) are answered by callbacks
 * registered before the triggering click or key. Each test ends with OBITRACK_KEINE_MELDUNG on
 * m_melder.
 */
#include "competition/gui/frmwklisten.h"
#include "core/zustand.h"
#include "support/fenstertest.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace obi;
using obi::test::FensterStart;
using obi::test::kind;

namespace {

// Object names of the nine list type radio buttons. aktiveKnoepfe reports them in this order, and
// a button missing here is invisible to both helpers.
const char *const knopfNamen[]
    = {"rbKO128", "rbKO64", "rbKO32", "rbDoppelKO64", "rbDoppelKO32", "rbDoppelKO16", "rbPool8", "rbJeder", "rbAuto"};

} // namespace

// Each private slot is a QtTest case; init seeds the rows before every test and cleanup calls
// fensterCleanup after it, so every test starts from the same data.
class TstWKListen : public obi::test::FensterTest
{
    Q_OBJECT

    // Names of the enabled type buttons and of the ticked one.
    static QStringList aktiveKnoepfe(QWidget &w)
    {
        // Collects names in knopfNamen order, so comparisons such as the one in leerGeoeffnet
        // depend on that order.
        QStringList l;
        for (const char *n : knopfNamen)
            if (kind<QRadioButton>(w, n)->isEnabled())
                l << QString::fromLatin1(n);
        return l;
    }
    // Returns the first checked button in knopfNamen order; the empty string means no type is
    // ticked, which the tests use for "no preset".
    static QString angehakt(QWidget &w)
    {
        for (const char *n : knopfNamen)
            if (kind<QRadioButton>(w, n)->isChecked())
                return QString::fromLatin1(n);
        return {};
    }

    // Adds a weight class of competition 1; sort fixes the order in which classes of one age class
    // are walked. A failing QVERIFY returns only from this helper, but the test is still marked
    // failed.
    void klasse(const QString &ak, const QString &gk, int sort)
    {
        QVERIFY(m_db.dm().Execute_SQL(
            QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT) values (1, ?, ?, ?)"),
            {ak, gk, sort}));
    }

    void starter(int anzahl, const QString &ak, const QString &gk)
    {
        // Static, so start numbers keep rising across every init of the whole run and never
        // repeat; e.g. the first init uses 1 to 13 and the next one starts at 14.
        static int stnr = 0;
        for (int i = 0; i < anzahl; ++i) {
            ++stnr;
            // The lot STLOS is set to the start number and the surname to "Name<number>", so draws
            // are reproducible.
            QVERIFY(m_db.dm().Execute_SQL(
                QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                               "STSORT, STPLTZ, STSTAT) values (1, ?, ?, ?, ?, 'V', ?, 0, 0, '', 0)"),
                {stnr, ak, gk, QStringLiteral("Name%1").arg(stnr), stnr}));
        }
    }

    // Counts U15 rows of competition 1 for weight class gk. bedingung is appended verbatim to the
    // SQL, so it must begin with " and", as in " and WLLPOS < 1000".
    int zeilen(const QString &gk, const char *bedingung = "")
    {
        return m_db.dm().anzahl_Saetze(
            QStringLiteral("select * from wk_liste where WLWKNR = 1 and WLAKID = 'U15' and WLGEWK = ?")
                + QString::fromLatin1(bedingung),
            {gk});
    }
    // With OBITRACK_BILDSCHIRMFOTO set (a run under Xvfb) the screen with the
    // open dialog is saved there, to look at the preview as a user sees it.
    static void bildschirmfoto(QWidget &w)
    {
        const QString datei = qEnvironmentVariable("OBITRACK_BILDSCHIRMFOTO");
        // Without the variable nothing is resized or saved, so normal runs are unaffected.
        if (datei.isEmpty())
            return;
        w.resize(1200, 740);
        w.move(60, 10);
        // The wait lets the resized dialog lay out and paint before the whole screen (window id 0)
        // is grabbed.
        QTest::qWait(800);
        QApplication::primaryScreen()->grabWindow(0).save(datei);
    }

    // Counts rows over all classes, which lets tests prove that nothing was written outside the
    // class they checked.
    int alleZeilen() { return m_db.dm().anzahl_Saetze(QStringLiteral("select * from wk_liste")); }

    QString listentyp(const QString &gk)
    {
        // max() yields one value per class; with no rows it is null and toString gives an empty
        // string.
        return m_db.dm()
            .einzelwert(QStringLiteral("select max(WLLTYP) from wk_liste where WLWKNR = 1 and WLAKID = 'U15' and "
                                       "WLGEWK = ?"),
                        {gk})
            .toString();
    }

    // Types a class and presses Enter in the weight class, which checks it.
    static void klasseEingeben(QWidget &w, const QString &ak, const QString &gk)
    {
        // The age class is set first because the check triggered by Return in the weight class
        // uses it.
        kind<QLineEdit>(w, "edtAKID")->setText(ak);
        auto *gewk = kind<QLineEdit>(w, "edtGEWK");
        gewk->setText(gk);
        QTest::keyClick(gewk, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        // If the window environment cannot start, the test is not seeded.
        if (!fensterInit(FensterStart().mitIni()))
            return;
        for (const char *ak : {"U15", "U18"})
            QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("insert into klassen (AKWKNR, AKAKID) values (1, ?)"),
                                          {QString::fromLatin1(ak)}));
        // U15 weight classes in sort order: -40 (3 starters), ohne (2), -44 (6), -48 (none); U18
        // has -55 with 2 starters.
        const QString u15 = QStringLiteral("U15");
        klasse(u15, QStringLiteral("-40"), 1);
        klasse(u15, QStringLiteral("ohne"), 2);
        klasse(u15, QStringLiteral("-44"), 3);
        klasse(u15, QStringLiteral("-48"), 4);
        klasse(QStringLiteral("U18"), QStringLiteral("-55"), 1);
        starter(3, u15, QStringLiteral("-40"));
        starter(2, u15, QStringLiteral("ohne"));
        starter(6, u15, QStringLiteral("-44"));
        starter(2, QStringLiteral("U18"), QStringLiteral("-55"));
    }

    void cleanup() { fensterCleanup(); }

    void leerGeoeffnet()
    {
        // With no class entered, only rbAuto is enabled, nothing is ticked, and the participant
        // count field is read-only.
        TfrmWKListen w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Drucken Wettkampflisten"));
        QCOMPARE(kind<QRadioButton>(w, "rbKO128")->text(), QStringLiteral("KO mit dopp. Trostrunde (128 Teiln.)"));
        QCOMPARE(kind<QRadioButton>(w, "rbPool8")->text(), QStringLiteral("Pool-System 2x4 (4-8 Teiln.)"));
        QCOMPARE(kind<QRadioButton>(w, "rbJeder")->text(), QStringLiteral("Jeder gegen Jeder (max. 6 Teiln.)"));
        QCOMPARE(kind<QRadioButton>(w, "rbAuto")->text(), QStringLiteral("Automatische Auswahl"));
        QCOMPARE(kind<QCheckBox>(w, "chkNew")->text(), QStringLiteral("Wettkampflisten neu erstellen"));
        // The print boxes are there and unticked; the output is the printer.
        for (const char *n : {"chkHauptrunde", "chkTrostrunde", "chkFinalrunde"}) {
            QVERIFY(kind<QCheckBox>(w, n)->isEnabled());
            QVERIFY(!kind<QCheckBox>(w, n)->isChecked());
        }
        QVERIFY(kind<QRadioButton>(w, "rbDrucker")->isChecked());
        QCOMPARE(aktiveKnoepfe(w), QStringList {QStringLiteral("rbAuto")});
        QCOMPARE(angehakt(w), QString());
        QVERIFY(kind<QLineEdit>(w, "edtANZA")->isReadOnly());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // Each row gives a U15 weight class, its expected count, the preset button and whether round
    // robin and pools are enabled.
    void anzahlUndVorgabe_data()
    {
        QTest::addColumn<QString>("gewk");
        QTest::addColumn<QString>("anzahl");
        QTest::addColumn<QString>("vorgabe");
        QTest::addColumn<bool>("jederAktiv");
        QTest::addColumn<bool>("poolAktiv");
        // Three starters: round robin is preset; pools stay disabled, since their button text asks
        // for 4 to 8 participants.
        QTest::newRow("3") << QStringLiteral("-40") << QStringLiteral("3") << QStringLiteral("rbJeder") << true
                           << false;
        // Six starters fit both round robin (max. 6) and pools, and pools are the preset.
        QTest::newRow("6") << QStringLiteral("-44") << QStringLiteral("6") << QStringLiteral("rbPool8") << true << true;
        // Zero starters: nothing is preset and both types stay disabled.
        QTest::newRow("0") << QStringLiteral("-48") << QStringLiteral("0") << QString() << false << false;
    }

    void anzahlUndVorgabe()
    {
        QFETCH(QString, gewk);
        QFETCH(QString, anzahl);
        QFETCH(QString, vorgabe);
        QFETCH(bool, jederAktiv);
        QFETCH(bool, poolAktiv);
        TfrmWKListen w;
        w.show();
        // Class names compare in upper case: "u15" finds the weight classes of U15.
        klasseEingeben(w, QStringLiteral("u15"), gewk);
        QCOMPARE(kind<QLineEdit>(w, "edtANZA")->text(), anzahl);
        // An age class with no such entry empties the count and raises message 31003, which the
        // next line takes.
        klasseEingeben(w, QStringLiteral("U16"), gewk);
        QCOMPARE(kind<QLineEdit>(w, "edtANZA")->text(), QString()); // no such class
        QVERIFY(m_melder.nimm(31003));

        // Entering the valid class again must restore the count and preset after the error.
        klasseEingeben(w, QStringLiteral("U15"), gewk);
        QCOMPARE(kind<QLineEdit>(w, "edtANZA")->text(), anzahl);
        QCOMPARE(angehakt(w), vorgabe);
        QCOMPARE(kind<QRadioButton>(w, "rbJeder")->isEnabled(), jederAktiv);
        QCOMPARE(kind<QRadioButton>(w, "rbPool8")->isEnabled(), poolAktiv);
        QVERIFY(kind<QRadioButton>(w, "rbAuto")->isEnabled());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // Typing into the age class field discards the weight class, count and tick that belonged to
    // the old age class.
    void altersklasseAendernLeertGewichtsklasse()
    {
        TfrmWKListen w;
        w.show();
        klasseEingeben(w, QStringLiteral("U15"), QStringLiteral("-40"));
        QCOMPARE(kind<QLineEdit>(w, "edtANZA")->text(), QStringLiteral("3"));
        QTest::keyClick(kind<QLineEdit>(w, "edtAKID"), Qt::Key_8);
        QCOMPARE(kind<QLineEdit>(w, "edtGEWK")->text(), QString());
        QCOMPARE(kind<QLineEdit>(w, "edtANZA")->text(), QString());
        QCOMPARE(angehakt(w), QString());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void vorbelegtGeoeffnet()
    {
        // Opened with a class given to the constructor, the window fills count and preset as if
        // entered, and moves focus to btnPrint.
        TfrmWKListen w(nullptr, QStringLiteral("U15"), QStringLiteral("-44"));
        w.show();
        QCOMPARE(kind<QLineEdit>(w, "edtANZA")->text(), QStringLiteral("6"));
        QCOMPARE(angehakt(w), QStringLiteral("rbPool8"));
        QCOMPARE(w.focusWidget(), kind<QPushButton>(w, "btnPrint"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void druckenErzeugtDieListe()
    {
        TfrmWKListen w(nullptr, QStringLiteral("U15"), QStringLiteral("-40"));
        w.show();
        kind<QCheckBox>(w, "chkNew")->setChecked(true);
        // Enter on the focused button, as the keyboard user does.
        QTest::keyClick(kind<QPushButton>(w, "btnPrint"), Qt::Key_Return);
        // Three starters in round robin give 3·2/2 = 3 pairs, matching the 3 rows below position
        // 1000 and the 3 between 1000 and 2000.
        QCOMPARE(listentyp(QStringLiteral("-40")), QStringLiteral("JGJ03"));
        QCOMPARE(zeilen(QStringLiteral("-40"), " and WLLPOS < 1000"), 3);
        QCOMPARE(zeilen(QStringLiteral("-40"), " and WLLPOS > 1000 and WLLPOS < 2000"), 3);
        QCOMPARE(kind<QLabel>(w, "lblListe")->text(), QStringLiteral("Vorhandene Liste: JGJ03"));
        // Only the chosen class gets rows.
        QCOMPARE(alleZeilen(), zeilen(QStringLiteral("-40")));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void gewaehlterTypBleibtBeimDrucken()
    {
        TfrmWKListen w;
        w.show();
        klasseEingeben(w, QStringLiteral("U15"), QStringLiteral("-44"));
        // KO32 is picked by hand instead of the pool preset for six; printing must neither reset
        // the tick nor use the preset.
        kind<QRadioButton>(w, "rbKO32")->setChecked(true);
        QCOMPARE(angehakt(w), QStringLiteral("rbKO32"));
        kind<QCheckBox>(w, "chkNew")->setChecked(true);
        kind<QPushButton>(w, "btnPrint")->click();
        QCOMPARE(angehakt(w), QStringLiteral("rbKO32"));
        QCOMPARE(listentyp(QStringLiteral("-44")), QStringLiteral("KODT32"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void automatischeAuswahlNimmtDenVorschlag()
    {
        TfrmWKListen w;
        w.show();
        klasseEingeben(w, QStringLiteral("U15"), QStringLiteral("-44"));
        // rbAuto overrides the pool preset that rbPool8 would give for six.
        kind<QRadioButton>(w, "rbAuto")->setChecked(true);
        kind<QCheckBox>(w, "chkNew")->setChecked(true);
        kind<QPushButton>(w, "btnPrint")->click();
        QCOMPARE(listentyp(QStringLiteral("-44")), QStringLiteral("JGJ06")); // smallest type for six
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void unbekannteKlassen()
    {
        TfrmWKListen w;
        w.show();
        kind<QCheckBox>(w, "chkNew")->setChecked(true);
        // Text set directly skips the field checks, so the check at print time is what raises
        // 31002 for the unknown age class.
        kind<QLineEdit>(w, "edtAKID")->setText(QStringLiteral("U99"));
        kind<QLineEdit>(w, "edtGEWK")->setText(QStringLiteral("-40"));
        kind<QPushButton>(w, "btnPrint")->click();
        QVERIFY(m_melder.nimm(31002));
        OBITRACK_KEINE_MELDUNG(m_melder);

        kind<QLineEdit>(w, "edtAKID")->setText(QStringLiteral("u15"));
        kind<QLineEdit>(w, "edtGEWK")->setText(QStringLiteral("-99"));
        kind<QPushButton>(w, "btnPrint")->click();
        QVERIFY(m_melder.nimm(31003));
        // Although the weight class fails, the age class is rewritten in its stored upper case
        // form.
        QCOMPARE(kind<QLineEdit>(w, "edtAKID")->text(), QStringLiteral("U15")); // the stored form
        QCOMPARE(alleZeilen(), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void ohneTeilnehmerUndOhneAktion()
    {
        TfrmWKListen w;
        w.show();
        // -48 has no starters, so regenerating it raises 31007.
        klasseEingeben(w, QStringLiteral("U15"), QStringLiteral("-48"));
        kind<QCheckBox>(w, "chkNew")->setChecked(true);
        kind<QPushButton>(w, "btnPrint")->click();
        QVERIFY(m_melder.nimm(31007));

        klasseEingeben(w, QStringLiteral("U15"), QStringLiteral("-40"));
        // Neither regeneration nor any print box is chosen, so printing is refused with 307 and no
        // rows appear.
        kind<QCheckBox>(w, "chkNew")->setChecked(false);
        kind<QPushButton>(w, "btnPrint")->click();
        QVERIFY(m_melder.nimm(307));
        QCOMPARE(alleZeilen(), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void alleDrucken()
    {
        TfrmWKListen w;
        w.show();
        // Only the age class is given; "Alle drucken" walks its weight classes in sort order.
        kind<QLineEdit>(w, "edtAKID")->setText(QStringLiteral("u15"));
        kind<QCheckBox>(w, "chkNew")->setChecked(true);
        kind<QPushButton>(w, "btnPrintAll")->click();
        // Each class gets the preset type for its count; "ohne" and empty ones none.
        QCOMPARE(listentyp(QStringLiteral("-40")), QStringLiteral("JGJ03"));
        QCOMPARE(listentyp(QStringLiteral("-44")), QStringLiteral("POOL8"));
        QCOMPARE(zeilen(QStringLiteral("ohne")), 0);
        QCOMPARE(zeilen(QStringLiteral("-48")), 0);
        QCOMPARE(alleZeilen(), zeilen(QStringLiteral("-40")) + zeilen(QStringLiteral("-44")));
        // The field is left on the last class walked, -48 by GKSORT.
        QCOMPARE(kind<QLineEdit>(w, "edtGEWK")->text(), QStringLiteral("-48")); // the last class shown
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // "&Drucken" with a print box and "Vorschau": the list is generated and
    // its sheet shows in the print preview.
    void druckenZeigtDieVorschau()
    {
        TfrmWKListen w(nullptr, QStringLiteral("U15"), QStringLiteral("-40"));
        w.show();
        kind<QCheckBox>(w, "chkHauptrunde")->setChecked(true);
        kind<QRadioButton>(w, "rbVorschau")->setChecked(true);
        // Stays -1 if the callback never runs or the dialog has no preview widget.
        int seiten = -1;
        // Registered before the click because the dialog opens during it. The callback reads the
        // page count, optionally takes the screenshot and rejects.
        auto offen = beantworte<QPrintPreviewDialog>(QStringLiteral("dlgVorschau"), {[&](QPrintPreviewDialog &d) {
                                                         auto *v = d.findChild<QPrintPreviewWidget *>();
                                                         seiten = v ? v->pageCount() : -1;
                                                         bildschirmfoto(d);
                                                         d.reject();
                                                     }});
        kind<QPushButton>(w, "btnPrint")->click();
        // The counter returned by beantworte must be 0 once the click returns.
        QCOMPARE(*offen, 0);
        // One class gives one sheet.
        QCOMPARE(seiten, 1);
        QCOMPARE(listentyp(QStringLiteral("-40")), QStringLiteral("JGJ03"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // "Alle drucken" into the preview: every class with participants, one sheet each.
    void alleDruckenInDieVorschau()
    {
        TfrmWKListen w;
        w.show();
        kind<QLineEdit>(w, "edtAKID")->setText(QStringLiteral("U15"));
        kind<QCheckBox>(w, "chkHauptrunde")->setChecked(true);
        kind<QRadioButton>(w, "rbVorschau")->setChecked(true);
        int seiten = -1;
        auto offen = beantworte<QPrintPreviewDialog>(QStringLiteral("dlgVorschau"), {[&](QPrintPreviewDialog &d) {
                                                         auto *v = d.findChild<QPrintPreviewWidget *>();
                                                         seiten = v ? v->pageCount() : -1;
                                                         bildschirmfoto(d);
                                                         d.reject();
                                                     }});
        kind<QPushButton>(w, "btnPrintAll")->click();
        QCOMPARE(*offen, 0);
        // ohne and -48 get no list, so two sheets remain.
        QCOMPARE(seiten, 2); // -40 round robin, -44 pools
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // "Als PDF speichern": the file is asked for first; Cancel generates no
    // list, neither for one class nor for a whole age class. A chosen file
    // gets the sheets.
    void pdfAbbrechenAendertNichts()
    {
        // An empty name cancels the file dialog; otherwise the file is selected and accepted
        // through the accept slot. datei is captured by value because the callback runs later,
        // during the click.
        auto pdf = [this](const QString &datei) {
            return beantworte<QFileDialog>(QStringLiteral("dlgPdfDatei"), {[datei](QFileDialog &d) {
                                               if (datei.isEmpty()) {
                                                   d.reject();
                                                   return;
                                               }
                                               d.selectFile(datei);
                                               QMetaObject::invokeMethod(&d, "accept");
                                           }});
        };
        TfrmWKListen w(nullptr, QStringLiteral("U15"), QStringLiteral("-40"));
        w.show();
        kind<QCheckBox>(w, "chkHauptrunde")->setChecked(true);
        kind<QRadioButton>(w, "rbPdf")->setChecked(true);
        auto offen = pdf(QString());
        kind<QPushButton>(w, "btnPrint")->click();
        QCOMPARE(*offen, 0);
        // Cancelling the file choice comes before generation, so no rows exist even though a print
        // box is ticked.
        QCOMPARE(alleZeilen(), 0);

        // An empty weight class makes "Alle drucken" cover the whole age class.
        kind<QLineEdit>(w, "edtGEWK")->clear();
        offen = pdf(QString());
        kind<QPushButton>(w, "btnPrintAll")->click();
        QCOMPARE(*offen, 0);
        QCOMPARE(alleZeilen(), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);

        // The directory and the PDF are removed when ordner leaves scope.
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const QString datei = ordner.filePath(QStringLiteral("U15.pdf"));
        offen = pdf(datei);
        kind<QPushButton>(w, "btnPrintAll")->click();
        QCOMPARE(*offen, 0);
        // After choosing a file, the lists for both classes with participants are generated and
        // written to it.
        QCOMPARE(listentyp(QStringLiteral("-40")), QStringLiteral("JGJ03"));
        QCOMPARE(listentyp(QStringLiteral("-44")), QStringLiteral("POOL8"));
        QVERIFY(QFileInfo(datei).size() > 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void alleDruckenEndetBeiFehlerhafterPruefung()
    {
        TfrmWKListen w;
        w.show();
        kind<QLineEdit>(w, "edtAKID")->setText(QStringLiteral("U15"));
        // Without chkNew or a print box, the first class (-40) fails its check with 307 and the
        // loop stops there.
        kind<QPushButton>(w, "btnPrintAll")->click();
        QVERIFY(m_melder.nimm(307)); // once: the loop ends there
        QCOMPARE(kind<QLineEdit>(w, "edtGEWK")->text(), QStringLiteral("-40"));
        QCOMPARE(alleZeilen(), 0);

        // An unknown age class ends "Alle drucken" with 31002 before any list is made.
        kind<QLineEdit>(w, "edtAKID")->setText(QStringLiteral("U21"));
        kind<QCheckBox>(w, "chkNew")->setChecked(true);
        kind<QPushButton>(w, "btnPrintAll")->click();
        QVERIFY(m_melder.nimm(31002));
        QCOMPARE(alleZeilen(), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void neuErstellenFragtUndErsetzt()
    {
        TfrmWKListen w(nullptr, QStringLiteral("U15"), QStringLiteral("-44"));
        w.show();
        kind<QCheckBox>(w, "chkNew")->setChecked(true);
        kind<QPushButton>(w, "btnPrint")->click();
        QCOMPARE(listentyp(QStringLiteral("-44")), QStringLiteral("POOL8"));
        // A decided bout: regeneration asks first; cancelling keeps the list.
        QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("update wk_liste set WLSTAT = 5, WLBLAU = 1, WLWEIS = 2 where "
                                                     "WLWKNR = 1 and WLGEWK = '-44' and WLLPOS = 1")));
        // Switching to round robin forces regeneration of a list that now has a decided entry.
        kind<QRadioButton>(w, "rbJeder")->setChecked(true);
        // The first answer is No; the window must ask once, take message 2002 and keep the POOL8
        // list.
        m_melder.antworten = {false};
        kind<QPushButton>(w, "btnPrint")->click();
        QCOMPARE(m_melder.fragen.size(), 1);
        QVERIFY(m_melder.nimm(2002));
        QCOMPARE(listentyp(QStringLiteral("-44")), QStringLiteral("POOL8"));

        // With Yes the list is replaced; six starters give 6·5/2 = 15 rows below position 1000.
        m_melder.antworten = {true};
        kind<QPushButton>(w, "btnPrint")->click();
        QCOMPARE(listentyp(QStringLiteral("-44")), QStringLiteral("JGJ06"));
        QCOMPARE(zeilen(QStringLiteral("-44"), " and WLLPOS < 1000"), 15);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void gewichtsklasseAusDerAuswahl()
    {
        TfrmWKListen w;
        w.show();
        kind<QLineEdit>(w, "edtAKID")->setText(QStringLiteral("U15"));
        // The first class of the age class is current.
        imModalen([](QWidget *dlg) { knopf(dlg, "btnOK")->click(); });
        QTest::keyClick(kind<QLineEdit>(w, "edtGEWK"), Qt::Key_F4);
        QCOMPARE(kind<QLineEdit>(w, "edtGEWK")->text(), QStringLiteral("-40"));
        QCOMPARE(kind<QLineEdit>(w, "edtANZA")->text(), QStringLiteral("3"));
        QCOMPARE(angehakt(w), QStringLiteral("rbJeder"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // "Alle drucken" for a whole age class: leaving the empty weight class for
    // a box opens no picker, and the box keeps its tick.
    void leereGewichtsklasseFuerAlleDrucken()
    {
        TfrmWKListen w;
        w.show();
        // The window must be active so that typed keys, Tab and focus changes reach it.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *akid = kind<QLineEdit>(w, "edtAKID");
        auto *gewk = kind<QLineEdit>(w, "edtGEWK");
        akid->setFocus();
        QTest::keyClicks(akid, QStringLiteral("u15"));
        QTest::keyClick(akid, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), gewk);
        // Leaving the age class field writes back the stored upper case form.
        QCOMPARE(akid->text(), QStringLiteral("U15"));
        QVERIFY(gewk->text().isEmpty());

        // A picker opened by the check would be closed here and noted.
        QString picker;
        // Runs once the event loop next turns, during the click or processEvents, and closes and
        // records any modal dialog other than the window itself.
        QTimer::singleShot(0, &w, [&picker, &w] {
            QWidget *m = QApplication::activeModalWidget();
            if (m && m != &w) {
                picker = m->objectName();
                m->close();
            }
        });
        auto *neu = kind<QCheckBox>(w, "chkNew");
        // The click moves focus out of the empty weight class; the checks below confirm that no
        // picker opened, the tick was kept and focus landed on the box.
        QTest::mouseClick(neu, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(picker, QString());
        QVERIFY(neu->isChecked());
        QCOMPARE(QApplication::focusWidget(), neu);
        OBITRACK_KEINE_MELDUNG(m_melder);

        // With the weight class still empty, "Alle drucken" generates both classes with
        // participants.
        kind<QPushButton>(w, "btnPrintAll")->click();
        QCOMPARE(listentyp(QStringLiteral("-40")), QStringLiteral("JGJ03"));
        QCOMPARE(listentyp(QStringLiteral("-44")), QStringLiteral("POOL8"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void verlassenDesFeldesPrueft()
    {
        TfrmWKListen w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *akid = kind<QLineEdit>(w, "edtAKID");
        akid->setFocus();
        akid->setText(QStringLiteral("U99"));
        // Going to "&Beenden" does not check.
        kind<QPushButton>(w, "btnBeenden")->setFocus(Qt::TabFocusReason);
        OBITRACK_KEINE_MELDUNG(m_melder);
        akid->setFocus();
        // Tabbing into the weight class checks the age class, raises 31002 and sends focus back,
        // which QTRY_COMPARE waits for.
        kind<QLineEdit>(w, "edtGEWK")->setFocus(Qt::TabFocusReason);
        QVERIFY(m_melder.nimm(31002));
        QTRY_COMPARE(QApplication::focusWidget(), akid);

        akid->setText(QStringLiteral("u18"));
        kind<QLineEdit>(w, "edtGEWK")->setFocus(Qt::TabFocusReason);
        QCOMPARE(akid->text(), QStringLiteral("U18"));
        kind<QLineEdit>(w, "edtGEWK")->setText(QStringLiteral("-55"));
        // Leaving the weight class checks it and fills the count; -55 of U18 has 2 starters.
        kind<QCheckBox>(w, "chkNew")->setFocus(Qt::TabFocusReason);
        QCOMPARE(kind<QLineEdit>(w, "edtANZA")->text(), QStringLiteral("2"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

// QTEST_MAIN creates the QApplication and runs every slot; the moc include is needed because the
// Q_OBJECT class sits in this cpp file.
QTEST_MAIN(TstWKListen)
#include "tst_wklisten.moc"

// The import and export windows and the menu exports along their main paths,
// with the file dialogs answered as a user would.
#include "transfer_testdaten.h"

#include "core/datenbank.h"
#include "core/textcodec.h"
#include "core/zustand.h"
#include "exchange/gui/exportdialoge.h"
#include "exchange/gui/frmexport_listen.h"
#include "exchange/gui/frmimportwettkampf.h"
#include "register/gui/frmmain.h"
#include "register/teilnehmer.h"
#include "support/feindlich.h"
#include "support/fenstertest.h"
#include "support/texte.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace obi;
using obi::test::FensterStart;
using obi::test::kind;

// Tests of the transfer import window, the list export window and the menu exports. Each test
// starts from tournament 3 as filled by transfer_testdaten. Files the tests write go to a
// temporary folder that lives as long as the test object.
class TstAustauschFenster : public obi::test::FensterTest
{
    Q_OBJECT

    QTemporaryDir m_ordner;

    // Builds a path inside the temporary folder, so written files never land next to the test
    // data.
    QString pfad(const char *name) const { return QDir(m_ordner.path()).filePath(QString::fromUtf8(name)); }

    // Reads a whole file. A file that cannot be opened yields an empty array, so a later contains
    // or startsWith check fails instead of the test stopping.
    static QByteArray inhalt(const QString &datei)
    {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The next file dialog gets this file name (an empty one cancels it).
    std::shared_ptr<int> dateiWaehlen(const QString &datei)
    {
        // Registers the answer for the next QFileDialog named dlgDatei before the window opens it.
        // The tests compare the returned value with 0 once the window has run.
        return beantworte<QFileDialog>(QStringLiteral("dlgDatei"), {[datei](QFileDialog &d) {
                                           // An empty name stands for a user who presses Cancel.
                                           if (datei.isEmpty()) {
                                               d.reject();
                                               return;
                                           }
                                           d.selectFile(datei);
                                           // After selectFile, accept is called by name through
                                           // the meta-object, just as the OK button would call it.
                                           QMetaObject::invokeMethod(&d, "accept");
                                       }});
    }

    static QStringList zeilen(const QListWidget *liste)
    {
        // Collects the texts of all list rows from top to bottom, so whole protocols can be
        // compared against expected lists.
        QStringList z;
        for (int i = 0; i < liste->count(); ++i)
            z << liste->item(i)->text();
        return z;
    }

    // Counts the rows a query returns on the test database.
    int anzahl(const char *sql) { return m_db.dm().anzahl_Saetze(QString::fromUtf8(sql)); }

private Q_SLOTS:
    void init()
    {
        FensterStart start;
        start.wettkampf = QStringLiteral("3");
        // Opens tournament 3 as user "tester". When this setup fails, the fixture is not loaded.
        if (!fensterInit(start.alsBenutzer(QStringLiteral("tester"))))
            return;
        // Loads the tournament-3 fixture. If that fails, the database error text becomes the
        // failure message.
        QVERIFY2(test::transfer_testdaten(m_db.dm()), qPrintable(m_db.dm().letzter_fehler()));
    }
    void cleanup() { fensterCleanup(); }

    void importNeuLegtWettkampfAn()
    {
        // With 0 as the second argument, this test expects the window to create a new tournament.
        // It must get number 4, because the fixture already uses 3.
        TfrmImportWettkampf w(nullptr, 0);
        // The answer has to be in place before show(), because the window asks for the file as
        // soon as it is shown.
        auto offen = dateiWaehlen(test::testdatei("transfer_klein.ob4"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Import Wettkampf"));
        auto *liste = kind<QListWidget>(&w, "lstProtokoll");
        // The import runs after show() has returned, so the test waits until the protocol has
        // lines in it.
        QTRY_VERIFY(liste->count() > 0);
        QCOMPARE(*offen, 0);
        // Clubs are listed by lot number, 5 before 7, and keep their old lot numbers in the new
        // tournament.
        QCOMPARE(zeilen(liste).mid(0, 3),
                 texte({"Wettkampf 4 angelegt", "Verein JC Süd angelegt (LosNr 5) --> alte Losnummer: 5",
                        "Verein TSV Nord angelegt (LosNr 7) --> alte Losnummer: 7"}));
        QVERIFY(m_melder.nimm(104));
        QCOMPARE(zustand().aktueller_wettkampf, QStringLiteral("4"));
        QCOMPARE(zustand().aktueller_wettkampfname, QStringLiteral("Bezirkseinzelmeisterschaft Süd"));
        // All three participants of the file arrive under the new tournament number.
        QCOMPARE(anzahl("select * from starter where STWKNR = 4"), 3);
        // The protocol stays until the user leaves.
        QVERIFY(w.isVisible());
        QTest::mouseClick(knopf(&w, "btnVerlassen"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void importMischenUndFehler()
    {
        // A broken file: the line and its reason, nothing stored.
        QByteArray kaputt = inhalt(test::testdatei("transfer_klein.ob4"));
        kaputt.chop(30);
        QFile f(pfad("kaputt.ob4"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kaputt);
        f.close();
        {
            // With 3 as the second argument, the import goes into tournament 3, where the fixture
            // already holds three participants.
            TfrmImportWettkampf w(nullptr, 3);
            QVERIFY(!w.importieren(pfad("kaputt.ob4")));
            const QStringList z = zeilen(kind<QListWidget>(&w, "lstProtokoll"));
            QCOMPARE(z.size(), 2);
            QVERIFY2(z.first().startsWith(QStringLiteral("Zeile 21: die Schlusszeile fehlt")), qPrintable(z.first()));
            QVERIFY(m_melder.nimm(19905));
            // This count covers all tournaments. It is still the fixture's 3, so the broken file
            // stored nothing.
            QCOMPARE(anzahl("select * from starter"), 3);

            // The same window then takes the intact file. The 3 fixture rows plus 3 imported rows
            // make 6, and tournament 3 stays current.
            QVERIFY(w.importieren(test::testdatei("transfer_klein.ob4")));
            QVERIFY(m_melder.nimm(104));
            QCOMPARE(anzahl("select * from starter where STWKNR = 3"), 6);
            QCOMPARE(zustand().aktueller_wettkampf, QStringLiteral("3"));
        }
        // Files no transfer file can be are refused unread, with the reason.
        for (const test::FeindlicheDatei &feind : test::feindliche_dateien(m_ordner, QStringLiteral(".ob4"))) {
            TfrmImportWettkampf w(nullptr, 3);
            QVERIFY(!w.importieren(feind.pfad));
            const QStringList z = zeilen(kind<QListWidget>(&w, "lstProtokoll"));
            // There must be exactly one protocol line, and it must name this file's reason. On
            // failure, all lines are shown joined with "/".
            QVERIFY2(z.size() == 1 && z.first().contains(QString::fromUtf8(feind.grund)), qPrintable(z.join(u'/')));
            QVERIFY(m_melder.nimm(303));
        }
        // None of the refused files added a participant.
        QCOMPARE(anzahl("select * from starter where STWKNR = 3"), 6);
        // A cancelled dialog imports nothing.
        TfrmImportWettkampf w(nullptr, 3);
        auto offen = dateiWaehlen(QString());
        w.show();
        // QTRY is used because the dialog is answered only once the shown window asks for a file.
        QTRY_COMPARE(*offen, 0);
        // Even after a cancel the window reports message 303; rest() lists anything else still
        // pending.
        QVERIFY2(m_melder.nimm(303), qPrintable(m_melder.rest()));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void exportListenFenster()
    {
        TfrmExport_listen w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Export Wettkampflisten"));
        auto *verband = kind<QCheckBox>(&w, "chkVerband");
        auto *starter = kind<QCheckBox>(&w, "chkStarter");
        auto *liste = kind<QCheckBox>(&w, "chkWettkampfliste");
        // By default only the competition list is checked.
        QVERIFY(!verband->isChecked() && !starter->isChecked() && liste->isChecked());
        auto *protokoll = kind<QListWidget>(&w, "lstProtokoll");
        QCOMPARE(zeilen(protokoll), texte({"Willkommen zum Export ...."}));

        // The federations alone are no export.
        liste->setChecked(false);
        verband->setChecked(true);
        QTest::mouseClick(knopf(&w, "btnStart"), Qt::LeftButton);
        // Checking only the federations is refused with message 31048, and the protocol keeps just
        // its welcome line.
        QVERIFY(m_melder.nimm(31048));
        QCOMPARE(zeilen(protokoll), texte({"Willkommen zum Export ...."}));

        starter->setChecked(true);
        const QString datei = pfad("wk.obw");
        auto offen = dateiWaehlen(datei);
        QTest::mouseClick(knopf(&w, "btnStart"), Qt::LeftButton);
        QCOMPARE(*offen, 0);
        QCOMPARE(zeilen(protokoll).first(), QStringLiteral("Export beginnt"));
        QCOMPARE(zeilen(protokoll).last(), QStringLiteral("Export beendet"));
        // Each exported table opens with a START line that ends in CRLF.
        QVERIFY(inhalt(datei).contains("START;TAB_VERBAND\r\n"));
        QVERIFY(inhalt(datei).contains("START;TAB_STARTER\r\n"));

        // Replacing only after the question; a refusal keeps the file.
        m_melder.antworten << false;
        dateiWaehlen(datei);
        liste->setChecked(true);
        QTest::mouseClick(knopf(&w, "btnStart"), Qt::LeftButton);
        QCOMPARE(m_melder.fragen, texte({"Datei existiert - Überschreiben ?"}));
        // The file still lacks TAB_LISTE, so the file from the previous step is still on disk
        // unchanged.
        QVERIFY(!inhalt(datei).contains("TAB_LISTE"));
        m_melder.antworten << true;
        dateiWaehlen(datei);
        QTest::mouseClick(knopf(&w, "btnStart"), Qt::LeftButton);
        // After a yes, the protocol first notes the overwrite and then the start of the export.
        QCOMPARE(zeilen(protokoll).mid(0, 2), texte({"Datei wird überschrieben", "Export beginnt"}));
        QVERIFY(inhalt(datei).contains("START;TAB_MEDAILLEN"));

        // A workbook by its extension.
        dateiWaehlen(pfad("wk.xlsx"));
        QTest::mouseClick(knopf(&w, "btnStart"), Qt::LeftButton);
        // An .xlsx workbook is a ZIP archive, and ZIP files begin with the bytes "PK".
        QVERIFY(inhalt(pfad("wk.xlsx")).startsWith("PK"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void menueExporte()
    {
        // A blank age class yields message 3003.
        export_wettkampf(nullptr, true, QStringLiteral("  "));
        QVERIFY(m_melder.nimm(3003));
        // "U18" does not exist in the fixture; exactly one message is shown, and leeren() discards
        // it.
        export_wettkampf(nullptr, true, QStringLiteral("U18"));
        QCOMPARE(m_melder.angezeigt.size(), 1);
        m_melder.leeren();

        // The name is chosen without an extension. The check below reads ak.ob4, so the export
        // adds the extension.
        dateiWaehlen(pfad("ak"));
        // Although typed in lower case, the name matches the fixture class U15w.
        export_wettkampf(nullptr, true, QStringLiteral("u15w"));
        QVERIFY(m_melder.nimm(101));
        // The file is Windows-1252 text and is decoded before it is searched.
        const QString text = aus_windows1252(inhalt(pfad("ak.ob4")));
        QVERIFY2(text.contains(QStringLiteral("\r\nST;U15w;Kurz;")), qPrintable(text));
        // Only the chosen age class is written; the Männer class stays out.
        QVERIFY(!text.contains(QStringLiteral("AK;Männer")));

        dateiWaehlen(pfad("lose.csv"));
        export_losliste(nullptr);
        QVERIFY(m_melder.nimm(101));
        // The expected file is a UTF-8 byte order mark, a header line, then one line per club by
        // lot number. Each of the two clubs has one participant in the fixture, which matches the
        // 1 in the last column.
        QCOMPARE(inhalt(pfad("lose.csv")),
                 QByteArray("\xEF\xBB\xBFLos;Verein;Verband;gemeldet;anwesend\r\n")
                     + QStringLiteral("5;JC Süd;BW;4;1\r\n7;TSV Nord;BW;2;1\r\n").toUtf8());

        // Selects participants by the age class search "U15". The selection is reset below so
        // later code sees none.
        auswahl_bedingung() = teilnehmer_auswahl(m_db.dm(), 3, Suchfelder {QStringLiteral("U15"), {}, {}, {}});
        dateiWaehlen(pfad("auswahl.txt"));
        export_auswahl(nullptr);
        QVERIFY(m_melder.nimm(101));
        // Kurz is also in U15w but is missing here; Kurz's lot 9 has no club row in this fixture.
        QCOMPARE(aus_windows1252(inhalt(pfad("auswahl.txt"))),
                 QStringLiteral(
                     "AK;Gew.;Name;Vorname;Platz;Verein;Verb.;Jahrg.\r\nU15w;-40;Brändle;Lea;1.;JC Süd;BW;2010\r\n"));
        auswahl_bedingung() = {};
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // The menu entries of the main window run the exports and imports; after
    // a new import the window shows the new tournament.
    void hauptmenue()
    {
        // Sets a tournament name beforehand, which the import must replace.
        zustand().aktueller_wettkampfname = QStringLiteral("Vorher");
        TfrmMain haupt;
        haupt.setze_startablauf(false);
        haupt.wettkampf_uebernehmen();
        haupt.show();
        // Every export and import entry must be enabled while tournament 3 is open.
        for (const char *eintrag :
             {"mnuExportWettkampf", "mnuExportAltersklasse", "mnuExportJudokas", "mnuExportWKListen",
              "mnuExportLosliste", "mnuImportWettkampfNeu", "mnuImportWettkampfMischen"})
            QVERIFY2(kind<QAction>(&haupt, eintrag)->isEnabled(), eintrag);

        // "Export Altersklasse" takes the age class of the search bar.
        kind<QLineEdit>(&haupt, "edtSuchAK")->setText(QStringLiteral("Männer"));
        dateiWaehlen(pfad("maenner.ob4"));
        kind<QAction>(&haupt, "mnuExportAltersklasse")->trigger();
        QVERIFY(m_melder.nimm(101));
        QVERIFY(aus_windows1252(inhalt(pfad("maenner.ob4"))).contains(QStringLiteral("\r\nST;Männer;O´Neil;")));
        // O´Neil is the only Männer participant, and no U15w line may appear.
        QVERIFY(!inhalt(pfad("maenner.ob4")).contains("ST;U15w"));

        // Import into a new tournament: it becomes the current one, and the
        // title, the status bar and the list follow.
        dateiWaehlen(test::testdatei("transfer_klein.ob4"));
        // Runs while the import window is shown modally. It waits until the protocol has lines,
        // then queues accept so that accept runs from the dialog's event loop after the lambda has
        // returned.
        imModalen([](QWidget *w) {
            QTRY_VERIFY(w->findChild<QListWidget *>(QStringLiteral("lstProtokoll"))->count() > 0);
            QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
        });
        kind<QAction>(&haupt, "mnuImportWettkampfNeu")->trigger();
        QVERIFY(m_melder.nimm(104));
        QCOMPARE(zustand().aktueller_wettkampf, QStringLiteral("4"));
        QVERIFY2(haupt.windowTitle().endsWith(QStringLiteral(" - Bezirkseinzelmeisterschaft Süd")),
                 qPrintable(haupt.windowTitle()));
        // The search bar's "Männer" is cleared once the new tournament is taken over.
        QVERIFY(kind<QLineEdit>(&haupt, "edtSuchAK")->text().isEmpty());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

QTEST_MAIN(TstAustauschFenster)
#include "tst_austausch_fenster.moc"

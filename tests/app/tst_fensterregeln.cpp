// The rules every window follows, on the screens organisers bring: a
// 1366x768 laptop and a 1920x1080 monitor (the suite runs once per screen).
#include "competition/gui/frmkaempfe.h"
#include "competition/gui/frmlosen.h"
#include "competition/gui/frmstatus.h"
#include "competition/gui/frmstreichung.h"
#include "competition/gui/frmtabelle.h"
#include "competition/gui/frmwklisten.h"
#include "core/gui/druckausgabe.h"
#include "core/gui/fensterregeln.h"
#include "core/gui/frmtabauswahl.h"
#include "core/gui/frmtabedit.h"
#include "core/gui/uebersetzung.h"
#include "core/zustand.h"
#include "exchange/gui/frmimport_meldungen_dem.h"
#include "exchange/gui/frmimport_meldungen_struktur.h"
#include "exchange/gui/frmimport_meldungen_uni.h"
#include "register/demo.h"
#include "register/gui/frmmain.h"
#include "register/gui/frmwettkampf.h"
#include "register/gui/frmwkladen.h"
#include "setup/gui/frmaltersklassen.h"
#include "setup/gui/frmeinteilung.h"
#include "setup/gui/frmmatchcodeak.h"
#include "setup/gui/frmvereine.h"
#include "support/fenstertest.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace obi;

// Each test builds windows itself, or through factories from its _data table, and checks them
// against rules measured on the current screen. The fixture's fensterInit/fensterCleanup bracket
// every test, and m_melder collects messages the windows showed.
class TstFensterregeln : public obi::test::FensterTest
{
    Q_OBJECT

    // Frame and content inside the free area; the content not squeezed below
    // what its layout needs.
    static void passt(QWidget &w)
    {
        // frameGeometry is only meaningful once the window is shown and exposed, so the checks
        // wait for that first.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // availableGeometry leaves out the areas the desktop reserves, so a window that fits the
        // whole screen can still fail here.
        const QRect frei = w.screen()->availableGeometry();
        QVERIFY2(frei.contains(w.frameGeometry()),
                 qPrintable(w.objectName()
                            + QStringLiteral(" %1x%2+%3+%4 auf %5x%6")
                                  .arg(w.frameGeometry().width())
                                  .arg(w.frameGeometry().height())
                                  .arg(w.frameGeometry().x())
                                  .arg(w.frameGeometry().y())
                                  .arg(frei.width())
                                  .arg(frei.height())));
        // A window resized below its minimumSizeHint would have its layout squeezed, which this
        // rejects.
        const QSize noetig = w.minimumSizeHint();
        QVERIFY2(w.width() >= noetig.width() && w.height() >= noetig.height(), qPrintable(w.objectName()));
        // Grids: every caption readable, every column in view without
        // scrolling sideways.
        QApplication::processEvents();
        for (QTableView *grid : w.findChildren<QTableView *>()) {
            // Hidden grids and grids without a model have nothing to measure.
            if (!grid->isVisible() || !grid->model())
                continue;
            const QHeaderView *kopf = grid->horizontalHeader();
            // The header margin applies on both sides of a caption, hence twice the style metric.
            const int rand = 2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
            for (int c = 0; c < kopf->count(); ++c) {
                // Hidden columns and columns collapsed to 1 pixel or less are deliberately out of
                // view and are skipped.
                if (kopf->isSectionHidden(c) || kopf->sectionSize(c) <= 1)
                    continue;
                const QString text = grid->model()->headerData(c, Qt::Horizontal).toString();
                // Example: a caption 60 px wide with a margin metric of 4 needs a section of at
                // least 68 px.
                QVERIFY2(kopf->sectionSize(c) >= kopf->fontMetrics().horizontalAdvance(text) + rand,
                         qPrintable(grid->objectName() + QStringLiteral(": ") + text));
            }
            // The division's two grids side by side scroll their last columns.
            if (!grid->objectName().startsWith(QStringLiteral("grdSFL"))
                || w.objectName() != QStringLiteral("frmEinteilung"))
                QVERIFY2(grid->horizontalScrollBar()->maximum() == 0, qPrintable(grid->objectName()));
        }
        // For looking at the windows: OBITRACK_BILDSCHIRMFOTO names a folder.
        const QString ordner = qEnvironmentVariable("OBITRACK_BILDSCHIRMFOTO");
        // The file name combines the data tag with the free area's size, so the runs per screen do
        // not overwrite each other.
        if (!ordner.isEmpty())
            w.grab().save(QDir(ordner).filePath(QStringLiteral("%1_%2x%3.png")
                                                    .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                    .arg(frei.width())
                                                    .arg(frei.height())));
    }

private Q_SLOTS:
    // Runs before every test function. If fensterInit fails, nothing further is set up here.
    void init()
    {
        if (!fensterInit())
            return;
        // Filled windows: the grids' columns must fit real names.
        const auto nr = demo_anlegen({120, 3});
        QVERIFY(nr.has_value());
        // The demo's number becomes the current tournament as a string, so windows opened
        // afterwards work on that data.
        zustand().aktueller_wettkampf = QString::number(*nr);
    }
    // Undoes what init set up, after every test function.
    void cleanup() { fensterCleanup(); }

    // Each row holds a factory, so every window is constructed only inside its own test run, after
    // init has loaded the demo.
    void fensterPassenAufDenBildschirm_data()
    {
        QTest::addColumn<std::function<QWidget *()>>("fenster");
        // Turns each lambda, which has its own type, into exactly the std::function type the
        // column was declared with, as QTest requires.
        const auto neu = [](auto f) {
            return std::function<QWidget *()>(f);
        };
        QTest::newRow("frmMain") << neu([] {
            auto *m = new TfrmMain;
            m->setze_startablauf(false);
            // The size it had before it was fitted: larger than a laptop screen.
            m->resize(1600, 1000);
            return m;
        });
        QTest::newRow("frmVereine") << neu([] { return new TfrmVereine; });
        QTest::newRow("frmAltersklassen") << neu([] { return new TfrmAltersklassen; });
        QTest::newRow("frmEinteilung") << neu([] { return new TfrmEinteilung; });
        QTest::newRow("frmLosen") << neu([] { return new TfrmLosen; });
        QTest::newRow("frmWKListen") << neu([] { return new TfrmWKListen; });
        QTest::newRow("frmTabelle") << neu([] { return new TfrmTabelle; });
        QTest::newRow("frmStreichung") << neu([] { return new TfrmStreichung(QStringLiteral("1")); });
        QTest::newRow("frmWKLaden") << neu([] { return new TfrmWKLaden; });
        QTest::newRow("frmWettkampf") << neu([] { return new TfrmWettkampf; });
        QTest::newRow("frmTabAuswahl") << neu([] { return new TfrmTabAuswahl; });
        QTest::newRow("frmTabEdit") << neu([] { return new TfrmTabEdit(QStringLiteral("Matten")); });
        QTest::newRow("frmMatchcodeAK") << neu([] { return new TfrmMatchcodeAK; });
        QTest::newRow("frmKaempfe") << neu([] { return new TfrmKaempfe; });
        QTest::newRow("frmStatus") << neu([] { return new TfrmStatus; });
        QTest::newRow("frmImport_Meldungen_struktur") << neu([] { return new TfrmImport_Meldungen_struktur; });
        QTest::newRow("frmImport_Meldungen_DEM") << neu([] { return new TfrmImport_Meldungen_DEM; });
        // With a club's sheet read, so the check grid's captions are measured.
        QTest::newRow("frmImport_Meldungen_uni") << neu([] {
            auto *w = new TfrmImport_Meldungen_uni;
            // Stands in for the settings lookups: outside the "Import" section everything is
            // empty. "titel" gives "1", "spalten" gives "9", and any other key answers with its
            // own name.
            w->setze_ini([](const QString &sektion, const QString &schluessel) {
                if (sektion != QStringLiteral("Import"))
                    return QString();
                if (schluessel == QStringLiteral("titel"))
                    return QStringLiteral("1");
                return schluessel == QStringLiteral("spalten") ? QStringLiteral("9") : schluessel;
            });
            // The path is a compile-time concatenation of the test data folder and the CSV file.
            w->findChild<QLineEdit *>(QStringLiteral("edtfn"))
                ->setText(QStringLiteral(OBITRACK_TEST_DATA_DIR "/meldungen/fenster_uni.csv"));
            // Started before the window is returned, so its grids already carry the captions from
            // the file when passt measures them.
            w->import_starten();
            return w;
        });
    }

    void fensterPassenAufDenBildschirm()
    {
        QFETCH(std::function<QWidget *()>, fenster);
        // The unique_ptr owns the top-level window and deletes it when the row ends, even if a
        // check returns early.
        std::unique_ptr<QWidget> w(fenster());
        passt(*w);
        m_melder.angezeigt.clear(); // empty tables may warn
    }

    // Opened from the main window, every dialog stands centred over it (as
    // far as the screen allows), also when it is shown a second time.
    void dialogeMittigUeberDemHauptfenster_data()
    {
        // These factories take the parent, so each dialog is created as a child of the main window
        // under test.
        QTest::addColumn<std::function<QWidget *(QWidget *)>>("fenster");
        const auto neu = [](auto f) {
            return std::function<QWidget *(QWidget *)>(f);
        };
        QTest::newRow("frmWKLaden") << neu([](QWidget *e) { return new TfrmWKLaden(e); });
        QTest::newRow("frmWettkampf") << neu([](QWidget *e) { return new TfrmWettkampf(e); });
        QTest::newRow("frmVereine") << neu([](QWidget *e) { return new TfrmVereine(e); });
        QTest::newRow("frmKaempfe") << neu([](QWidget *e) { return new TfrmKaempfe(e); });
        QTest::newRow("frmLosen") << neu([](QWidget *e) { return new TfrmLosen(e); });
        QTest::newRow("frmTabAuswahl") << neu([](QWidget *e) { return new TfrmTabAuswahl(e); });
    }

    void dialogeMittigUeberDemHauptfenster()
    {
        QFETCH(std::function<QWidget *(QWidget *)>, fenster);
        // A fixed size and position of the main window make the expected dialog position
        // computable.
        TfrmMain haupt;
        haupt.setze_startablauf(false);
        haupt.resize(1000, 640);
        haupt.move(60, 40);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        // Declared after haupt, so it is destroyed first. The dialog is then gone before its
        // parent could delete it a second time.
        std::unique_ptr<QWidget> w(fenster(&haupt));
        const QRect frei = haupt.screen()->availableGeometry();
        // The second pass shows the same dialog again after the main window has moved, so a
        // position remembered from the first show would fail.
        for (int mal = 0; mal < 2; ++mal) {
            if (mal == 1)
                haupt.move(frei.right() - haupt.frameGeometry().width() - 20, 60); // moved meanwhile
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            const QRect f = w->frameGeometry();
            QVERIFY(frei.contains(f));
            // Centred over the main window, or pushed inside the screen.
            const QPoint ziel = haupt.frameGeometry().center();
            // Uses the same rounding as QRect::center. Example: centre x 560 and frame width 400
            // give 560 - 399/2 = 361.
            const int linksMitte = ziel.x() - (f.width() - 1) / 2;
            const int obenMitte = ziel.y() - (f.height() - 1) / 2;
            // The clamp range runs from the free area's left edge to the last left position where
            // the frame still fits. max keeps that range valid when the dialog is wider than the
            // free area. Example: free 0..1365, width 500, centred left 1200 → 866.
            const int links = std::clamp(linksMitte, frei.left(), std::max(frei.left(), frei.right() + 1 - f.width()));
            const int oben = std::clamp(obenMitte, frei.top(), std::max(frei.top(), frei.bottom() + 1 - f.height()));
            // A tolerance of one pixel allows for rounding in the window system's placement.
            QVERIFY2(std::abs(f.left() - links) <= 1 && std::abs(f.top() - oben) <= 1,
                     qPrintable(QStringLiteral("%1: %2,%3 statt %4,%5")
                                    .arg(w->objectName())
                                    .arg(f.left())
                                    .arg(f.top())
                                    .arg(links)
                                    .arg(oben)));
            // Hidden again so the next pass's show positions it anew.
            w->hide();
        }
        // Messages shown by the dialogs are expected here and must not fail the fixture's own
        // checks.
        m_melder.angezeigt.clear();
    }

    // The print preview stays on the laptop's screen, frame included.
    void vorschauPasstAufDenBildschirm()
    {
        TfrmMain haupt;
        haupt.setze_startablauf(false);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        bool gesehen = false;
        // The handler is registered before drucke_bericht because the preview has to be checked
        // while that call runs. Closing it lets the report call finish.
        imModalen([&gesehen](QWidget *w) {
            QCOMPARE(w->objectName(), QStringLiteral("dlgVorschau"));
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const QRect frei = w->screen()->availableGeometry();
            QVERIFY2(frei.contains(w->frameGeometry()),
                     qPrintable(QStringLiteral("%1x%2+%3+%4")
                                    .arg(w->frameGeometry().width())
                                    .arg(w->frameGeometry().height())
                                    .arg(w->frameGeometry().x())
                                    .arg(w->frameGeometry().y())));
            const QString ordner = qEnvironmentVariable("OBITRACK_BILDSCHIRMFOTO");
            if (!ordner.isEmpty())
                w->grab().save(QDir(ordner).filePath(
                    QStringLiteral("dlgVorschau_%1x%2.png").arg(frei.width()).arg(frei.height())));
            gesehen = true;
            w->close();
        });
        // A report of a single sheet, which is enough to open the preview.
        drucke_bericht(&haupt, Ausgabeziel::Vorschau, {}, {QStringLiteral("Test")},
                       [](Druckauftrag &auftrag, Fortschritt *) { return auftrag.neues_blatt(); });
        // Checks inside the lambda only leave the lambda, so this flag is what proves the preview
        // was actually seen.
        QVERIFY(gesehen);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // Window managers tell a window's frame only after it is on screen: a
    // window fitted before that gets the frame of one already there, so its
    // title bar does not push it past the screen's edge.
    void rahmenEinesNochNichtGezeigtenFensters()
    {
        TfrmMain haupt;
        haupt.setze_startablauf(false);
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        // The margins are read from a window already on screen, since only such a window has them
        // reported.
        const QMargins rahmen = haupt.windowHandle()->frameMargins();
        // Without frame margins, the case under test cannot arise.
        if (rahmen.isNull())
            QSKIP("Die Plattform zeichnet keine Fensterrahmen");
        const QRect frei = haupt.screen()->availableGeometry();
        QDialog dlg(&haupt);
        // Exactly as tall as the free area, so it only fits once the frame height is subtracted.
        dlg.resize(900, frei.height());
        QVERIFY(!dlg.windowHandle()); // nothing reported for it yet
        Fensterregeln::auf_bildschirm(&dlg);
        // Example: a free height of 728 with margins of 30 top and 4 bottom gives a height of 694.
        QCOMPARE(dlg.height(), frei.height() - rahmen.top() - rahmen.bottom());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // After showing, the real frame must lie inside the free area too.
        QVERIFY(frei.contains(dlg.frameGeometry()));
    }

    // Mnemonics where the keyboard user needs them; none of them taken twice
    // in its window.
    void knoepfeMitTastenkuerzel_data()
    {
        // Each row names a window factory, a button's object name and the mnemonic it must have,
        // written as QKeySequence prints it.
        QTest::addColumn<std::function<QWidget *()>>("fenster");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("kuerzel");
        const auto neu = [](auto f) {
            return std::function<QWidget *()>(f);
        };
        QTest::newRow("Kämpfe Beenden") << neu([] { return new TfrmKaempfe; }) << "btnBeenden"
                                        << "Alt+B";
        QTest::newRow("Kämpfe Zurücksetzen") << neu([] { return new TfrmKaempfe; }) << "btnUndo"
                                             << "Alt+Z";
        QTest::newRow("Losen aut.") << neu([] { return new TfrmLosen; }) << "btnLosenAut"
                                    << "Alt+L";
        QTest::newRow("Losen Beenden") << neu([] { return new TfrmLosen; }) << "btnBeenden"
                                       << "Alt+B";
        QTest::newRow("Wettkampf Neu") << neu([] { return new TfrmWKLaden; }) << "btnNeu"
                                       << "Alt+N";
        QTest::newRow("Streichung Beenden")
            << neu([] { return new TfrmStreichung(QStringLiteral("1")); }) << "btnBeenden"
            << "Alt+B";
    }

    void knoepfeMitTastenkuerzel()
    {
        QFETCH(std::function<QWidget *()>, fenster);
        QFETCH(QString, knopf);
        QFETCH(QString, kuerzel);
        // Constructed fresh per row, and deleted by the unique_ptr at the end.
        std::unique_ptr<QWidget> w(fenster());
        auto *k = w->findChild<QAbstractButton *>(knopf);
        QVERIFY(k);
        // QKeySequence::mnemonic derives Alt plus the letter after "&" in the text. For example,
        // "&Beenden" gives "Alt+B".
        QCOMPARE(QKeySequence::mnemonic(k->text()).toString(), kuerzel);
        // No other button in the same window may claim the same shortcut.
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b != k)
                QVERIFY2(QKeySequence::mnemonic(b->text()).toString() != kuerzel, qPrintable(b->text()));
        // Only labels with a buddy are checked, since only those pass focus when their shortcut is
        // pressed.
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->buddy())
                QVERIFY2(QKeySequence::mnemonic(l->text()).toString() != kuerzel, qPrintable(l->text()));
        m_melder.angezeigt.clear();
    }

    void enterDruecktDenFokussiertenKnopf()
    {
        // In a dialog, also a button that is no default button...
        QDialog dlg;
        auto *layout = new QVBoxLayout(&dlg);
        auto *knopf = new QPushButton(QStringLiteral("Neu"), &dlg);
        // Without auto-default the button is not pressed by the dialog's default-button handling,
        // so this tests the focused button itself.
        knopf->setAutoDefault(false);
        layout->addWidget(knopf);
        int gedrueckt = 0;
        connect(knopf, &QPushButton::clicked, this, [&gedrueckt] { ++gedrueckt; });
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        knopf->setFocus();
        // Both the main Return key and the keypad's Enter must press it, hence a count of 2.
        QTest::keyClick(knopf, Qt::Key_Return);
        QTest::keyClick(knopf, Qt::Key_Enter);
        QCOMPARE(gedrueckt, 2);

        // ...and in a main window, where Qt itself presses nothing.
        QMainWindow haupt;
        auto *k2 = new QPushButton(QStringLiteral("Neue Suche"), &haupt);
        haupt.setCentralWidget(k2);
        // The counter is shared with the dialog part, so 3 means exactly one press in the main
        // window.
        connect(k2, &QPushButton::clicked, this, [&gedrueckt] { ++gedrueckt; });
        haupt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&haupt));
        k2->setFocus();
        QTest::keyClick(k2, Qt::Key_Return);
        QCOMPARE(gedrueckt, 3);
        // A disabled button stays unpressed.
        k2->setEnabled(false);
        QTest::keyClick(k2, Qt::Key_Return);
        QCOMPARE(gedrueckt, 3);
    }

    // Qt's own dialogs speak German like the rest of the program: the file
    // dialog's labels and columns, the standard buttons.
    void qtDialogeSprechenDeutsch()
    {
        // Loading the translations has to succeed before any dialog is built; otherwise its texts
        // would stay in English.
        QVERIFY(qt_uebersetzungen_laden(*qApp));
        QFileDialog dlg(nullptr, QStringLiteral("OBITRACK - Datei"));
        // Only Qt's own dialog has child widgets with the object names looked up below; a native
        // dialog has none.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        // Save mode makes the button box show Save rather than Open.
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("Suchen in:"));
        QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("Datei&name:"));
        QStringList spalten;
        // The file list's column captions come from the tree view's model.
        const QAbstractItemModel *dateien = dlg.findChild<QTreeView *>(QStringLiteral("treeView"))->model();
        for (int i = 0; i < dateien->columnCount(); ++i)
            spalten << dateien->headerData(i, Qt::Horizontal).toString();
        QVERIFY2(spalten.contains(QStringLiteral("Größe")), qPrintable(spalten.join(u',')));
        QVERIFY2(spalten.contains(QStringLiteral("Änderungsdatum")), qPrintable(spalten.join(u',')));
        const auto *knoepfe = dlg.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        // The "&" is removed so the check does not depend on where the translation puts the
        // mnemonic.
        QCOMPARE(QString(knoepfe->button(QDialogButtonBox::Cancel)->text()).remove(u'&'), QStringLiteral("Abbrechen"));
        QCOMPARE(QString(knoepfe->button(QDialogButtonBox::Save)->text()).remove(u'&'), QStringLiteral("Speichern"));

        // A standalone button box must be translated too, not only the one inside the file dialog.
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        QCOMPARE(QString(box.button(QDialogButtonBox::Cancel)->text()).remove(u'&'), QStringLiteral("Abbrechen"));
        QCOMPARE(QString(box.button(QDialogButtonBox::Close)->text()).remove(u'&'), QStringLiteral("Schließen"));
    }

    void escapeUndSchliessenNurWieBeenden()
    {
        QDialog dlg;
        auto *layout = new QVBoxLayout(&dlg);
        auto *beenden = new QPushButton(QStringLiteral("&Beenden"), &dlg);
        beenden->setObjectName(QStringLiteral("btnBeenden"));
        layout->addWidget(beenden);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        beenden->setEnabled(false); // an edit is not saved yet
        // While Beenden is disabled, Escape must not close the dialog.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        // The title bar's close button: the window system's close event
        // reaches the dialog's native window (QWindow::close() would count
        // as the program closing it).
        QCloseEvent schliessen;
        QCoreApplication::sendEvent(dlg.windowHandle(), &schliessen);
        QVERIFY(dlg.isVisible());
        // Once Beenden is enabled again, Escape closes the dialog like that button would.
        beenden->setEnabled(true);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
    }
};

// Creates the application object the widgets need and runs all the private slots above as tests.
QTEST_MAIN(TstFensterregeln)
#include "tst_fensterregeln.moc"

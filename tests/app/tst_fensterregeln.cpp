// The rules every window follows, on the screens organisers bring: a
// 1366x768 laptop and a 1920x1080 monitor (the suite runs once per screen).
#include "competition/gui/frmkaempfe.h"
#include "competition/gui/frmlosen.h"
#include "competition/gui/frmstatus.h"
#include "competition/gui/frmstreichung.h"
#include "competition/gui/frmtabelle.h"
#include "competition/gui/frmwklisten.h"
#include "core/gui/fensterregeln.h"
#include "core/gui/frmtabauswahl.h"
#include "core/gui/frmtabedit.h"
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

#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

using namespace obi;

class TstFensterregeln : public obi::test::FensterTest
{
    Q_OBJECT

    // Frame and content inside the free area; the content not squeezed below
    // what its layout needs.
    static void passt(QWidget &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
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
        const QSize noetig = w.minimumSizeHint();
        QVERIFY2(w.width() >= noetig.width() && w.height() >= noetig.height(), qPrintable(w.objectName()));
        // Grids: every caption readable, every column in view without
        // scrolling sideways.
        QApplication::processEvents();
        for (QTableView *grid : w.findChildren<QTableView *>()) {
            if (!grid->isVisible() || !grid->model())
                continue;
            const QHeaderView *kopf = grid->horizontalHeader();
            const int rand = 2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
            for (int c = 0; c < kopf->count(); ++c) {
                if (kopf->isSectionHidden(c) || kopf->sectionSize(c) <= 1)
                    continue;
                const QString text = grid->model()->headerData(c, Qt::Horizontal).toString();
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
        if (!ordner.isEmpty())
            w.grab().save(QDir(ordner).filePath(QStringLiteral("%1_%2x%3.png")
                                                    .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                    .arg(frei.width())
                                                    .arg(frei.height())));
    }

private Q_SLOTS:
    void init()
    {
        if (!fensterInit())
            return;
        // Filled windows: the grids' columns must fit real names.
        const auto nr = demo_anlegen({120, 3});
        QVERIFY(nr.has_value());
        zustand().aktueller_wettkampf = QString::number(*nr);
    }
    void cleanup() { fensterCleanup(); }

    void fensterPassenAufDenBildschirm_data()
    {
        QTest::addColumn<std::function<QWidget *()>>("fenster");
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
            w->setze_ini([](const QString &sektion, const QString &schluessel) {
                if (sektion != QStringLiteral("Import"))
                    return QString();
                if (schluessel == QStringLiteral("titel"))
                    return QStringLiteral("1");
                return schluessel == QStringLiteral("spalten") ? QStringLiteral("9") : schluessel;
            });
            w->findChild<QLineEdit *>(QStringLiteral("edtfn"))
                ->setText(QStringLiteral(OBITRACK_TEST_DATA_DIR "/meldungen/fenster_uni.csv"));
            w->import_starten();
            return w;
        });
    }

    void fensterPassenAufDenBildschirm()
    {
        QFETCH(std::function<QWidget *()>, fenster);
        std::unique_ptr<QWidget> w(fenster());
        passt(*w);
        m_melder.angezeigt.clear(); // empty tables may warn
    }

    void enterDruecktDenFokussiertenKnopf()
    {
        // In a dialog, also a button that is no default button...
        QDialog dlg;
        auto *layout = new QVBoxLayout(&dlg);
        auto *knopf = new QPushButton(QStringLiteral("Neu"), &dlg);
        knopf->setAutoDefault(false);
        layout->addWidget(knopf);
        int gedrueckt = 0;
        connect(knopf, &QPushButton::clicked, this, [&gedrueckt] { ++gedrueckt; });
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        knopf->setFocus();
        QTest::keyClick(knopf, Qt::Key_Return);
        QTest::keyClick(knopf, Qt::Key_Enter);
        QCOMPARE(gedrueckt, 2);

        // ...and in a main window, where Qt itself presses nothing.
        QMainWindow haupt;
        auto *k2 = new QPushButton(QStringLiteral("Neue Suche"), &haupt);
        haupt.setCentralWidget(k2);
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
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        // The title bar's close button: the window system's close event
        // reaches the dialog's native window (QWindow::close() would count
        // as the program closing it).
        QCloseEvent schliessen;
        QCoreApplication::sendEvent(dlg.windowHandle(), &schliessen);
        QVERIFY(dlg.isVisible());
        beenden->setEnabled(true);
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
    }
};

QTEST_MAIN(TstFensterregeln)
#include "tst_fensterregeln.moc"

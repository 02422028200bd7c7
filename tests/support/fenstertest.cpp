/*
 * Implements the set-up, clean-up and window-driving helpers of FensterTest. fensterInit prepares
 * process state, the melder and a fresh database before each test, and fensterCleanup undoes them
 * afterwards. The static helpers read grid cells, type into fields and act on modal dialogs.
 */
#include "fenstertest.h"

#include "app/fensteranmeldung.h"
#include "core/gui/fensterregeln.h"
#include "core/meldungen.h"
#include "core/zustand.h"

#include <QFile>
#include <QTemporaryDir>

namespace obi::test {

bool FensterTest::fensterInit(const FensterStart &start)
{
    // The skip comes first so that a PostgreSQL run without a server changes no process state or
    // environment.
    if (testDialekt() == Dialekt::Postgres && !pgKonfiguriert()) {
        QTest::qSkip("OBITRACK_TEST_PG_SERVER nicht gesetzt", __FILE__, __LINE__);
        return false;
    }
    // Window positions the program keeps go to a folder of the test run.
    static QTemporaryDir einstellungen;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(einstellungen.path()));
    zustand_zuruecksetzen();
    alle_aktionen_anmelden();
    Fensterregeln::installieren();
    if (!start.wettkampf.isEmpty())
        zustand().aktueller_wettkampf = start.wettkampf;
    if (!start.benutzer.isEmpty())
        zustand().benutzer = start.benutzer;
    // Emptied before it is installed, so messages or scripted answers left by an earlier test
    // cannot satisfy this one.
    m_melder.leeren();
    setze_melder(&m_melder);
    QString fehler;
    if (!QTest::qVerify(m_db.anlegen(testDialekt(), true, &fehler), "m_db.anlegen(testDialekt(), true, &fehler)",
                        qPrintable(fehler), __FILE__, __LINE__))
        return false;
    // Written only after the database exists, because the file records that database's connection
    // settings.
    if (start.ini)
        m_db.schreibeIni();
    return true;
}

void FensterTest::fensterCleanup()
{
    // The melder is removed first, so nothing shown while the database closes lands in it.
    setze_melder(nullptr);
    m_db.schliessen();
    zustand_zuruecksetzen();
}

QStringList FensterTest::spalte(const QTableView *grid, int s)
{
    QStringList r;
    for (int i = 0; i < grid->model()->rowCount(); ++i)
        r << zelle(grid, i, s);
    return r;
}

QString FensterTest::zelle(const QTableView *grid, int zeile, int s)
{
    // An index outside the model is invalid and yields an empty string.
    return grid->model()->index(zeile, s).data().toString();
}

void FensterTest::tippen(QWidget &w, const char *feldname, const QString &text)
{
    QLineEdit *f = kind<QLineEdit>(w, feldname);
    f->setFocus();
    f->selectAll();
    if (text.isEmpty())
        QTest::keyClick(f, Qt::Key_Backspace);
    else
        QTest::keyClicks(f, text); // typing sets the changed state
}

void FensterTest::imModalen(std::function<void(QWidget *)> aktion)
{
    // A zero-delay timer fires once the event loop runs again, which is inside the exec() of the
    // modal window that the next action opens.
    QTimer::singleShot(0, qApp, [aktion] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY2(w, "kein modales Fenster");
        aktion(w);
        // A check that failed inside leaves its window open: close what is
        // still modal so the test ends instead of waiting for its timeout.
        for (int i = 0; i < 5 && QTest::currentTestFailed() && QApplication::activeModalWidget(); ++i)
            QApplication::activeModalWidget()->close();
    });
}

} // namespace obi::test

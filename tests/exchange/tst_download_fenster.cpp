// The club-list download window along its main paths, against a local web
// server.
#include "testserver.h"

#include "core/datenbank.h"
#include "core/gui/aktionen.h"
#include "exchange/gui/frmdownload.h"
#include "support/fenstertest.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QtTest>

using namespace obi;
using obi::test::kind;
using obi::test::Testserver;

// Tests of the club-list download window against a local Testserver. init puts club 1 (RL) and
// club 500 (NW) into vereinsliste, and every test compares against that starting state.
class TstDownloadFenster : public obi::test::FensterTest
{
    Q_OBJECT

    QStringList vereine()
    {
        // Returns the rows of vereinsliste as "id|name|federation", ordered by id, so the whole
        // list can be compared at once.
        QStringList z;
        auto q = m_db.dm().abfrage(QStringLiteral("select VLVEID, VLNAME, VLVERB from vereinsliste order by VLVEID"));
        // A failed query yields an empty list.
        while (q && q->next())
            z << q->value(0).toString() + u'|' + q->value(1).toString() + u'|' + q->value(2).toString();
        return z;
    }

private Q_SLOTS:
    void init()
    {
        if (!fensterInit())
            return;
        QVERIFY(sql(QStringLiteral("insert into vereinsliste (VLVEID, VLVERN, VLNAME, VLVERB, VLNAME_UPC) values "
                                   "(1, 'Alt (1)', 'Alt', 'RL', 'ALT'), (500, 'Nord', 'Nord', 'NW', 'NORD')")));
    }
    void cleanup() { fensterCleanup(); }

    // Opened from the menu it takes the address of obitrack.ini, works on its
    // own and closes after the final message.
    void laedtUndSchliesstSich()
    {
        QVERIFY(Aktionsregister::instanz().vorhanden(QStringLiteral("mnuDownloadVereine")));
        Testserver server;
        // The canned page holds a header line, two club lines and ENDE, separated by <br>.
        server.setze(Testserver::antwort("<html><body>Vereinsliste<br>10;TSV Musterstadt (10)<br>"
                                         "11;JC Süd (11)<br>ENDE</body></html>"));
        // The window reads the address from obitrack.ini, so the ini has to be written before the
        // window is built.
        m_db.schreibeIni(QStringLiteral("[download]\nvereine_url=") + server.url() + u'\n');

        TfrmDownload w(nullptr);
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Web-Kommunikation"));
        w.show();
        // Waits up to 5000 ms for the window to close on its own.
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 5000);
        QVERIFY2(m_melder.nimm(103), qPrintable(m_melder.rest()));
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // In the received text, the <br> separators have become line breaks and the HTML tags are
        // gone.
        QCOMPARE(kind<QPlainTextEdit>(w, "memEmpfang")->toPlainText(),
                 QStringLiteral("Vereinsliste\n10;TSV Musterstadt (10)\n11;JC Süd (11)\nENDE"));
        QCOMPARE(kind<QPlainTextEdit>(w, "memProtokoll")->toPlainText(), QStringLiteral("2 Datensätze übernommen"));
        // Club 1 of federation RL is gone and the new clubs carry RL, while club 500 of NW is
        // kept. The names lose their "(10)"-style suffix.
        QCOMPARE(vereine(),
                 QStringList({QStringLiteral("10|TSV Musterstadt|RL"), QStringLiteral("11|JC Süd|RL"),
                              QStringLiteral("500|Nord|NW")}));
    }

    // While it waits the window stays usable and shows that it works;
    // "&Verlassen" stops the request and changes nothing.
    void verlassenBrichtAb()
    {
        // A silent server reads the request but never answers.
        Testserver server(true);
        TfrmDownload w(nullptr, server.url());
        w.show();
        // Waits until the server has the whole request, so the window is surely in the middle of
        // its request.
        QTRY_COMPARE(server.anfragen(), 1);
        QVERIFY(w.laeuft());
        // A progress bar maximum of 0 shows a busy indicator instead of a percentage.
        QCOMPARE(kind<QProgressBar>(w, "pbFortschritt")->maximum(), 0); // busy indicator
        auto *verlassen = knopf(&w, "btnVerlassen");
        QVERIFY(verlassen->isEnabled());
        QTest::mouseClick(verlassen, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.laeuft());
        // A short wait lets late network events arrive; none of them may raise a message.
        QTest::qWait(50);
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        QCOMPARE(vereine(), QStringList({QStringLiteral("1|Alt|RL"), QStringLiteral("500|Nord|NW")}));
    }

    // No answer in time: 31016 and the window closes with the list unchanged.
    void zeitueberschreitungSchliesst()
    {
        Testserver server(true);
        TfrmDownload w(nullptr, server.url(), 300);
        w.show();
        // Waits up to 5000 ms for the window to close by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 5000);
        QVERIFY2(m_melder.nimm(31016), qPrintable(m_melder.rest()));
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        QVERIFY(kind<QPlainTextEdit>(w, "memProtokoll")->toPlainText().startsWith(QStringLiteral("Keine Antwort")));
        QCOMPARE(vereine(), QStringList({QStringLiteral("1|Alt|RL"), QStringLiteral("500|Nord|NW")}));
    }
};

QTEST_MAIN(TstDownloadFenster)
#include "tst_download_fenster.moc"

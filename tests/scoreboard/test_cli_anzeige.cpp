// The replay verb: fights from tests/data/anzeige against their expected board.
#include "support/clitest.h"

#include "core/konfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace obi;
using namespace obi::test;

namespace {

class ReplayTest : public ObiTest
{
protected:
    void SetUp() override
    {
        ObiTest::SetUp();
        QFile f(m_dir.filePath(QStringLiteral("obitrack.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[anzeige]\n");
        m_ini = f.fileName();
    }
    void TearDown() override
    {
        setze_ini_pfad({});
        ObiTest::TearDown();
    }

    CliLauf replay(QStringList args) const
    {
        args.prepend(QStringLiteral("replay"));
        args.prepend(QStringLiteral("scoreboard"));
        args.prepend(m_ini);
        args.prepend(QStringLiteral("--config"));
        return cli_lauf(args);
    }

    static QString daten(const QString &name) { return QStringLiteral(OBITRACK_TEST_DATA_DIR "/anzeige/") + name; }

    static QString erwartet(const QString &name)
    {
        QFile f(daten(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    QTemporaryDir m_dir;
    QString m_ini;
};

} // namespace

TEST_F(ReplayTest, KaempfeGegenErwarteteAusgabe)
{
    struct Fall {
        QStringList args;
        QString erwartet;
    };
    const Fall faelle[] = {
        {{QStringLiteral("--rules"), QStringLiteral("IJF2025"), QStringLiteral("--final"),
          daten(QStringLiteral("ijf2025_haltegriffe.txt"))},
         QStringLiteral("ijf2025_haltegriffe.erwartet")},
        {{QStringLiteral("--time"), QStringLiteral("5"), daten(QStringLiteral("zeitablauf.txt"))},
         QStringLiteral("zeitablauf.erwartet")},
        {{QStringLiteral("--time"), QStringLiteral("60"), QStringLiteral("--rules"), QStringLiteral("standard"),
          QStringLiteral("--final"), daten(QStringLiteral("golden_score.txt"))},
         QStringLiteral("golden_score.erwartet")},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.erwartet.toStdString());
        const CliLauf l = replay(f.args);
        EXPECT_EQ(l.rc, 0) << l.err.toStdString();
        EXPECT_EQ(l.out.toStdString(), erwartet(f.erwartet).toStdString());
    }
}

TEST_F(ReplayTest, UnbekannteTasteNenntDieZeile)
{
    const CliLauf l = replay({daten(QStringLiteral("fehler.txt"))});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("Zeile 3"))) << l.err.toStdString();
    EXPECT_TRUE(l.err.contains(QStringLiteral("waza-gruen"))) << l.err.toStdString();
}

TEST_F(ReplayTest, FalscheAufrufe)
{
    EXPECT_EQ(replay({QStringLiteral("--rules"), QStringLiteral("D"), daten(QStringLiteral("zeitablauf.txt"))}).rc, 2);
    EXPECT_EQ(replay({QStringLiteral("--time"), QStringLiteral("x"), daten(QStringLiteral("zeitablauf.txt"))}).rc, 2);
    const CliLauf l = replay({m_dir.filePath(QStringLiteral("fehlt.txt"))});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("fehlt.txt")));
}

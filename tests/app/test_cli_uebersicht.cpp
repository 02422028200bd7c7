// The desk verbs end to end on a demo tournament: the overview with its
// automatic status, setting mat and status, a bout's protocol, the printed
// overview.
#include "support/clitest.h"

#include "core/datenbank.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace obi;
using obi::test::CliLauf;
using obi::test::CliTest;

namespace {

class CliUebersicht : public CliTest
{
protected:
    // Creates a 60-participant demo with seed 5, whose stdout is the new tournament number, and
    // generates all its lists. It then takes the class with the most open bouts (WLSTAT below 5,
    // position below 1000), keeping its age class, weight class and open count.
    void SetUp() override
    {
        CliTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const CliLauf d = cli({QStringLiteral("demo"), QStringLiteral("--participants"), QStringLiteral("60"),
                               QStringLiteral("--seed"), QStringLiteral("5")});
        ASSERT_EQ(d.rc, 0) << d.err.toStdString();
        m_wk = d.out.trimmed();
        ASSERT_EQ(cli({QStringLiteral("lists"), QStringLiteral("generate"), QStringLiteral("--tournament"), m_wk}).rc,
                  0);
        // Ordering by count descending makes the first row the busiest class; ties are settled by
        // the database.
        auto q = datenmodul().abfrage(QStringLiteral("select WLAKID, WLGEWK, count(*) from wk_liste where WLWKNR = ? "
                                                     "and WLLPOS < 1000 and WLSTAT < 5 group by WLAKID, WLGEWK "
                                                     "order by count(*) desc"),
                                      {m_wk.toInt()});
        ASSERT_TRUE(q && q->next());
        m_ak = q->value(0).toString();
        m_gk = q->value(1).toString();
        m_offen = q->value(2).toInt();
    }
    QStringList wk() const { return {QStringLiteral("--tournament"), m_wk}; }
    // Tournament plus the chosen class in its stored spelling, the selection most verbs below
    // take.
    QStringList klasse() const
    {
        return wk() + QStringList {QStringLiteral("--age-class"), m_ak, QStringLiteral("--weight-class"), m_gk};
    }
    // The overview line of the class.
    QString zeile(const QString &ausgabe) const
    {
        for (const QString &z : ausgabe.split(u'\n'))
            if (z.startsWith(m_ak + u';' + m_gk + u';'))
                return z;
        return {};
    }

    QString m_wk, m_ak, m_gk;
    // Open bouts of the chosen class after generating, the figure the overview must report.
    int m_offen = 0;
};

TEST_P(CliUebersicht, UebersichtSetzenUndDrucken)
{
    CliLauf l = cli(QStringList {QStringLiteral("overview")} + wk());
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The class's overview line has 7 fields, and field 6 is its open-bout count.
    QStringList f = zeile(l.out).split(u';');
    ASSERT_EQ(f.size(), 7) << l.out.toStdString();
    EXPECT_EQ(f.at(6).toInt(), m_offen);
    // The automatic status depends on the open count: more than 3 open (say 4) gives "0", 3 or
    // fewer gives "6".
    EXPECT_EQ(f.at(3), m_offen > 3 ? QStringLiteral("0") : QStringLiteral("6"));

    // A mat typed with a blank; the class is then on a mat.
    l = cli(QStringList {QStringLiteral("overview"), QStringLiteral("set")} + klasse()
            + QStringList {QStringLiteral("--mat"), QStringLiteral("M 1")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // Setting mat "M 1" stores "M1". A class with more than 3 open bouts moves to status 4 "Matte
    // zugeordnet"; one at status 6 stays "läuft".
    f = l.out.trimmed().split(u';');
    ASSERT_EQ(f.size(), 7) << l.out.toStdString();
    EXPECT_EQ(f.at(5), QStringLiteral("M1"));
    EXPECT_EQ(f.at(3), m_offen > 3 ? QStringLiteral("4") : QStringLiteral("6"));
    EXPECT_EQ(f.at(4), m_offen > 3 ? QStringLiteral("Matte zugeordnet") : QStringLiteral("läuft"));

    // The window's checks.
    const struct {
        const char *option, *wert, *meldung;
    } falsch[] = {{"--status", "x", "(31010)"}, {"--status", "3", "(31011)"}, {"--mat", "M9", "(31066)"}};
    // Status "x" gives 31010, status 3 gives 31011, and the unknown mat M9 gives 31066, each with
    // rc 1.
    for (const auto &c : falsch) {
        l = cli(QStringList {QStringLiteral("overview"), QStringLiteral("set")} + klasse()
                + QStringList {QString::fromUtf8(c.option), QString::fromUtf8(c.wert)});
        EXPECT_EQ(l.rc, 1) << c.wert;
        EXPECT_TRUE(l.err.contains(QString::fromUtf8(c.meldung))) << l.err.toStdString();
    }
    // "overview set" with neither --status nor --mat is a usage error.
    l = cli(QStringList {QStringLiteral("overview"), QStringLiteral("set")} + klasse());
    EXPECT_EQ(l.rc, 2);

    // Prints the overview to a PDF and turns it into text with pdftotext, output to stdout,
    // waiting up to 60 s. The text must hold the title, the sum line, the class and its status
    // text.
    const QString pdf = tempOrdner() + QStringLiteral("/uebersicht.pdf");
    l = cli(QStringList {QStringLiteral("print"), QStringLiteral("overview")} + wk()
            + QStringList {QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Übersicht"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Summe:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(m_gk)) << text.toStdString();
    EXPECT_TRUE(text.contains(m_offen > 3 ? QStringLiteral("Matte zugeordnet") : QStringLiteral("läuft")))
        << text.toStdString();
}

TEST_P(CliUebersicht, Protokoll)
{
    // A protocol entry at 75 seconds for bout 1 of the chosen class.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, WPAKTI, WPSTAT) "
                       "values (?, ?, ?, 1, 75, 'Waza-ari blau', '-1', 0)"),
        {m_wk.toInt(), m_ak, m_gk}));
    CliLauf l = cli(QStringList {QStringLiteral("protocol")} + klasse()
                    + QStringList {QStringLiteral("--bout"), QStringLiteral("1")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // 75 seconds prints as "1:15", and the entry's action value prints as "X".
    EXPECT_EQ(l.out, QStringLiteral("1:15;Waza-ari blau;X\n"));
    l = cli(QStringList {QStringLiteral("protocol")} + klasse()
            + QStringList {QStringLiteral("--bout"), QStringLiteral("999")});
    // A bout that does not exist is refused with 3012.
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("(3012)"))) << l.err.toStdString();
}

// Class names typed in another case reach the same class, as in the windows;
// a verb asked to change a class that is not there exits non-zero.
TEST_P(CliUebersicht, KlassennamenInJederSchreibweise)
{
    // The same class, with the age class typed in lower case.
    const QStringList klein
        = wk() + QStringList {QStringLiteral("--age-class"), m_ak.toLower(), QStringLiteral("--weight-class"), m_gk};
    // Reads the mat stored for the class, to show whether a set call reached the database.
    auto gkmatt = [this] {
        return datenmodul()
            .einzelwert(QStringLiteral("select GKMATT from gew_klassen where GKWKNR = ? and GKAKID = ? and GKGEWK = ?"),
                        {m_wk.toInt(), m_ak, m_gk})
            .toString();
    };

    // The lower-case selection sets mat M2. The answer line uses the stored spelling.
    CliLauf l = cli(QStringList {QStringLiteral("overview"), QStringLiteral("set")} + klein
                    + QStringList {QStringLiteral("--mat"), QStringLiteral("M2")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.startsWith(m_ak + u';' + m_gk + QStringLiteral(";"))) << l.out.toStdString();
    EXPECT_EQ(gkmatt(), QStringLiteral("M2"));

    // Unknown weight class -999 is refused with rc 1, and the earlier mat M2 stays in place.
    l = cli(QStringList {QStringLiteral("overview"), QStringLiteral("set")} + wk()
            + QStringList {QStringLiteral("--age-class"), m_ak, QStringLiteral("--weight-class"),
                           QStringLiteral("-999"), QStringLiteral("--mat"), QStringLiteral("M1")});
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(QStringLiteral("nicht gefunden"))) << l.err.toStdString();
    EXPECT_TRUE(l.out.isEmpty());
    EXPECT_EQ(gkmatt(), QStringLiteral("M2"));

    // Reading verbs give what the stored spelling gives.
    const QStringList gross = klasse();
    // Each reading verb runs once with the stored spelling and once in lower case; exit code and
    // output must match. "lists generate" belongs here because without --new it leaves existing
    // lists unchanged.
    const struct {
        QStringList verb;
        QStringList zusatz;
    } lesende[] = {
        {{QStringLiteral("bouts")}, {}},
        {{QStringLiteral("protocol")}, {QStringLiteral("--bout"), QStringLiteral("1")}},
        {{QStringLiteral("places")}, {}},
        {{QStringLiteral("lists"), QStringLiteral("generate")}, {}},
    };
    for (const auto &v : lesende) {
        const CliLauf a = cli(v.verb + gross + v.zusatz);
        const CliLauf b = cli(v.verb + klein + v.zusatz);
        EXPECT_EQ(a.rc, 0) << v.verb.join(u' ').toStdString() << a.err.toStdString();
        EXPECT_EQ(b.rc, a.rc) << v.verb.join(u' ').toStdString() << b.err.toStdString();
        EXPECT_EQ(b.out, a.out) << v.verb.join(u' ').toStdString();
    }
    // Generating with the lower-case name still prints the stored spelling at the start of the
    // line.
    l = cli(QStringList {QStringLiteral("lists"), QStringLiteral("generate")} + klein);
    EXPECT_TRUE(l.out.startsWith(m_ak + u';' + m_gk + u';')) << l.out.toStdString();

    // Umlauts too: "männer" is the demo's "Männer".
    const CliLauf maenner = cli(QStringList {QStringLiteral("weight-class"), QStringLiteral("list")} + wk()
                                + QStringList {QStringLiteral("--age-class"), QStringLiteral("männer")});
    ASSERT_EQ(maenner.rc, 0) << maenner.err.toStdString();
    EXPECT_TRUE(maenner.out.startsWith(QStringLiteral("Männer;"))) << maenner.out.toStdString();

    // Printing the lists of one class to PDF reports one weight class at the start of stdout.
    const QString pdf = tempOrdner() + QStringLiteral("/klasse.pdf");
    l = cli(QStringList {QStringLiteral("print"), QStringLiteral("lists")} + klein
            + QStringList {QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_TRUE(l.out.startsWith(QStringLiteral("1 Gewichtsklassen, "))) << l.out.toStdString();
}

OBITRACK_AUF_BEIDEN_DATENBANKEN(CliUebersicht);

} // namespace

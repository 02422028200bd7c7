/*
 * Tests the "withdraw" verb on the data from streichung_testdaten. streichen runs it for one start
 * number and code in tournament 1. status reads the starter's STSTAT, and entschieden counts bouts
 * below position 1000 with WLSTAT 5. Withdrawing a starter decides their open bouts. Code 0 sets
 * them active again, and annulling brings the decided bouts back.
 */
#include "support/clitest.h"

#include "competition/streichung_testdaten.h"

using namespace obi;
using obi::test::CliTest;
using Lauf = obi::test::CliLauf;

namespace {

class CliStreichung : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(test::streichung_testdaten(datenmodul()));
    }
    Lauf streichen(const QString &stnr, const QString &code)
    {
        return cli({QStringLiteral("withdraw"), QStringLiteral("--tournament"), QStringLiteral("1"),
                    QStringLiteral("--start-number"), stnr, QStringLiteral("--code"), code});
    }
    int status(int stnr)
    {
        return datenmodul()
            .einzelwert(QStringLiteral("select STSTAT from starter where STWKNR = 1 and STSTNR = ?"), {stnr})
            .toInt();
    }
    // Position 1000 and above are left out of the count.
    int entschieden()
    {
        return datenmodul().anzahl_Saetze(
            QStringLiteral("select * from wk_liste where WLWKNR = 1 and WLLPOS < 1000 and WLSTAT = 5"));
    }
};

// Code "x11" still stores status 11. The output line ends with 2, the number of bouts it decided:
// entschieden reports 2, and two rows carry the injury text with WLDEL = 1.
TEST_P(CliStreichung, StreichtUndEntscheidetKaempfe)
{
    const Lauf l = streichen(QStringLiteral("1"), QStringLiteral("x11"));
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("1;MEIER;Hans;U18;-60;11;verletzt;2\n"));
    EXPECT_EQ(status(1), 11);
    EXPECT_EQ(entschieden(), 2);
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral(
                  "select * from wk_liste where WLWKNR = 1 and WLTEXT = 'Verlierer war verletzt' and WLDEL = 1")),
              2);

    // Participant 1 has no open bout left.
    const Lauf nochmal = streichen(QStringLiteral("1"), QStringLiteral("12"));
    // Once withdrawn, starter 1 is refused a second code with 31054, and the status stays 11.
    EXPECT_EQ(nochmal.rc, 1);
    EXPECT_TRUE(nochmal.err.contains(QStringLiteral("Judoka ist nicht (mehr) im Wettkampf aktiv (31054)")))
        << nochmal.err.toStdString();
    EXPECT_EQ(status(1), 11);
}

// Status 12 is set by SQL, so no bouts were decided. Code 0 then reports "Aktiv", decides nothing,
// and the trailing count is 0.
TEST_P(CliStreichung, ZurueckAufNull)
{
    ASSERT_TRUE(
        datenmodul().Execute_SQL(QStringLiteral("update starter set STSTAT = 12 where STWKNR = 1 and STSTNR = 3")));
    const Lauf l = streichen(QStringLiteral("3"), QStringLiteral("0"));
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("3;BRAUN;Tim;U18;-60;0;Aktiv;0\n"));
    EXPECT_EQ(status(3), 0);
    EXPECT_EQ(entschieden(), 0);
}

// Withdraw with 11, then take it back with 0: the starter is active again, but the two rows marked
// WLDEL = 1 remain. Each one is annulled by its position, after which no decided bout is left.
TEST_P(CliStreichung, IrrtumZuruecknehmenUndAnnullieren)
{
    ASSERT_EQ(streichen(QStringLiteral("1"), QStringLiteral("11")).rc, 0);
    const Lauf l = streichen(QStringLiteral("1"), QStringLiteral("0"));
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("1;MEIER;Hans;U18;-60;0;Aktiv;0\n"));
    EXPECT_EQ(status(1), 0);
    auto q = datenmodul().abfrage(QStringLiteral("select WLLPOS from wk_liste where WLWKNR = 1 and WLLPOS < 1000 "
                                                 "and WLDEL = 1"));
    QStringList positionen;
    while (q && q->next())
        positionen << q->value(0).toString();
    ASSERT_EQ(positionen.size(), 2);
    for (const QString &pos : positionen) {
        // --yes stands before the verb and answers annul's confirmation.
        const Lauf a = cli({QStringLiteral("--yes"), QStringLiteral("annul"), QStringLiteral("--tournament"),
                            QStringLiteral("1"), QStringLiteral("--age-class"), QStringLiteral("U18"),
                            QStringLiteral("--weight-class"), QStringLiteral("-60"), QStringLiteral("--bout"), pos});
        ASSERT_EQ(a.rc, 0) << a.err.toStdString();
        // An annulled bout is reported as pending ("anstehend").
        EXPECT_TRUE(a.out.contains(QStringLiteral(";anstehend;"))) << a.out.toStdString();
    }
    EXPECT_EQ(entschieden(), 0);
}

// Each case must fail with rc 1, an empty stdout and the given message: code 13 is invalid input,
// starter 4 is not active, 99 does not exist, and 5 has no club row. Afterwards no starter has a
// non-zero status and no bout is decided.
TEST_P(CliStreichung, AbgelehntOhneAenderung)
{
    struct Fall {
        const char *stnr;
        const char *code;
        const char *meldung;
    };
    const Fall faelle[] = {
        {"2", "13", "Eingabe ungültig (21005)"},
        {"4", "11", "(31054)"},
        {"99", "11", "Judoka nicht gefunden (3014)"},
        {"5", "11", "(3014)"}, // no club row
    };
    for (const Fall &f : faelle) {
        const Lauf l = streichen(QString::fromLatin1(f.stnr), QString::fromLatin1(f.code));
        EXPECT_EQ(l.rc, 1) << f.stnr;
        EXPECT_TRUE(l.out.isEmpty()) << f.stnr;
        EXPECT_TRUE(l.err.contains(QString::fromUtf8(f.meldung))) << f.stnr << ": " << l.err.toStdString();
    }
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from starter where STSTAT <> 0")), 0);
    EXPECT_EQ(entschieden(), 0);
}

// Usage errors, each rc 2 with the withdraw usage line: no options, missing --code, non-numeric
// tournament, start number 0, and an unknown --remark. Starter 1 must stay at status 0.
TEST_P(CliStreichung, FalscherAufruf)
{
    const QList<QStringList> aufrufe = {
        {QStringLiteral("withdraw")},
        {QStringLiteral("withdraw"), QStringLiteral("--tournament"), QStringLiteral("1"),
         QStringLiteral("--start-number"), QStringLiteral("1")},
        {QStringLiteral("withdraw"), QStringLiteral("--tournament"), QStringLiteral("x"),
         QStringLiteral("--start-number"), QStringLiteral("1"), QStringLiteral("--code"), QStringLiteral("11")},
        {QStringLiteral("withdraw"), QStringLiteral("--tournament"), QStringLiteral("1"),
         QStringLiteral("--start-number"), QStringLiteral("0"), QStringLiteral("--code"), QStringLiteral("11")},
        {QStringLiteral("withdraw"), QStringLiteral("--tournament"), QStringLiteral("1"),
         QStringLiteral("--start-number"), QStringLiteral("1"), QStringLiteral("--code"), QStringLiteral("11"),
         QStringLiteral("--remark"), QStringLiteral("x")},
    };
    for (const QStringList &a : aufrufe) {
        const Lauf l = cli(a);
        EXPECT_EQ(l.rc, 2) << a.join(u' ').toStdString();
        EXPECT_TRUE(l.err.contains(QStringLiteral("Aufruf: obitrack-cli withdraw"))) << l.err.toStdString();
    }
    EXPECT_EQ(status(1), 0);
}

} // namespace

OBITRACK_AUF_BEIDEN_DATENBANKEN(CliStreichung);

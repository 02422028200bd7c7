/*
 * Checks the command line's club listing against the database. Clubs are saved through the setup
 * code and one row is then changed by direct SQL. The output of "club list --tournament N" is
 * compared in full, and a second test feeds malformed calls that must fail as usage errors without
 * printing anything.
 */
#include "support/clitest.h"

#include "setup/vereine.h"

using namespace obi;
using obi::test::CliTest;
using Lauf = obi::test::CliLauf;

namespace {

class CliVereine : public CliTest
{
};

TEST_P(CliVereine, ListeEinesWettkampfs)
{
    // Lots are saved in the order 7, 3 on purpose, so the expected output below shows the listing
    // is sorted by lot and not by insertion.
    for (int los : {7, 3}) {
        VereinEingabe e = verein_neu_eingabe();
        e.los = QString::number(los);
        e.name = QStringLiteral("Verein %1").arg(los);
        e.verband = QStringLiteral("NW");
        e.gemeldet = QStringLiteral("5");
        ASSERT_TRUE(verein_speichern(e, true, 1).ok());
    }
    // Sets a place and a VEANZA value on lot 3 only, so the listing must show them on that row and
    // the defaults (empty place, 0) on lot 7.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("update vereine set VEORT = 'Köln', VEANZA = 2 where VEWKNR = 1 and VELOS = 3")));

    Lauf l = cli({QStringLiteral("club"), QStringLiteral("list"), QStringLiteral("--tournament"), QStringLiteral("1")});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    // Fields per line: lot, name, verband, place, gemeldet, VEANZA. For example, "7;Verein
    // 7;NW;;5;0" keeps the separator of the empty place.
    EXPECT_EQ(l.out, QStringLiteral("3;Verein 3;NW;Köln;5;2\n7;Verein 7;NW;;5;0\n"));

    // A tournament without clubs is not an error: exit code 0 and no output at all.
    Lauf leer
        = cli({QStringLiteral("club"), QStringLiteral("list"), QStringLiteral("--tournament"), QStringLiteral("2")});
    EXPECT_EQ(leer.rc, 0);
    EXPECT_TRUE(leer.out.isEmpty());
}

TEST_P(CliVereine, FalscherAufruf)
{
    const QStringList basis {QStringLiteral("club"), QStringLiteral("list")};
    // The cases are: no tournament, a non-numeric one, zero, and an option the listing does not
    // accept. Each must end with code 2.
    for (const QStringList &rest : {QStringList {}, QStringList {QStringLiteral("--tournament"), QStringLiteral("x")},
                                    QStringList {QStringLiteral("--tournament"), QStringLiteral("0")},
                                    QStringList {QStringLiteral("--tournament"), QStringLiteral("1"),
                                                 QStringLiteral("--name"), QStringLiteral("a")}}) {
        Lauf l = cli(basis + rest);
        EXPECT_EQ(l.rc, 2) << rest.join(u' ').toStdString();
        EXPECT_TRUE(l.out.isEmpty());
    }
}

// Instantiates the parameterised TEST_P cases above; without it none of them would run.
OBITRACK_AUF_BEIDEN_DATENBANKEN(CliVereine);

} // namespace

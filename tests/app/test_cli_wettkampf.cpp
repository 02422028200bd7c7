/*
 * Drives the tournament commands of the command line (create, list and delete) and checks exit
 * codes, standard output and the rows left in the database. Exit code 0 is success. Code 1 is a
 * refused value or a missing confirmation, with the reason on standard error. Code 2 is a
 * malformed call. The fixture's wettkaempfe() counts the rows of the wettkampf table, so a test
 * can prove that a refused call stored nothing.
 */
#include "support/clitest.h"

using namespace obi;
using obi::test::CliTest;
using Lauf = obi::test::CliLauf;

namespace {

class CliWettkampf : public CliTest
{
protected:
    // Counts via a select over the whole table, so any row, valid or not, is included.
    int wettkaempfe() { return datenmodul().anzahl_Saetze(QStringLiteral("select * from wettkampf")); }
};

TEST_P(CliWettkampf, AnlegenUndAuflisten)
{
    // Listing an empty database succeeds and prints nothing.
    Lauf leer = cli({QStringLiteral("tournament"), QStringLiteral("list")});
    EXPECT_EQ(leer.rc, 0) << leer.err.toStdString();
    EXPECT_TRUE(leer.out.isEmpty());

    Lauf a = cli({QStringLiteral("tournament"), QStringLiteral("create"), QStringLiteral("--name"),
                  QStringLiteral("Test"), QStringLiteral("--date"), QStringLiteral("01.02.2027"),
                  QStringLiteral("--place"), QStringLiteral("Ort")});
    EXPECT_EQ(a.rc, 0) << a.err.toStdString();
    // Create prints only the new tournament's number. Starting from an empty table, the first one
    // is 1.
    EXPECT_EQ(a.out, QStringLiteral("1\n"));
    Lauf b = cli({QStringLiteral("tournament"), QStringLiteral("create"), QStringLiteral("--name"),
                  QStringLiteral("Älter"), QStringLiteral("--date"), QStringLiteral("150326")});
    // Without --place, and with the six-digit date 150326, which is listed below as 15.03.2026
    // (day, month, two-digit year).
    EXPECT_EQ(b.out, QStringLiteral("2\n"));

    Lauf l = cli({QStringLiteral("tournament"), QStringLiteral("list")});
    EXPECT_EQ(l.rc, 0);
    // Sorted by number, not by date: tournament 1 (2027) comes before tournament 2 (2026). The
    // missing place leaves an empty last field after its separator.
    EXPECT_EQ(l.out, QStringLiteral("1;01.02.2027;Test;Ort\n2;15.03.2026;Älter;\n"));
}

TEST_P(CliWettkampf, UngueltigeAngabenLegenNichtsAn)
{
    Lauf datum = cli({QStringLiteral("tournament"), QStringLiteral("create"), QStringLiteral("--name"),
                      QStringLiteral("X"), QStringLiteral("--date"), QStringLiteral("31.04.2003")});
    // 31 April does not exist, so the date is refused with code 1 and error number 21002 on
    // standard error.
    EXPECT_EQ(datum.rc, 1);
    EXPECT_TRUE(datum.err.contains(QStringLiteral("Datum ist ungültig (21002)"))) << datum.err.toStdString();
    Lauf name
        = cli({QStringLiteral("tournament"), QStringLiteral("create"), QStringLiteral("--name"), QStringLiteral(" ")});
    EXPECT_EQ(name.rc, 1);
    EXPECT_TRUE(name.err.contains(QStringLiteral("(21001)")));
    // Longer than the column: refused the same on both engines, never cut.
    for (const QString &option : {QStringLiteral("--name"), QStringLiteral("--place")}) {
        QStringList args {QStringLiteral("tournament"), QStringLiteral("create"), QStringLiteral("--name"),
                          QStringLiteral("X")};
        // Both variants carry a valid name. For --name, the "X" at index 3 is replaced by 10000
        // characters. For --place, the long value is appended instead.
        if (option == QStringLiteral("--name"))
            args[3] = QString(10000, u'N');
        else
            args << option << QString(10000, u'O');
        const Lauf lang = cli(args);
        EXPECT_EQ(lang.rc, 1) << option.toStdString();
        // Only the first 200 characters go into the failure message, because the error may echo
        // the 10000-character value.
        EXPECT_TRUE(lang.err.contains(QStringLiteral("(21005)"))) << lang.err.left(200).toStdString();
    }
    // A missing --name and the unknown option --fee are usage errors, code 2.
    EXPECT_EQ(cli({QStringLiteral("tournament"), QStringLiteral("create")}).rc, 2);
    EXPECT_EQ(cli({QStringLiteral("tournament"), QStringLiteral("create"), QStringLiteral("--name"),
                   QStringLiteral("X"), QStringLiteral("--fee"), QStringLiteral("1")})
                  .rc,
              2);
    // None of the refused calls in this test left a tournament behind.
    EXPECT_EQ(wettkaempfe(), 0);
}

TEST_P(CliWettkampf, LoeschenNurMitYes)
{
    // From an empty table these become tournaments 1 and 2, the numbers used below.
    cli({QStringLiteral("tournament"), QStringLiteral("create"), QStringLiteral("--name"), QStringLiteral("A")});
    cli({QStringLiteral("tournament"), QStringLiteral("create"), QStringLiteral("--name"), QStringLiteral("B")});
    // One club in each tournament, so deletion can be shown to touch only the deleted tournament's
    // clubs.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("insert into vereine (VEWKNR, VELOS) values (1, 1), (2, 1)")));

    // Without --yes the command refuses with code 1 and mentions "Abbrechen", and both tournaments
    // stay.
    Lauf ohne = cli({QStringLiteral("tournament"), QStringLiteral("delete"), QStringLiteral("1")});
    EXPECT_EQ(ohne.rc, 1);
    EXPECT_TRUE(ohne.err.contains(QStringLiteral("Abbrechen"))) << ohne.err.toStdString();
    EXPECT_EQ(wettkaempfe(), 2);

    Lauf mit
        = cli({QStringLiteral("tournament"), QStringLiteral("delete"), QStringLiteral("1"), QStringLiteral("--yes")});
    EXPECT_EQ(mit.rc, 0) << mit.err.toStdString();
    EXPECT_EQ(wettkaempfe(), 1);
    // Of the two clubs, only the one of tournament 2 remains: deleting a tournament also removes
    // its clubs.
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from vereine")), 1);
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from vereine where VEWKNR = 2")), 1);

    Lauf weg
        = cli({QStringLiteral("tournament"), QStringLiteral("delete"), QStringLiteral("1"), QStringLiteral("--yes")});
    // Deleting the same number again finds nothing and exits with 1.
    EXPECT_EQ(weg.rc, 1);
    EXPECT_TRUE(weg.err.contains(QStringLiteral("nicht gefunden")));
    // A non-numeric number and a missing number are usage errors, code 2.
    EXPECT_EQ(
        cli({QStringLiteral("tournament"), QStringLiteral("delete"), QStringLiteral("x"), QStringLiteral("--yes")}).rc,
        2);
    EXPECT_EQ(cli({QStringLiteral("tournament"), QStringLiteral("delete")}).rc, 2);
}

} // namespace

OBITRACK_AUF_BEIDEN_DATENBANKEN(CliWettkampf);

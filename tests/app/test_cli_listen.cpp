/*
 * Exercises the "lists types" and "lists generate" verbs against tournament 1. SetUp inserts age
 * classes U15 and U18 and four weight classes holding 3, 6, 0 and 1 participants. Each test runs
 * the CLI through cli or erzeugen. It then checks the exit code, stdout and stderr, and reads back
 * what landed in wk_liste through zeilen and typ. The tests expect 0 on success, 1 for a refused
 * request with a numbered message on stderr, and 2 for a malformed call.
 */
#include "support/clitest.h"

#include "competition/listenvorlagen.h"

#include <algorithm>

using namespace obi;
using obi::test::CliTest;
using Lauf = obi::test::CliLauf;

namespace {

class CliListen : public CliTest
{
protected:
    // Returns early when the base fixture was skipped or failed, because every insert below needs
    // the database behind datenmodul.
    void SetUp() override
    {
        CliTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Age classes go in first so the weight classes and starters inserted by klasse have an
        // age class to belong to.
        for (const char *ak : {"U15", "U18"})
            ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("insert into klassen (AKWKNR, AKAKID) values (1, ?)"),
                                                 {QString::fromLatin1(ak)}));
        // The counts pick the cases the tests rely on: 3 participants give JGJ03, 6 give POOL8,
        // the empty -48 is left out, and the single U18 participant gets JGJ01.
        klasse("U15", "-40", 1, 3);
        klasse("U15", "-44", 2, 6);
        klasse("U15", "-48", 3, 0);
        klasse("U18", "-55", 1, 1);
    }

    // Inserts one weight class and then teilnehmer starters in it. m_stnr carries over between
    // calls, so start numbers stay unique across the fixture: -40 gets 1..3, -44 gets 4..9 and -55
    // gets 10. Each starter also uses its start number as STLOS and as the suffix of "Name<n>".
    void klasse(const char *ak, const char *gk, int sort, int teilnehmer)
    {
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT) values (1, ?, ?, ?)"),
            {QString::fromLatin1(ak), QString::fromLatin1(gk), sort}));
        for (int i = 0; i < teilnehmer; ++i) {
            ++m_stnr;
            ASSERT_TRUE(datenmodul().Execute_SQL(
                QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                               "STSORT, STPLTZ, STSTAT) values (1, ?, ?, ?, ?, 'V', ?, 0, 0, '', 0)"),
                {m_stnr, QString::fromLatin1(ak), QString::fromLatin1(gk), QStringLiteral("Name%1").arg(m_stnr),
                 m_stnr}));
        }
    }

    // Every generate call targets tournament 1; zusatz adds class filters, --type, --new or --yes.
    Lauf erzeugen(QStringList zusatz)
    {
        QStringList args {QStringLiteral("lists"), QStringLiteral("generate"), QStringLiteral("--tournament"),
                          QStringLiteral("1")};
        return cli(args + zusatz);
    }

    // Counts the list rows of a weight class without filtering by age class, which works because
    // SetUp gives each weight class a distinct name.
    int zeilen(const char *gk)
    {
        return datenmodul().anzahl_Saetze(QStringLiteral("select * from wk_liste where WLWKNR = 1 and WLGEWK = ?"),
                                          {QString::fromLatin1(gk)});
    }
    // max() folds all of the class's rows into one type value, so the caller gets a single string
    // to compare.
    QString typ(const char *gk)
    {
        return datenmodul()
            .einzelwert(QStringLiteral("select max(WLLTYP) from wk_liste where WLWKNR = 1 and WLGEWK = ?"),
                        {QString::fromLatin1(gk)})
            .toString();
    }

private:
    // Last start number handed out; klasse increments it before each insert, so the first starter
    // gets 1.
    int m_stnr = 0;
};

// Builds the expected "types" output from listenvorlagen itself, so the test follows the template
// table instead of a fixed copy.
TEST_P(CliListen, TypenMitKapazitaetUndName)
{
    std::vector<Listenkopf> koepfe;
    for (const Listenvorlage &v : listenvorlagen())
        koepfe.push_back(v.kopf);
    // The CLI must list by capacity, then sortierung, then type code; the tuple comparison
    // reproduces that order exactly.
    std::sort(koepfe.begin(), koepfe.end(), [](const Listenkopf &a, const Listenkopf &b) {
        return std::tie(a.max_teilnehmer, a.sortierung, a.typ) < std::tie(b.max_teilnehmer, b.sortierung, b.typ);
    });
    QString erwartet;
    for (const Listenkopf &k : koepfe)
        erwartet += k.typ + u';' + QString::number(k.max_teilnehmer) + u';' + k.bezeichnung + u'\n';

    const Lauf l = cli({QStringLiteral("lists"), QStringLiteral("types")});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, erwartet);
    // Two fixed lines guard against the template table and the CLI drifting together in the same
    // way.
    EXPECT_TRUE(l.out.contains(QStringLiteral("JGJ03;3;Jeder gegen Jeder (3 Teiln.)\n")));
    EXPECT_TRUE(l.out.contains(QStringLiteral("KODT128;128;KO mit dopp. Trostrunde (128 Teiln.)\n")));

    // "types" accepts no --new, so passing it is a usage error.
    EXPECT_EQ(cli({QStringLiteral("lists"), QStringLiteral("types"), QStringLiteral("--new")}).rc, 2);
    // An unknown option with a value: the usage line once, nothing listed.
    const Lauf falsch
        = cli({QStringLiteral("lists"), QStringLiteral("types"), QStringLiteral("--foo"), QStringLiteral("bar")});
    EXPECT_EQ(falsch.rc, 2);
    EXPECT_TRUE(falsch.out.isEmpty());
    // The usage text must appear exactly once, even though both the unknown option and its value
    // are on the line.
    EXPECT_EQ(falsch.err.count(QStringLiteral("Aufruf: obitrack-cli lists types")), 1) << falsch.err.toStdString();
}

// Each output line is age class;weight class;type;participants;a count that is 3, 15 and 0 here
// for classes of 3, 6 and 1.
TEST_P(CliListen, ErzeugtJeGewichtsklasseEineZeile)
{
    const Lauf l = erzeugen({});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    // Empty classes are left out; each class gets the window's preset for its
    // count (six participants: pools, not round robin).
    EXPECT_EQ(l.out, QStringLiteral("U15;-40;JGJ03;3;3\nU15;-44;POOL8;6;15\nU18;-55;JGJ01;1;0\n"));
    // The empty -48 class produces no output line and no rows.
    EXPECT_EQ(zeilen("-48"), 0);
    // A class with a single participant gets its place "1." set straight away by generating.
    EXPECT_EQ(datenmodul().einzelwert(QStringLiteral("select STPLTZ from starter where STGEWK = '-55'")).toString(),
              QStringLiteral("1."));

    // Again without --new: the lists stay as they are.
    const int vorher = zeilen("-44");
    // Restricting to U15 limits the output to its two classes. Without --new the -44 rows are left
    // exactly as they were.
    const Lauf nochmal = erzeugen({QStringLiteral("--age-class"), QStringLiteral("U15")});
    EXPECT_EQ(nochmal.rc, 0) << nochmal.err.toStdString();
    EXPECT_EQ(nochmal.out, QStringLiteral("U15;-40;JGJ03;3;3\nU15;-44;POOL8;6;15\n"));
    EXPECT_EQ(zeilen("-44"), vorher);
}

// An explicit --type replaces the preset. Only the named class is generated, so -40 stays without
// rows.
TEST_P(CliListen, GewaehlterTyp)
{
    const Lauf l = erzeugen({QStringLiteral("--age-class"), QStringLiteral("U15"), QStringLiteral("--weight-class"),
                             QStringLiteral("-44"), QStringLiteral("--type"), QStringLiteral("JGJ06")});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("U15;-44;JGJ06;6;15\n"));
    EXPECT_EQ(zeilen("-40"), 0);
}

// An unknown type code is refused with 31042 and nothing on stdout; JGJ03 is too small for six
// participants and is refused with 31043 without writing rows.
TEST_P(CliListen, FalscherTypWirdGemeldet)
{
    const QStringList klasse {QStringLiteral("--age-class"), QStringLiteral("U15"), QStringLiteral("--weight-class"),
                              QStringLiteral("-44")};
    const Lauf unbekannt = erzeugen(klasse + QStringList {QStringLiteral("--type"), QStringLiteral("KO999")});
    EXPECT_EQ(unbekannt.rc, 1);
    EXPECT_TRUE(unbekannt.err.contains(QStringLiteral("Listentyp nicht gefunden (31042)")))
        << unbekannt.err.toStdString();
    EXPECT_TRUE(unbekannt.out.isEmpty());

    const Lauf zuKlein = erzeugen(klasse + QStringList {QStringLiteral("--type"), QStringLiteral("JGJ03")});
    EXPECT_EQ(zuKlein.rc, 1);
    EXPECT_TRUE(zuKlein.err.contains(QStringLiteral("(31043)"))) << zuKlein.err.toStdString();
    EXPECT_EQ(zeilen("-44"), 0);
}

// Unknown age class gives 31002, unknown weight class 31003, and a named empty class 31007, all
// with rc 1. A missing --tournament, a --weight-class without --age-class, or a non-numeric
// tournament gives 2.
TEST_P(CliListen, UnbekannteKlasseUndFalscheAufrufe)
{
    const Lauf ak = erzeugen({QStringLiteral("--age-class"), QStringLiteral("U21")});
    EXPECT_EQ(ak.rc, 1);
    EXPECT_TRUE(ak.err.contains(QStringLiteral("(31002)"))) << ak.err.toStdString();
    const Lauf gk = erzeugen({QStringLiteral("--age-class"), QStringLiteral("U15"), QStringLiteral("--weight-class"),
                              QStringLiteral("-99")});
    EXPECT_EQ(gk.rc, 1);
    EXPECT_TRUE(gk.err.contains(QStringLiteral("(31003)"))) << gk.err.toStdString();
    // A named class without participants reports why.
    const Lauf leer = erzeugen({QStringLiteral("--age-class"), QStringLiteral("U15"), QStringLiteral("--weight-class"),
                                QStringLiteral("-48")});
    EXPECT_EQ(leer.rc, 1);
    EXPECT_TRUE(leer.err.contains(QStringLiteral("(31007)"))) << leer.err.toStdString();

    EXPECT_EQ(cli({QStringLiteral("lists"), QStringLiteral("generate")}).rc, 2);
    EXPECT_EQ(erzeugen({QStringLiteral("--weight-class"), QStringLiteral("-40")}).rc, 2);
    EXPECT_EQ(
        cli({QStringLiteral("lists"), QStringLiteral("generate"), QStringLiteral("--tournament"), QStringLiteral("x")})
            .rc,
        2);
    // None of the refused calls above may have written a list row.
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from wk_liste")), 0);
}

// Class names compare in upper case; an age class none of whose classes has
// a participant gets no list, and the verb says so.
TEST_P(CliListen, KlassenInJederSchreibweise)
{
    // The lower-case "u15" reaches the stored U15, and the output uses the stored spelling.
    const Lauf l = erzeugen({QStringLiteral("--age-class"), QStringLiteral("u15"), QStringLiteral("--weight-class"),
                             QStringLiteral("-40")});
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    EXPECT_EQ(l.out, QStringLiteral("U15;-40;JGJ03;3;3\n"));
    EXPECT_EQ(typ("-40"), QStringLiteral("JGJ03"));

    // A Frauen age class whose two weight classes are both empty: asking for the whole age class
    // is refused with 31007 instead of succeeding with empty output.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("insert into klassen (AKWKNR, AKAKID) values (1, 'Frauen')")));
    klasse("Frauen", "-48", 1, 0);
    klasse("Frauen", "-52", 2, 0);
    const Lauf leer = erzeugen({QStringLiteral("--age-class"), QStringLiteral("frauen")});
    EXPECT_EQ(leer.rc, 1);
    EXPECT_TRUE(leer.out.isEmpty());
    EXPECT_TRUE(leer.err.contains(QStringLiteral("(31007)"))) << leer.err.toStdString();
}

// Generating a class, then marking bout position 1 with WLSTAT 5, turns a later --new into a
// request that needs --yes.
TEST_P(CliListen, NeuErstellenNurMitYes)
{
    const QStringList klasse {QStringLiteral("--age-class"), QStringLiteral("U15"), QStringLiteral("--weight-class"),
                              QStringLiteral("-40")};
    ASSERT_EQ(erzeugen(klasse).rc, 0);
    // A decided bout makes regeneration ask.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral(
        "update wk_liste set WLSTAT = 5, WLBLAU = 1, WLWEIS = 2, WLSTNR = 1 where WLGEWK = '-40' and WLLPOS = 1")));

    // Without --yes the replacement is refused with 2002; the type stays JGJ03 and the bout keeps
    // status 5.
    const Lauf ohneYes
        = erzeugen(klasse + QStringList {QStringLiteral("--new"), QStringLiteral("--type"), QStringLiteral("KODT32")});
    EXPECT_EQ(ohneYes.rc, 1);
    EXPECT_TRUE(ohneYes.err.contains(QStringLiteral("(2002)"))) << ohneYes.err.toStdString();
    EXPECT_EQ(typ("-40"), QStringLiteral("JGJ03"));
    EXPECT_EQ(datenmodul()
                  .einzelwert(QStringLiteral("select WLSTAT from wk_liste where WLGEWK = '-40' and WLLPOS = 1"))
                  .toInt(),
              5);

    // With --yes the list is rebuilt as KODT32 for the same 3 participants, so the line starts
    // "U15;-40;KODT32;3;".
    const Lauf mitYes = erzeugen(klasse
                                 + QStringList {QStringLiteral("--new"), QStringLiteral("--yes"),
                                                QStringLiteral("--type"), QStringLiteral("KODT32")});
    EXPECT_EQ(mitYes.rc, 0) << mitYes.err.toStdString();
    EXPECT_TRUE(mitYes.out.startsWith(QStringLiteral("U15;-40;KODT32;3;"))) << mitYes.out.toStdString();
    // The old decided bout must not survive. The query matches its exact blue/white pair, because
    // the new list may mark byes as decided on its own.
    EXPECT_EQ(typ("-40"), QStringLiteral("KODT32"));
    // The decided bout is gone; byes may be decided by the new list itself.
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral(
                  "select * from wk_liste where WLGEWK = '-40' and WLSTAT = 5 and WLBLAU = 1 and WLWEIS = 2")),
              0);
}

} // namespace

OBITRACK_AUF_BEIDEN_DATENBANKEN(CliListen);

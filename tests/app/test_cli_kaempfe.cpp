/*
 * Exercises the verbs bouts, result, annul, table, places and simulate against a small fixed
 * tournament that turnier_anlegen writes straight into the database before each test. The
 * CliKaempfe helpers build the arguments for tournament 1, age class U18 and one weight class, and
 * split the semicolon-separated output of bouts into rows. Most tests therefore run listen first,
 * then kaempfe, then ergebnis or another verb, and read the result back through kaempfe or status.
 * Each row from bouts has eight fields: position, the blue and the white side, winner, status
 * text, score, time and remark.
 */
#include "support/clitest.h"

#include "support/testdb.h"

#include <map>
#include <string_view>

using namespace obi;
using obi::test::CliTest;
using Lauf = obi::test::CliLauf;

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Tournament 1 with age class U18 (3:00 fight time): "-60" with four
// participants (round robin of six bouts) and "-66" with nine (double KO).
void turnier_anlegen(Tdm &db)
{
    // ok fails the test whenever a statement fails, and names the SQL.
    auto ok = [&](const QString &sql, const QVariantList &werte = {}) {
        ASSERT_TRUE(db.Execute_SQL(sql, werte)) << sql.toStdString();
    };
    ok(s("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Test')"));
    ok(s("insert into klassen (AKWKNR, AKAKID, AKKATI) values (1, 'U18', 180)"));
    ok(s("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT) values (1, 'U18', '-60', 1)"));
    ok(s("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT) values (1, 'U18', '-66', 2)"));
    ok(s("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 1, 'JC Nord', 'BY')"));
    ok(s("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 2, 'JC Süd', 'BW')"));
    // Starters 1 to 4 go into -60 and 5 to 13 into -66. STLOS alternates with 1 + i % 2 (i = 1
    // gives 2, i = 2 gives 1), and STSORT, (i * 7) % 13, scatters the order (i = 1 gives 7, i = 2
    // gives 14 % 13 = 1). Names are zero-padded, Name01 to Name13.
    for (int i = 1; i <= 13; ++i)
        ok(s("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, STSORT, STPLTZ, "
             "STSTAT) values (1, ?, 'U18', ?, ?, 'Vor', ?, 0, ?, '', 0)"),
           {i, i <= 4 ? s("-60") : s("-66"), QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0')), 1 + i % 2,
            (i * 7) % 13});
}

class CliKaempfe : public CliTest
{
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        turnier_anlegen(datenmodul());
    }

    // Arguments for tournament 1, age class U18 and one weight class, -60 unless another is given.
    static QStringList klasse(const char *gk = "-60")
    {
        return {s("--tournament"), s("1"), s("--age-class"), s("U18"), s("--weight-class"), s(gk)};
    }
    // The ini argument is passed on to cli; GleicherStartwertGleichePlaetze passes a second
    // database's INI here.
    void listen(const QString &ini = {})
    {
        const Lauf l = cli({s("lists"), s("generate"), s("--tournament"), s("1")}, ini);
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    }
    // With namen set, --names prints the sides as names. EXPECT rather than ASSERT lets a failed
    // run return an empty list, which the callers' size checks then catch. SkipEmptyParts drops
    // the empty piece after the final newline.
    QStringList kaempfe(const char *gk = "-60", bool namen = false)
    {
        QStringList args = QStringList {s("bouts")} + klasse(gk);
        if (namen)
            args << s("--names");
        const Lauf l = cli(args);
        EXPECT_EQ(l.rc, 0) << l.err.toStdString();
        return l.out.split(u'\n', Qt::SkipEmptyParts);
    }
    // Enters a result for a -60 bout, with score 07 and time 2:31 unless given; zusatz appends
    // further options such as --remark.
    Lauf ergebnis(int bout, const char *sieger, const char *wertung = "07", const char *zeit = "2:31",
                  QStringList zusatz = {})
    {
        return cli(QStringList {s("result")} + klasse()
                   + QStringList {s("--bout"), QString::number(bout), s("--winner"), s(sieger), s("--score"),
                                  s(wertung), s("--time"), s(zeit)}
                   + zusatz);
    }
    // Reads WLSTAT of one -60 row straight from the database, without the CLI; the tests expect 1
    // before a result and 5 after one.
    int status(int pos)
    {
        return datenmodul()
            .einzelwert(s("select WLSTAT from wk_liste where WLWKNR = 1 and WLGEWK = '-60' and WLLPOS = ?"), {pos})
            .toInt();
    }
};

TEST_P(CliKaempfe, KaempfeInKampfreihenfolge)
{
    listen();
    const QStringList z = kaempfe();
    ASSERT_EQ(z.size(), 6);
    // Round robin of four: every bout pending, club mates (same lot) first.
    for (const QString &zeile : z) {
        const QStringList f = zeile.split(u';');
        ASSERT_EQ(f.size(), 8) << zeile.toStdString();
        // Each bout of a fresh round robin has no winner (-1), status anstehend and empty score,
        // time and remark; its two sides are distinct starters from 1 to 4.
        EXPECT_EQ(f[3], s("-1"));
        EXPECT_EQ(f[4], s("anstehend"));
        EXPECT_TRUE(f[5].isEmpty() && f[6].isEmpty() && f[7].isEmpty());
        const int blau = f[1].toInt(), weis = f[2].toInt();
        EXPECT_TRUE(blau >= 1 && blau <= 4 && weis >= 1 && weis <= 4 && blau != weis);
    }
    const QStringList n = kaempfe("-60", true);
    ASSERT_EQ(n.size(), 6);
    // With --names, a side reads like "Name0x, Vor", but the winner field stays a number.
    EXPECT_TRUE(n[0].split(u';')[1].startsWith(s("Name0"))) << n[0].toStdString();
    EXPECT_TRUE(n[0].split(u';')[1].endsWith(s(", Vor"))) << n[0].toStdString();
    EXPECT_EQ(n[0].split(u';')[3], s("-1")); // no winner yet: stays a number

    // The double KO list shows byes as 0 and open sides as -1.
    const QStringList ko = kaempfe("-66");
    // With nine starters, the double KO list has byes, and some sides are still open.
    EXPECT_TRUE(ko.join(u'\n').contains(s(";kampflos"))) << ko.join(u'\n').toStdString();
    EXPECT_TRUE(ko.join(u'\n').contains(s(";noch offen;")));
}

TEST_P(CliKaempfe, KaempfeFehler)
{
    // A missing --weight-class, an unknown option and a non-numeric tournament each give exit 2.
    EXPECT_EQ(cli({s("bouts"), s("--tournament"), s("1"), s("--age-class"), s("U18")}).rc, 2);
    EXPECT_EQ(cli(QStringList {s("bouts")} + klasse() + QStringList {s("--unbekannt"), s("1")}).rc, 2);
    EXPECT_EQ(
        cli({s("bouts"), s("--tournament"), s("x"), s("--age-class"), s("U18"), s("--weight-class"), s("-60")}).rc, 2);
    // No list yet.
    const Lauf l = cli(QStringList {s("bouts")} + klasse());
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(s("Keine Wettkampfliste erstellt"))) << l.err.toStdString();
    // Tournament 9 does not exist: the call is well-formed, so it fails with exit 1 and "nicht
    // gefunden".
    const Lauf w
        = cli({s("bouts"), s("--tournament"), s("9"), s("--age-class"), s("U18"), s("--weight-class"), s("-60")});
    EXPECT_EQ(w.rc, 1);
    EXPECT_TRUE(w.err.contains(s("nicht gefunden")));
}

TEST_P(CliKaempfe, ErgebnisSpeichern)
{
    listen();
    const QStringList f = kaempfe().first().split(u';');
    const int pos = f[0].toInt();
    const Lauf l = ergebnis(pos, "weiss", "07", "2:31", {s("--remark"), s("Haltegriff")});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    // The winner is the white side f[2], so %3 appears twice; then come the status entschieden,
    // the score, the time and the remark.
    const QString erwartet = QStringLiteral("%1;%2;%3;%3;entschieden;07;2:31;Haltegriff").arg(f[0], f[1], f[2]);
    EXPECT_EQ(l.out.trimmed(), erwartet);
    // bouts shows the same row afterwards, so the result was stored as printed.
    EXPECT_TRUE(kaempfe().contains(erwartet));
}

TEST_P(CliKaempfe, ErgebnisFehlerAendernNichts)
{
    listen();
    const int pos = kaempfe().first().split(u';')[0].toInt();
    // Bad input: the colour must be blau or weiss in lower case, the time must be m:ss with
    // two-digit seconds below 60, and a blank score is refused. Each case gives exit 2 and leaves
    // the bout pending (status 1).
    struct {
        const char *sieger, *wertung, *zeit;
        int rc;
        const char *text;
    } const faelle[] = {
        {"rot", "07", "2:31", 2, "blau oder weiss"},
        {"Blau", "07", "2:31", 2, "blau oder weiss"},
        {"blau", "07", "231", 2, "m:ss"},
        {"blau", "07", "2:61", 2, "m:ss"},
        {"blau", "07", "2:3", 2, "m:ss"},
        {"blau", "07", "a:bc", 2, "m:ss"},
        {"blau", " ", "2:31", 2, "Wertung"},
    };
    for (const auto &f : faelle) {
        const Lauf l = ergebnis(pos, f.sieger, f.wertung, f.zeit);
        EXPECT_EQ(l.rc, f.rc) << f.sieger << ' ' << f.zeit;
        EXPECT_TRUE(l.err.contains(s(f.text))) << l.err.toStdString();
        EXPECT_EQ(status(pos), 1);
    }
    // Bout 999 does not exist: exit 1 with "gibt es".
    const Lauf fehlt = ergebnis(999, "blau");
    EXPECT_EQ(fehlt.rc, 1);
    EXPECT_TRUE(fehlt.err.contains(s("gibt es"))) << fehlt.err.toStdString();
    // --bout alone, without a winner, score and time, is a malformed call.
    EXPECT_EQ(cli(QStringList {s("result")} + klasse() + QStringList {s("--bout"), QString::number(pos)}).rc, 2);

    // A decided bout: the very same result again is stored and changes
    // nothing; any other is refused with 3005, as the engine refuses it.
    ASSERT_EQ(ergebnis(pos, "blau").rc, 0);
    const QStringList stand = kaempfe();
    const Lauf gleich = ergebnis(pos, "blau");
    EXPECT_EQ(gleich.rc, 0) << gleich.err.toStdString();
    EXPECT_EQ(kaempfe(), stand);
    for (const char *sieger : {"weiss", "blau"}) {
        // weiss keeps the score 07 but changes the winner; blau keeps the winner but changes the
        // score to 05. Both differ from the stored result.
        const Lauf anders = ergebnis(pos, sieger, std::string_view(sieger) == "blau" ? "05" : "07");
        EXPECT_EQ(anders.rc, 1) << sieger;
        EXPECT_TRUE(anders.err.contains(s("(3005)"))) << anders.err.toStdString();
        EXPECT_EQ(kaempfe(), stand);
    }
    // After all attempts, exactly one bout is decided.
    EXPECT_EQ(kaempfe().join(u'\n').count(s(";entschieden;")), 1);
}

// Scores the table cannot rank are refused for the CLI as for every caller.
TEST_P(CliKaempfe, WertungUeberDerTabellengrenze)
{
    listen();
    const int pos = kaempfe().first().split(u';')[0].toInt();
    // A score of 5000 is refused with 3018, and the bout stays pending.
    const Lauf l = ergebnis(pos, "blau", "5000");
    EXPECT_EQ(l.rc, 1);
    EXPECT_TRUE(l.err.contains(s("(3018)"))) << l.err.toStdString();
    EXPECT_EQ(status(pos), 1);
}

// Equal wins leave the round robin to the operator; "table" ranks it.
TEST_P(CliKaempfe, TabelleMitGleichenSiegen)
{
    listen();
    // Slots 1..4 of the round robin of four: bout 1 is 1-2, bout 2 is 3-4.
    std::map<int, QStringList> bout;
    for (const QString &zeile : kaempfe()) {
        const QStringList f = zeile.split(u';');
        bout[f[0].toInt()] = f;
    }
    const QString p1 = bout[1][1], p2 = bout[1][2], p3 = bout[2][1], p4 = bout[2][2];
    const QStringList tabelle = QStringList {s("table")} + klasse();
    // Before any result, the table is refused with 3009.
    const Lauf zu_frueh = cli(tabelle + QStringList {s("--places"), p1 + u',' + p2 + u',' + p3 + u',' + p4});
    EXPECT_EQ(zu_frueh.rc, 1);
    EXPECT_TRUE(zu_frueh.err.contains(s("(3009)"))) << zu_frueh.err.toStdString();

    // 1 and 2 win twice, 3 and 4 once: the engine saves no places.
    for (int pos = 1; pos <= 6; ++pos) {
        const Lauf l = ergebnis(pos, pos == 5 ? "weiss" : "blau");
        ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    }
    const QStringList plaetze = {s("places"), s("--tournament"), s("1"), s("--weight-class"), s("-60")};
    // places prints nothing here, because the engine stored no places.
    EXPECT_TRUE(cli(plaetze).out.isEmpty());

    // Refused with 21005: only three starters, a duplicate, and starter 13, who belongs to -66.
    const QStringList falsch[] = {{p1, p2, p3}, {p1, p2, p3, p3}, {p1, p2, p3, s("13")}};
    for (const QStringList &f : falsch) {
        const Lauf l = cli(tabelle + QStringList {s("--places"), f.join(u',')});
        EXPECT_EQ(l.rc, 1) << f.join(u',').toStdString();
        EXPECT_TRUE(l.err.contains(s("(21005)"))) << l.err.toStdString();
    }
    // --pool is rejected for this round robin as a malformed call.
    EXPECT_EQ(cli(tabelle + QStringList {s("--pool"), s("A"), s("--places"), p1}).rc, 2);

    // The order 2, 1, 4, 3 breaks the equal wins against the slot order; the printed ranks follow
    // it, and places stores it.
    const Lauf l = cli(tabelle + QStringList {s("--places"), p2 + u',' + p1 + u',' + p4 + u',' + p3});
    ASSERT_EQ(l.rc, 0) << l.err.toStdString();
    const QStringList zeilen = l.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 4);
    EXPECT_TRUE(zeilen[0].startsWith(s("1.;") + p2 + u';')) << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].startsWith(s("2.;") + p1 + u';')) << zeilen[1].toStdString();
    EXPECT_TRUE(zeilen[3].startsWith(s("4.;") + p3 + u';')) << zeilen[3].toStdString();
    const QStringList gespeichert = cli(plaetze).out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(gespeichert.size(), 4);
    EXPECT_TRUE(gespeichert[0].startsWith(s("U18;-60;1.;") + p2 + u';')) << gespeichert[0].toStdString();
}

TEST_P(CliKaempfe, AnnullierenNurMitYes)
{
    listen();
    const QStringList f = kaempfe().first().split(u';');
    const int pos = f[0].toInt();
    const QStringList args = QStringList {s("annul")} + klasse() + QStringList {s("--bout"), f[0]};
    // Not decided yet.
    const Lauf offen = cli(args + QStringList {s("--yes")});
    EXPECT_EQ(offen.rc, 1);
    EXPECT_TRUE(offen.err.contains(s("nicht entschieden"))) << offen.err.toStdString();

    ASSERT_EQ(ergebnis(pos, "blau").rc, 0);
    const Lauf ohne = cli(args);
    EXPECT_EQ(ohne.rc, 1);
    EXPECT_TRUE(ohne.err.contains(s("--yes fehlt"))) << ohne.err.toStdString();
    EXPECT_EQ(status(pos), 5);

    const Lauf mit = cli(args + QStringList {s("--yes")});
    ASSERT_EQ(mit.rc, 0) << mit.err.toStdString();
    EXPECT_EQ(mit.out.trimmed(), QStringLiteral("%1;%2;%3;-1;anstehend;;;").arg(f[0], f[1], f[2]));
    EXPECT_EQ(status(pos), 1);
    EXPECT_EQ(cli(QStringList {s("annul")} + klasse() + QStringList {s("--bout"), s("0"), s("--yes")}).rc, 2);
}

TEST_P(CliKaempfe, SimulierenUndPlaetze)
{
    listen();
    // Right after listen, places succeeds but prints nothing.
    const Lauf leer = cli({s("places"), s("--tournament"), s("1")});
    EXPECT_EQ(leer.rc, 0);
    EXPECT_TRUE(leer.out.isEmpty());

    const Lauf sim = cli({s("simulate"), s("--tournament"), s("1"), s("--seed"), s("3")});
    ASSERT_EQ(sim.rc, 0) << sim.err.toStdString();
    // More than six bouts: -60 alone has six, and -66 adds the double KO bouts.
    EXPECT_GT(sim.out.trimmed().toInt(), 6);
    EXPECT_TRUE(sim.err.isEmpty()) << sim.err.toStdString();
    for (const char *gk : {"-60", "-66"})
        EXPECT_FALSE(kaempfe(gk).join(u'\n').contains(s(";anstehend;")));

    const Lauf p = cli({s("places"), s("--tournament"), s("1")});
    ASSERT_EQ(p.rc, 0) << p.err.toStdString();
    QStringList plaetze;
    for (const QString &zeile : p.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = zeile.split(u';');
        ASSERT_EQ(f.size(), 6) << zeile.toStdString();
        // Six fields per row; the last is the club and its association, from the two vereine rows.
        EXPECT_TRUE(f[5] == s("JC Nord/BY") || f[5] == s("JC Süd/BW")) << zeile.toStdString();
        plaetze << f[1] + u' ' + f[2];
    }
    // Classes by their sort order, places in rank order.
    EXPECT_EQ(plaetze,
              (QStringList {s("-60 1."), s("-60 2."), s("-60 3."), s("-60 4."), s("-66 1."), s("-66 2."), s("-66 3.1"),
                            s("-66 3.2"), s("-66 5.1"), s("-66 5.2"), s("-66 7.1"), s("-66 7.2")}));
    const Lauf nur
        = cli({s("places"), s("--tournament"), s("1"), s("--age-class"), s("U18"), s("--weight-class"), s("-66")});
    // One line for each of the eight -66 places in the list above.
    EXPECT_EQ(nur.out.count(u'\n'), 8);

    // Nothing left to play.
    const Lauf nochmal = cli({s("simulate"), s("--tournament"), s("1")});
    // A second simulate finds nothing to play and prints 0.
    EXPECT_EQ(nochmal.out, s("0\n"));
    // A seed of -1 lies outside 0 to 4294967295 and is malformed (exit 2); tournament 7 does not
    // exist (exit 1).
    EXPECT_EQ(cli({s("simulate"), s("--tournament"), s("1"), s("--seed"), s("-1")}).rc, 2);
    EXPECT_EQ(cli({s("simulate"), s("--tournament"), s("7")}).rc, 1);
}

TEST_P(CliKaempfe, SimulierenMitAbgelehntenErgebnissenScheitert)
{
    listen();
    // Every result write fails, as on a read-only database file.
    if (istPostgres()) {
        ASSERT_TRUE(datenmodul().Execute_SQL(s("create function obi_gesperrt() returns trigger language plpgsql as "
                                               "$$ begin raise exception 'schreibgeschuetzt'; end $$")));
        ASSERT_TRUE(datenmodul().Execute_SQL(s("create trigger obi_gesperrt before update on wk_liste "
                                               "for each row execute function obi_gesperrt()")));
    } else {
        ASSERT_TRUE(datenmodul().Execute_SQL(s("create trigger obi_gesperrt before update on wk_liste "
                                               "begin select raise(abort, 'schreibgeschuetzt'); end")));
    }
    const Lauf sim = cli({s("simulate"), s("--tournament"), s("1")});
    EXPECT_EQ(sim.rc, 1) << sim.out.toStdString();
    // No result got through, so 0 bouts are reported and the exit code is 1.
    EXPECT_EQ(sim.out, s("0\n"));
    // The database's reason, not "list changed".
    EXPECT_TRUE(sim.err.contains(s("schreibgeschuetzt"))) << sim.err.toStdString();
    EXPECT_FALSE(sim.err.contains(s("3005"))) << sim.err.toStdString();
}

TEST_P(CliKaempfe, GleicherStartwertGleichePlaetze)
{
    listen();
    QString fehler;
    // A second, separate database with the same tournament and the same lists.
    obi::test::TestDatenbank zweite;
    ASSERT_TRUE(zweite.anlegen(GetParam(), true, &fehler)) << fehler.toStdString();
    turnier_anlegen(zweite.dm());
    const QString ini2 = zweite.schreibeIni();
    listen(ini2);

    QStringList ausgaben;
    // An empty INI path runs against the fixture's own database.
    for (const QString &ini : {QString(), ini2}) {
        ASSERT_EQ(cli({s("simulate"), s("--tournament"), s("1"), s("--seed"), s("42")}, ini).rc, 0);
        const Lauf p = cli({s("places"), s("--tournament"), s("1")}, ini);
        ASSERT_EQ(p.rc, 0);
        ausgaben << p.out;
    }
    // Non-empty, so that the equality below cannot come from two empty outputs.
    EXPECT_FALSE(ausgaben[0].isEmpty());
    EXPECT_EQ(ausgaben[0], ausgaben[1]);
}

} // namespace

// Registers the suite as parameterised tests; GetParam and istPostgres give each test its backend.
OBITRACK_AUF_BEIDEN_DATENBANKEN(CliKaempfe);

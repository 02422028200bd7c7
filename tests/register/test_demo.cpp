/*
 * Tests the demo generator: demo_anlegen builds a complete tournament from a participant count and
 * a seed, and the tests read back the starter, vereine, klassen and gew_klassen rows. They check
 * that equal seeds give equal data, that participants are spread over every weight class, that
 * size limits hold, and that every participant fits its classes and club. They also check how lot
 * numbers are laid out and that refused or failing runs write nothing. Each test is parameterized,
 * so the whole suite runs once per database engine.
 */
#include "support/dbtest.h"
#include "support/texte.h"

#include "competition/wklisten.h"
#include "core/basis.h"
#include "register/demo.h"
#include "setup/altersklassen.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

using namespace obi;
using obi::test::DbTest;

namespace {

class Demo : public DbTest
{
protected:
    // Records a non-fatal failure carrying the generator's error text and returns 0 when
    // generation fails, so callers must assert a positive number before reading rows.
    int anlegen(int teilnehmer, quint32 seed)
    {
        QString fehler;
        const std::optional<int> wk = demo_anlegen({teilnehmer, seed}, &fehler);
        EXPECT_TRUE(wk.has_value()) << fehler.toStdString();
        return wk.value_or(0);
    }

    // One line per row of the select, the tournament number left out.
    QStringList zeilen(const QString &sql, int wk)
    {
        QStringList l;
        // The tournament number is the only bound value, so every query passed here needs exactly
        // one placeholder.
        auto q = datenmodul().abfrage(sql, {wk});
        EXPECT_TRUE(q.has_value());
        // The q check stops the loop when the query failed, so the result is then an empty list
        // and the optional is never dereferenced.
        while (q && q->next()) {
            QStringList felder;
            for (int i = 0; i < q->record().count(); ++i)
                felder << q->value(i).toString();
            // Joining the columns with ';' lets whole rows be compared as strings; later tests
            // split them again with section().
            l << felder.join(u';');
        }
        return l;
    }

    QStringList teilnehmerListe(int wk)
    {
        // Ordering by STSTNR makes the lists of two tournaments comparable row by row.
        return zeilen(QStringLiteral("select STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, STLOS, STGEWN, STSTAT "
                                     "from starter where STWKNR = ? order by STSTNR"),
                      wk);
    }

    QStringList vereinsListe(int wk)
    {
        // Column positions matter to callers: 0 is VELOS, 2 is VEVERB and 4 is VEMLDG.
        return zeilen(QStringLiteral("select VELOS, VENAME, VEVERB, VEORT, VEMLDG, VEANZA from vereine "
                                     "where VEWKNR = ? order by VELOS"),
                      wk);
    }
};

TEST_P(Demo, GleicherStartwertGleichesTurnier)
{
    // Two runs with seed 42 must produce distinct tournaments with identical participants and
    // clubs, while seed 43 must produce different participants.
    const int a = anlegen(300, 42);
    const int b = anlegen(300, 42);
    const int c = anlegen(300, 43);
    ASSERT_TRUE(a > 0 && b > 0 && c > 0);
    EXPECT_NE(a, b);
    const QStringList ta = teilnehmerListe(a);
    EXPECT_EQ(ta.size(), 300);
    EXPECT_EQ(ta, teilnehmerListe(b));
    EXPECT_EQ(vereinsListe(a), vereinsListe(b));
    EXPECT_NE(ta, teilnehmerListe(c));
}

TEST_P(Demo, JedeGewichtsklasseBesetztEinigeKlein)
{
    const int wk = anlegen(300, 1);
    ASSERT_GT(wk, 0);
    const auto klassen = gewichtsklassen_lesen(wk);
    ASSERT_TRUE(klassen.has_value());
    // The count of weight classes equals demo_mindest_teilnehmer(), the smallest accepted demo
    // size, which gives one participant per class.
    EXPECT_EQ(klassen->size(), demo_mindest_teilnehmer());
    QSet<int> anzahlen;
    int summe = 0;
    for (const GewichtsklasseZeile &g : *klassen) {
        EXPECT_GT(g.teilnehmer, 0) << g.akid.toStdString() << " " << g.gewk.toStdString();
        anzahlen.insert(g.teilnehmer);
        summe += g.teilnehmer;
    }
    EXPECT_EQ(summe, 300);
    // Classes with exactly 1, 2 and 3 participants must all occur, so the spread is not even.
    EXPECT_TRUE(anzahlen.contains(1) && anzahlen.contains(2) && anzahlen.contains(3));
}

// A demo of any size can be generated: no weight class holds more than the
// largest list (128); large demos bring more age classes.
TEST_P(Demo, JedeGroesseHatNurKlassenMitListentyp)
{
    // 20000 is run only when the engine is not Postgres; 1000 runs on both.
    for (const int n : {1000, 20000}) {
        if (n > 1000 && istPostgres())
            continue; // the large one once, on the embedded database
        SCOPED_TRACE(n);
        const int wk = anlegen(n, 7);
        ASSERT_GT(wk, 0);
        const auto klassen = gewichtsklassen_lesen(wk);
        ASSERT_TRUE(klassen.has_value());
        int summe = 0;
        for (const GewichtsklasseZeile &g : *klassen) {
            // listenknoepfe must offer a default list for every class size that occurs, so no
            // class may get a size without a list type.
            EXPECT_TRUE(listenknoepfe(g.teilnehmer).vorgabe.has_value())
                << g.akid.toStdString() << " " << g.gewk.toStdString() << ": " << g.teilnehmer;
            EXPECT_LE(g.teilnehmer, 128);
            summe += g.teilnehmer;
        }
        EXPECT_EQ(summe, n);
        // Only the 20000 run reaches this branch, and it must create more classes than the base
        // set.
        if (n > 3000) {
            EXPECT_GT(klassen->size(), demo_mindest_teilnehmer());
        }
    }
    QString fehler;
    // 100000 participants are refused, and the message begins with "Höchstens ".
    EXPECT_FALSE(demo_anlegen({100000, 1}, &fehler).has_value());
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Höchstens "))) << fehler.toStdString();
}

TEST_P(Demo, TurnierAltersklassenVereineUndTeilnehmerPassen)
{
    const int wk = anlegen(120, 5);
    ASSERT_GT(wk, 0);
    EXPECT_EQ(datenmodul().einzelwert(QStringLiteral("select WKBEZ from wettkampf where WKWKNR = ?"), {wk}).toString(),
              QStringLiteral("Demo-Turnier"));
    EXPECT_EQ(datenmodul().einzelwert(QStringLiteral("select WKDATU from wettkampf where WKWKNR = ?"), {wk}).toInt(),
              heute_zahl());

    const auto ak = altersklassen_lesen(wk);
    ASSERT_TRUE(ak.has_value());
    QStringList namen;
    for (const Altersklasse &a : *ak) {
        // Each age class becomes "akid/mw/kati". The names are sorted because the read order is
        // not part of the contract.
        namen << a.akid + u'/' + a.mw + u'/' + QString::number(a.kati);
        EXPECT_LE(a.jgmi, a.jgma);
    }
    namen.sort();
    EXPECT_EQ(namen, (texte({"Frauen/W/240", "Männer/M/240", "U15m/M/180", "U15w/W/180", "U18m/M/240", "U18w/W/240"})));

    // Every participant: a year within the age class, a weight within the
    // weight class, a club that exists.
    auto q = datenmodul().abfrage(
        QStringLiteral("select s.STJG, s.STGEWN, g.GKSORT, g.GKGEWN, k.AKJGMI, k.AKJGMA, v.VELOS, k.AKMW "
                       "from starter s join klassen k on k.AKWKNR = s.STWKNR and k.AKAKID = s.STAKID "
                       "join gew_klassen g on g.GKWKNR = s.STWKNR and g.GKAKID = s.STAKID and g.GKGEWK = s.STGEWK "
                       "left join vereine v on v.VEWKNR = s.STWKNR and v.VELOS = s.STLOS where s.STWKNR = ?"),
        {wk});
    // The club is left-joined, so a participant whose lot number has no club stays in the result
    // with a null in column 6 and is still counted.
    ASSERT_TRUE(q.has_value());
    int n = 0;
    while (q->next()) {
        ++n;
        const int jg = q->value(0).toInt();
        EXPECT_GE(jg, q->value(4).toInt());
        EXPECT_LE(jg, q->value(5).toInt());
        const double gewicht = q->value(1).toDouble();
        const int grenze = q->value(3).toInt();
        // Rows whose GKGEWN is 999 skip the upper weight bound; every other row must weigh at most
        // that limit.
        if (grenze != 999) {
            EXPECT_LE(gewicht, grenze);
        }
        EXPECT_GT(gewicht, 20.0);
        EXPECT_FALSE(q->value(6).isNull()) << "Verein fehlt";
    }
    EXPECT_EQ(n, 120);

    const QStringList vereine = vereinsListe(wk);
    // With 120 participants the demo must create between 30 and 60 clubs. The entries per club
    // (VEMLDG) must add up to the number of participants.
    EXPECT_GE(vereine.size(), 30);
    EXPECT_LE(vereine.size(), 60);
    QSet<QString> verbaende;
    int gemeldet = 0;
    for (const QString &z : vereine) {
        verbaende.insert(z.section(u';', 2, 2));
        gemeldet += z.section(u';', 4, 4).toInt();
    }
    EXPECT_GE(verbaende.size(), 2);
    EXPECT_EQ(gemeldet, 120);
}

TEST_P(Demo, LosnummernWieImVereinsfenster)
{
    const int wk = anlegen(100, 9);
    ASSERT_GT(wk, 0);
    // Clubs of one federation carry consecutive numbers from 1 upwards.
    const QStringList vereine = vereinsListe(wk);
    // VELOS must run 1, 2, 3 and so on without gaps in lot order.
    for (int i = 0; i < vereine.size(); ++i)
        EXPECT_EQ(vereine.at(i).section(u';', 0, 0).toInt(), i + 1);
    // Runs of equal federations are collapsed into one entry each. A federation that appears in
    // two separate runs would leave a duplicate, and the set below would then be smaller than the
    // list.
    QStringList folge;
    for (const QString &z : vereine)
        if (folge.isEmpty() || folge.last() != z.section(u';', 2, 2))
            folge << z.section(u';', 2, 2);
    EXPECT_EQ(folge.size(), QSet<QString>(folge.cbegin(), folge.cend()).size());
}

TEST_P(Demo, ZuWenigeTeilnehmerSchreibtNichts)
{
    QString fehler;
    // One participant below the minimum is refused with a message, and the count check shows that
    // not even the tournament row was written.
    EXPECT_FALSE(demo_anlegen({demo_mindest_teilnehmer() - 1, 1}, &fehler).has_value());
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(datenmodul().einzelwert(QStringLiteral("select count(*) from wettkampf")).toInt(), 0);

    // Exactly one per class still works.
    const int wk = anlegen(demo_mindest_teilnehmer(), 1);
    const auto klassen = gewichtsklassen_lesen(wk);
    ASSERT_TRUE(klassen.has_value());
    for (const GewichtsklasseZeile &g : *klassen)
        EXPECT_EQ(g.teilnehmer, 1);
}

TEST_P(Demo, FehlendeGewichtstabelleSchreibtNichts)
{
    // Without the FRAUEN weight table, generation must fail with a message naming it and must
    // leave no age-class rows behind.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("delete from tabpos where TPTAB = 'Gewichtsklassen' and TPKEY = 'FRAUEN'")));
    QString fehler;
    EXPECT_FALSE(demo_anlegen({300, 1}, &fehler).has_value());
    EXPECT_TRUE(fehler.contains(QStringLiteral("FRAUEN")));
    EXPECT_EQ(datenmodul().einzelwert(QStringLiteral("select count(*) from klassen")).toInt(), 0);
}

} // namespace

// Instantiates every Demo test for both database engines.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Demo);

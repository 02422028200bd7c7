/*
 * Tests the participant register: search-field normalization, the selection SQL built by
 * teilnehmer_auswahl and read by teilnehmer_lesen, saving through teilnehmer_speichern with the
 * checks in check_zusammen, value completion, deletion, counting, field activation and check-digit
 * start numbers. The fixture loads fixed test data after the database is set up. Tournament 1
 * holds starters 1 to 5, and participant 4 has no club. Clubs 1 and 2 are "JC Mitte" and "TSV
 * Nord", and club 3 has no participants. Tournament 2 holds one starter, number 7. The TestAuswahl
 * class scripts the interactive pickers, so checks that would open a window can run unattended.
 */
#include "support/dbtest.h"
#include "teilnehmer_testdaten.h"

#include "core/datenbank.h"
#include "register/teilnehmer.h"
#include "setup/klassenauswahl.h"

#include <QSqlQuery>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

using namespace obi;

namespace {

class Teilnehmer_Register : public obi::test::DbTest
{
protected:
    // Loads the test data only when the base set-up produced a usable database. A failed load
    // aborts the test before its body runs.
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(obi::test::teilnehmer_testdaten(datenmodul()));
    }

    QVector<int> nummern(const Suchfelder &s)
    {
        // Lists tournament 1 through the same two calls the register window uses. Returns the
        // start numbers in list order, or an empty vector if reading failed.
        const auto liste = teilnehmer_lesen(datenmodul(), teilnehmer_auswahl(datenmodul(), 1, s));
        EXPECT_TRUE(liste.has_value());
        QVector<int> n;
        if (liste)
            for (const Teilnehmer &t : *liste)
                n << t.stnr;
        return n;
    }

    QVariant wert(const QString &sql, const QVariantList &werte = {}) { return datenmodul().einzelwert(sql, werte); }

    // A valid new participant of the class without year limits.
    static TeilnehmerEingabe neuer_maenner()
    {
        // The age class is given in lower case on purpose; saving must turn it into the stored
        // spelling. Lot number 1 refers to the club "JC Mitte".
        TeilnehmerEingabe e = leere_eingabe();
        e.akid = QStringLiteral("maenner");
        e.name = QStringLiteral("NEU");
        e.vnam = QStringLiteral("Nina");
        e.gewk = QStringLiteral("-73");
        e.los = QStringLiteral("1");
        e.jg = QStringLiteral("1999");
        return e;
    }
};

// Records what the checks ask the pickers and answers as scripted.
class TestAuswahl final : public Auswahlhilfe
{
public:
    std::optional<QString> altersklasse_waehlen(const QString &filter) override
    {
        // Every picker logs its arguments and returns the scripted answer. An empty answer stands
        // for the user cancelling.
        akFilter << filter;
        return antwort(akAntwort);
    }
    std::optional<QString> gewichtsklasse_waehlen(const QString &akid, const QString &filter) override
    {
        // Weight-class requests are logged as "akid|filter", so one string shows both arguments.
        gkFilter << akid + u'|' + filter;
        return antwort(gkAntwort);
    }
    std::optional<QString> verein_anlegen(const QString &los) override
    {
        vereinAnfragen << los;
        return antwort(vereinAntwort);
    }
    static std::optional<QString> antwort(const QString &a)
    {
        // An empty string maps to nullopt, which is how the code under test sees a cancelled
        // picker.
        return a.isEmpty() ? std::nullopt : std::optional<QString>(a);
    }

    QStringList akFilter, gkFilter, vereinAnfragen;
    QString akAntwort, gkAntwort, vereinAntwort;
};

TEST(Teilnehmer_Suche, NormalisiertDieSuchfelder)
{
    struct Fall {
        Suchfelder ein;
        Suchfelder aus;
    };
    // Trailing blanks are trimmed, and the age class and name are upper-cased. A leading blank in
    // the name is kept (" MEI"). A lot number that is not a plain integer, such as "x1" or "1,5",
    // is cleared.
    const Fall faelle[] = {
        {{QStringLiteral("u18  "), QStringLiteral("müller "), QStringLiteral("-66 "), QStringLiteral("2 ")},
         {QStringLiteral("U18"), QStringLiteral("MÜLLER"), QStringLiteral("-66"), QStringLiteral("2")}},
        {{QString(), QStringLiteral(" mei"), QString(), QStringLiteral("x1")},
         {QString(), QStringLiteral(" MEI"), QString(), QString()}},
        {{QString(), QString(), QString(), QStringLiteral("1,5")}, {QString(), QString(), QString(), QString()}},
    };
    for (const Fall &f : faelle) {
        Suchfelder s = f.ein;
        suchfelder_normalisieren(s);
        EXPECT_EQ(s.altersklasse, f.aus.altersklasse);
        EXPECT_EQ(s.name, f.aus.name);
        EXPECT_EQ(s.gewichtsklasse, f.aus.gewichtsklasse);
        EXPECT_EQ(s.los, f.aus.los);
    }
}

TEST_P(Teilnehmer_Register, AuswahlMitPraefixUndTeiltext)
{
    struct Fall {
        Suchfelder s;
        QVector<int> erwartet; // in name order
    };
    // The age class is matched as a prefix, as is the weight class ("-7" matches but "7" does
    // not), while the name matches any part ("EIST"). The last case must return an empty list
    // rather than a failed query.
    const Fall faelle[] = {
        {{}, {3, 1, 2, 5}}, // participant 4 has no club row and is not listed
        {{QStringLiteral("u18"), {}, {}, {}}, {3, 5}},
        {{QStringLiteral("U18W"), {}, {}, {}}, {3}},
        {{{}, QStringLiteral("mei"), {}, {}}, {1, 2}},
        {{{}, QStringLiteral("EIST"), {}, {}}, {2}},
        {{{}, {}, QStringLiteral("-7"), {}}, {1}},
        {{{}, {}, QStringLiteral("7"), {}}, {}}, // weight class is a prefix match
        {{{}, {}, {}, QStringLiteral("2")}, {3, 2}},
        {{QStringLiteral("MAE"), QStringLiteral("MEI"), QStringLiteral("-8"), QStringLiteral("2")}, {2}},
        {{{}, QStringLiteral("O'B"), {}, {}}, {}}, // a quote is a value, not SQL
    };
    for (const Fall &f : faelle) {
        Suchfelder s = f.s;
        suchfelder_normalisieren(s);
        EXPECT_EQ(nummern(s), f.erwartet) << s.altersklasse.toStdString() << "|" << s.name.toStdString();
    }
}

// German collation on both engines: umlauts with their base letters, lower
// case beside upper case; equal names by start number.
TEST_P(Teilnehmer_Register, NamenInDeutscherReihenfolge)
{
    // All starters are cleared so only the inserted names are sorted. Start numbers count down
    // from 20 in insertion order, so the two "Schulz Eva" rows get 19 and 12 and must appear as 12
    // then 19.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("delete from starter")));
    const QStringList namen
        = {QStringLiteral("Zimmermann|Udo"), QStringLiteral("Schulz|Eva"),   QStringLiteral("Özdemir|Can"),
           QStringLiteral("Schäfer|Tom"),    QStringLiteral("schmidt|Ina"),  QStringLiteral("Ärmel|Bo"),
           QStringLiteral("Adler|Jan"),      QStringLiteral("Schäfer|Anna"), QStringLiteral("Schulz|Eva")};
    for (qsizetype i = 0; i < namen.size(); ++i)
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSORT, "
                           "STSTAT) values (1, ?, 'U18', '-60', ?, ?, 1, 0, 0)"),
            {int(20 - i), namen.at(i).section(u'|', 0, 0), namen.at(i).section(u'|', 1)}));
    const auto liste = teilnehmer_lesen(datenmodul(), teilnehmer_auswahl(datenmodul(), 1, {}));
    ASSERT_TRUE(liste.has_value());
    QStringList folge;
    for (const Teilnehmer &t : *liste)
        folge << t.name + u' ' + t.vnam + u' ' + QString::number(t.stnr);
    EXPECT_EQ(folge.join(QStringLiteral(", ")).toStdString(),
              "Adler Jan 14, Ärmel Bo 15, Özdemir Can 18, Schäfer Anna 13, Schäfer Tom 17, "
              "schmidt Ina 16, Schulz Eva 12, Schulz Eva 19, Zimmermann Udo 20");
}

TEST_P(Teilnehmer_Register, AuswahlBindetWerteUndWirdGemerkt)
{
    // The four fields are, in order, the age class, name, weight class and lot number.
    Suchfelder s {QStringLiteral("U18"), QStringLiteral("SCHU"), {}, QStringLiteral("1")};
    const SqlTeil a = teilnehmer_auswahl(datenmodul(), 1, s);
    // The search values must not appear in the SQL text; all four travel as bound values.
    EXPECT_FALSE(a.text.contains(QStringLiteral("SCHU")));
    EXPECT_FALSE(a.text.contains(QStringLiteral("U18")));
    EXPECT_EQ(a.werte.size(), 4);
    // auswahl_bedingung() returns shared state that is kept after this call, so a later report can
    // reuse the selection.
    auswahl_bedingung() = a;
    // A report wraps the stored selection and binds its values.
    const QVariant n = wert(QStringLiteral("select count(*) from (") + auswahl_bedingung().text + QStringLiteral(") x"),
                            auswahl_bedingung().werte);
    EXPECT_EQ(n.toInt(), 1);
}

TEST_P(Teilnehmer_Register, NeuerTeilnehmerBekommtHoechsteNummerPlusEins)
{
    TeilnehmerEingabe e = neuer_maenner();
    // Mode "I" inserts. The null helper means no picker can be asked, so every check must pass on
    // the input alone.
    const Speicherergebnis r = teilnehmer_speichern(datenmodul(), 1, e, QStringLiteral("I"), nullptr);
    ASSERT_TRUE(r.ok) << r.pruefung.meldung << " " << r.meldung;
    EXPECT_EQ(r.stnr, 6); // highest of tournament 1 is 5; tournament 2's 7 does not count
    // Saving writes back into the input: the new number, the stored class spelling and the club
    // name looked up from the lot number.
    EXPECT_EQ(e.stnr, QStringLiteral("6"));
    EXPECT_EQ(e.akid, QStringLiteral("MAENNER")); // the stored form of the class
    EXPECT_EQ(e.vename, QStringLiteral("JC Mitte"));
    auto q = datenmodul().abfrage(QStringLiteral("select STAKID, STNAME, STGEWK, STJG, STLOS, STSETZ, STSORT, STGEWN "
                                                 "from starter where STWKNR = 1 and STSTNR = 6"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("MAENNER"));
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("NEU"));
    EXPECT_EQ(q->value(2).toString(), QStringLiteral("-73"));
    EXPECT_EQ(q->value(3).toInt(), 1999);
    EXPECT_EQ(q->value(4).toInt(), 1);
    // Fields the input leaves empty are stored as 0.
    EXPECT_EQ(q->value(5).toInt(), 0);
    EXPECT_EQ(q->value(6).toInt(), 0);
    EXPECT_DOUBLE_EQ(q->value(7).toDouble(), 0.0);
}

TEST_P(Teilnehmer_Register, ErsterTeilnehmerEinesLeerenWettkampfsBekommtEins)
{
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("delete from starter where STWKNR = 1")));
    TeilnehmerEingabe e = neuer_maenner();
    // With no starters in tournament 1 the numbering starts at 1.
    EXPECT_EQ(teilnehmer_speichern(datenmodul(), 1, e, QStringLiteral("I"), nullptr).stnr, 1);
}

TEST_P(Teilnehmer_Register, KopierenLegtNeuenTeilnehmerMitGleichenDatenAn)
{
    const auto liste = teilnehmer_lesen(datenmodul(), teilnehmer_auswahl(datenmodul(), 1, {}));
    ASSERT_TRUE(liste);
    const auto meier = std::find_if(liste->begin(), liste->end(), [](const Teilnehmer &t) { return t.stnr == 1; });
    ASSERT_NE(meier, liste->end());
    // eingabe_aus turns a stored participant back into panel text: the weight shows with a decimal
    // comma, and a seed place of 0 shows as empty.
    TeilnehmerEingabe e = eingabe_aus(*meier);
    EXPECT_EQ(e.gewn, QStringLiteral("72,5"));
    EXPECT_EQ(e.setz, QString()); // 0 shows empty
    const Speicherergebnis r = teilnehmer_speichern(datenmodul(), 1, e, QStringLiteral("I"), nullptr);
    ASSERT_TRUE(r.ok);
    // Inserting that copy creates a second row with identical data and the next free number.
    EXPECT_EQ(r.stnr, 6);
    EXPECT_EQ(wert(QStringLiteral("select count(*) from starter where STWKNR = 1 and STNAME = 'MEIER' and "
                                  "STVNAM = 'Hans' and STJG = 1990 and STGEWN = 72.5"))
                  .toInt(),
              2);
}

TEST_P(Teilnehmer_Register, AendernBehaeltLosnummerDerAuslosung)
{
    // A draw position is set first so the test can show that an update ("U") keeps STSORT.
    ASSERT_TRUE(
        datenmodul().Execute_SQL(QStringLiteral("update starter set STSORT = 3 where STWKNR = 1 and STSTNR = 1")));
    const auto liste = teilnehmer_lesen(datenmodul(), teilnehmer_auswahl(datenmodul(), 1, {}));
    ASSERT_TRUE(liste);
    TeilnehmerEingabe e
        = eingabe_aus(*std::find_if(liste->begin(), liste->end(), [](const Teilnehmer &t) { return t.stnr == 1; }));
    e.name = QStringLiteral("MEYER");
    e.text = QStringLiteral("sagt \"hallo\"");
    const Speicherergebnis r = teilnehmer_speichern(datenmodul(), 1, e, QStringLiteral("U"), nullptr);
    ASSERT_TRUE(r.ok);
    auto q = datenmodul().abfrage(
        QStringLiteral("select STNAME, STSORT, STTEXT from starter where STWKNR = 1 and STSTNR = 1"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("MEYER"));
    EXPECT_EQ(q->value(1).toInt(), 3);
    // Double quotes in the remark are stored as pairs of acute accents.
    EXPECT_EQ(q->value(2).toString(), QStringLiteral("sagt ´´hallo´´"));
    // The update changed the existing row, so tournament 1 still has five starters.
    EXPECT_EQ(wert(QStringLiteral("select count(*) from starter where STWKNR = 1")).toInt(), 5);
}

TEST(Teilnehmer_Jahrgang, ErgaenzungBeimVerlassen)
{
    // Traced from the cases: one- or two-digit years 0–39 become 20xx ("00" becomes 2000), 41–99
    // become 19xx, and 40 stays unchanged. A lone "0", three- or four-digit values and text are
    // left alone.
    const std::pair<const char *, const char *> faelle[] = {
        {"5", "2005"},  {"05", "2005"},   {"9", "2009"},  {"00", "2000"}, {"10", "2010"},
        {"39", "2039"}, {"40", "40"},     {"41", "1941"}, {"75", "1975"}, {"99", "1999"},
        {"0", "0"},     {"1990", "1990"}, {"abc", "abc"}, {"100", "100"},
    };
    for (const auto &[ein, aus] : faelle)
        EXPECT_EQ(jahrgang_ergaenzen(QString::fromLatin1(ein)), QString::fromLatin1(aus)) << ein;
}

TEST(Teilnehmer_Jahrgang, ErgaenzungBeimSpeichern)
{
    // On saving, 1–50 become 20xx and 51–99 become 19xx. A year of 0, 100 and four-digit years are
    // kept, so a "40" left unchanged on leaving the field is stored as 2040.
    const std::pair<int, int> faelle[]
        = {{40, 2040}, {50, 2050}, {51, 1951}, {1, 2001}, {0, 0}, {100, 100}, {2008, 2008}};
    for (const auto &[ein, aus] : faelle)
        EXPECT_EQ(jahrgang_vollstaendig(ein), aus) << ein;
}

TEST(Teilnehmer_Platz, ErgaenzungMitPunkt)
{
    // A dot is added only to a whole number above zero. An existing dot, a decimal, an empty
    // string and "0" pass unchanged.
    const std::pair<const char *, const char *> faelle[]
        = {{"3", "3."}, {"3.", "3."}, {"3.1", "3.1"}, {"", ""}, {"0", "0"}, {"12", "12."}};
    for (const auto &[ein, aus] : faelle)
        EXPECT_EQ(platz_ergaenzen(QString::fromLatin1(ein)), QString::fromLatin1(aus)) << ein;
}

TEST_P(Teilnehmer_Register, JahrgangWirdBeimVerlassenUndSpeichernErgaenzt)
{
    struct Fall {
        const char *akid;
        const char *jg;
        const char *nachVerlassen;
        int gespeichert; // 0 = refused with 31004
    };
    // A gespeichert value of -1 means the row is stored with year 0, which MAENNER accepts because
    // it has no year limits. A value of 0 means U18 refuses the year with 31004, including "40"
    // after it is completed to 2040 on saving.
    const Fall faelle[] = {
        {"MAENNER", "5", "2005", 2005}, {"MAENNER", "40", "40", 2040}, {"MAENNER", "75", "1975", 1975},
        {"MAENNER", "0", "0", -1},      {"U18", "8", "2008", 2008},    {"U18", "0", "0", 0},
        {"U18", "2011", "2011", 0},     {"U18", "40", "40", 0},
    };
    for (const Fall &f : faelle) {
        TeilnehmerEingabe e = neuer_maenner();
        e.akid = QString::fromLatin1(f.akid);
        e.gewk = e.akid == QStringLiteral("U18") ? QStringLiteral("-60") : QStringLiteral("-73");
        e.jg = QString::fromLatin1(f.jg);
        // "JGF" is the field code for the year field. That check must always pass and leaves the
        // completed year in e.jg.
        const Pruefung p = check_zusammen(datenmodul(), 1, e, QStringLiteral("JGF"), QStringLiteral("I"), nullptr);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(e.jg, QString::fromLatin1(f.nachVerlassen)) << f.jg;
        const Speicherergebnis r = teilnehmer_speichern(datenmodul(), 1, e, QStringLiteral("I"), nullptr);
        if (f.gespeichert == 0) {
            EXPECT_FALSE(r.ok) << f.akid << " " << f.jg;
            EXPECT_EQ(r.pruefung.meldung, 31004);
            EXPECT_EQ(r.pruefung.feld, QStringLiteral("JG"));
            continue;
        }
        ASSERT_TRUE(r.ok) << f.akid << " " << f.jg << " " << r.pruefung.meldung;
        const int erwartet = f.gespeichert < 0 ? 0 : f.gespeichert;
        EXPECT_EQ(wert(QStringLiteral("select STJG from starter where STWKNR = 1 and STSTNR = ?"), {r.stnr}).toInt(),
                  erwartet)
            << f.jg;
    }
}

TEST_P(Teilnehmer_Register, FeldpruefungenMeldenFeldUndNummer)
{
    struct Fall {
        const char *name;
        std::function<void(TeilnehmerEingabe &)> aendern;
        const char *feld;
        int meldung;
    };
    // Each case breaks one field of an otherwise valid input. The check with "*" must name that
    // field and message number.
    const std::vector<Fall> faelle = {
        {"unbekannte AK", [](TeilnehmerEingabe &e) { e.akid = QStringLiteral("KINDER"); }, "AKID", 31002},
        {"leere AK", [](TeilnehmerEingabe &e) { e.akid.clear(); }, "AKID", 31002},
        {"leerer Name", [](TeilnehmerEingabe &e) { e.name = QStringLiteral("   "); }, "NAME", 21001},
        {"Jahrgang Text", [](TeilnehmerEingabe &e) { e.jg = QStringLiteral("19x0"); }, "JG", 21003},
        {"Jahrgang leer", [](TeilnehmerEingabe &e) { e.jg.clear(); }, "JG", 21003},
        {"Gewichtsklasse fremd", [](TeilnehmerEingabe &e) { e.gewk = QStringLiteral("-60"); }, "GEWK", 31003},
        {"Los Text", [](TeilnehmerEingabe &e) { e.los = QStringLiteral("a"); }, "LOS", 21003},
        {"Los ohne Verein", [](TeilnehmerEingabe &e) { e.los = QStringLiteral("7"); }, "LOS", 31005},
        {"Listenplatz Text", [](TeilnehmerEingabe &e) { e.setz = QStringLiteral("x"); }, "SETZ", 21003},
        {"Gewicht Text", [](TeilnehmerEingabe &e) { e.gewn = QStringLiteral("schwer"); }, "GEWN", 21003},
    };
    for (const Fall &f : faelle) {
        TeilnehmerEingabe e = neuer_maenner();
        f.aendern(e);
        const Pruefung p = check_zusammen(datenmodul(), 1, e, QStringLiteral("*"), QStringLiteral("I"), nullptr);
        EXPECT_FALSE(p.ok) << f.name;
        EXPECT_EQ(p.feld, QString::fromLatin1(f.feld)) << f.name;
        EXPECT_EQ(p.meldung, f.meldung) << f.name;
    }
    TeilnehmerEingabe gut = neuer_maenner();
    // A valid input has its seed place trimmed, and a weight with a decimal comma is accepted.
    gut.setz = QStringLiteral("2 ");
    gut.gewn = QStringLiteral("72,3");
    EXPECT_TRUE(check_zusammen(datenmodul(), 1, gut, QStringLiteral("*"), QStringLiteral("I"), nullptr).ok);
    EXPECT_EQ(gut.setz, QStringLiteral("2"));
}

TEST_P(Teilnehmer_Register, AendernOhneTeilnehmerMeldet21010)
{
    // A default-constructed input, not leere_eingabe(), is updated with mode "U". It is refused
    // with 21010, and all six starters remain.
    TeilnehmerEingabe e; // the empty panel of an empty list
    e.name = QStringLiteral("X");
    const Speicherergebnis r = teilnehmer_speichern(datenmodul(), 1, e, QStringLiteral("U"), nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.pruefung.meldung, 21010);
    EXPECT_EQ(wert(QStringLiteral("select count(*) from starter")).toInt(), 6);
}

TEST_P(Teilnehmer_Register, LosnummerOhneVereinFragtDasVereinsfenster)
{
    TestAuswahl hilfe;
    TeilnehmerEingabe e = neuer_maenner();
    e.los = QStringLiteral("7 ");
    // Closing the club window without a lot number refuses the save.
    Speicherergebnis r = teilnehmer_speichern(datenmodul(), 1, e, QStringLiteral("I"), &hilfe);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.pruefung.meldung, 31005);
    EXPECT_EQ(hilfe.vereinAnfragen, QStringList {QStringLiteral("7")});
    EXPECT_TRUE(e.vename.isEmpty());
    // A club created with another lot number is taken over.
    hilfe.vereinAntwort = QStringLiteral("2");
    // The club window now answers with lot number 2, which replaces the input's lot and brings
    // that club's name and federation.
    r = teilnehmer_speichern(datenmodul(), 1, e, QStringLiteral("I"), &hilfe);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(e.los, QStringLiteral("2"));
    EXPECT_EQ(e.vename, QStringLiteral("TSV Nord"));
    EXPECT_EQ(e.veverb, QStringLiteral("HH"));
}

TEST_P(Teilnehmer_Register, AltersklasseExaktVorTeiltextUndAuswahl)
{
    TestAuswahl hilfe;
    QString ak = QStringLiteral("u18");
    // An exact match, compared case-insensitively, wins over a longer class that starts the same
    // way.
    EXPECT_TRUE(pruefen_altersklasse(datenmodul(), 1, ak, &hilfe));
    EXPECT_EQ(ak, QStringLiteral("U18")); // not the longer U18W
    ak = QStringLiteral("enn");
    // A class found by a part of its name ("enn") is taken without asking the picker.
    EXPECT_TRUE(pruefen_altersklasse(datenmodul(), 1, ak, &hilfe));
    EXPECT_EQ(ak, QStringLiteral("MAENNER"));
    EXPECT_TRUE(hilfe.akFilter.isEmpty());

    ak = QStringLiteral("18");
    // "18" is ambiguous, so the picker is opened with the filter "%18", and a cancel refuses the
    // value.
    EXPECT_FALSE(pruefen_altersklasse(datenmodul(), 1, ak, &hilfe)); // picker cancelled
    EXPECT_EQ(hilfe.akFilter, QStringList {QStringLiteral("%18")});
    hilfe.akAntwort = QStringLiteral("U18W");
    EXPECT_TRUE(pruefen_altersklasse(datenmodul(), 1, ak, &hilfe));
    EXPECT_EQ(ak, QStringLiteral("U18W"));

    ak = QStringLiteral("18");
    // The batch variant has no picker, so both an ambiguous and an unknown class are refused.
    EXPECT_FALSE(pruefen_altersklasse_batch(datenmodul(), 1, ak));
    ak = QStringLiteral("gibtsnicht");
    EXPECT_FALSE(pruefen_altersklasse_batch(datenmodul(), 1, ak));
}

TEST_P(Teilnehmer_Register, GewichtsklasseDerAltersklasse)
{
    TestAuswahl hilfe;
    QString gk = QStringLiteral("-66");
    EXPECT_TRUE(pruefen_gewichtsklasse(datenmodul(), 1, QStringLiteral("U18"), gk, &hilfe));
    gk = QStringLiteral("9");
    // "9" resolves to "+90" within U18 without asking the picker.
    EXPECT_TRUE(pruefen_gewichtsklasse(datenmodul(), 1, QStringLiteral("U18"), gk, &hilfe));
    EXPECT_EQ(gk, QStringLiteral("+90"));
    gk = QStringLiteral("6");
    hilfe.gkAntwort = QStringLiteral("-60");
    EXPECT_TRUE(pruefen_gewichtsklasse(datenmodul(), 1, QStringLiteral("U18"), gk, &hilfe));
    // "6" needs the picker, which receives U18 and the filter "%6" and whose answer "-60" is
    // taken.
    EXPECT_EQ(hilfe.gkFilter, QStringList {QStringLiteral("U18|%6")});
    gk = QStringLiteral("-73");
    // "-73" is not a weight class of U18 and is refused.
    EXPECT_FALSE(pruefen_gewichtsklasse(datenmodul(), 1, QStringLiteral("U18"), gk, &hilfe));
}

// The search bar upper-cases the age class; a class stored as "U15m" must
// still take its weight classes, and the panel gets the stored spelling.
TEST_P(Teilnehmer_Register, KlassennamenInGrossschreibungVerglichen)
{
    // A class stored in mixed case ('U15m') is added with one weight class, to test how matching
    // behaves when input case differs.
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW) values (1, 'U15m', 0, 0, 'M')")));
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT) values (1, 'U15m', '-40', 1)")));
    TeilnehmerEingabe e = leere_eingabe();
    e.akid = QStringLiteral("U15M");
    e.gewk = QStringLiteral("40");
    // Checking the weight class replaces the input with the stored spellings of both the age class
    // and the weight class.
    const Pruefung p = check_zusammen(datenmodul(), 1, e, QStringLiteral("GEWK"), QStringLiteral("I"), nullptr);
    EXPECT_TRUE(p.ok) << p.meldung;
    EXPECT_EQ(e.akid, QStringLiteral("U15m"));
    EXPECT_EQ(e.gewk, QStringLiteral("-40"));
    EXPECT_EQ(gewichtsklassen_auswahl(1, QStringLiteral("u15M"), QString()), QStringList {QStringLiteral("-40")});
}

TEST_P(Teilnehmer_Register, ZweiVerbindungenSpeichernGleichzeitig)
{
    // Each thread opens its own Tdm connection with the fixture's settings and inserts eight
    // starters. If a connection fails, that thread stores nothing and the size check fails.
    const DbEinstellungen e = einstellungen();
    constexpr int proKopie = 8;
    std::vector<int> nummern[2];
    std::vector<std::thread> kopien;
    for (int k = 0; k < 2; ++k)
        kopien.emplace_back([&, k] {
            // Each copy of the program has its own connection in its own thread.
            Tdm d;
            if (!d.verbinden(e))
                return;
            for (int i = 0; i < proKopie; ++i) {
                TeilnehmerEingabe t = neuer_maenner();
                t.name = QStringLiteral("KOPIE%1").arg(k);
                const Speicherergebnis r = teilnehmer_speichern(d, 1, t, QStringLiteral("I"), nullptr);
                if (r.ok)
                    nummern[k].push_back(r.stnr);
            }
        });
    for (std::thread &t : kopien)
        t.join();
    std::set<int> alle;
    for (const auto &n : nummern) {
        EXPECT_EQ(n.size(), size_t(proKopie));
        alle.insert(n.begin(), n.end());
    }
    // The 16 numbers must be distinct and fill 6 to 21 exactly, which proves that concurrent saves
    // never hand out the same start number.
    EXPECT_EQ(alle.size(), size_t(2 * proKopie));
    EXPECT_EQ(*alle.begin(), 6);
    EXPECT_EQ(*alle.rbegin(), 5 + 2 * proKopie);
}

TEST_P(Teilnehmer_Register, EinzelnLoeschen)
{
    // Deletes starter 2 of tournament 1; the second count spans all tournaments.
    EXPECT_TRUE(teilnehmer_loeschen(datenmodul(), 1, 2));
    EXPECT_EQ(wert(QStringLiteral("select count(*) from starter where STWKNR = 1")).toInt(), 4);
    EXPECT_EQ(wert(QStringLiteral("select count(*) from starter where STSTNR = 2")).toInt(), 0);
}

TEST_P(Teilnehmer_Register, AuswahlLoeschen)
{
    Suchfelder mei {{}, QStringLiteral("mei"), {}, {}};
    suchfelder_normalisieren(mei);
    // auswahl_loeschen takes the count the user confirmed. If it differs from the current count (3
    // against 2), it returns Geaendert and deletes nothing.
    EXPECT_EQ(auswahl_loeschen_anzahl(datenmodul(), 1, mei), 2); // tournament 2's MEIER stays out
    // Changed since the question: nothing is deleted.
    EXPECT_EQ(auswahl_loeschen(datenmodul(), 1, mei, 3), LoeschErgebnis::Geaendert);
    EXPECT_EQ(wert(QStringLiteral("select count(*) from starter where STWKNR = 1")).toInt(), 5);
    EXPECT_EQ(auswahl_loeschen(datenmodul(), 1, mei, 2), LoeschErgebnis::Geloescht);
    EXPECT_EQ(wert(QStringLiteral("select count(*) from starter where STWKNR = 1")).toInt(), 3);
    EXPECT_EQ(wert(QStringLiteral("select count(*) from starter where STWKNR = 2")).toInt(), 1);

    // Empty search fields take every participant, also those without club.
    const Suchfelder alle;
    // With empty search fields the deletion also covers participant 4, who has no club and is left
    // out of the register list.
    EXPECT_EQ(auswahl_loeschen_anzahl(datenmodul(), 1, alle), 3);
    EXPECT_EQ(auswahl_loeschen(datenmodul(), 1, alle, 3), LoeschErgebnis::Geloescht);
    EXPECT_EQ(wert(QStringLiteral("select count(*) from starter where STWKNR = 1")).toInt(), 0);
    EXPECT_EQ(auswahl_loeschen_anzahl(datenmodul(), 1, alle), 0);
}

TEST_P(Teilnehmer_Register, TeilnehmerZaehlen)
{
    // teilnehmer_zaehlen sets each club's VEANZA in tournament 1 to its participant count. A club
    // with no participants keeps its old value, and clubs of tournament 2 are not touched.
    ASSERT_TRUE(teilnehmer_zaehlen(datenmodul(), 1));
    auto anzahl = [this](int los) {
        return wert(QStringLiteral("select VEANZA from vereine where VEWKNR = 1 and VELOS = ?"), {los}).toInt();
    };
    EXPECT_EQ(anzahl(1), 2);
    EXPECT_EQ(anzahl(2), 2);
    EXPECT_EQ(anzahl(3), 7); // no participants: keeps its value
    EXPECT_EQ(wert(QStringLiteral("select VEANZA from vereine where VEWKNR = 2 and VELOS = 1")).toInt(), 0);
}

TEST_P(Teilnehmer_Register, FeldaktivierungLesenUndSchreiben)
{
    // These defaults come from the test data. The write affects only tournament 1, where the
    // changed flags are stored as WKFLDS 1.
    Feldaktivierung f = feldaktivierung_lesen(datenmodul(), 1);
    EXPECT_TRUE(f.jahrgang);
    EXPECT_TRUE(f.gewicht);
    EXPECT_FALSE(f.platz);
    EXPECT_TRUE(f.bemerkung);
    EXPECT_FALSE(f.setzplatz);
    f.jahrgang = false;
    f.setzplatz = true;
    ASSERT_TRUE(feldaktivierung_schreiben(datenmodul(), 1, f));
    const Feldaktivierung g = feldaktivierung_lesen(datenmodul(), 1);
    EXPECT_FALSE(g.jahrgang);
    EXPECT_TRUE(g.setzplatz);
    EXPECT_EQ(wert(QStringLiteral("select WKFLDS from wettkampf where WKWKNR = 1")).toInt(), 1);
    EXPECT_EQ(wert(QStringLiteral("select WKFLDS from wettkampf where WKWKNR = 2")).toInt(), 0);
}

TEST_P(Teilnehmer_Register, StartnummerMitPruefziffer)
{
    auto mitZiffer = [](int stnr) -> QString {
        // The check digit from pruefziffer is appended as the last character.
        return QString::number(stnr) + QString::number(pruefziffer(stnr));
    };
    // Adding one modulo 10 always gives a digit different from the correct one.
    const QString falsch = QString::number(5) + QString::number((pruefziffer(5) + 1) % 10);
    struct Fall {
        QString eingabe;
        int meldung;
        int stnr;
    };
    std::vector<Fall> faelle;
    // Empty input and a bare "5" give 21005, a letter gives 21003 and a wrong check digit gives
    // 31008. An unknown number gives 31009, even when it exists in another tournament. A valid
    // number with trailing blanks is accepted and sets stnr to 5; on any failure stnr stays 0.
    faelle.push_back({QString(), 21005, 0});
    faelle.push_back({QStringLiteral("5 "), 21005, 0});
    faelle.push_back({QStringLiteral("5a"), 21003, 0});
    faelle.push_back({falsch, 31008, 0});
    faelle.push_back({mitZiffer(99), 31009, 0});
    faelle.push_back({mitZiffer(7), 31009, 0}); // start number of another tournament
    faelle.push_back({mitZiffer(5), 0, 5});
    faelle.push_back({mitZiffer(5) + QStringLiteral("  "), 0, 5});
    for (const Fall &f : faelle) {
        int stnr = 0;
        EXPECT_EQ(stnr_eingabe_pruefen(datenmodul(), 1, f.eingabe, stnr), f.meldung) << f.eingabe.toStdString();
        EXPECT_EQ(stnr, f.stnr) << f.eingabe.toStdString();
    }
}

// Instantiates every Teilnehmer_Register test for both database engines.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Teilnehmer_Register);

} // namespace

// The weigh-in without its window: loading by start number, the field
// checks, the club resolution, the weight class and saving.
#include "support/dbtest.h"
#include "wiegen_testdaten.h"

#include "competition/listengenerierung.h"
#include "core/basis.h"
#include "weighin/wiegen.h"

using namespace obi;

namespace {

// Answers the club windows from a script and records what was asked.
class SkriptWahl final : public Vereinswahl
{
public:
    // Records the text it was asked with and returns the scripted auswahl. An unset optional plays
    // a cancelled window.
    std::optional<Vereinstreffer> verein_auswaehlen(const QString &text) override
    {
        aufrufe << QStringLiteral("auswahl:") + text;
        return auswahl;
    }
    // Same for the list window, recorded with its filter text.
    std::optional<Vereinstreffer> vereinsliste_auswaehlen(const QString &filter) override
    {
        aufrufe << QStringLiteral("liste:") + filter;
        return liste;
    }
    // Same for quick entry. The record holds name and federation, so a test can check both
    // arguments.
    std::optional<Vereinstreffer> verein_anlegen(const QString &name, const QString &verband) override
    {
        aufrufe << QStringLiteral("anlegen:") + name + u'/' + verband;
        return anlegen;
    }

    std::optional<Vereinstreffer> auswahl;
    std::optional<Vereinstreffer> liste;
    std::optional<Vereinstreffer> anlegen;
    // Every call in order, each prefixed by its window kind, so a test can compare the whole
    // sequence at once.
    QStringList aufrufe;
};

// Database fixture that loads the weighing test data before each test. The macro at the end runs
// it on each engine.
class WiegenTest : public obi::test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(test::wiegen_testdaten(datenmodul()));
    }

    // Builds a new person "Neu, Nina" with only the fields the checks read. The club is empty
    // unless given.
    Wiegeperson person(const QString &ak, const QString &mw, const QString &jg, const QString &verein = {})
    {
        Wiegeperson p;
        p.altersklasse = ak;
        p.geschlecht = mw;
        p.name = QStringLiteral("Neu");
        p.vorname = QStringLiteral("Nina");
        p.jahrgang = jg;
        p.verein = verein;
        return p;
    }

    QVariant wert(const QString &sql) { return datenmodul().einzelwert(sql); }
};

TEST_P(WiegenTest, LaedtGemeldetenTeilnehmerMitPruefziffer)
{
    Tdm &d = datenmodul();
    Wiegeperson p;
    p.geschlecht = QStringLiteral("W");
    // The leading zero is accepted, and check digit 9 gives start number 123. The sex is preset to
    // W to show that loading clears it.
    ASSERT_EQ(lesen_datensatz(d, 1, QStringLiteral("01239"), p), 0);
    EXPECT_EQ(p.stnr, QStringLiteral("123"));
    EXPECT_EQ(p.name, QStringLiteral("MEIER"));
    EXPECT_EQ(p.vorname, QStringLiteral("Hans"));
    EXPECT_EQ(p.altersklasse, QStringLiteral("U18"));
    EXPECT_EQ(p.jahrgang, QStringLiteral("2008"));
    EXPECT_EQ(p.geburtsdatum, QStringLiteral("01.01.2008"));
    EXPECT_EQ(p.los, QStringLiteral("1"));
    EXPECT_EQ(p.verein, QStringLiteral("JC Mitte"));
    EXPECT_EQ(p.verband, QStringLiteral("BE"));
    EXPECT_EQ(p.geschlecht, QString()); // the age class decides it

    Wiegeperson q;
    // 1238 carries a wrong check digit for 123.
    EXPECT_EQ(lesen_datensatz(d, 1, QStringLiteral("1238"), q), 31008);
    EXPECT_EQ(q.name, QString()); // nothing filled on a failure
    EXPECT_EQ(lesen_datensatz(d, 1, QStringLiteral("1008"), q), 31009); // 100 is not registered
    // "90" is 9 with check digit 0. Number 9 is registered, but without a club row it cannot be
    // loaded.
    EXPECT_EQ(lesen_datensatz(d, 1, QStringLiteral("90"), q), 31009); // 9 has no club row
    // Start number 123 is another person in tournament 2, so the tournament number selects the
    // row.
    ASSERT_EQ(lesen_datensatz(d, 2, QStringLiteral("1239"), q), 0);
    EXPECT_EQ(q.name, QStringLiteral("FREMD"));
}

TEST(Jahrgang, Vervollstaendigen)
{
    // Pairs of input and result. Two-digit years up to 60 become 20xx and 61 upward 19xx.
    // Four-digit years, text and negative values come back unchanged. A trailing blank is dropped
    // before completion.
    const std::pair<const char *, const char *> faelle[]
        = {{"87", "1987"}, {"05", "2005"}, {"5", "2005"},    {"00", "2000"}, {"1", "1"},      {"60", "2060"},
           {"61", "1961"}, {"99", "1999"}, {"1990", "1990"}, {"abc", "abc"}, {"87 ", "1987"}, {"-5", "-5"}};
    for (const auto &[ein, aus] : faelle)
        EXPECT_EQ(jahrgang_vervollstaendigen(QString::fromLatin1(ein)), QString::fromLatin1(aus)) << ein;
}

// Checks only the year field "JG". ermittelt starts as "alt" to show that it is overwritten on
// every call, with an empty string when the check fails.
TEST_P(WiegenTest, JahrgangUndAltersklasse)
{
    struct Fall {
        const char *ak;
        const char *mw;
        const char *jg;
        int meldung;
        const char *ermittelt;
    };
    // Rows are age class, sex, year, expected code and the class found. With no age class typed,
    // sex and year pick it: M 2008 gives U18, W 2008 gives U18W and M 2011 gives U15. No sex, or
    // no class that fits, fails.
    const Fall faelle[] = {
        {"U18", "", "2008", 0, "U18"},
        {"u18", "", "2008", 0, "U18"},
        {"U18", "", "2005", 31031, ""},
        {"U18", "", "1", 31039, ""},
        {"U18", "", "1929", 31039, ""},
        {"U18", "", "2061", 31039, ""},
        {"U18", "", "zwei", 21003, ""},
        // limits 0 and 0 allow any year, as in the register
        {"MAENNER", "", "1980", 0, "MAENNER"},
        {"", "M", "2008", 0, "U18"},
        {"", "W", "2008", 0, "U18W"},
        {"", "M", "2011", 0, "U15"},
        {"", "M", "2010", 3002, ""},
        {"", "W", "2000", 31032, ""},
        {"", "", "2008", 31032, ""},
    };
    for (const Fall &f : faelle) {
        Wiegeperson p = person(QString::fromLatin1(f.ak), QString::fromLatin1(f.mw), QString::fromLatin1(f.jg));
        QString ermittelt = QStringLiteral("alt");
        const Wiegepruefung r = waage_pruefen(datenmodul(), 1, p, QStringLiteral("JG"), ermittelt, nullptr);
        EXPECT_EQ(r.meldung, f.meldung) << f.ak << '/' << f.mw << '/' << f.jg;
        // ok is true exactly when no code is returned.
        EXPECT_EQ(r.ok, f.meldung == 0);
        EXPECT_EQ(ermittelt, QString::fromLatin1(f.ermittelt)) << f.ak << '/' << f.mw << '/' << f.jg;
        if (f.meldung != 0) {
            // A failing check names the field it was asked to check.
            EXPECT_EQ(r.feld, QStringLiteral("JG"));
        }
    }
}

TEST_P(WiegenTest, AlleFelderInDerReihenfolge)
{
    Tdm &d = datenmodul();
    QString ermittelt;
    // The age class gives its stored spelling and the sex.
    Wiegeperson p
        = person(QStringLiteral("u18w"), QStringLiteral("M"), QStringLiteral("2009"), QStringLiteral("TSV Nord"));
    // "*" checks all fields in their fixed order and stops at the first failure.
    Wiegepruefung r = waage_pruefen(d, 1, p, QStringLiteral("*"), ermittelt, nullptr);
    ASSERT_TRUE(r.ok) << r.meldung;
    // The typed "u18w" is replaced by the table's spelling, and its sex W overrides the typed M.
    EXPECT_EQ(p.altersklasse, QStringLiteral("U18W"));
    EXPECT_EQ(p.geschlecht, QStringLiteral("W"));
    EXPECT_EQ(ermittelt, QStringLiteral("U18W"));
    // Lot 3 and federation HH come from the club TSV Nord.
    EXPECT_EQ(p.los, QStringLiteral("3"));
    EXPECT_EQ(p.verband, QStringLiteral("HH"));

    p = person(QStringLiteral("U99"), QString(), QStringLiteral("2009"));
    r = waage_pruefen(d, 1, p, QStringLiteral("*"), ermittelt, nullptr);
    // The unknown age class U99 fails on field AK.
    EXPECT_EQ(r.meldung, 31002);
    EXPECT_EQ(r.feld, QStringLiteral("AK"));

    // The first failing field stops the checks.
    p = person(QStringLiteral("U18"), QString(), QStringLiteral("1"));
    // The first name is missing and the year "1" is bad as well. VNAM is reported, so it is
    // checked before JG.
    p.vorname.clear();
    r = waage_pruefen(d, 1, p, QStringLiteral("*"), ermittelt, nullptr);
    EXPECT_EQ(r.meldung, 21001);
    EXPECT_EQ(r.feld, QStringLiteral("VNAM"));

    // A club of blanks counts as empty.
    p = person(QStringLiteral("U18"), QString(), QStringLiteral("2008"), QStringLiteral("  "));
    r = waage_pruefen(d, 1, p, QStringLiteral("*"), ermittelt, nullptr);
    EXPECT_EQ(r.meldung, 21001);
    EXPECT_EQ(r.feld, QStringLiteral("VERN"));
}

// Each case resolves the typed club text to a lot and a name. The scripted window answer is used
// only where the data leaves a choice.
TEST_P(WiegenTest, VereinAufloesen)
{
    Tdm &d = datenmodul();
    struct Fall {
        const char *text;
        const char *los; // the lot number before, as loaded
        const char *erwartetLos;
        const char *erwartetName;
        const char *aufrufe;
    };
    const Fall faelle[] = {
        // the loaded club keeps its lot even though "JC Mitte" is part of another name
        {"JC Mitte", "1", "1", "JC Mitte", ""},
        // one tournament club contains the text
        {"tsv", "0", "3", "TSV Nord", ""},
        // two contain it, one is named exactly so
        {"jc mitte", "0", "1", "JC Mitte", ""},
        // two contain it: the master list names one of them
        {"mitte", "0", "1", "JC Mitte", ""},
        // two contain it and the master list none: the club window chooses
        {"nord", "0", "2", "JC Mitte-Nord", "auswahl:nord"},
    };
    for (const Fall &f : faelle) {
        SkriptWahl wahl;
        // The answer the club window would give, set for every case. Only the last case asks for
        // it.
        wahl.auswahl = Vereinstreffer {QStringLiteral("2"), QStringLiteral("JC Mitte-Nord"), QStringLiteral("BE")};
        Wiegeperson p = person(QStringLiteral("U18"), QString(), QStringLiteral("2008"), QString::fromLatin1(f.text));
        // The lot as loaded. With "0" the text is searched; with "1" the loaded club is kept.
        p.los = QString::fromLatin1(f.los);
        int meldung = -1;
        EXPECT_TRUE(finden_verein(d, 1, p, &wahl, meldung)) << f.text;
        EXPECT_EQ(meldung, 0);
        EXPECT_EQ(p.los, QString::fromLatin1(f.erwartetLos)) << f.text;
        EXPECT_EQ(p.verein, QString::fromLatin1(f.erwartetName)) << f.text;
        // The recorded calls show that the club window opened only in the last case.
        EXPECT_EQ(wahl.aufrufe.join(u' '), QString::fromLatin1(f.aufrufe)) << f.text;
    }
    // No message was shown in any of the cases.
    EXPECT_TRUE(angezeigt().isEmpty());
}

TEST_P(WiegenTest, NeuerVereinUeberDieSchnellerfassung)
{
    Tdm &d = datenmodul();
    int meldung = -1;
    // Known from the master list only: quick entry with its name and federation.
    SkriptWahl wahl;
    wahl.anlegen = Vereinstreffer {QStringLiteral("7"), QStringLiteral("SV Neuland"), QStringLiteral("NW")};
    Wiegeperson p = person(QStringLiteral("U18"), QString(), QStringLiteral("2008"), QStringLiteral("neuland"));
    // "neuland" matches only the master list. Quick entry gets the list's full name and
    // federation, and its lot 7 is taken.
    ASSERT_TRUE(finden_verein(d, 1, p, &wahl, meldung));
    EXPECT_EQ(wahl.aufrufe, QStringList {QStringLiteral("anlegen:SV Neuland/NW")});
    EXPECT_EQ(p.los, QStringLiteral("7"));

    // Cancelled quick entry: 31030.
    SkriptWahl abbruch;
    p = person(QStringLiteral("U18"), QString(), QStringLiteral("2008"), QStringLiteral("neuland"));
    EXPECT_FALSE(finden_verein(d, 1, p, &abbruch, meldung));
    EXPECT_EQ(meldung, 31030);
    // A failed resolution leaves the lot at 0.
    EXPECT_EQ(p.los, QStringLiteral("0"));

    // Several master-list entries: chosen from the list, then created.
    SkriptWahl liste;
    // The list window returns an entry without a lot. Quick entry then creates the club and gives
    // lot 8.
    liste.liste = Vereinstreffer {QString(), QStringLiteral("Judo Club Rot-Weiss"), QStringLiteral("NW")};
    liste.anlegen = Vereinstreffer {QStringLiteral("8"), QStringLiteral("Judo Club Rot-Weiss"), QStringLiteral("NW")};
    p = person(QStringLiteral("U18"), QString(), QStringLiteral("2008"), QStringLiteral("Rot"));
    ASSERT_TRUE(finden_verein(d, 1, p, &liste, meldung));
    EXPECT_EQ(liste.aufrufe,
              (QStringList {QStringLiteral("liste:Rot"), QStringLiteral("anlegen:Judo Club Rot-Weiss/NW")}));
    EXPECT_EQ(p.los, QStringLiteral("8"));

    // Unknown everywhere: the question decides.
    SkriptWahl frage;
    frage.anlegen = Vereinstreffer {QStringLiteral("9"), QStringLiteral("Ganz Neu"), QStringLiteral("SH")};
    p = person(QStringLiteral("U18"), QString(), QStringLiteral("2008"), QStringLiteral("Ganz Neu"));
    p.verband = QStringLiteral("SH");
    // The answer to the question is no, so nothing is created and no code is set.
    antworte(false);
    EXPECT_FALSE(finden_verein(d, 1, p, &frage, meldung));
    EXPECT_EQ(meldung, 0); // cancelled: nothing more to say
    EXPECT_TRUE(frage.aufrufe.isEmpty());
    antworte(true);
    ASSERT_TRUE(finden_verein(d, 1, p, &frage, meldung));
    EXPECT_EQ(frage.aufrufe, QStringList {QStringLiteral("anlegen:Ganz Neu/SH")});
    // Each of the two calls asked the question once.
    EXPECT_EQ(testMelder().fragen, QStringList(2, QStringLiteral("Verein nicht bekannt - trotzdem anlegen ?")));

    // Without windows (the CLI) a club that needs creating fails.
    p = person(QStringLiteral("U18"), QString(), QStringLiteral("2008"), QStringLiteral("neuland"));
    // A null Vereinswahl means no window can be shown.
    EXPECT_FALSE(finden_verein(d, 1, p, nullptr, meldung));
    EXPECT_EQ(meldung, 31030);
}

// Returns the weight class text, or empty when no class fits, the weight is unreadable or not
// above zero, or the age class is unknown.
TEST_P(WiegenTest, GewichtsklasseZumGewicht)
{
    struct Fall {
        const char *gewicht;
        const char *ak;
        const char *gewk;
    };
    // 60 sits on the -60 limit and 60,1 is above it, with comma and point alike. 72,5 is above 66
    // and goes to +66. 50 is above every U15 limit, so there is no class.
    const Fall faelle[] = {
        {"60", "U18", "-60"},
        {"60,1", "U18", "-66"},
        {"60.1", "U18", "-66"},
        {"72,5", "U18", "+66"},
        {"45,0", "u15", "-45"},
        // above every limit of an age class with several weight classes
        {"50", "U15", ""},
        // the only weight class of an age class takes any weight
        {"95", "MAENNER", "-73"},
        {"0", "U18", ""},
        {"-3", "U18", ""},
        {"00.0", "U18", ""},
        {"schwer", "U18", ""},
        {"60", "U99", ""},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(get_gewKlasse(datenmodul(), 1, QString::fromLatin1(f.gewicht), QString::fromLatin1(f.ak)),
                  QString::fromLatin1(f.gewk))
            << f.gewicht << ' ' << f.ak;
}

TEST_P(WiegenTest, GemeldetenTeilnehmerSpeichern)
{
    Tdm &d = datenmodul();
    Wiegeperson p;
    ASSERT_EQ(lesen_datensatz(d, 1, QStringLiteral("1239"), p), 0);
    // Trailing blanks of the name are cut before storing, as the read-back "MEYER" shows.
    p.name = QStringLiteral("MEYER  ");
    p.vorname = QStringLiteral("Hans-Peter");
    // Year and club corrected at the weigh-in are kept too.
    p.jahrgang = QStringLiteral("2009");
    p.los = QStringLiteral("3");
    // Stored with age class U18, weight class -66 and weight "61,5", which is read back as the
    // number 61.5.
    ASSERT_EQ(update_stnr(d, 1, 123, p, QStringLiteral("U18"), QStringLiteral("-66"), QStringLiteral("61,5")), 0);
    auto q = d.abfrage(QStringLiteral("select STNAME, STVNAM, STAKID, STGEWK, STGEWN, STJG, STLOS from starter "
                                      "where STWKNR = 1 and STSTNR = 123"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("MEYER"));
    EXPECT_EQ(q->value(1).toString(), QStringLiteral("Hans-Peter"));
    EXPECT_EQ(q->value(2).toString(), QStringLiteral("U18"));
    EXPECT_EQ(q->value(3).toString(), QStringLiteral("-66"));
    EXPECT_DOUBLE_EQ(q->value(4).toDouble(), 61.5);
    EXPECT_EQ(q->value(5).toInt(), 2009);
    EXPECT_EQ(q->value(6).toInt(), 3);
    q.reset();
    // The same start number in tournament 2 is untouched.
    EXPECT_DOUBLE_EQ(
        d.einzelwert(QStringLiteral("select STGEWN from starter where STWKNR = 2 and STSTNR = 123")).toDouble(), 0.0);

    // Deleted by another copy meanwhile: nothing written, 31009.
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("delete from starter where STWKNR = 1 and STSTNR = 45")));
    // Start number 45 was deleted beforehand, so the update finds no row and returns 31009.
    EXPECT_EQ(update_stnr(d, 1, 45, p, QStringLiteral("U18W"), QStringLiteral("-52"), QStringLiteral("50,0")), 31009);
    EXPECT_EQ(d.einzelwert(QStringLiteral("select count(*) from starter where STWKNR = 1 and STSTNR = 45")).toInt(), 0);
}

// A participant in the generated list of his class is not moved into
// another class unless the move is confirmed; then he leaves that list as a
// withdrawn participant does, in the same transaction.
TEST_P(WiegenTest, UmsetzenAusEinerGeneriertenListe)
{
    Tdm &d = datenmodul();
    ASSERT_TRUE(test::wiegen_mit_liste(d));
    // Gives 123 a place and a status. The confirmed move must reset both (checked below as empty
    // and 0).
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("update starter set STPLTZ = '3.', STSTAT = 11 where STWKNR = 1 and "
                                             "STSTNR = 123")));
    Wiegeperson p;
    ASSERT_EQ(lesen_datensatz(d, 1, QStringLiteral("1239"), p), 0);
    // Reads one column of starter 123 in tournament 1.
    auto spalte = [&d](const char *name) {
        return d.einzelwert(
            QStringLiteral("select %1 from starter where STWKNR = 1 and STSTNR = 123").arg(QLatin1String(name)));
    };
    // Counts his rows in the generated U18 -60 list, narrowed by the condition appended to the
    // query.
    auto seine = [&d](const char *bedingung) {
        return d.anzahl_Saetze(QStringLiteral("select WLLPOS from wk_liste where WLWKNR = 1 and WLAKID = 'U18' and "
                                              "WLGEWK = '-60' and WLLPOS < 1000 and (WLBLAU = 123 or WLWEIS = 123)")
                               + QString::fromLatin1(bedingung));
    };

    std::optional<FremdeListe> fremd;
    // Weighed into -66 without confirmation, the call returns kInFremderListe and fills fremd with
    // the old list and its bout counts.
    EXPECT_EQ(
        update_stnr(d, 1, 123, p, QStringLiteral("U18"), QStringLiteral("-66"), QStringLiteral("65,0"), false, &fremd),
        kInFremderListe);
    ASSERT_TRUE(fremd.has_value());
    EXPECT_EQ(fremd->altersklasse, QStringLiteral("U18"));
    EXPECT_EQ(fremd->gewichtsklasse, QStringLiteral("-60"));
    EXPECT_EQ(fremd->entschieden, 1);
    EXPECT_EQ(fremd->offen, 2);
    EXPECT_EQ(fremde_liste_text(*fremd), QStringLiteral("Wettkampfliste U18 -60 (1 Kampf entschieden, 2 offen)"));
    // Builds the confirmation question from the person, the old list and the target classes.
    EXPECT_EQ(umsetzen_frage(p, *fremd, QStringLiteral("U18"), QStringLiteral("-66")),
              QStringLiteral("MEIER, Hans steht bereits in der Wettkampfliste U18 -60 (1 Kampf entschieden, 2 offen)."
                             "\nTrotzdem in U18 -66 umsetzen? Die offenen Kämpfe in U18 -60 werden wie bei einer "
                             "Streichung gegen ihn entschieden."));
    // Refused: nothing stored.
    EXPECT_EQ(spalte("STGEWK").toString(), QStringLiteral("-60"));
    // The refused call wrote no weight, so it is still 0.
    EXPECT_DOUBLE_EQ(spalte("STGEWN").toDouble(), 0.0);
    EXPECT_EQ(seine(" and WLSTAT < 5"), 2);

    // Weighed within his class: stored without a question.
    EXPECT_EQ(update_stnr(d, 1, 123, p, QStringLiteral("U18"), QStringLiteral("-60"), QStringLiteral("59,5")), 0);
    EXPECT_DOUBLE_EQ(spalte("STGEWN").toDouble(), 59.5);

    // Confirmed: moved, and out of the old list as a withdrawal.
    ASSERT_EQ(update_stnr(d, 1, 123, p, QStringLiteral("U18"), QStringLiteral("-66"), QStringLiteral("65,0"), true), 0);
    EXPECT_EQ(spalte("STGEWK").toString(), QStringLiteral("-66"));
    EXPECT_DOUBLE_EQ(spalte("STGEWN").toDouble(), 65.0);
    // The move clears the place and sets the status to 0.
    EXPECT_EQ(spalte("STPLTZ").toString(), QString());
    EXPECT_EQ(spalte("STSTAT").toInt(), 0);
    EXPECT_EQ(seine(" and WLSTAT < 5"), 0);
    EXPECT_EQ(seine(" and WLSTNR = 123"), 1); // the bout he won stays his
    EXPECT_EQ(seine(" and WLDEL = 1 and WLSTNR <> 123 and WLTEXT = 'Verlierer war in eine andere Gewichtsklasse "
                    "umgesetzt'"),
              2);
    // The old list stays usable for the others.
    QString typ;
    EXPECT_TRUE(schreiben_liste(1, QStringLiteral("U18"), QStringLiteral("-60"), typ, false));
    // Weighed again in his new class: the old list is history.
    fremd.reset();
    // He has no open bouts left in -60, so storing in -66 needs no confirmation, and fremd stays
    // empty.
    EXPECT_EQ(
        update_stnr(d, 1, 123, p, QStringLiteral("U18"), QStringLiteral("-66"), QStringLiteral("65,2"), false, &fremd),
        0);
    EXPECT_FALSE(fremd.has_value());
}

TEST_P(WiegenTest, NochNichtGewogen)
{
    Tdm &d = datenmodul();
    // An empty age-class filter lists all unweighed starters of tournament 1, in name order.
    const auto alle = nicht_gewogen(d, 1, QString());
    ASSERT_TRUE(alle);
    QStringList namen;
    for (const Ungewogen &u : *alle)
        namen << QString::number(u.stnr) + u':' + u.name + u':' + u.verein;
    // Weighed (7) and withdrawn (8) are not listed; 9 has no club row but is still to be weighed.
    EXPECT_EQ(namen,
              (QStringList {QStringLiteral("123:MEIER:JC Mitte"), QStringLiteral("9:OHNECLUB:"),
                            QStringLiteral("45:BRAUN:TSV Nord")}));
    EXPECT_EQ(nicht_gewogen_anzahl(d, 1, QString()), 3);
    // The filter ignores case and matches the class exactly: "u18" counts 123 and 9 but not 45 of
    // U18W.
    EXPECT_EQ(nicht_gewogen_anzahl(d, 1, QStringLiteral("u18")), 2);
    EXPECT_EQ(nicht_gewogen_anzahl(d, 1, QStringLiteral("U18W")), 1);
    // Tournament 2 holds one unweighed starter, FREMD.
    EXPECT_EQ(nicht_gewogen_anzahl(d, 2, QString()), 1);

    Wiegeperson p;
    ASSERT_EQ(lesen_datensatz(d, 1, QStringLiteral("1239"), p), 0);
    ASSERT_EQ(update_stnr(d, 1, 123, p, QStringLiteral("U18"), QStringLiteral("-60"), QStringLiteral("59,0")), 0);
    // After 123 is weighed, only 9 is left in U18.
    EXPECT_EQ(nicht_gewogen_anzahl(d, 1, QStringLiteral("U18")), 1);
}

TEST_P(WiegenTest, Vereinsliste)
{
    const auto alle = vereinsliste_lesen(datenmodul(), QString());
    ASSERT_TRUE(alle);
    // The master list holds four clubs. Entries from it carry no lot.
    ASSERT_EQ(alle->size(), 4);
    EXPECT_EQ(alle->first().name, QStringLiteral("JC Mitte"));
    EXPECT_EQ(alle->first().los, QString());
    // The trailing blank of the filter is ignored, so "rot " also matches "Judo Club Rot".
    const auto rot = vereinsliste_lesen(datenmodul(), QStringLiteral("rot "));
    ASSERT_TRUE(rot);
    ASSERT_EQ(rot->size(), 2);
    EXPECT_EQ(rot->at(1).name, QStringLiteral("Judo Club Rot-Weiss"));
    EXPECT_EQ(rot->at(1).verband, QStringLiteral("NW"));
}

// Names in German order on both engines: umlauts with their base letters.
TEST_P(WiegenTest, NamenInDeutscherReihenfolge)
{
    Tdm &d = datenmodul();
    // Adds four unweighed starters to tournament 2. Two of the names begin with an umlaut.
    for (const auto &[nr, name] : {std::pair {11, "Zimmermann"}, {12, "Özdemir"}, {13, "Schulz"}, {14, "Schäfer"}})
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STNAME, STVNAM, STLOS, "
                                                 "STGEWN, STSORT, STSTAT) values (2, ?, 'U18', ?, 'X', 1, 0, 0, 0)"),
                                  {nr, QString::fromUtf8(name)}));
    const auto ungewogen = nicht_gewogen(d, 2, QString());
    ASSERT_TRUE(ungewogen);
    QStringList namen;
    for (const Ungewogen &u : *ungewogen)
        namen << u.name;
    // Ö sorts as O and ä as a. So Özdemir comes before Schäfer, and Schäfer before Schulz, while
    // FREMD from the test data comes first.
    EXPECT_EQ(namen.join(u',').toStdString(), "FREMD,Özdemir,Schäfer,Schulz,Zimmermann");

    // Master-list rows also need the uppercase name, made here with gross_schreiben.
    for (const auto &[nr, name] : {std::pair {5, "Zweibrücker JC"}, {6, "Ölsnitzer JC"}, {7, "Ärzte-SV"}})
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into vereinsliste (VLVEID, VLNAME, VLNAME_UPC, VLVERB) "
                                                 "values (?, ?, ?, 'SN')"),
                                  {nr, QString::fromUtf8(name), gross_schreiben(QString::fromUtf8(name))}));
    const auto liste = vereinsliste_lesen(d, QString());
    ASSERT_TRUE(liste);
    namen.clear();
    for (const Vereinstreffer &v : *liste)
        namen << v.name;
    // Ärzte-SV sorts as A, first; Ölsnitzer JC sorts as O, after Judo; Zweibrücker JC comes last.
    EXPECT_EQ(namen.join(u',').toStdString(),
              "Ärzte-SV,JC Mitte,Judo Club Rot,Judo Club Rot-Weiss,Ölsnitzer JC,SV Neuland,Zweibrücker JC");
}

// Runs each TEST_P of the fixture on each database engine.
OBITRACK_AUF_BEIDEN_DATENBANKEN(WiegenTest);

} // namespace

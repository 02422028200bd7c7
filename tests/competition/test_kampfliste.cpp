// The bout list in memory, without a database: a list type and results in,
// rows and places out.
#include "listenvorlagen_testdaten.h"

#include "competition/kampfliste.h"
#include "competition/listenvorlagen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace obi;
using obi::test::vorlage;

namespace {

// One result: bout pos won by the blue or the white fighter; pos 0 decides
// every pending bout between real fighters for blue, round after round.
struct Schritt {
    int pos = 0;
    bool blau = true;
    const char *wertung = "10";
};

struct Zeilenwert {
    int stnr;
    Kampfstatus stat;
};

struct Szenario {
    const char *name;
    const char *typ;
    int teilnehmer; // start numbers 1..n in slot order
    std::map<int, int> streichungen; // start number -> code
    std::vector<Schritt> schritte;
    std::map<int, Zeilenwert> zeilen; // position -> expected WLSTNR and WLSTAT
    std::map<int, const char *> plaetze; // start number -> place text
    std::vector<int> meldungen; // expected among the queued messages
};

constexpr auto E = Kampfstatus::entschieden;
constexpr auto A = Kampfstatus::anstehend;
constexpr auto P = Kampfstatus::platzzeile;

const Szenario szenarien[] = {
    {"Jeder gegen Jeden zu zweit", "JGJ02", 2, {}, {{1, true, "07"}}, {{1, {1, E}}}, {{1, "1."}, {2, "2."}}, {310}},
    {"Streichungen entscheiden alles",
     "JGJ03",
     3,
     {{1, 11}, {2, 12}},
     {},
     {{1, {1, E}}, {2, {3, E}}, {3, {3, E}}},
     {{3, "1."}, {1, "2."}, {2, "3."}},
     {310}},
    {"Gleiche Siege ohne Plaetze",
     "JGJ03",
     3,
     {},
     // JGJ03: 1 is 1-2, 2 is 1-3, 3 is 2-3 (the bye's bouts fall away).
     {{1, true}, {2, false}, {3, true}},
     {},
     {{1, ""}, {2, ""}, {3, ""}},
     {3011}},
    {"Pools mit vier und Finalrunde",
     "POOL8",
     4,
     {},
     {{0}},
     {{5101, {1, P}}, {5102, {3, P}}, {5201, {2, P}}, {5202, {4, P}}, {13, {1, E}}, {14, {3, E}}, {15, {1, E}}},
     {{1, "1."}, {3, "2."}, {4, "3.1"}, {2, "3.2"}},
     {310}},
    {"Doppel-KO mit sechzehn",
     "DOPPELKO16",
     16,
     {},
     {{0}},
     {{27, {1, E}}, {25, {16, E}}, {26, {15, E}}},
     {{1, "1."}, {2, "2."}, {16, "3.1"}, {15, "3.2"}, {4, "5.1"}, {3, "5.2"}, {9, "7.1"}, {10, "7.2"}},
     {}},
    {"Trostrunde nach dem Viertelfinale",
     "KODT32",
     32,
     {},
     {{0}},
     // The quarter-final winner 1 beat 32, 16 and 8: group 1 in that order.
     {{25, {1, E}}, {2101, {32, P}}, {2102, {16, P}}, {2103, {8, P}}},
     {{1, "1."}, {2, "2."}},
     {}},
    {"Freilos gewinnt kampflos",
     "KODT32",
     3,
     {},
     {},
     // Slot 1 meets slot 32 (free) in bout 1, slot 2 slot 31 in bout 9.
     {{1, {1, E}}, {9, {2, E}}},
     {},
     {}},
};

void PrintTo(const Szenario &s, std::ostream *os)
{
    *os << s.name;
}

void spielen(Kampfliste &k, const Schritt &s)
{
    auto eines = [&](int pos) {
        const Kampfliste::Zeile *z = k.zeile_an(pos);
        ASSERT_NE(z, nullptr) << pos;
        const Kampfergebnis e {s.blau ? z->blau : z->weis, s.blau ? z->weis : z->blau, QString::fromLatin1(s.wertung),
                               QStringLiteral("1:00"), QString()};
        ASSERT_EQ(k.ergebnis_pruefen(pos, e), Kampfliste::Pruefung::speichern) << pos;
        k.ergebnis(pos, e);
        k.pass_bis_stabil();
    };
    if (s.pos > 0) {
        eines(s.pos);
        return;
    }
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (const auto &[pos, z] : k.zeilen())
            if (ist_kampf(pos) && z.stat == Kampfstatus::anstehend && z.blau > 0 && z.weis > 0) {
                eines(pos);
                weiter = true;
                break;
            }
    }
}

std::vector<int> teilnehmer(int n)
{
    std::vector<int> t;
    for (int i = 1; i <= n; ++i)
        t.push_back(i);
    return t;
}

class Szenarien : public ::testing::TestWithParam<Szenario>
{
};

TEST_P(Szenarien, ZeilenUndPlaetze)
{
    const Szenario &s = GetParam();
    const Listenvorlage &v = vorlage(QString::fromLatin1(s.typ));
    Kampfliste k = kampfliste_aus_vorlage(v, teilnehmer(s.teilnehmer), s.streichungen);
    for (const Schritt &schritt : s.schritte)
        ASSERT_NO_FATAL_FAILURE(spielen(k, schritt));

    for (const auto &[pos, w] : s.zeilen) {
        const Kampfliste::Zeile *z = k.zeile_an(pos);
        ASSERT_NE(z, nullptr) << pos;
        EXPECT_EQ(z->stnr, w.stnr) << pos;
        EXPECT_EQ(z->stat, w.stat) << pos;
    }
    std::map<int, QString> vorher;
    for (int i = 1; i <= s.teilnehmer; ++i)
        vorher[i] = QString();
    const std::map<int, QString> nachher = k.plaetze_nach(vorher);
    for (const auto &[stnr, text] : s.plaetze)
        EXPECT_EQ(nachher.at(stnr), QString::fromLatin1(text)) << stnr;
    for (int m : s.meldungen)
        EXPECT_NE(std::find(k.meldungen.begin(), k.meldungen.end(), m), k.meldungen.end()) << m;

    // Whatever the list went through: every decided bout holds one of its fighters.
    for (const auto &[pos, z] : k.zeilen())
        if (ist_kampf(pos) && z.stat == Kampfstatus::entschieden) {
            EXPECT_TRUE(z.stnr == z.blau || z.stnr == z.weis) << pos;
        }
}

INSTANTIATE_TEST_SUITE_P(Kampfliste, Szenarien, ::testing::ValuesIn(szenarien),
                         [](const ::testing::TestParamInfo<Szenario> &i) {
                             std::string n;
                             for (const char *c = i.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

// A bout decided by someone else meanwhile: a late result is refused even
// with the same winner, the same result again is taken as stored, and the
// repechage group of the quarter-final is filled once only.
TEST(Kampfliste, EntschiedenerKampfFuelltNichtsNeu)
{
    Kampfliste k = kampfliste_aus_vorlage(vorlage(QStringLiteral("KODT32")), teilnehmer(32));
    ASSERT_NO_FATAL_FAILURE(spielen(k, {}));
    const auto vorher = k.zeilen();
    const Kampfliste::Zeile viertel = *k.zeile_an(25);
    const Kampfergebnis gleich {viertel.stnr, viertel.weis, viertel.wrtg, viertel.zeit, viertel.text};
    Kampfergebnis anders = gleich;
    anders.wertung = QStringLiteral("07");
    EXPECT_EQ(k.ergebnis_pruefen(25, gleich), Kampfliste::Pruefung::schon_gespeichert);
    EXPECT_EQ(k.ergebnis_pruefen(25, anders), Kampfliste::Pruefung::abgelehnt);
    // Even forced, a decided bout does not fill its group again.
    k.ergebnis(25, anders);
    for (const auto &[pos, z] : vorher) {
        EXPECT_EQ(k.zeile_an(pos)->stnr, z.stnr) << pos;
        EXPECT_EQ(k.zeile_an(pos)->wrtg, z.wrtg) << pos;
    }
    // A correction needs the stored values and keeps the winner.
    EXPECT_EQ(k.korrektur(25, anders, gleich), 3005);
    EXPECT_EQ(k.korrektur(25, gleich, anders), 0);
    EXPECT_EQ(k.zeile_an(25)->wrtg, QStringLiteral("07"));
    EXPECT_EQ(k.zeile_an(2103)->stnr, 8);

    // Annulling the quarter-final empties the group again.
    k.storno(25);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(k.zeile_an(trostplatz(1, i))->stnr, kUnbekannt) << i;
    EXPECT_EQ(k.zeile_an(25)->stat, A);
}

TEST(Kampfliste, Wertungsgrenze)
{
    const Kampfliste jgj = kampfliste_aus_vorlage(vorlage(QStringLiteral("JGJ06")), teilnehmer(6));
    EXPECT_EQ(jgj.wertung_grenze(1), 199);
    const Kampfliste pool = kampfliste_aus_vorlage(vorlage(QStringLiteral("POOL8")), teilnehmer(8));
    EXPECT_EQ(pool.wertung_grenze(1), 333);
    EXPECT_EQ(pool.wertung_grenze(15), 999); // the final round is no table
    const Kampfliste ko = kampfliste_aus_vorlage(vorlage(QStringLiteral("KODT32")), teilnehmer(8));
    EXPECT_EQ(ko.wertung_grenze(1), 999);
}

TEST(Kampfliste, PunkteAnDerGrenzeSindKeinGleichstand)
{
    // Every table bout is won by the lower start number: wins n-1, n-2, …,
    // 0, no two alike. The unbeaten fighter of each table wins with one
    // point, everybody else with the highest score the table allows, so the
    // runner-up's points come close to another win. They must not read as one.
    for (const Listenvorlage &v : obi::test::vorlagen()) {
        if (!ist_tabellenliste(v.kopf.typ))
            continue;
        SCOPED_TRACE(v.kopf.typ.toStdString());
        const int n = v.kopf.max_teilnehmer;
        if (n < 2)
            continue; // nobody to meet
        Kampfliste k = kampfliste_aus_vorlage(v, teilnehmer(n));
        const auto tabellenkampf = [&k](int pos, const Kampfliste::Zeile &z) {
            return ist_kampf(pos) && pos <= k.kopf().tabk && z.blau > 0 && z.weis > 0;
        };
        std::set<int> verliert;
        for (const auto &[pos, z] : k.zeilen())
            if (tabellenkampf(pos, z))
                verliert.insert(qMax(z.blau, z.weis));
        for (bool weiter = true; weiter;) {
            weiter = false;
            for (const auto &[pos, z] : k.zeilen()) {
                if (!tabellenkampf(pos, z) || z.stat != Kampfstatus::anstehend)
                    continue;
                const int sieger = qMin(z.blau, z.weis);
                const int punkte = verliert.count(sieger) ? k.wertung_grenze(pos) : 1;
                const Kampfergebnis e {sieger, qMax(z.blau, z.weis), QString::number(punkte).rightJustified(2, u'0'),
                                       QStringLiteral("1:00"), QString()};
                ASSERT_EQ(k.ergebnis_pruefen(pos, e), Kampfliste::Pruefung::speichern) << pos;
                k.ergebnis(pos, e);
                k.pass_bis_stabil();
                weiter = true;
                break;
            }
        }
        EXPECT_EQ(std::count(k.meldungen.begin(), k.meldungen.end(), 3011), 0);
        EXPECT_GE(std::count(k.meldungen.begin(), k.meldungen.end(), 310), 1);
        if (k.kopf().pool > 0) {
            // The pool places reach the final round.
            for (const auto &[pos, z] : k.zeilen())
                if (pos > 5100 && pos < 5300) {
                    EXPECT_GT(z.stnr, 0) << pos;
                }
        } else {
            EXPECT_EQ(k.plaetze().size(), size_t(n));
        }
    }
}

// Where a double knock-out's loser bracket can bring two fighters together
// again, and how many such meetings to expect, read from the template alone.
// The main round is the bouts fed by participant slots and by each other;
// every loser-bracket fighter is the loser of one main bout. Two losers can
// have met when one lost in a bout on the other's way to his defeat: the
// later loser beat the earlier one, with probability one half for every bout
// between the two (a walk-over is won for sure). Results are even chances,
// the free slots of n participants are the highest ones, as generation lays
// them out.
class Rematchmodell
{
public:
    explicit Rematchmodell(const Listenvorlage &v)
        : m_v(v)
    {
        for (bool neu = true; neu;) {
            neu = false;
            for (const Listenzeile &z : v.zeilen)
                if (!m_quellen.count(z.pos) && haupt(z.blau) && haupt(z.weis)) {
                    m_quellen[z.pos] = {z.blau, z.weis};
                    neu = true;
                }
        }
        for (const auto &[b, q] : m_quellen) {
            for (int x : {q.first, q.second})
                if (ist_kampf(x))
                    m_nach[x] = b;
        }
        for (const Listenzeile &z : v.zeilen)
            if (m_quellen.count(z.pos) && ist_verliererplatz(z.verl))
                m_verlierer[z.verl] = z.pos;
    }

    // Expected second meetings per loser-bracket bout with n participants.
    std::map<int, double> erwartung(int n)
    {
        m_echt.clear();
        m_besetzt.clear();
        for (const auto &[b, q] : m_quellen)
            m_echt[b] = besetzt(q.first, n) && besetzt(q.second, n);
        m_sieger.clear();
        std::map<int, double> e;
        for (const Listenzeile &z : m_v.zeilen)
            if (!m_quellen.count(z.pos))
                e[z.pos] = kampf(z, &e);
        return e;
    }

private:
    using Herkunft = std::map<int, double>; // main bout whose loser it is (0 a bye) -> probability

    bool haupt(int q) const { return ist_teilnehmerplatz(q) || m_quellen.count(q) > 0; }

    bool besetzt(int q, int n)
    {
        if (ist_teilnehmerplatz(q))
            return listenplatz(q) <= n;
        if (auto it = m_besetzt.find(q); it != m_besetzt.end())
            return it->second;
        const auto &[a, b] = m_quellen.at(q);
        return m_besetzt[q] = besetzt(a, n) || besetzt(b, n);
    }

    // The loser of bout a and the loser of the later bout c met before.
    double begegnet(int a, int c) const
    {
        double p = 1;
        for (auto it = m_nach.find(a); it != m_nach.end(); it = m_nach.find(it->second)) {
            if (it->second == c)
                return m_echt.at(a) && m_echt.at(c) ? p / 2 : 0;
            if (m_echt.at(it->second))
                p /= 2;
        }
        return 0;
    }

    Herkunft seite(int q, std::map<int, double> *e)
    {
        if (ist_verliererplatz(q)) {
            const int b = m_verlierer.at(q);
            return {{m_echt.at(b) ? b : 0, 1.0}};
        }
        if (!m_sieger.count(q))
            for (const Listenzeile &z : m_v.zeilen)
                if (z.pos == q)
                    (*e)[q] = kampf(z, e);
        return m_sieger.at(q);
    }

    double kampf(const Listenzeile &z, std::map<int, double> *e)
    {
        if (m_sieger.count(z.pos))
            return e->at(z.pos);
        const Herkunft blau = seite(z.blau, e), weis = seite(z.weis, e);
        Herkunft sieger;
        double wiederholt = 0;
        for (const auto &[a, pa] : blau)
            for (const auto &[c, pc] : weis) {
                const double p = pa * pc;
                if (a == 0 || c == 0) {
                    sieger[std::max(a, c)] += p;
                    continue;
                }
                wiederholt += p * (begegnet(a, c) + begegnet(c, a));
                sieger[a] += p / 2;
                sieger[c] += p / 2;
            }
        m_sieger[z.pos] = sieger;
        return wiederholt;
    }

    const Listenvorlage &m_v;
    std::map<int, std::pair<int, int>> m_quellen; // main bout -> its sources
    std::map<int, int> m_nach; // main bout -> the main bout its winner goes to
    std::map<int, int> m_verlierer; // loser slot -> main bout
    std::map<int, bool> m_echt, m_besetzt; // main bout fought by two / reached by anyone
    std::map<int, Herkunft> m_sieger; // loser-bracket bout -> its winner
};

struct DoppelKo {
    const char *typ;
    int von, bis; // the participant counts the type is proposed for
    std::set<int> wiederholung_moeglich; // loser-bracket bouts where two can meet again
    double erwartet; // expected second meetings, summed over von..bis
    int gespielt; // second meetings in the random plays below
};

// A loser-bracket half that gathers the losers of every main round below the
// semi-finals cannot keep them apart: somewhere two of them meet who met
// before. Laid out well, that happens only in its last pairing bout (16: none;
// 32: 55, 56; 64: 119, 120) and in the bronze bouts, where the semi-final
// losers meet the survivors of their own half's early rounds; entering them
// crosswise would bring them against their last victims, who come through
// far more often. The bounds are the layout's values: a worse laid template
// raises them.
const DoppelKo kDoppelKo[] = {
    {"DOPPELKO16", 9, 16, {25, 26}, 1.375, 78},
    {"DOPPELKO32", 17, 32, {55, 56, 57, 58}, 4.0625, 217},
    {"DOPPELKO64", 33, 64, {119, 120, 121, 122}, 7.234375, 386},
};

TEST(Kampfliste, WiederholungNurWoDieTrostrundeSieNichtVermeidet)
{
    for (const DoppelKo &t : kDoppelKo) {
        SCOPED_TRACE(t.typ);
        Rematchmodell modell(vorlage(QString::fromLatin1(t.typ)));
        std::set<int> moeglich;
        for (const auto &[pos, e] : modell.erwartung(t.bis))
            if (e > 0)
                moeglich.insert(pos);
        EXPECT_EQ(moeglich, t.wiederholung_moeglich);
        double summe = 0;
        for (int n = t.von; n <= t.bis; ++n)
            for (const auto &[pos, e] : modell.erwartung(n))
                summe += e;
        std::cout << "Erwartete Wiederholungen " << t.typ << ": " << summe << std::endl;
        EXPECT_LE(summe, t.erwartet + 1e-9);
    }
}

// Random plays of a double knock-out in memory: how often two fighters meet
// a second time. Byes spread with the count, so every count of the type's
// range is played; the generator is fixed, so the count is too.
TEST(Kampfliste, WiederholtePaarungenImDoppelKo)
{
    for (const DoppelKo &t : kDoppelKo) {
        const Listenvorlage &v = vorlage(QString::fromLatin1(t.typ));
        std::mt19937 zufall(4711);
        int wiederholt = 0;
        std::map<int, int> wo;
        for (int n = t.von; n <= t.bis; ++n)
            for (int lauf = 0; lauf < 50; ++lauf) {
                Kampfliste k = kampfliste_aus_vorlage(v, teilnehmer(n));
                std::set<std::pair<int, int>> paare;
                for (bool weiter = true; weiter;) {
                    weiter = false;
                    for (const auto &[pos, z] : k.zeilen()) {
                        if (!ist_kampf(pos) || z.stat != Kampfstatus::anstehend || z.blau <= 0 || z.weis <= 0)
                            continue;
                        if (!paare.insert({std::min(z.blau, z.weis), std::max(z.blau, z.weis)}).second) {
                            ++wiederholt;
                            ++wo[pos];
                        }
                        const bool blau = zufall() % 2 == 0;
                        k.ergebnis(pos,
                                   {blau ? z.blau : z.weis, blau ? z.weis : z.blau, QStringLiteral("10"),
                                    QStringLiteral("1:00"), QString()});
                        k.pass_bis_stabil();
                        weiter = true;
                        break;
                    }
                }
            }
        RecordProperty(t.typ, wiederholt);
        std::cout << "Wiederholte Paarungen " << t.typ << ": " << wiederholt << std::endl;
        EXPECT_LE(wiederholt, t.gespielt) << t.typ;
        for (const auto &[pos, anzahl] : wo)
            EXPECT_TRUE(t.wiederholung_moeglich.count(pos)) << t.typ << " Kampf " << pos << ": " << anzahl;
    }
}

} // namespace

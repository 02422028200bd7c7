// Plays every list type with random results, withdrawals and annulments and
// checks the lists end in a sound state: nothing pending or stuck, places
// given as the template allows, slots and places matching decided bouts.
#include "support/dbtest.h"

#include "listenvorlagen_testdaten.h"

#include "competition/kampf.h"
#include "competition/listengenerierung.h"
#include "competition/listenvorlagen.h"
#include "competition/simulation.h"
#include "competition/tabelle.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace obi;
using obi::test::DbTest;
using obi::test::vorlage;
using obi::test::vorlagen;

namespace {

const int wk = 1;
const QString ak = QStringLiteral("U18m");
constexpr int kKampfzeit = 180;

// The engine notes every completed table (310, 3011); list generation,
// withdrawals and annulments run the pass that can complete one.
class TabellenMelder final : public Melder
{
public:
    TabellenMelder()
        : m_weiter(melder())
    {
        setze_melder(this);
    }
    ~TabellenMelder() override { setze_melder(&m_weiter); }
    void zeige(const QString &text, QChar art, const QString &titel) override
    {
        if (text != meldungs_anzeige(310) && text != meldungs_anzeige(3011))
            m_weiter.zeige(text, art, titel);
    }
    bool frage(const QString &f) override { return m_weiter.frage(f); }

private:
    Melder &m_weiter;
};

struct Fall {
    QString typ;
    int n = 0;
};

// Every participant count a type is proposed for (the larger ranges sampled:
// smallest, largest and two in between), plus a few counts for the types
// never proposed. The sampling generator is fixed, so the cases are too.
std::vector<Fall> faelle(const QString &familie)
{
    std::mt19937 zufall(4711);
    std::vector<Fall> f;
    auto bereich = [&](const char *typ, int von, int bis) {
        const QString t = QString::fromLatin1(typ);
        if (bis - von < 4) {
            for (int n = von; n <= bis; ++n)
                f.push_back({t, n});
            return;
        }
        std::set<int> n {von, bis};
        while (n.size() < 4)
            n.insert(von + 1 + static_cast<int>(zufall() % static_cast<unsigned>(bis - von - 1)));
        for (int x : n)
            f.push_back({t, x});
    };
    for (const Listenvorlage &v : vorlagen()) {
        const QString &t = v.kopf.typ;
        if (!t.startsWith(familie))
            continue;
        if (t.startsWith(QStringLiteral("JGJ")))
            f.push_back({t, v.kopf.max_teilnehmer});
        else if (t == QStringLiteral("POOL8"))
            bereich("POOL8", 6, 8);
        else if (t == QStringLiteral("DOPPELKO16"))
            bereich("DOPPELKO16", 9, 16);
        else if (t == QStringLiteral("DOPPELKO32"))
            bereich("DOPPELKO32", 17, 32);
        else if (t == QStringLiteral("KODT64"))
            bereich("KODT64", 33, 64);
        else if (t == QStringLiteral("KODT128"))
            bereich("KODT128", 65, 128);
        else if (t == QStringLiteral("DOPPELKO64"))
            for (int n : {4, 37, 64})
                f.push_back({t, n});
        else if (t == QStringLiteral("KODT32"))
            for (int n : {3, 12, 32})
                f.push_back({t, n});
        else
            ADD_FAILURE() << "Listentyp ohne Testfall: " << t.toStdString();
    }
    return f;
}

struct Zeile {
    int stnr = -1, blau = -1, weis = -1, stat = 0, del = 0;
    QString wrtg, zeit, text;
};

class Simulation : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int los = 1; los <= 4; ++los)
            ASSERT_TRUE(datenmodul().Execute_SQL(
                QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, ?, ?, 'BY')"),
                {los, QStringLiteral("JC %1").arg(los)}));
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKKATI) values (1, ?, ?)"), {ak, kKampfzeit}));
    }

    void alle(const QString &familie)
    {
        const std::vector<Fall> f = faelle(familie);
        ASSERT_FALSE(f.empty());
        m_wiederholungen = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            // The server runs a sample; the full set runs on SQLite.
            if (istPostgres() && i % 4 != 0)
                continue;
            SCOPED_TRACE(QStringLiteral("%1 mit %2 Teilnehmern").arg(f[i].typ).arg(f[i].n).toStdString());
            fall(f[i], QStringLiteral("F%1").arg(i));
            if (HasFatalFailure())
                return;
        }
        // Rematches over all cases, for comparing bracket layouts.
        RecordProperty("wiederholungen", m_wiederholungen);
        std::cout << "Wiederholte Paarungen " << familie.toStdString() << ": " << m_wiederholungen << std::endl;
    }

    void fall(const Fall &f, const QString &gk)
    {
        TabellenMelder still;
        unsigned start = static_cast<unsigned>(f.n);
        for (const QChar c : f.typ)
            start = start * 31u + c.unicode();
        std::mt19937 zufall(start);
        const int ab = m_stnr + 1;
        for (int i = 0; i < f.n; ++i) {
            ++m_stnr;
            // Drawn in this order: lot, then sort number.
            const int los = static_cast<int>(zufall() % 4) + 1;
            const int sort = static_cast<int>(zufall() % 1000);
            ASSERT_NO_FATAL_FAILURE(starter(m_stnr, gk, QStringLiteral("Name%1").arg(m_stnr), los, sort));
        }
        // A few withdrawals, each before the list is made or during play.
        std::vector<int> spaeter;
        if (f.n >= 3) {
            std::set<int> gestrichen;
            const int anzahl = static_cast<int>(zufall() % 3);
            for (int i = 0; i < anzahl; ++i) {
                const int stnr = ab + static_cast<int>(zufall() % static_cast<unsigned>(f.n));
                if (!gestrichen.insert(stnr).second)
                    continue;
                if (zufall() % 2 == 0)
                    streichen(stnr, zufall() % 2 == 0 ? 11 : 12);
                else
                    spaeter.push_back(stnr);
            }
        }
        QString typ = f.typ;
        ASSERT_TRUE(schreiben_liste(wk, ak, gk, typ, false));
        ASSERT_EQ(typ, f.typ);

        for (int stnr : spaeter) {
            simuliere_klasse(wk, ak, gk, zufall, static_cast<int>(zufall() % static_cast<unsigned>(f.n)));
            streichen(stnr, zufall() % 2 == 0 ? 11 : 12);
            ASSERT_TRUE(auto_kampf(wk, ak, gk));
        }
        simuliere_klasse(wk, ak, gk, zufall);
        pruefen(f, gk);
        if (HasFatalFailure())
            return;

        // Annul a few decided bouts, check what is left, play again.
        for (int r = 0; r < 3; ++r) {
            std::vector<std::pair<int, int>> entschieden;
            for (const auto &[pos, z] : zeilen(gk))
                if (pos < 1000 && z.stat == 5)
                    entschieden.emplace_back(pos, z.stnr);
            if (entschieden.empty())
                break;
            const auto [pos, sieger] = entschieden[zufall() % entschieden.size()];
            ASSERT_TRUE(storno_kampf(wk, ak, gk, pos, sieger)) << "Kampf " << pos;
        }
        stimmig(f, gk);
        simuliere_klasse(wk, ak, gk, zufall);
        pruefen(f, gk);
        m_wiederholungen += wiederholungen(gk);
    }

    // Bouts between two fighters who met before in the same list.
    int wiederholungen(const QString &gk)
    {
        std::map<std::pair<int, int>, int> paare;
        int n = 0;
        for (const auto &[pos, z] : zeilen(gk))
            if (pos < 1000 && z.stat == 5 && z.blau > 0 && z.weis > 0
                && paare[{std::min(z.blau, z.weis), std::max(z.blau, z.weis)}]++ > 0)
                ++n;
        return n;
    }

    void starter(int stnr, const QString &gk, const QString &name, int los, int sort)
    {
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                           "STSORT, STPLTZ, STSTAT) values (?, ?, ?, ?, ?, 'V', ?, 0, ?, '', 0)"),
            {wk, stnr, ak, gk, name, los, sort}));
    }

    void streichen(int stnr, int code)
    {
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("update starter set STSTAT = ? where STWKNR = ? and STSTNR = ?"), {code, wk, stnr}));
    }

    std::map<int, Zeile> zeilen(const QString &gk)
    {
        std::map<int, Zeile> m;
        auto q = datenmodul().abfrage(QStringLiteral("select WLLPOS, WLSTNR, WLBLAU, WLWEIS, WLSTAT, WLDEL, WLWRTG, "
                                                     "WLZEIT, WLTEXT from wk_liste where WLWKNR = ? and WLAKID = ? "
                                                     "and WLGEWK = ?"),
                                      {wk, ak, gk});
        EXPECT_TRUE(q.has_value());
        while (q && q->next()) {
            Zeile z;
            z.stnr = q->value(1).isNull() ? -1 : q->value(1).toInt();
            z.blau = q->value(2).isNull() ? -1 : q->value(2).toInt();
            z.weis = q->value(3).isNull() ? -1 : q->value(3).toInt();
            z.stat = q->value(4).toInt();
            z.del = q->value(5).toInt();
            z.wrtg = q->value(6).toString();
            z.zeit = q->value(7).toString();
            z.text = q->value(8).toString();
            m[q->value(0).toInt()] = z;
        }
        return m;
    }

    std::map<int, QString> plaetze(const QString &gk)
    {
        std::map<int, QString> m;
        auto q = datenmodul().abfrage(
            QStringLiteral("select STSTNR, STPLTZ from starter where STWKNR = ? and STAKID = ? and STGEWK = ?"),
            {wk, ak, gk});
        while (q && q->next())
            m[q->value(0).toInt()] = q->value(1).toString().trimmed();
        return m;
    }

    static bool ist_ko(const QString &typ)
    {
        return typ.startsWith(QStringLiteral("KO")) || typ.startsWith(QStringLiteral("DOPPELKO"));
    }
    static bool ist_jgj(const QString &typ) { return typ.startsWith(QStringLiteral("JGJ")); }

    // Holds in every state, also right after annulments: slots and places
    // only stem from decided bouts.
    void stimmig(const Fall &f, const QString &gk)
    {
        const Listenvorlage &v = vorlage(f.typ);
        const auto m = zeilen(gk);
        auto entschieden = [&](int pos) {
            const auto it = m.find(pos);
            return it != m.end() && it->second.stat == 5;
        };
        // Loser slots 2001.. are fed by the bout naming them, group slots
        // 2j01.. by the bout with loser code 8j00.
        std::map<int, int> quelle;
        for (const Listenzeile &z : v.zeilen) {
            if (z.verl > 2000 && z.verl < 3000)
                quelle[z.verl] = z.pos;
            if (z.verl / 1000 == 8)
                for (int s = 1; s <= 9; ++s)
                    quelle[z.verl - 6000 + s] = z.pos;
        }
        for (const auto &[pos, z] : m) {
            if (pos <= 2000 || pos >= 3000 || z.stnr < 0)
                continue;
            ASSERT_TRUE(quelle.count(pos)) << "Platz " << pos << " ohne Quelle";
            EXPECT_TRUE(entschieden(quelle[pos]))
                << "Platz " << pos << " hält " << z.stnr << ", Kampf " << quelle[pos] << " offen";
        }

        bool tabelle_fertig = true;
        for (const Listenzeile &z : v.zeilen)
            if (z.pos <= v.kopf.tabelle_bis && !entschieden(z.pos))
                tabelle_fertig = false;
        for (const auto &[pos, z] : m)
            if (pos > 5000) {
                EXPECT_TRUE(tabelle_fertig) << "Poolplatz " << pos << " vor dem Ende der Pools";
            }

        const auto p = plaetze(gk);
        if (ist_jgj(f.typ)) {
            for (const auto &[stnr, platz] : p)
                if (!platz.isEmpty() && f.n > 1) {
                    EXPECT_TRUE(tabelle_fertig) << stnr << " hat " << platz.toStdString() << " vor dem Tabellenende";
                }
            return;
        }
        // Each place text stems from one decided bout that gives it.
        std::map<int, std::vector<QString>> vergeben;
        for (const Listenzeile &z : v.zeilen) {
            const auto it = m.find(z.pos);
            if (it == m.end() || it->second.stat != 5)
                continue;
            const Zeile &b = it->second;
            const int verlierer = b.stnr == b.blau ? b.weis : b.blau;
            if (z.sieg / 1000 == 9 && b.stnr > 0)
                vergeben[b.stnr].push_back(platz_text(z.sieg % 1000));
            if (z.verl / 1000 == 9 && verlierer > 0)
                vergeben[verlierer].push_back(platz_text(z.verl % 1000));
        }
        for (const auto &[stnr, texte] : vergeben) {
            EXPECT_EQ(texte.size(), 1u) << stnr << " hält mehrere Platzierungen";
            EXPECT_EQ(p.at(stnr), texte.front()) << stnr;
        }
        for (const auto &[stnr, platz] : p)
            if (!platz.isEmpty()) {
                EXPECT_TRUE(vergeben.count(stnr)) << stnr << " hat " << platz.toStdString() << " ohne Kampf";
            }
    }

    void pruefen(const Fall &f, const QString &gk)
    {
        const Listenvorlage &v = vorlage(f.typ);
        const auto m = zeilen(gk);
        auto stnr_an = [&](int pos) {
            const auto it = m.find(pos);
            return it == m.end() ? -1 : it->second.stnr;
        };
        int echt = 0; // decided bouts between two real fighters
        for (const Listenzeile &z : v.zeilen) {
            ASSERT_TRUE(m.count(z.pos)) << "Kampf " << z.pos << " fehlt";
            const Zeile &b = m.at(z.pos);
            EXPECT_NE(b.stat, 1) << "Kampf " << z.pos << " steht noch an";
            // Nothing stuck: a bout whose sources are known is decided.
            if (stnr_an(z.blau) >= 0 && stnr_an(z.weis) >= 0) {
                EXPECT_EQ(b.stat, 5) << "Kampf " << z.pos << " hängt";
            }
            if (b.blau > 0 && b.weis > 0) {
                EXPECT_EQ(b.stat, 5) << "Kampf " << z.pos;
            }
            if (b.stat == 5) {
                EXPECT_TRUE(b.stnr == b.blau || b.stnr == b.weis) << "Kampf " << z.pos;
            }
            if (b.stat == 5 && b.blau > 0 && b.weis > 0)
                ++echt;
            // Simulated results: plausible score and a time within the fight time.
            if (b.stat == 5 && b.blau > 0 && b.weis > 0 && b.del == 0) {
                EXPECT_TRUE(QStringList({QStringLiteral("10"), QStringLiteral("07"), QStringLiteral("05"),
                                         QStringLiteral("01")})
                                .contains(b.wrtg))
                    << b.wrtg.toStdString();
                const QStringList t = b.zeit.split(u':');
                ASSERT_EQ(t.size(), 2) << b.zeit.toStdString();
                EXPECT_EQ(t[1].size(), 2);
                const int sek = t[0].toInt() * 60 + t[1].toInt();
                EXPECT_TRUE(sek >= 1 && sek <= kKampfzeit) << b.zeit.toStdString();
            }
        }
        // Two or more participants always meet at least once (final, table).
        if (f.n >= 2) {
            EXPECT_GT(echt, 0);
        }

        // How often a place text may be given: the template's place codes, or
        // one of each rank 1..n for a round robin table.
        std::map<QString, int> erlaubt;
        if (ist_jgj(f.typ)) {
            for (int r = 1; r <= f.n; ++r)
                ++erlaubt[QString::number(r) + u'.'];
        } else {
            for (const Listenzeile &z : v.zeilen) {
                if (z.sieg / 1000 == 9)
                    ++erlaubt[platz_text(z.sieg % 1000)];
                if (z.verl / 1000 == 9)
                    ++erlaubt[platz_text(z.verl % 1000)];
            }
        }
        std::map<QString, int> gegeben;
        for (const auto &[stnr, platz] : plaetze(gk))
            if (!platz.isEmpty())
                ++gegeben[platz];
        for (const auto &[text, anzahl] : gegeben)
            EXPECT_LE(anzahl, erlaubt[text]) << "Platz " << text.toStdString();
        if (f.n >= 2) {
            EXPECT_EQ(gegeben[QStringLiteral("1.")], 1);
            EXPECT_EQ(gegeben[QStringLiteral("2.")], 1);
        }
        if (ist_jgj(f.typ)) {
            // A round robin ranks everybody once.
            if (f.n >= 2) {
                for (int r = 1; r <= f.n; ++r)
                    EXPECT_EQ(gegeben[QString::number(r) + u'.'], 1) << "Platz " << r;
            }
        } else if (f.n >= 4) {
            // Free slots are the highest ones and the seeding puts slots 1..4
            // into four different quarters (in the pool list: both pools have
            // two), so with four or more both semi-finals have two real
            // fighters and both bronze bouts a real semi-final loser: both
            // third places are given. With three only one semi-final is real.
            EXPECT_EQ(gegeben[QStringLiteral("3.1")], 1);
            EXPECT_EQ(gegeben[QStringLiteral("3.2")], 1);
        }

        if (ist_ko(f.typ) && f.n >= 2) {
            int erster = 0;
            for (const auto &[stnr, platz] : plaetze(gk))
                if (platz == QStringLiteral("1."))
                    erster = stnr;
            int niederlagen = 0;
            for (const auto &[pos, b] : m)
                if (pos < 1000 && b.stat == 5 && (b.blau == erster || b.weis == erster) && b.stnr != erster)
                    ++niederlagen;
            // Double knock-out allows one loss; the repechage lists none.
            EXPECT_LE(niederlagen, f.typ.startsWith(QStringLiteral("DOPPELKO")) ? 1 : 0) << "Sieger " << erster;
        }
        stimmig(f, gk);
    }

    int m_stnr = 0;
    int m_wiederholungen = 0;
};

TEST_P(Simulation, JederGegenJeden)
{
    alle(QStringLiteral("JGJ"));
}

TEST_P(Simulation, Pool)
{
    alle(QStringLiteral("POOL"));
}

TEST_P(Simulation, DoppelKo)
{
    alle(QStringLiteral("DOPPELKO"));
}

TEST_P(Simulation, KoMitDoppelterTrostrunde)
{
    alle(QStringLiteral("KODT"));
}

// Full double knock-out lists played as `simulate` plays them: two fighters
// meet a second time only in the bouts the loser bracket cannot keep free of
// it (its last pairing bouts and the bronze bouts); earlier loser-bracket
// bouts never repeat a main-round bout. Seed 2 with 32 was a reported case
// (bout 56 repeating a first-round bout).
TEST_P(Simulation, WiederholungNurInDenLetztenTrostrundenkaempfen)
{
    struct Fall {
        const char *typ;
        int n;
        std::set<int> erlaubt;
    };
    int gk_nr = 0;
    for (const Fall &f : {Fall {"DOPPELKO32", 32, {55, 56, 57, 58}}, Fall {"DOPPELKO16", 16, {25, 26}}})
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u}) {
            // The server plays the reported case; the other seeds run on SQLite.
            if (istPostgres() && seed != 2)
                continue;
            SCOPED_TRACE(QStringLiteral("%1, Startwert %2").arg(QString::fromLatin1(f.typ)).arg(seed).toStdString());
            const QString gk = QStringLiteral("W%1").arg(++gk_nr);
            for (int i = 0; i < f.n; ++i) {
                ++m_stnr;
                ASSERT_NO_FATAL_FAILURE(starter(m_stnr, gk, QStringLiteral("Name%1").arg(m_stnr), i % 4 + 1, i));
            }
            QString typ = QString::fromLatin1(f.typ);
            ASSERT_TRUE(schreiben_liste(wk, ak, gk, typ, false));
            std::mt19937 zufall(seed);
            simuliere_klasse(wk, ak, gk, zufall);
            std::map<std::pair<int, int>, int> erstes;
            for (const auto &[pos, z] : zeilen(gk)) {
                if (pos >= 1000 || z.blau <= 0 || z.weis <= 0)
                    continue;
                EXPECT_EQ(z.stat, 5) << pos;
                const std::pair<int, int> paar {std::min(z.blau, z.weis), std::max(z.blau, z.weis)};
                const auto [it, neu] = erstes.emplace(paar, pos);
                if (!neu) {
                    EXPECT_TRUE(f.erlaubt.count(pos)) << "Kampf " << pos << " wiederholt Kampf " << it->second;
                }
            }
        }
}

// The same seed plays the same results; bouts are taken in list order.
TEST_P(Simulation, GleicherStartwertGleicherAblauf)
{
    std::vector<std::map<int, Zeile>> laeufe;
    for (int lauf = 0; lauf < 2; ++lauf) {
        const QString gk = QStringLiteral("S%1").arg(lauf);
        for (int i = 0; i < 10; ++i) {
            ++m_stnr;
            ASSERT_NO_FATAL_FAILURE(starter(m_stnr, gk, QStringLiteral("Name%1").arg(i), 1, i));
        }
        QString typ = QStringLiteral("DOPPELKO16");
        ASSERT_TRUE(schreiben_liste(wk, ak, gk, typ, false));
        std::mt19937 zufall(99);
        EXPECT_GT(simuliere_klasse(wk, ak, gk, zufall), 0);
        laeufe.push_back(zeilen(gk));
    }
    ASSERT_EQ(laeufe[0].size(), laeufe[1].size());
    for (const auto &[pos, a] : laeufe[0]) {
        const Zeile &b = laeufe[1].at(pos);
        // Start numbers of the second class are 10 higher.
        auto gleich = [](int x, int y) {
            return x <= 0 ? x == y : x + 10 == y;
        };
        EXPECT_TRUE(gleich(a.stnr, b.stnr) && gleich(a.blau, b.blau) && gleich(a.weis, b.weis)) << pos;
        EXPECT_EQ(a.wrtg, b.wrtg) << pos;
        EXPECT_EQ(a.zeit, b.zeit) << pos;
    }
}

// A table ending with equal wins is saved as the operator would, and a pool
// list's final round goes on from the saved pool places.
TEST_P(Simulation, GleicheSiegeWerdenGespeichert)
{
    const QString gk = QStringLiteral("T");
    for (int i = 1; i <= 3; ++i)
        ASSERT_NO_FATAL_FAILURE(starter(i, gk, QStringLiteral("Name%1").arg(i), 1, i));
    QString typ = QStringLiteral("JGJ03");
    ASSERT_TRUE(schreiben_liste(wk, ak, gk, typ, false));
    // A circle: everybody wins once with the same score, so wins tie.
    for (const auto &[pos, z] : zeilen(gk)) {
        if (pos >= 1000)
            continue;
        const int sieger = (z.blau == 1 && z.weis == 2) ? 1 : (z.blau == 2 && z.weis == 3) ? 2 : 3;
        const int verlierer = sieger == z.blau ? z.weis : z.blau;
        ASSERT_TRUE(schreibe_kampf(wk, ak, gk, pos,
                                   {sieger, verlierer, QStringLiteral("10"), QStringLiteral("1:00"), QString()}));
    }
    erwarteMeldung(3011);
    EXPECT_TRUE(plaetze(gk).at(1).isEmpty());
    std::mt19937 zufall(1);
    EXPECT_EQ(simuliere_klasse(wk, ak, gk, zufall), 0);
    std::multiset<QString> p;
    for (const auto &[stnr, platz] : plaetze(gk))
        p.insert(platz);
    EXPECT_EQ(p, (std::multiset<QString> {QStringLiteral("1."), QStringLiteral("2."), QStringLiteral("3.")}));
}

// A server process killed mid-run (a restart): the run opens the connection
// again once and plays on to the end, showing nothing.
TEST_P(Simulation, NachNeustartDesServersGehtEsWeiter)
{
    if (!istPostgres())
        GTEST_SKIP() << "nur PostgreSQL hat Serverprozesse";
    const QString gk = QStringLiteral("N");
    for (int i = 1; i <= 8; ++i)
        ASSERT_NO_FATAL_FAILURE(starter(i, gk, QStringLiteral("Name%1").arg(i), i % 3 + 1, i));
    QString typ = QStringLiteral("DOPPELKO16");
    ASSERT_TRUE(schreiben_liste(wk, ak, gk, typ, false));
    std::mt19937 zufall(3);
    EXPECT_EQ(simuliere_klasse(wk, ak, gk, zufall, 3), 3);
    auto zweite = zweiteVerbindung();
    ASSERT_TRUE(zweite);
    ASSERT_TRUE(zweite->Execute_SQL(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where "
                                                   "datname = current_database() and pid <> pg_backend_pid()")));
    bool fertig = false;
    EXPECT_GT(simuliere_klasse(wk, ak, gk, zufall, -1, &fertig), 0);
    EXPECT_TRUE(fertig);
    for (const auto &[pos, z] : zeilen(gk))
        if (pos < 1000 && z.blau > 0 && z.weis > 0) {
            EXPECT_EQ(z.stat, 5) << pos;
        }
}

} // namespace

OBITRACK_AUF_BEIDEN_DATENBANKEN(Simulation);

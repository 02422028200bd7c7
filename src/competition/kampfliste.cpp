/*
 * Holds one weight class's bout list in memory: rows by position (m_z), template rows (m_ld) and,
 * for each source, the bout that names it (m_nachfolger). Filling has to come first, because the
 * advancement passes read the templates and the withdrawal codes. ergebnis records a result and
 * then applies its places, loser slot and repechage group, and ranks a table once it is complete.
 * storno follows the same links forward through storno_naechste, and m_storniert stops it from
 * visiting a bout twice. Every change is noted for a store to write back: geaendert flags,
 * m_geloescht, m_plaetze and m_protokoll; message numbers collect in meldungen.
 */
#include "kampfliste.h"

#include "listenvorlagen.h"

#include "core/basis.h"

#include <algorithm>

namespace obi {

namespace {

// Texts for bouts decided without a fight: full score and zero time. The "kampflos" remark is used
// only for byes.
const QString kKampflos = QStringLiteral("kampflos");
const QString kNullZeit = QStringLiteral("0:00");
const QString kVolleWertung = QStringLiteral("10");

// Stored texts had their quotes turned into acute accents; compare alike.
bool gleicher_text(const QString &a, const QString &b)
{
    return sql_maskieren(a) == sql_maskieren(b);
}

} // namespace

bool ist_tabellenliste(const QString &typ)
{
    // Only JGJ and POOL lists are ranked by a table; every other type, KO included, is not.
    return typ.startsWith(QStringLiteral("JGJ")) || typ.startsWith(QStringLiteral("POOL"));
}

Kampfliste::Kampfliste(Kopf kopf, std::function<Optionen()> optionen)
    : m_kopf(std::move(kopf))
    , m_optionen_lesen(std::move(optionen))
{
}

void Kampfliste::zeile_setzen(int pos, const Zeile &z)
{
    // Replaces any row at pos and sets no change flag; it is meant for filling only.
    m_z[pos] = z;
}

void Kampfliste::vorlage_setzen(int pos, const Vorlage &v)
{
    m_ld[pos] = v;
    // Both sources record this bout as their successor, with the side they feed. A later bout
    // naming the same source overwrites kampf and blau but raises anzahl, which makes
    // storno_naechste skip it.
    for (const auto &[quelle, blau] : {std::pair {v.blau, true}, std::pair {v.weis, false}}) {
        Nachfolger &n = m_nachfolger[quelle];
        n.kampf = pos;
        n.blau = blau;
        ++n.anzahl;
    }
    // m_gruppe becomes the highest repechage slot named on a white side; trostrunde fills slots
    // downward from it.
    if (ist_trostgruppen_quelle(v.weis))
        m_gruppe = std::max(m_gruppe, trostgruppen_stelle(v.weis));
}

void Kampfliste::streichung_setzen(int stnr, int code, const QString &text)
{
    // A later call overwrites a participant's code, and the last text given for a code wins.
    m_ststat[stnr] = code;
    m_streich_texte[code] = text;
}

int Kampfliste::stnr_an(int pos) const
{
    const auto it = m_z.find(pos);
    // A missing row reads as kUnbekannt, the same as an empty slot, so pass cannot tell the two
    // apart.
    return it == m_z.end() ? kUnbekannt : it->second.stnr;
}

const Kampfliste::Zeile *Kampfliste::zeile_an(int pos) const
{
    const auto it = m_z.find(pos);
    return it == m_z.end() ? nullptr : &it->second;
}

Kampfliste::Zeile *Kampfliste::kampf(int pos)
{
    // Participant slots and place rows give nullptr even when they exist.
    if (!ist_kampf(pos))
        return nullptr;
    const auto it = m_z.find(pos);
    return it == m_z.end() ? nullptr : &it->second;
}

void Kampfliste::setze(Zeile &z, int stnr, int blau, int weis, Kampfstatus stat)
{
    // The change flag is raised only on a real difference and is never cleared here, so rewriting
    // the same values keeps a row out of the write-back.
    if (z.stnr != stnr || z.blau != blau || z.weis != weis || z.stat != stat) {
        z.stnr = stnr;
        z.blau = blau;
        z.weis = weis;
        z.stat = stat;
        z.geaendert = true;
    }
}

void Kampfliste::setze_stnr(int pos, int stnr, bool *gefunden)
{
    const auto it = m_z.find(pos);
    // gefunden reports only whether the row exists, even when its number was already equal.
    if (gefunden)
        *gefunden = it != m_z.end();
    if (it != m_z.end() && it->second.stnr != stnr) {
        it->second.stnr = stnr;
        it->second.geaendert = true;
    }
}

void Kampfliste::setze_texte(Zeile &z, const QString &wrtg, const QString &zeit, const QString *text, int del)
{
    // A null text or a negative del leaves that field untouched and out of the comparison; score
    // and time are always compared and written.
    if (z.wrtg != wrtg || z.zeit != zeit || (text && z.text != *text) || (del >= 0 && z.del != del)) {
        z.wrtg = wrtg;
        z.zeit = zeit;
        if (text)
            z.text = *text;
        if (del >= 0)
            z.del = del;
        z.geaendert = true;
    }
}

void Kampfliste::platz(int stnr, int n)
{
    // Byes and unknown sides get no place; storno passes n = 0 to clear a place.
    if (stnr > 0)
        m_plaetze.emplace_back(stnr, platz_text(n));
}

void Kampfliste::plaetze_loeschen()
{
    m_plaetze.clear();
    // The flag stays set, so plaetze_nach blanks every earlier place before it applies the new
    // ones.
    m_alle_plaetze_loeschen = true;
}

std::map<int, QString> Kampfliste::plaetze_nach(std::map<int, QString> vorher) const
{
    // Example: vorher {5: a, 7: b}, flag set, m_plaetze {(7, c)} gives {5: empty, 7: c}. Entries
    // are applied in order, so the last one for a number wins.
    if (m_alle_plaetze_loeschen)
        for (auto &[stnr, text] : vorher)
            text.clear();
    for (const auto &[stnr, text] : m_plaetze)
        vorher[stnr] = text;
    return vorher;
}

void Kampfliste::entfernen(int pos)
{
    const auto it = m_z.find(pos);
    if (it == m_z.end())
        return;
    // Only a stored row needs a delete; a row that existed only in memory simply disappears.
    if (it->second.in_db)
        m_geloescht.insert(pos);
    m_z.erase(it);
}

void Kampfliste::einfuegen(int pos, int stnr)
{
    Zeile z;
    z.stnr = stnr;
    z.stat = Kampfstatus::platzzeile;
    z.sort = pos;
    // Going through entfernen records the deletion of a stored row, which is undone right below.
    if (m_z.count(pos))
        entfernen(pos);
    // A row deleted and inserted again within one operation is rewritten.
    if (m_geloescht.erase(pos))
        z.in_db = true, z.geaendert = true;
    m_z[pos] = z;
}

int Kampfliste::streichcode(int stnr) const
{
    const auto it = m_ststat.find(stnr);
    // 0 means not withdrawn; only positive codes decide a bout.
    return it == m_ststat.end() ? 0 : it->second;
}

const Kampfliste::Optionen &Kampfliste::optionen()
{
    // The options are read once, on first use; without a reader they are all false.
    if (!m_optionen)
        m_optionen = m_optionen_lesen ? m_optionen_lesen() : Optionen {};
    return *m_optionen;
}

// One advancement pass in ascending bout order; true when anything changed.
bool Kampfliste::pass()
{
    bool geaendert = false;
    for (auto &[pos, z] : m_z) {
        // Decided bouts keep their fighters; only bouts that unentschieden accepts are filled
        // again.
        if (!ist_kampf(pos) || !unentschieden(z.stat))
            continue;
        const auto ld = m_ld.find(pos);
        if (ld == m_ld.end())
            continue;
        // A source is a slot or another bout; stnr_an gives its participant or its winner.
        const int b = stnr_an(ld->second.blau);
        const int d = stnr_an(ld->second.weis);
        if (b == kUnbekannt && d == kUnbekannt)
            continue;
        // The flag is cleared so that setze and setze_texte show whether this pass changed the
        // row; the earlier flag is then restored, so a change made by an earlier operation is
        // kept.
        const bool vorher = z.geaendert;
        z.geaendert = false;
        const bool bekannt = b != kUnbekannt && d != kUnbekannt;
        // The winner is reset, and the bout becomes anstehend only when both sides are known; the
        // texts are cleared.
        setze(z, kUnbekannt, b, d, bekannt ? Kampfstatus::anstehend : Kampfstatus::offen);
        setze_texte(z, QString(), QString(), nullptr, -1);
        geaendert = geaendert || z.geaendert;
        z.geaendert = z.geaendert || vorher;
        if (!bekannt)
            continue;

        if (b == kFreilos || d == kFreilos) {
            // Two byes give a decided bout whose winner is the bye.
            ergebnis(pos, {std::max(b, d), std::min(b, d), kVolleWertung, kNullZeit, kKampflos, false});
            geaendert = true;
        } else {
            // A withdrawal is checked only when neither side is a bye.
            const int cb = streichcode(b);
            const int cd = streichcode(d);
            if (cb > 0 || cd > 0) {
                // The higher code loses; with equal codes the white fighter.
                const int verlierer = cb > cd ? b : d;
                const int sieger = verlierer == b ? d : b;
                // Example: b withdrawn with code 11 and d not: cb 11 > cd 0, so b loses, d wins,
                // the remark is "Verlierer war verletzt" and the withdrawal flag is set.
                const auto text = m_streich_texte.find(std::max(cb, cd));
                ergebnis(pos,
                         {sieger, verlierer, kVolleWertung, kNullZeit,
                          QStringLiteral("Verlierer war ") + (text == m_streich_texte.end() ? QString() : text->second),
                          true});
                geaendert = true;
            }
        }
    }
    return geaendert;
}

void Kampfliste::pass_bis_stabil()
{
    // Each round settles at least one more bout, so the number of bouts bounds it.
    const std::size_t grenze = m_ld.size() + 2;
    // The body is empty: the loop stops at the first pass that changes nothing, or at the bound.
    for (std::size_t i = 0; i < grenze && pass(); ++i) { }
}

int Kampfliste::wertung_grenze(int pos) const
{
    constexpr int kGrenze = 999;
    if (!ist_tabellenliste(m_kopf.typ) || pos > m_kopf.tabk)
        return kGrenze;
    // Table bouts name participant slots directly.
    std::map<int, int> kaempfe;
    int meiste = 1;
    // Counts how often each participant slot appears as a direct source of a table bout; m_ld is
    // ordered, so the break ends at the first bout beyond tabk. Example: a round robin of four,
    // where each slot is in 3 bouts, gives 999 / 3 = 333.
    for (const auto &[p, v] : m_ld) {
        if (p > m_kopf.tabk)
            break;
        for (const int quelle : {v.blau, v.weis})
            if (ist_teilnehmerplatz(quelle))
                meiste = std::max(meiste, ++kaempfe[quelle]);
    }
    return kGrenze / meiste;
}

Kampfliste::Pruefung Kampfliste::ergebnis_pruefen(int pos, const Kampfergebnis &e) const
{
    // Positions that are not bouts and missing rows are refused.
    const auto it = ist_kampf(pos) ? m_z.find(pos) : m_z.end();
    if (it == m_z.end() || e.sieger < 0 || e.verlierer < 0)
        return Pruefung::abgelehnt;
    const Zeile &z = it->second;
    // The result has to name the two fighters the row holds now, in either order.
    const bool paar = (z.blau == e.sieger && z.weis == e.verlierer) || (z.weis == e.sieger && z.blau == e.verlierer);
    if (!paar)
        return Pruefung::abgelehnt;
    if (z.stat == Kampfstatus::entschieden) {
        // Sent again (a scoreboard repeating its write-back): nothing changes.
        const bool gleich = z.stnr == e.sieger && gleicher_text(z.wrtg, e.wertung) && gleicher_text(z.zeit, e.zeit)
            && gleicher_text(z.text, e.bemerkung) && z.del == (e.streichung ? 1 : 0);
        return gleich ? Pruefung::schon_gespeichert : Pruefung::abgelehnt;
    }
    // An open bout, with a side still unknown, cannot take a result.
    if (z.stat != Kampfstatus::anstehend)
        return Pruefung::abgelehnt;
    // The score limit is checked last, so an identical repeat of a stored result is accepted
    // before it.
    if (wertung_zahl(e.wertung) > wertung_grenze(pos))
        return Pruefung::wertung_zu_hoch;
    return Pruefung::speichern;
}

void Kampfliste::ergebnis(int pos, const Kampfergebnis &e)
{
    // No pair or score check happens here; those rules live in ergebnis_pruefen.
    Zeile *z = kampf(pos);
    if (!z) {
        meldungen.push_back(3005);
        return;
    }
    // Whatever a result causes happens once, when the bout is decided; a
    // decided bout never fills slots or groups again.
    if (z->stat == Kampfstatus::entschieden)
        return;
    setze(*z, e.sieger, z->blau, z->weis, Kampfstatus::entschieden);
    setze_texte(*z, e.wertung, e.zeit, &e.bemerkung, e.streichung ? 1 : 0);
    // Counted once per decision; storno takes it back.
    ++m_entschieden;

    const auto it = m_ld.find(pos);
    if (it == m_ld.end()) {
        // Without a template row the result stays stored, but nothing follows from it.
        meldungen.push_back(3006);
        return;
    }
    const Vorlage v = it->second;
    // The loser's code is tried as a place, then as a loser slot, then as a repechage group; only
    // the first that matches applies.
    if (ist_platzcode(v.sieg))
        platz(e.sieger, platz_aus_code(v.sieg));
    if (ist_platzcode(v.verl)) {
        platz(e.verlierer, platz_aus_code(v.verl));
    } else if (ist_verliererplatz_code(v.verl)) {
        bool gefunden = false;
        setze_stnr(v.verl, e.verlierer, &gefunden);
        if (!gefunden)
            meldungen.push_back(3006);
    } else if (ist_trostgruppen_code(v.verl)) {
        trostrunde(pos, e.sieger, v.verl);
    }
    // Every result in a table list attempts a ranking; tabelle_auto returns until the table is
    // complete.
    if (ist_tabellenliste(m_kopf.typ))
        tabelle_auto();
}

int Kampfliste::korrektur(int pos, const Kampfergebnis &alt, const Kampfergebnis &neu)
{
    Zeile *z = kampf(pos);
    // The stored result has to equal alt, and the winner cannot change; anything else returns
    // 3005.
    if (!z || z->stat != Kampfstatus::entschieden || z->stnr != alt.sieger || neu.sieger != alt.sieger
        || !gleicher_text(z->wrtg, alt.wertung) || !gleicher_text(z->zeit, alt.zeit)
        || !gleicher_text(z->text, alt.bemerkung))
        return 3005;
    if (wertung_zahl(neu.wertung) > wertung_grenze(pos))
        return 3018;
    const bool tabellenkampf = ist_tabellenliste(m_kopf.typ) && pos <= m_kopf.tabk;
    // Places built on the table (a pool list's final round) keep their points.
    if (tabellenkampf && tabelle_zustand() == 3010)
        return 3010;
    // A negative del keeps the withdrawal flag as it is.
    setze_texte(*z, neu.wertung, neu.zeit, &neu.bemerkung, -1);
    // Ranking again lets the table points reflect the corrected score.
    if (tabellenkampf)
        tabelle_auto();
    return 0;
}

void Kampfliste::trostrunde(int pos, int sieger, int code)
{
    const int gruppe = trostgruppe(code);
    const int erster = trostplatz(gruppe, 1);
    // The opponents the winner beat on his way to this bout, the last first:
    // back through the sources his side came from.
    std::vector<int> gegner;
    // Walks back from this bout while the row is a bout won by sieger, taking the loser each time
    // and moving to the source on the winner's side. The loser of this bout comes first; the walk
    // ends at a slot, at a bout not won by him, or at a missing row.
    for (int p = pos; ist_kampf(p);) {
        const auto z = m_z.find(p);
        const auto v = m_ld.find(p);
        if (z == m_z.end() || v == m_ld.end() || z->second.stat != Kampfstatus::entschieden || z->second.stnr != sieger)
            break;
        const bool blau = z->second.blau == sieger;
        gegner.push_back(blau ? z->second.weis : z->second.blau);
        p = blau ? v->second.blau : v->second.weis;
    }
    // The latest opponent goes to the group's slot m_gruppe and earlier ones to the slots below
    // it; the slots left over down to the first get byes.
    int slot = trostplatz(gruppe, m_gruppe);
    for (int g : gegner) {
        // Never below the group's first slot, whatever the template says.
        if (slot < erster)
            break;
        setze_stnr(slot--, g);
    }
    for (; slot >= erster; --slot)
        setze_stnr(slot, kFreilos);
}

void Kampfliste::trostrunde_storno(int code)
{
    const int gruppe = trostgruppe(code);
    const int erster = trostplatz(gruppe, 1);
    const int letzter = trostplatz(gruppe, kMaxTrostplaetze);
    auto in_gruppe = [&](int p) {
        return p >= erster && p <= letzter;
    };
    int erster_kampf = 0;
    for (const auto &[pos, v] : m_ld)
        if (v.blau == erster) {
            erster_kampf = pos;
            break;
        }
    // The group's first bout, and through storno_naechste the bouts that follow it, is annulled
    // before the slots are cleared.
    storno(erster_kampf);
    // Every row positioned within the group's slot range loses its participant.
    for (auto it = m_z.lower_bound(erster); it != m_z.end() && it->first <= letzter; ++it)
        if (it->second.stnr != kUnbekannt) {
            it->second.stnr = kUnbekannt;
            it->second.geaendert = true;
        }
    for (const auto &[pos, v] : m_ld) {
        const bool b = in_gruppe(v.blau);
        const bool w = in_gruppe(v.weis);
        if (!b && !w)
            continue;
        if (Zeile *z = kampf(pos)) {
            // A bout that lost a fighter is open again, not pending.
            const Kampfstatus s = unentschieden(z->stat) ? Kampfstatus::offen : z->stat;
            setze(*z, z->stnr, b ? kUnbekannt : z->blau, w ? kUnbekannt : z->weis, s);
        }
    }
}

void Kampfliste::storno(int pos)
{
    // The protocol is marked for deletion even when pos is not a bout.
    m_protokoll.insert(pos);
    Zeile *z = kampf(pos);
    if (!z) {
        meldungen.push_back(3005);
        return;
    }
    // A bout reached again along another path was already taken back.
    if (!m_storniert.insert(pos).second)
        return;
    if (z->stat == Kampfstatus::entschieden)
        --m_entschieden;
    const int sieger = z->stnr;
    // The loser is derived before the winner is cleared; without a positive winner kFreilos is
    // used instead.
    const int verlierer = sieger > 0 ? (sieger == z->blau ? z->weis : z->blau) : kFreilos;
    // The fighters stay and the bout is pending again; the texts are cleared and the withdrawal
    // flag is left as it is.
    setze(*z, kUnbekannt, z->blau, z->weis, Kampfstatus::anstehend);
    const QString leer;
    setze_texte(*z, leer, leer, &leer, -1);

    const auto it = m_ld.find(pos);
    if (it == m_ld.end()) {
        meldungen.push_back(3006);
        return;
    }
    const Vorlage v = it->second;
    if (ist_platzcode(v.sieg))
        platz(sieger, 0);
    if (ist_platzcode(v.verl))
        platz(verlierer, 0);
    // Emptying the loser slot also annuls the bout fed by it.
    if (ist_verliererplatz_code(v.verl)) {
        bool gefunden = false;
        setze_stnr(v.verl, kUnbekannt, &gefunden);
        if (gefunden)
            storno_naechste(v.verl);
        else
            meldungen.push_back(3006);
    }
    if (ist_trostgruppen_code(v.verl))
        trostrunde_storno(v.verl);
    // Then the bout the winner went on to.
    storno_naechste(pos);
    if (ist_tabellenliste(m_kopf.typ))
        storno_pool_platz(pos);
}

void Kampfliste::storno_naechste(int quelle)
{
    const auto it = m_nachfolger.find(quelle);
    if (it == m_nachfolger.end() || it->second.anzahl != 1)
        return;
    // Runs only when exactly one bout names this source. That bout is annulled, which makes it
    // pending, and then set open with the side fed from here unknown.
    const int s = it->second.kampf;
    const bool blau = it->second.blau;
    storno(s);
    if (Zeile *z = kampf(s))
        setze(*z, z->stnr, blau ? kUnbekannt : z->blau, blau ? z->weis : kUnbekannt, Kampfstatus::offen);
}

void Kampfliste::storno_pool_platz(int pos)
{
    // In a round robin any annulment clears every place.
    if (m_kopf.typ.startsWith(QStringLiteral("JGJ"))) {
        plaetze_loeschen();
        return;
    }
    // Only table bouts affect a pool list's pool places.
    if (!m_kopf.typ.startsWith(QStringLiteral("POOL")) || pos > m_kopf.tabk)
        return;
    plaetze_loeschen();
    // Positions are collected first because entfernen erases from m_z.
    std::vector<int> pool_zeilen;
    for (const auto &[p, z] : m_z)
        if (ist_poolplatz(p))
            pool_zeilen.push_back(p);
    for (int p : pool_zeilen)
        entfernen(p);
    // The final round starts again from scratch, its results included.
    const QString leer;
    for (auto &[p, z] : m_z) {
        if (p > m_kopf.tabk && ist_kampf(p)) {
            if (z.stat == Kampfstatus::entschieden)
                --m_entschieden;
            setze(z, kUnbekannt, kUnbekannt, kUnbekannt, Kampfstatus::offen);
            // The final round is reset completely, withdrawal flag included, and its protocols are
            // deleted.
            setze_texte(z, leer, leer, &leer, 0);
            m_protokoll.insert(p);
        }
    }
}

std::vector<TabellenZeile> Kampfliste::tabelle(int pool) const
{
    // With two pools only the table bouts count; otherwise every bout up to kLetzterKampf.
    const int bis = m_kopf.pool == 2 ? m_kopf.tabk : kLetzterKampf;
    std::vector<TabellenZeile> zeilen;
    for (const auto &[pos, z] : m_z) {
        if (!ist_teilnehmerplatz(pos) || z.stnr <= 0)
            continue;
        if (m_kopf.pool == 2 && pool_des_platzes(pos) != pool)
            continue;
        TabellenZeile t;
        t.stnr = z.stnr;
        t.slot = pos;
        zeilen.push_back(t);
    }
    // m_z is ascending, so the break ends at the first bout beyond the limit. Example: 8 beats 3
    // with "10": 8 gets a win and plus 10, 3 gets minus 10.
    for (const auto &[bp, b] : m_z) {
        if (!ist_kampf(bp))
            continue;
        if (bp > bis)
            break;
        if (b.blau <= 0 || b.weis <= 0 || b.stat != Kampfstatus::entschieden || b.stnr <= 0)
            continue;
        for (TabellenZeile &t : zeilen) {
            if (b.blau != t.stnr && b.weis != t.stnr)
                continue;
            if (b.stnr == t.stnr) {
                ++t.siege;
                t.plus += wertung_zahl(b.wrtg);
            } else {
                t.minus += wertung_zahl(b.wrtg);
            }
        }
    }
    return zeilen;
}

// 0 when the table can be ranked: every table bout decided, none after it.
int Kampfliste::tabelle_zustand() const
{
    // 9998 stands for nothing pending and 0 for nothing decided; tabelle_vollstaendig judges the
    // three values, and korrektur treats 3010 as a closed table.
    int min_anstehend = 9998;
    int max_entschieden = 0;
    for (const auto &[pos, z] : m_z) {
        if (!ist_kampf(pos))
            continue;
        // An open table bout is as undecided as a pending one.
        if (z.stat == Kampfstatus::anstehend || (unentschieden(z.stat) && pos <= m_kopf.tabk))
            min_anstehend = std::min(min_anstehend, pos);
        if (z.stat == Kampfstatus::entschieden)
            max_entschieden = std::max(max_entschieden, pos);
    }
    return tabelle_vollstaendig(m_kopf.tabk, min_anstehend, max_entschieden);
}

void Kampfliste::tabelle_auto()
{
    if (m_kopf.tabk <= 0 || tabelle_zustand() != 0)
        return;
    const bool eine = m_kopf.pool != 2;
    // Only a single table reads the options; two pools are ranked with both options false.
    const Optionen o = eine ? optionen() : Optionen {};
    bool ohne_gleichstand = true;
    for (int pool = 1; pool <= (eine ? 1 : 2); ++pool) {
        std::vector<TabellenZeile> zeilen = tabelle(pool);
        // If this pool cannot be ranked it stays as it is and the final message becomes 3011; the
        // other pool is still tried.
        if (!calc_plaetze(zeilen, o.platz32, o.platz52)) {
            ohne_gleichstand = false;
            continue;
        }
        if (eine) {
            // A single table replaces all places with the ranked ones and skips blank texts.
            plaetze_loeschen();
            for (const TabellenZeile &t : zeilen)
                if (!t.platz.trimmed().isEmpty())
                    m_plaetze.emplace_back(t.stnr, t.platz);
        } else {
            // With two pools, this pool's place rows are replaced by rows at poolplatz(pool, k)
            // for places 1 to kMaxPoolplatz.
            std::vector<int> alt;
            for (const auto &[pos, z] : m_z)
                if (ist_poolplatz(pos) && pool_von(pos) == pool)
                    alt.push_back(pos);
            for (int pos : alt)
                entfernen(pos);
            for (const TabellenZeile &t : zeilen) {
                const int k = platz_zahl(t.platz);
                if (k > 0 && k <= kMaxPoolplatz)
                    einfuegen(poolplatz(pool, k), t.stnr);
            }
        }
    }
    // 310 when every table was ranked, otherwise 3011.
    meldungen.push_back(ohne_gleichstand ? 310 : 3011);
}

Kampfliste kampfliste_aus_vorlage(const Listenvorlage &v, const std::vector<int> &teilnehmer,
                                  const std::map<int, int> &streichungen)
{
    // No options reader is given, so a single table ranks with both options false.
    Kampfliste k({v.kopf.typ, v.kopf.tabelle_bis, v.kopf.pool});
    auto slot = [&](int pos, int stnr) {
        Kampfliste::Zeile z;
        z.stnr = stnr;
        z.stat = Kampfstatus::platzzeile;
        z.sort = pos;
        k.zeile_setzen(pos, z);
    };
    // Example: max_teilnehmer 8 with 5 participants fills slots 6 to 8 with byes.
    for (int i = 1; i <= v.kopf.max_teilnehmer; ++i)
        slot(teilnehmerplatz(i), i <= static_cast<int>(teilnehmer.size()) ? teilnehmer[i - 1] : kFreilos);
    for (const Listenzeile &z : v.zeilen)
        if (ist_verliererplatz(z.verl))
            slot(z.verl, kUnbekannt);
    // KO lists get kTrostgruppen repechage groups of v.kopf.trostgruppe unknown slots each.
    if (v.kopf.typ.startsWith(QStringLiteral("KO")))
        for (int j = 1; j <= kTrostgruppen; ++j)
            for (int i = 1; i <= v.kopf.trostgruppe; ++i)
                slot(trostplatz(j, i), kUnbekannt);
    // Each bout gets an empty open row with both sides unknown, plus its template.
    for (const Listenzeile &z : v.zeilen) {
        Kampfliste::Zeile b;
        b.sort = z.pos;
        k.zeile_setzen(z.pos, b);
        k.vorlage_setzen(z.pos, {z.blau, z.weis, z.sieg, z.verl});
    }
    for (const auto &[stnr, code] : streichungen)
        k.streichung_setzen(stnr, code, code == 11 ? QStringLiteral("verletzt") : QStringLiteral("disqualifiziert"));
    // Fighters are filled in and walk-overs decided before the list is returned.
    k.pass_bis_stabil();
    return k;
}

} // namespace obi

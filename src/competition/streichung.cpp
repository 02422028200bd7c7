#include "streichung.h"

#include "competition/kampf.h"
#include "competition/positionen.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <QList>

namespace obi {

namespace {

enum class Gelesen { ok, fehlt, fehler };

Gelesen starter_lesen(int wknr, const QString &stnrText, StreichungStarter &s)
{
    const QString text = stnrText.trimmed();
    if (!ist_ganzzahl(text))
        return Gelesen::fehlt;
    const int stnr = text.toInt();
    auto q = dm().abfrage(QStringLiteral("select STAKID, STGEWK, STNAME, STVNAM, VENAME, VEVERB, STSTAT, STTEXT "
                                         "from starter s, vereine v "
                                         "where s.STWKNR = v.VEWKNR and s.STLOS = v.VELOS "
                                         "and s.STWKNR = ? and s.STSTNR = ?"),
                          {wknr, stnr});
    if (!q)
        return Gelesen::fehler;
    if (!q->next())
        return Gelesen::fehlt;
    s.stnr = stnr;
    s.akid = q->value(0).toString();
    s.gewk = q->value(1).toString();
    s.name = q->value(2).toString();
    s.vnam = q->value(3).toString();
    s.vename = q->value(4).toString();
    s.veverb = q->value(5).toString();
    const QVariant stat = q->value(6);
    s.stat = stat.isNull() ? QStringLiteral("0") : QString::number(stat.toInt());
    s.text = q->value(7).toString();
    // Without a name the window has nothing to show: counts as not found.
    return s.name.isEmpty() ? Gelesen::fehlt : Gelesen::ok;
}

// Number of the participant's open bouts in their class's list; nullopt on a
// database error.
std::optional<int> offene_kaempfe(int wknr, const StreichungStarter &s)
{
    const QVariant n = dm().einzelwert(QStringLiteral("select count(*) from wk_liste where WLWKNR = ? and WLAKID = ? "
                                                      "and WLGEWK = ? and WLSTAT < ? and (WLBLAU = ? or WLWEIS = ?)"),
                                       {wknr, s.akid, s.gewk, status_zahl(Kampfstatus::entschieden), s.stnr, s.stnr});
    if (!n.isValid())
        return std::nullopt;
    return n.toInt();
}

// Whether the participant lost a bout of their class by withdrawal; nullopt
// on a database error.
std::optional<bool> durch_streichung_verloren(int wknr, const StreichungStarter &s)
{
    const QVariant n = dm().einzelwert(
        QStringLiteral("select count(*) from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLSTAT = ? "
                       "and WLDEL = 1 and (WLBLAU = ? or WLWEIS = ?) and WLSTNR <> ?"),
        {wknr, s.akid, s.gewk, status_zahl(Kampfstatus::entschieden), s.stnr, s.stnr, s.stnr});
    if (!n.isValid())
        return std::nullopt;
    return n.toInt() > 0;
}

} // namespace

std::optional<StreichungStarter> streichung_lesen(int wknr, const QString &stnr)
{
    StreichungStarter s;
    if (starter_lesen(wknr, stnr, s) != Gelesen::ok)
        return std::nullopt;
    return s;
}

QString streichung_code(const QString &eingabe)
{
    return QString::number(nur_ziffern(eingabe));
}

StreichungPruefung streichung_pruefen(int wknr, const StreichungStarter &s, const QString &eingabe)
{
    StreichungPruefung p;
    p.code = streichung_code(eingabe);
    Tdm &d = dm();
    // STSTAT is an integer column: a key that is no integer cannot be stored.
    if (!d.get_tabsatz(QStringLiteral("Streichungen"), p.code) || !ist_ganzzahl(d.tabsatz().tab_schluessel)) {
        p.meldung = 21005;
        return p;
    }
    p.code = d.tabsatz().tab_schluessel;
    p.bezeichnung = d.tabsatz().tab_bezeichnung;
    const auto offen = offene_kaempfe(wknr, s);
    if (!offen) {
        p.meldung = 19902;
    } else if (*offen == 0) {
        // A withdrawal made by mistake can be taken back: the participant is
        // active again, and annulling the bouts it decided reopens them.
        const auto verloren = p.code.toInt() == 0 ? durch_streichung_verloren(wknr, s) : std::optional<bool>(false);
        if (!verloren)
            p.meldung = 19902;
        else if (!*verloren)
            p.meldung = 31054;
    }
    return p;
}

namespace {

void speichern_in_transaktion(int wknr, int stnr, const QString &eingabe, StreichungErgebnis &e)
{
    Tdm &d = dm();
    // The check is repeated inside the transaction, so a bout another copy
    // decided since the window was opened is seen.
    Transaktion t(d);
    if (!t.aktiv()) {
        e.meldung = 19902;
        return;
    }
    switch (starter_lesen(wknr, QString::number(stnr), e.starter)) {
    case Gelesen::ok:
        break;
    case Gelesen::fehlt:
        e.meldung = 3014;
        return;
    case Gelesen::fehler:
        e.meldung = 19902;
        return;
    }
    const StreichungPruefung p = streichung_pruefen(wknr, e.starter, eingabe);
    e.code = p.code;
    e.bezeichnung = p.bezeichnung;
    if (p.meldung != 0) {
        e.meldung = p.meldung;
        return;
    }
    const int code = e.code.toInt();
    if (!d.Execute_SQL(QStringLiteral("update starter set STSTAT = ? where STWKNR = ? and STSTNR = ?"),
                       {code, wknr, stnr})) {
        e.meldung = 19902;
        return;
    }
    if (code != 0) {
        // Joins this transaction: without its decided bouts the code is not stored either.
        // Counts every bout it decides, the knock-on ones in later rounds too.
        if (!auto_kampf(wknr, e.starter.akid, e.starter.gewk, &e.entschieden)) {
            e.meldung = 19902;
            return;
        }
    }
    if (!t.commit()) {
        e.meldung = 19902;
        return;
    }
    e.starter.stat = e.code;
}

} // namespace

StreichungErgebnis streichung_speichern(int wknr, int stnr, const QString &eingabe)
{
    StreichungErgebnis e;
    e.code = streichung_code(eingabe);
    Meldungspuffer puffer;
    speichern_in_transaktion(wknr, stnr, eingabe, e);
    if (e.meldung != 0)
        e.entschieden = 0;
    puffer.weitergeben();
    return e;
}

} // namespace obi

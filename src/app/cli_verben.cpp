// The list of verbs. Each subsystem's verbs live in their own cli_*.cpp file
// with one function that appends them here.
#include "cli_verben.h"
#include "cli.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/verbindung.h"

namespace obi {

// Saves the current process-wide module before installing the new one, so the destructor can put
// it back; nested switches restore in reverse order as their scopes end.
DatenmodulWechsel::DatenmodulWechsel(Tdm *neu)
    : m_alt(Tdm::instanz())
{
    Tdm::setze_instanz(neu);
}

DatenmodulWechsel::~DatenmodulWechsel()
{
    // Runs on every return path of a verb. Because the verbs declare the switch after their own
    // Tdm, it is destroyed first, so the instance pointer never outlives the module.
    Tdm::setze_instanz(m_alt);
}

bool cli_db_oeffnen(Tdm &dm, bool anlegen)
{
    DbPruefung pruefung;
    pruefung.neue_datei_anlegen = anlegen;
    // The hook hands back the version it was given and changes nothing, so the database stays at
    // whatever version it already has.
    pruefung.upgrade = [](Tdm &, int aktuell, int) {
        return aktuell;
    };
    return check_db(dm, pruefung);
}

bool cli_wettkampf_da(CliKontext &ctx, Tdm &dm, int wk)
{
    const QVariant n = dm.einzelwert(QStringLiteral("select count(*) from wettkampf where WKWKNR = ?"), {wk});
    // An invalid value means the query itself failed (message 19902); a valid count of 0 means
    // only that the tournament number is absent.
    if (!n.isValid()) {
        zeige_meldung(19902);
        return false;
    }
    if (n.toInt() == 0) {
        ctx.err << "Wettkampf " << wk << " nicht gefunden" << Qt::endl;
        return false;
    }
    return true;
}

namespace {

// The stored spelling where exactly one row of the query matches the typed
// text in upper case; the trimmed text otherwise.
QString gespeicherte_form(Tdm &dm, const QString &sql, QVariantList werte, const QString &text)
{
    const QString eingabe = text.trimmed();
    if (eingabe.isEmpty())
        return eingabe;
    // The masked, upper-cased text binds the last "?", which compares against the upper-cased
    // column. For example, " u15 " is trimmed, looked up as "U15", and returns the stored "U15"
    // when exactly one row has it.
    werte << gross_schreiben(sql_maskieren(eingabe));
    const auto treffer = dm.textspalte(sql, werte);
    // A failed query, no match, or several matches all fall back to the trimmed input.
    return treffer && treffer->size() == 1 ? treffer->first() : eingabe;
}

} // namespace

QString cli_altersklasse(Tdm &dm, int wk, const QString &text)
{
    return gespeicherte_form(dm,
                             QStringLiteral("select AKAKID from klassen where AKWKNR = ? and ")
                                 + dm.sql_gross(QStringLiteral("AKAKID")) + QStringLiteral(" = ?"),
                             {wk}, text);
}

QString cli_gewichtsklasse(Tdm &dm, int wk, const QString &akid, const QString &text)
{
    // The age class is resolved first, so a differently cased age class still matches the stored
    // GKAKID.
    return gespeicherte_form(dm,
                             QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and ")
                                 + dm.sql_gross(QStringLiteral("GKGEWK")) + QStringLiteral(" = ?"),
                             {wk, cli_altersklasse(dm, wk, akid)}, text);
}

const std::vector<CliVerb> &cli_verben()
{
    // Built once on the first call; the verbs appear in the vector in this group order, and within
    // a group in the order the group appends them.
    static const std::vector<CliVerb> verben = [] {
        std::vector<CliVerb> v;
        cli_verben_allgemein(v);
        cli_verben_db(v);
        cli_verben_wettkampf(v);
        cli_verben_vereine(v);
        cli_verben_teilnehmer(v);
        cli_verben_klassen(v);
        cli_verben_listen(v);
        cli_verben_losen(v);
        cli_verben_kaempfe(v);
        cli_verben_streichung(v);
        cli_verben_uebersicht(v);
        cli_verben_drucken(v);
        cli_verben_anzeige(v);
        cli_verben_austausch(v);
        cli_verben_meldungen(v);
        cli_verben_download(v);
        cli_verben_waage(v);
        return v;
    }();
    return verben;
}

} // namespace obi

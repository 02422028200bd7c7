#pragma once

#include "cli.h"

#include <vector>

namespace obi {

class Tdm;

// Makes a verb's data module the process-wide one while the verb runs.
class DatenmodulWechsel
{
public:
    explicit DatenmodulWechsel(Tdm *neu);
    ~DatenmodulWechsel();
    DatenmodulWechsel(const DatenmodulWechsel &) = delete;
    DatenmodulWechsel &operator=(const DatenmodulWechsel &) = delete;

private:
    Tdm *m_alt;
};

// Opens the configured database without upgrading it; failures are shown
// through the CLI's messages. A missing embedded database is created as the
// program does at its start, unless anlegen is false ("db check").
bool cli_db_oeffnen(Tdm &dm, bool anlegen = true);

// Whether tournament wk exists; "Wettkampf <wk> nicht gefunden" (or 19902 when
// the database cannot be read) otherwise.
bool cli_wettkampf_da(CliKontext &ctx, Tdm &dm, int wk);

// Class names typed on the command line compare in upper case, as in the
// windows: the stored spelling of the age class (of the weight class within
// that age class), or the typed text, trimmed, when the tournament has none,
// so the verb reports the class as unknown in its own way.
QString cli_altersklasse(Tdm &dm, int wk, const QString &text);
QString cli_gewichtsklasse(Tdm &dm, int wk, const QString &akid, const QString &text);

// One function per group of verbs; cli_verben() calls them in order.
void cli_verben_allgemein(std::vector<CliVerb> &v);
void cli_verben_db(std::vector<CliVerb> &v);
void cli_verben_wettkampf(std::vector<CliVerb> &v);
void cli_verben_vereine(std::vector<CliVerb> &v);
void cli_verben_teilnehmer(std::vector<CliVerb> &v);
void cli_verben_klassen(std::vector<CliVerb> &v);
void cli_verben_listen(std::vector<CliVerb> &v);
void cli_verben_losen(std::vector<CliVerb> &v);
void cli_verben_kaempfe(std::vector<CliVerb> &v);
void cli_verben_streichung(std::vector<CliVerb> &v);
void cli_verben_uebersicht(std::vector<CliVerb> &v);
void cli_verben_drucken(std::vector<CliVerb> &v);
void cli_verben_anzeige(std::vector<CliVerb> &v);
void cli_verben_austausch(std::vector<CliVerb> &v);
void cli_verben_meldungen(std::vector<CliVerb> &v);
void cli_verben_download(std::vector<CliVerb> &v);
void cli_verben_waage(std::vector<CliVerb> &v);

} // namespace obi

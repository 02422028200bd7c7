// The federation's club list from its web server.
#include "cli_verben.h"

#include "core/datenbank.h"
#include "exchange/protokoll.h"
#include "exchange/vereinsdownload.h"

namespace obi {

namespace {

int vereine_laden(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("download clubs [--url ADRESSE]");
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf, {.optionen = {QStringLiteral("url")}}, o))
        return 2;
    // A given --url wins even when its value is empty; only without the option does the default
    // address from vereine_url() apply.
    const QString url = o.werte.contains(QStringLiteral("url")) ? o.wert(QStringLiteral("url")) : vereine_url();
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    // The progress line goes to standard error so that standard output carries only the protocol
    // lines.
    ctx.err << "Lade " << url << Qt::endl;
    Protokoll protokoll([&ctx](const QString &zeile) { ctx.out << zeile << '\n'; });
    // The fetched page goes straight to download_abschliessen, which writes its log through the
    // protocol to standard output and returns the summary judged below.
    const VereineErgebnis e = download_abschliessen(dm, seite_laden(url), protokoll);
    ctx.out.flush();
    // Exit 0 only when the whole download succeeded and no club row was faulty; e.g. ok with 2
    // faulty rows still gives 1.
    return e.ok && e.fehlerhaft == 0 ? 0 : 1;
}

} // namespace

void cli_verben_download(std::vector<CliVerb> &v)
{
    v.push_back({QStringLiteral("download clubs"), QStringLiteral("[--url ADRESSE]"),
                 QStringLiteral("ersetzt die Vereine des Verbands RL in der Vereinsliste durch die des Servers"),
                 vereine_laden});
}

} // namespace obi

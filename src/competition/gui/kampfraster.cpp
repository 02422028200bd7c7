#include "kampfraster.h"

namespace obi {

using namespace kampfraster;

Tabellenmodell<KampfAnzeige> *kaempfe_modell_anlegen()
{
    using K = KampfAnzeige;
    auto *m = new Tabellenmodell<KampfAnzeige>({
        {ksNr, QStringLiteral("KampfNr."), &K::pos, rechtsbuendig},
        {ksName1, QStringLiteral("Name (1)"),
         [](const K &k) {
             return QVariant(k.seite_blau.name);
         }},
        {ksVorname1, QStringLiteral("Vorname (1)"),
         [](const K &k) {
             return QVariant(k.seite_blau.vnam);
         }},
        {ksName2, QStringLiteral("Name (2)"),
         [](const K &k) {
             return QVariant(k.seite_weiss.name);
         }},
        {ksVorname2, QStringLiteral("Vorname (2)"),
         [](const K &k) {
             return QVariant(k.seite_weiss.vnam);
         }},
        {ksSieger, QStringLiteral("Sieger"), &K::calcSieger},
        {ksWertung, QStringLiteral("Wertung"), &K::wrtg},
        {ksZeit, QStringLiteral("Zeit"), &K::zeit},
        {ksStatus, QStringLiteral("Status"), &K::calcStatus},
    });
    m->setze_schluessel([](const K &k) { return QVariant(k.akid + u'|' + k.gewk + u'|' + QString::number(k.pos)); });
    return m;
}

Tabellenmodell<Protokollzeile> *protokoll_modell_anlegen()
{
    using P = Protokollzeile;
    return new Tabellenmodell<Protokollzeile>({
        {psZeit, QStringLiteral("Zeit"), [](const P &p) { return QVariant(protokoll_zeit(p.zeit)); }, rechtsbuendig},
        {psAktion, QStringLiteral("Aktion"), &P::text},
    });
}

} // namespace obi

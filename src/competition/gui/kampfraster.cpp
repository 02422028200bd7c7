/*
 * Builds the table models behind the bout grid and the protocol grid, and sizes the bout grid's
 * columns. Each model column is tied to its index from the kampfraster enums and reads one field
 * or computed value of the row struct. The width routine reads the header titles back from the
 * grid's model, so it must run after a model from kaempfe_modell_anlegen is set on the grid.
 */
#include "kampfraster.h"

#include <QHeaderView>
#include <QTableView>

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
    // The key joins class and bout number with '|', so akid "A", gewk "B" and pos 7 give "A|B|7".
    m->setze_schluessel([](const K &k) { return QVariant(k.akid + u'|' + k.gewk + u'|' + QString::number(k.pos)); });
    return m;
}

void kaempfe_spalten_breiten(QTableView *grid)
{
    QHeaderView *kopf = grid->horizontalHeader();
    int fest = 0;
    for (const int s : {ksNr, ksWertung, ksZeit, ksStatus}) {
        const QString titel = grid->model()->headerData(s, Qt::Horizontal).toString();
        // The fixed columns use the header's font for their titles, but the status column is also
        // measured against its longest cell text in the grid's own font.
        int b = kopf->fontMetrics().horizontalAdvance(titel) + 18;
        if (s == ksStatus) // the longest status text
            b = std::max(b, grid->fontMetrics().horizontalAdvance(QStringLiteral("entschieden")) + 12);
        grid->setColumnWidth(s, b);
        fest += b;
    }
    // The name and winner columns share what is left of the viewport, with 300 as a floor so a
    // narrow grid scrolls instead of crushing them. For example, a viewport of 1000 with fest 300
    // leaves 698, which gives each name column int(698*0.19)=132 and the winner int(698*0.24)=167.
    const int rest = std::max(300, grid->viewport()->width() - fest - 2);
    const struct {
        int spalte;
        double anteil;
    } namen[] = {{ksName1, 0.19}, {ksVorname1, 0.19}, {ksName2, 0.19}, {ksVorname2, 0.19}, {ksSieger, 0.24}};
    for (const auto &n : namen)
        grid->setColumnWidth(n.spalte, int(rest * n.anteil));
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

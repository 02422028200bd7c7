// The lists of the last bouts over the whole tournament: "Liste Finalkämpfe"
// (the highest bout of every list) and "Liste Kampf um Platz3" (the two bouts
// just below it), as a banded report.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace obi {

class Druckauftrag;

struct Endkampf {
    QString akid, gewk, text; // text: the bout's caption (LDTEXT)
    int pos = 0;
    int sieger = -1, blau = -1, weis = -1, status = 0;
    QString wertung, zeit;
    QString name_blau, name_weiss; // "Name, Vorname"
    QString verein_blau, verein_weiss; // "Verein/Verband"
};

// art "FINALS" or "PLATZ3" (upper case as the menu passes it). Bouts in weight
// order (GKGEWN), the bronze bouts by position within it. Message 2003 and
// nullopt for another kind; nullopt after 19902 on a database error.
std::optional<std::vector<Endkampf>> lies_endkaempfe(int wk, const QString &art);

// The score as the list prints it: "___ : ___" until decided, score + " : 0"
// when blue won, "0 : " + score when white won.
QString endkampf_ergebnis(const Endkampf &k);

// drucke_listekaempfe: reads the bouts and prints them as the next pages of
// the job. No bouts: message 9901 and nothing printed. False when nothing was
// printed or the target failed (auftrag.ziel().fehler()).
bool drucke_listekaempfe(Druckauftrag &auftrag, int wk, const QString &art);

} // namespace obi

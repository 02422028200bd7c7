// Settings of the scoreboard from obitrack.ini: rule values of a fight,
// colours, font corrections, screens and the board's extra functions.
#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace obi {

// Rule values of the loaded fight. The age class of a loaded fight may
// override the board-wide values read from the INI file.
struct Regeln {
    bool ohne_waza = false;
    bool ohne_yuko = false;
    bool waza2ippon = false;
    int max_shido = 4;
    int strafen_relevanz = 0; // 0 none, 1 only in golden score, 2 always
    int haltegriff_ippon = 25;
    int haltegriff_waza = 20;

    // Points mode and its values.
    bool punktemodus = false;
    int punkte_ippon = 0;
    int punkte_waza = 0;
    int punkte_yuko = 0;
    std::array<int, 5> punkte_shido {}; // 1st … 4th shido, then every further one
    int max_punkte = 0;

    // Hold-down scoring by stages: a hold-down released after
    // haltegriff_yuko (if > 0) or haltegriff_waza seconds gives yuko or
    // waza-ari, and in golden score the first stage reached ends the fight.
    // Off: only the ippon limit (and the second waza-ari) score by themselves.
    bool haltegriff_stufen = false;
    int haltegriff_yuko = 0;

    bool operator==(const Regeln &) const = default;
};

// Names of the rule sets that [control] regeln may choose.
inline constexpr const char *regelwerk_ijf2025 = "IJF2025";

// The rules in force internationally since 2025.
Regeln regeln_ijf2025();

// Applies a rule set by name ("IJF2025", case-insensitive); an empty name
// keeps r. False for an unknown name (r unchanged).
bool regelwerk_anwenden(const QString &name, Regeln &r);

struct SeitenFarben {
    QColor hintergrund_name;
    QColor hintergrund_wertung;
    QColor font_name;
    QColor font_wertung;
    QColor font_strafe;
    QColor font_kreuz;
};

struct AllgemeineFarben {
    QColor hintergrund_zeit_go;
    QColor hintergrund_zeit_stop;
    QColor font_zeit_go;
    QColor font_zeit_stop;
    QColor hintergrund_fuss;
    QColor hintergrund_gs;
    QColor font_gs;
    QColor font_fuss;
};

struct AnzeigeParameter {
    // [anzeige]
    QString ak;
    QString gewk;
    QString matte;
    bool teams_simple = false;
    QString name_blau;
    QString verein_blau;
    QString name_weiss;
    QString verein_weiss;
    bool titel_auto = false;
    bool sieger_auto = false;
    int titel_dauer = 1;
    QString gong; // absolute path, empty when none is configured
    bool gong_ok = false; // the file exists and is a readable WAV file
    std::optional<int> anz_links;
    bool control = false;
    bool blau_oben = false;

    Regeln regeln;
    QString regelwerk; // [control] regeln as given ("" or "IJF2025")
    bool protokoll = true; // [control] log

    int name_verein = 0; // [anz_layout], 1 hides the clubs
    int korrektur_name = 100; // [Korrektur_Font] percentages
    int korrektur_wertung = 100;
    int korrektur_zeit = 100;

    SeitenFarben farben_b;
    SeitenFarben farben_w;
    AllgemeineFarben farben_a;

    // [erweiterung]: functions beyond the classic board.
    int fusen_sekunden = 30; // no-show countdown; 0 switches the keys off
    int arzt_max = 3; // medical visit that ends the fight; 0 switches the keys off
    bool zuschauer = false; // open the audience board with the board
    bool zuschauer_gespiegelt = false; // audience board with the sides swapped
    std::optional<int> zuschauer_links;
};

// The colour defaults of the board.
SeitenFarben standard_farben_b();
SeitenFarben standard_farben_w();
AllgemeineFarben standard_farben_a();

// Reads every scoreboard key of obitrack.ini (read anew at each call).
// With melden, a signal file that cannot be opened shows message 3007.
AnzeigeParameter param_aus_ini(bool melden);

// Whether pfad names a readable RIFF/WAVE file.
bool gong_pruefen(const QString &pfad);

// The colour of a "$RRGGBB" text, or standard for any other text.
QColor farbe_oder(const QString &text, const QColor &standard);

} // namespace obi

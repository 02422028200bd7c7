// Rules of the text screen (title and winner screens) and of the logo
// overlay, without windows.
#pragma once

#include "scoreboard/anzeigetafel.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace obi {

// Three lines of a text screen and its colour scheme ("blau", "weiss", "neutral").
struct TextSeite {
    QString schema;
    std::array<QString, 3> zeilen;
};

// The title screens of a fight: classes and bout text, then each side.
QVector<TextSeite> titel_seiten(const Anzeigetafel &t);
// The winner screen: "Sieger:", name and club in the winner's colours.
TextSeite sieger_seite(const Anzeigetafel &t, Seite sieger);

// Splits "Name, Vorname" as the title screens do (side B splits at a comma
// from position 4 on and skips one blank, side W from position 2 on).
QStringList name_teilen(const QString &name, Seite s);

// Font sizes of the three lines on a screen of w × h: h / 6 points, shrunk a
// point at a time while wider than 95 % of the screen's width and above 20;
// the first two lines share the smaller of their sizes. breite(text, size)
// measures.
std::array<int, 3> text_schriftgroessen(int w, int h, const std::array<QString, 3> &zeilen,
                                        const std::function<int(const QString &, int)> &breite);

// Top positions of the three lines on a screen of height h.
std::array<int, 3> text_zeilen_oben(int h);

// Rotation of up to three pictures, each shown for its number of 100 ms ticks.
class LogoFolge
{
public:
    // dateien: names of pictures that loaded (empty = missing); zeiten in ticks.
    LogoFolge(const std::array<QString, 3> &dateien, const std::array<int, 3> &zeiten);
    // Restarts the rotation; the first step follows at once.
    void start();
    // One timer step; the index (0 … 2) of the picture to show now, or -1.
    int schritt();

private:
    std::array<QString, 3> m_dateien;
    std::array<int, 3> m_zeiten;
    int m_index = 0;
    int m_rest = 0;
};

// [pause] logo1 … logo3 (trailing blanks removed, relative to the INI
// folder) and zeit1 … zeit3 (digits only) of obitrack.ini.
struct PausenBilder {
    std::array<QString, 3> dateien;
    std::array<int, 3> zeiten {};
};
PausenBilder pausen_bilder_lesen();

} // namespace obi

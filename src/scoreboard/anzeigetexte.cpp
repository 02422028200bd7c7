/*
 * Turns a fight's board state into three-line title and winner screens, computes the lines' font
 * sizes and top positions, and runs the logo rotation from the [pause] settings. titel_seiten
 * builds one neutral page, then one page per side, splitting each side's name with name_teilen.
 * Text width is measured through the callback given to text_schriftgroessen. LogoFolge is
 * restarted with start, then advanced by one schritt per timer step.
 */
#include "scoreboard/anzeigetexte.h"

#include "core/basis.h"
#include "core/konfig.h"

#include <QDir>
#include <QFileInfo>

namespace obi {

QStringList name_teilen(const QString &name, Seite s)
{
    const qsizetype komma = name.indexOf(u',');
    // Positions count from 1 as the screens always did.
    const qsizetype position = komma + 1;
    QString nachname = name;
    QString vorname;
    if (s == Seite::B) {
        // Side B splits only when the comma is at index 3 or later, and skips the comma and the
        // character after it, so "Meier, Jan" gives "Meier" and "Jan" while "Li, X" stays whole; a
        // name without a comma stays whole on either side.
        if (komma >= 0 && position >= 4) {
            nachname = name.left(komma);
            vorname = name.mid(komma + 2);
        }
    } else if (komma >= 0 && position >= 2) {
        nachname = name.left(komma);
        vorname = name.mid(komma + 1);
    }
    return {nachname, trim_rechts(vorname)};
}

QVector<TextSeite> titel_seiten(const Anzeigetafel &t)
{
    QVector<TextSeite> seiten;
    const KampfDaten &k = t.kampf();
    seiten.append({QStringLiteral("neutral"), {k.ak, k.gewk, k.text}});
    for (const Seite s : {Seite::B, Seite::W}) {
        const QStringList teile = name_teilen(t.name(s), s);
        seiten.append({s == Seite::B ? QStringLiteral("blau") : QStringLiteral("weiss"),
                       {teile.value(0), teile.value(1), t.verein(s)}});
    }
    return seiten;
}

TextSeite sieger_seite(const Anzeigetafel &t, Seite sieger)
{
    return {sieger == Seite::B ? QStringLiteral("blau") : QStringLiteral("weiss"),
            {QStringLiteral("Sieger:"), t.name(sieger), t.verein(sieger)}};
}

std::array<int, 3> text_schriftgroessen(int w, int h, const std::array<QString, 3> &zeilen,
                                        const std::function<int(const QString &, int)> &breite)
{
    std::array<int, 3> groessen {};
    for (size_t i = 0; i < 3; ++i) {
        // For h 600 each line starts at 100 and loses one point per step while wider than 95 % of
        // w, never going below 20.
        int g = h / 6;
        while (g > 20 && breite(zeilen[i], g) > w * 95 / 100)
            --g;
        groessen[i] = g;
    }
    // Only the first two lines are equalised; the third keeps its own size.
    const int klein = qMin(groessen[0], groessen[1]);
    groessen[0] = klein;
    groessen[1] = klein;
    return groessen;
}

std::array<int, 3> text_zeilen_oben(int h)
{
    // For h 600 this gives 10, 213 and 420.
    return {h / 60, h / 3 + h / 45, h / 30 + 2 * (h / 3)};
}

LogoFolge::LogoFolge(const std::array<QString, 3> &dateien, const std::array<int, 3> &zeiten)
    : m_dateien(dateien)
    , m_zeiten(zeiten)
{
}

void LogoFolge::start()
{
    m_index = 0;
    m_rest = 0;
}

int LogoFolge::schritt()
{
    // Right after start m_rest is 0, so the first step shows a picture at once.
    --m_rest;
    if (m_rest > 0)
        return -1;
    const int nr = m_index % 3;
    ++m_index;
    // m_rest stays at 0 or below, so the next step moves straight on to the following picture.
    if (m_dateien[size_t(nr)].isEmpty() || m_zeiten[size_t(nr)] <= 0)
        return -1; // skipped on the following step
    m_rest = m_zeiten[size_t(nr)];
    return nr;
}

PausenBilder pausen_bilder_lesen()
{
    PausenBilder b;
    for (int i = 0; i < 3; ++i) {
        const QString nr = QString::number(i + 1);
        const QString datei = trim_rechts(ini_lesen(QStringLiteral("pause"), QStringLiteral("logo") + nr)).trimmed();
        if (!datei.isEmpty())
            b.dateien[size_t(i)] = QFileInfo(datei).isAbsolute() ? datei : QDir(ini_ordner()).filePath(datei);
        // Display times are capped at 1,000,000 ticks.
        b.zeiten[size_t(i)] = int(
            qMin<qint64>(nur_ziffern(ini_lesen(QStringLiteral("pause"), QStringLiteral("zeit") + nr)), 1'000'000));
    }
    return b;
}

} // namespace obi

/*
 * Reads the scoreboard's settings from obitrack.ini into one AnzeigeParameter. param_aus_ini
 * starts from the struct's defaults and the colour defaults, then overwrites each value whose key
 * yields something usable, so an unusable key leaves the default in place. The small readers
 * differ in how strictly they take a value: through nur_ziffern, as exact text, after trim_rechts,
 * or as a trimmed integer. A named rule set is applied after the single rule keys and overrides
 * all of them except the points settings. The signal file path is resolved against the INI folder
 * and then checked for a WAV header.
 */
#include "scoreboard/anzeigeparameter.h"

#include "core/basis.h"
#include "core/konfig.h"
#include "core/meldungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace obi {

namespace {

QString lies(const char *sektion, const char *schluessel)
{
    return ini_lesen(QString::fromLatin1(sektion), QString::fromLatin1(schluessel));
}

int ziffern(const char *sektion, const char *schluessel)
{
    const qint64 z = nur_ziffern(lies(sektion, schluessel));
    // Capped at one billion so the conversion to int cannot overflow.
    return int(qMin<qint64>(z, 1'000'000'000));
}

bool ist_eins(const char *sektion, const char *schluessel)
{
    return ziffern(sektion, schluessel) == 1;
}

bool genau_eins(const char *sektion, const char *schluessel)
{
    // Only the exact text "1" counts; " 1" or "1 " do not, unlike in ist_eins and
    // eins_ohne_blanks.
    return lies(sektion, schluessel) == u"1";
}

bool eins_ohne_blanks(const char *sektion, const char *schluessel)
{
    return trim_rechts(lies(sektion, schluessel)) == u"1";
}

std::optional<int> ganzzahl(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are allowed, anything else fails. " 5 " gives 5, while "5x" and an empty
    // text give nullopt, so the caller's default or empty optional applies.
    const int z = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return z;
}

int prozent(const char *schluessel)
{
    // 100 % stays when prozent_lesen leaves the value as it is.
    int wert = 100;
    prozent_lesen(wert, lies("Korrektur_Font", schluessel));
    return wert;
}

QColor farbe(const char *sektion, const char *schluessel, const QColor &standard)
{
    return farbe_oder(lies(sektion, schluessel), standard);
}

void seite_lesen(const char *sektion, SeitenFarben &f)
{
    // Each key falls back to the colour f already holds, so the defaults must be set before this
    // call.
    f.hintergrund_name = farbe(sektion, "hintergrund_name", f.hintergrund_name);
    f.hintergrund_wertung = farbe(sektion, "hintergrund_wertung", f.hintergrund_wertung);
    f.font_name = farbe(sektion, "font_name", f.font_name);
    f.font_wertung = farbe(sektion, "font_wertung", f.font_wertung);
    f.font_strafe = farbe(sektion, "font_strafe", f.font_strafe);
    f.font_kreuz = farbe(sektion, "font_kreuz", f.font_kreuz);
}

QString datei_pfad(const QString &text)
{
    const QString t = trim_rechts(text).trimmed();
    if (t.isEmpty())
        return {};
    const QFileInfo info(t);
    if (info.isAbsolute())
        return QDir::cleanPath(t);
    // A relative path is taken from the INI file's folder: "gong.wav" becomes that folder's
    // gong.wav, with "." and ".." resolved by cleanPath.
    return QDir::cleanPath(QDir(ini_ordner()).filePath(t));
}

} // namespace

Regeln regeln_ijf2025()
{
    // Starts from the defaults of Regeln, so ohne_waza and ohne_yuko are false and every score is
    // shown.
    Regeln r;
    r.waza2ippon = true;
    r.max_shido = 3;
    r.strafen_relevanz = 0;
    r.haltegriff_ippon = 20;
    r.haltegriff_waza = 10;
    r.haltegriff_stufen = true;
    r.haltegriff_yuko = 5;
    return r;
}

bool regelwerk_anwenden(const QString &name, Regeln &r)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return true;
    if (n.compare(QLatin1String(regelwerk_ijf2025), Qt::CaseInsensitive) == 0) {
        // The points settings stay: the set only fixes the counted rules.
        Regeln neu = regeln_ijf2025();
        // Only the points fields are carried over from r. Every other field is replaced, including
        // values read from single keys.
        neu.punktemodus = r.punktemodus;
        neu.punkte_ippon = r.punkte_ippon;
        neu.punkte_waza = r.punkte_waza;
        neu.punkte_yuko = r.punkte_yuko;
        neu.punkte_shido = r.punkte_shido;
        neu.max_punkte = r.max_punkte;
        r = neu;
        return true;
    }
    return false;
}

SeitenFarben standard_farben_b()
{
    return {QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF), QColor(0, 0, 0),
            QColor(0, 0, 0),          QColor(0xFF, 0, 0),       QColor(0, 0xFF, 0)};
}

SeitenFarben standard_farben_w()
{
    return {QColor(0x01, 0x13, 0xC4), QColor(0x01, 0x13, 0xC4), QColor(0xFF, 0xFF, 0xFF),
            QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0, 0),       QColor(0, 0xFF, 0)};
}

AllgemeineFarben standard_farben_a()
{
    return {QColor(0, 0, 0), QColor(0, 0, 0),          QColor(0x0E, 0xFF, 0x13), QColor(0xFF, 0xEB, 0),
            QColor(0, 0, 0), QColor(0xE3, 0xA2, 0x14), QColor(0, 0, 0),          QColor(0xFF, 0xFF, 0xFF)};
}

QColor farbe_oder(const QString &text, const QColor &standard)
{
    quint32 wert = 0;
    if (!farbe_lesen(wert, text))
        return standard;
    // The lowest byte gives red, the next green, the third blue: a value of 0x0000FF gives pure
    // red.
    return QColor(int(wert & 0xFF), int((wert >> 8) & 0xFF), int((wert >> 16) & 0xFF));
}

bool gong_pruefen(const QString &pfad)
{
    if (pfad.isEmpty())
        return false;
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray kopf = f.read(12);
    // Needs "RIFF" at the start and "WAVE" at offset 8; the four bytes between are not checked. A
    // file shorter than 12 bytes fails.
    return kopf.size() == 12 && kopf.startsWith("RIFF") && kopf.mid(8, 4) == "WAVE";
}

AnzeigeParameter param_aus_ini(bool melden)
{
    AnzeigeParameter p;
    p.ak = lies("anzeige", "ak");
    p.gewk = lies("anzeige", "gewk");
    p.matte = lies("anzeige", "matte");
    p.teams_simple = ist_eins("anzeige", "teams_simple");
    p.name_blau = lies("anzeige", "name_blau");
    p.verein_blau = lies("anzeige", "verein_blau");
    p.name_weiss = lies("anzeige", "name_weiss");
    p.verein_weiss = lies("anzeige", "verein_weiss");
    p.titel_auto = genau_eins("anzeige", "titel_auto");
    p.sieger_auto = genau_eins("anzeige", "sieger_auto");
    p.titel_dauer = ganzzahl(lies("anzeige", "titel_dauer")).value_or(1);
    p.anz_links = ganzzahl(lies("anzeige", "anz_links"));
    p.control = eins_ohne_blanks("anzeige", "control");
    p.blau_oben = eins_ohne_blanks("anzeige", "blau_oben");

    Regeln &r = p.regeln;
    // Only positive values replace the defaults of 25 and 20 seconds; zero keeps them.
    if (const int hg = ziffern("anzeige", "haltegr_ippon"); hg > 0)
        r.haltegriff_ippon = hg;
    if (const int hg = ziffern("anzeige", "haltegr_waza"); hg > 0)
        r.haltegriff_waza = hg;
    r.punktemodus = ist_eins("add_system", "add_aktiv");
    if (r.punktemodus) {
        // Read only in points mode; otherwise the points values keep their defaults of 0.
        r.punkte_ippon = ziffern("add_system", "ippon");
        r.punkte_waza = ziffern("add_system", "waza-ari");
        r.punkte_yuko = ziffern("add_system", "yuko");
        r.punkte_shido
            = {ziffern("add_system", "shido_1"), ziffern("add_system", "shido_2"), ziffern("add_system", "shido_3"),
               ziffern("add_system", "shido_4"), ziffern("add_system", "shido_N")};
        r.max_punkte = ziffern("add_system", "max_punkte");
    }
    r.ohne_waza = ist_eins("control", "ohne_waza");
    r.ohne_yuko = ist_eins("control", "ohne_yuko");
    r.waza2ippon = ist_eins("control", "waza2ippon");
    r.max_shido = ziffern("control", "Max_Shido");
    // Zero becomes the limit of four.
    if (r.max_shido == 0)
        r.max_shido = 4;
    r.strafen_relevanz = ziffern("sieger", "strafen");
    r.haltegriff_stufen = ist_eins("control", "haltegr_stufen");
    r.haltegriff_yuko = ziffern("control", "haltegr_yuko");
    p.regelwerk = trim_rechts(lies("control", "regeln")).trimmed();
    // Applied after the single keys, so a known rule set overrides them. An unknown name leaves
    // the single keys in force and, with melden, shows a warning.
    if (!regelwerk_anwenden(p.regelwerk, r) && melden)
        zeige_text(QStringLiteral("Unbekannte Regeln in obitrack.ini, [control] regeln=") + p.regelwerk
                       + QStringLiteral(": es gelten die einzelnen Schlüssel"),
                   QStringLiteral("W"));
    // Only the exact text "0" turns the protocol off; any other text, including an empty one,
    // leaves it on.
    p.protokoll = lies("control", "log") != u"0";

    // 0 and 2 are the bounds passed to ini_zahl for the layout mode.
    p.name_verein = int(ini_zahl(QStringLiteral("anz_layout"), QStringLiteral("name_verein"), 0, 2));
    p.korrektur_name = prozent("name");
    p.korrektur_wertung = prozent("wertung");
    p.korrektur_zeit = prozent("zeit");

    // Defaults first, so seite_lesen and the Farben_A keys below can fall back to them.
    p.farben_b = standard_farben_b();
    p.farben_w = standard_farben_w();
    p.farben_a = standard_farben_a();
    seite_lesen("Farben_1", p.farben_b);
    seite_lesen("Farben_2", p.farben_w);
    AllgemeineFarben &a = p.farben_a;
    a.hintergrund_zeit_go = farbe("Farben_A", "hintergrund_zeit_go", a.hintergrund_zeit_go);
    a.hintergrund_zeit_stop = farbe("Farben_A", "hintergrund_zeit_stop", a.hintergrund_zeit_stop);
    a.font_zeit_go = farbe("Farben_A", "font_zeit_go", a.font_zeit_go);
    a.font_zeit_stop = farbe("Farben_A", "font_zeit_stop", a.font_zeit_stop);
    a.hintergrund_fuss = farbe("Farben_A", "hintergrund_fuss", a.hintergrund_fuss);
    a.hintergrund_gs = farbe("Farben_A", "hintergrund_gs", a.hintergrund_gs);
    a.font_gs = farbe("Farben_A", "font_gs", a.font_gs);
    a.font_fuss = farbe("Farben_A", "font_fuss", a.font_fuss);

    if (const QString t = lies("erweiterung", "fusen_sekunden"); !t.trimmed().isEmpty())
        p.fusen_sekunden = int(qMin<qint64>(nur_ziffern(t), 3600));
    if (const QString t = lies("erweiterung", "arzt_max"); !t.trimmed().isEmpty())
        p.arzt_max = int(qMin<qint64>(nur_ziffern(t), 99));
    p.zuschauer = ist_eins("erweiterung", "zuschauer");
    p.zuschauer_gespiegelt = ist_eins("erweiterung", "zuschauer_gespiegelt");
    p.zuschauer_links = ganzzahl(lies("erweiterung", "zuschauer_links"));

    p.gong = datei_pfad(lies("anzeige", "gong"));
    // With melden, message 3007 follows whenever this check fails.
    p.gong_ok = gong_pruefen(p.gong);
    if (!p.gong_ok && melden)
        zeige_meldung(3007);
    return p;
}

} // namespace obi

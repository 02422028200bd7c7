/*
 * Locates obitrack.ini and reads single values from it. ini_pfad tries an override set at run
 * time, then the environment variable, then the file beside the executable. ini_wert and
 * ini_fehler both read the file through datei_begrenzt_lesen with ini_hoechstgroesse and decode it
 * with textdatei_dekodieren. So a file that ini_fehler reports as unreadable also gives ini_wert
 * empty values.
 */
#include "konfig.h"

#include "textcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace obi {

namespace {
QString &ueberschrieben()
{
    // A function-local static, created on first use and kept for the life of the program; an empty
    // text means no override.
    static QString pfad;
    return pfad;
}
} // namespace

void setze_ini_pfad(const QString &pfad)
{
    ueberschrieben() = pfad;
}

QString ini_pfad()
{
    if (!ueberschrieben().isEmpty())
        return ueberschrieben();
    const QString env = qEnvironmentVariable("OBITRACK_INI");
    if (!env.isEmpty())
        return env;
    QString ordner;
    // Without an application object there is no executable folder to ask, so the current directory
    // is used instead.
    if (QCoreApplication::instance())
        ordner = QCoreApplication::applicationDirPath();
    else
        ordner = QDir::currentPath();
    return QDir(ordner).filePath(QStringLiteral("obitrack.ini"));
}

QString ini_ordner()
{
    return QFileInfo(ini_pfad()).absolutePath();
}

QString ini_wert(const QString &pfad, const QString &sektion, const QString &schluessel)
{
    const std::optional<QByteArray> bytes = datei_begrenzt_lesen(pfad, ini_hoechstgroesse, nullptr);
    if (!bytes)
        return {};
    const std::optional<QString> gelesen = textdatei_dekodieren(*bytes);
    if (!gelesen)
        return {};
    const QString inhalt = *gelesen;
    bool inSektion = false;
    const auto zeilen = QStringView(inhalt).split(u'\n');
    for (QStringView zeile : zeilen) {
        zeile = zeile.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(u';') || zeile.startsWith(u'#'))
            continue;
        if (zeile.startsWith(u'[')) {
            const qsizetype ende = zeile.indexOf(u']');
            // A header without ']' takes the rest of the line as its name: "[Pfade" gives "Pfade",
            // and "[]" gives the empty name.
            const QStringView name = ende > 0 ? zeile.mid(1, ende - 1) : zeile.mid(1);
            // Every header sets the flag anew, so keys after another section are skipped, and a
            // section that appears twice is searched in both parts.
            inSektion = name.trimmed().compare(sektion, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSektion)
            continue;
        const qsizetype gleich = zeile.indexOf(u'=');
        if (gleich < 0)
            continue;
        // The key is what stands before the first '=': "a = b=c" gives the key "a" and the value
        // "b=c".
        if (zeile.left(gleich).trimmed().compare(schluessel, Qt::CaseInsensitive) != 0)
            continue;
        QStringView wert = zeile.mid(gleich + 1).trimmed();
        // Windows drops one pair of enclosing quotes.
        if (wert.size() >= 2
            && ((wert.front() == u'"' && wert.back() == u'"') || (wert.front() == u'\'' && wert.back() == u'\'')))
            wert = wert.mid(1, wert.size() - 2);
        // The first matching line wins; later duplicates of the key are never read.
        return wert.toString();
    }
    return {};
}

QString ini_fehler(const QString &pfad)
{
    // A missing file is not an error here; ini_wert then returns empty values.
    if (!QFileInfo::exists(pfad))
        return {};
    QString fehler;
    const std::optional<QByteArray> bytes = datei_begrenzt_lesen(pfad, ini_hoechstgroesse, &fehler);
    if (!bytes)
        return QStringLiteral("INI-Datei kann nicht gelesen werden: ") + QDir::toNativeSeparators(pfad) + u'\n'
            + fehler;
    if (!textdatei_dekodieren(*bytes))
        return QStringLiteral("INI-Datei ist keine lesbare Textdatei: ") + QDir::toNativeSeparators(pfad);
    return {};
}

} // namespace obi

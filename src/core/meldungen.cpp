/*
 * Holds the numbered message catalogue and routes every message and question through a Melder.
 * melder() prefers the calling thread's melder, then the process-wide one, then a fallback that
 * prints on stderr. A Meldungssammler makes itself the thread melder while it lives and puts back
 * the previous one when destroyed, so collectors nest; meldungen_zeigen later shows what was
 * collected. zeige_meldung builds the shown text from the catalogue text and the number and
 * derives the kind from the number range. zeige_text normalises a kind text and adds the caption
 * from zustand().
 */
#include "meldungen.h"

#include "zustand.h"

#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace obi {

namespace {

// One catalogue entry; the text is a UTF-16 literal that meldungs_text turns into a QString with
// fromUtf16.
struct Eintrag {
    int nummer;
    const char16_t *text;
};

// Sorted by number; looked up with a binary search.
constexpr Eintrag katalog[] = {
    {101, u"Datei wurde erstellt"},
    {102, u"Datei importiert"},
    {103, u"Download erfolgreich"},
    {104, u"Daten erfolgreich importiert"},
    {105, u"Verbindung hergestellt"},
    {301, u"Angaben für Jahrgänge wurden getauscht"},
    {302, u"Teilnehmeranzahl für Vereine wurden ermittelt"},
    {303, u"Keine Daten importiert"},
    {304, u"Listentyp entspricht nicht dem Vorschlag"},
    {305, u"Kämpfe beendet"},
    {306, u"Kein Kampf geladen"},
    {307, u"Keine Aktion ausgewählt"},
    {308, u"Sätze gelöscht"},
    {309, u"Losen wurde erfolgreich durchgeführt"},
    {310, u"Plätze wurden berechnet"},
    {311, u"Status geändert"},
    {2001, u"Achtung! Aktuelle Werte werden gelöscht"},
    {2002, u"Aktion abgebrochen"},
    {2003, u"Aktion fehlerhaft beendet"},
    {2004, u"Keine Datensätze selektiert"},
    {3001, u"Bereits verwendete Gewichtsklassen könnten gelöscht werden"},
    {3002, u"Altersklasse nicht eindeutig"},
    {3003, u"Keine Altersklasse ausgewählt"},
    {3004, u"Keine Wettkampfliste erstellt"},
    {3005, u"Ergebnis für Kampf nicht gespeichert"},
    {3006, u"Fehler beim Zugriff au f Listendefinition"},
    {3007, u"Datei für Signal bei Kampfende nicht gefunden"},
    {3008, u"Für diese Liste gibt es keine Tabellen zu berechnen"},
    {3009, u"Noch nicht alle relevanten Kämpfe entschieden"},
    {3010, u"Änderungen nicht mehr möglich"},
    {3011, u"Gleiche Anzahl Siege - Plätze bitte prüfen"},
    {3012, u"Kampf nicht gefunden"},
    {3013, u"Kein Judoka ausgewählt"},
    {3014, u"Judoka nicht gefunden"},
    {3015, u"Haltegriffzeit für Wazaari mit (Standard-)Haltegriffzeit ersetzt"},
    {3016, u"Spezifische Parameter für Anzeigetafel nicht geladen"},
    {3017, u"Tabelle nicht gefunden"},
    {3018, u"Wertung zu hoch"},
    {9901, u"Kein Datensatz gefunden"},
    {9999, u"Schade - Zugriff verweigert"},
    {18001, u"Eintrag ist bereits vorhanden"},
    {18002, u"Andere Daten verweisen auf diesen Satz"},
    {19902, u"Fehler beim Datenzugriff"},
    {19903, u"Kein Wettkampf ausgewählt"},
    {19904, u"Fehler in INI-Datei"},
    {19905, u"Datei fehlerhaft"},
    {19909, u"Kein Zugriff auf Datenbank"},
    {21001, u"Dieses Feld darf nicht leer sein"},
    {21002, u"Datum ist ungültig"},
    {21003, u"Dieses Feld erfordert eine numerische Angabe"},
    {21004, u"Dieses Feld erfordert eine (ganze) Zahl"},
    {21005, u"Eingabe ungültig"},
    {21006, u"Kein Dokument angegeben"},
    {21007, u"Dokument nicht gefunden"},
    {21008, u"Applikation (MS-Word) nicht geöffnet"},
    {21009, u"Fehler in fremder Applikation"},
    {21010, u"Speichern nicht möglich"},
    {31001, u"Angabe für Gewichtstabelle ungültig"},
    {31002, u"Altersklasse in diesem Wettkampf nicht gültig"},
    {31003, u"Gewichtsklasse in dieser Altersklasse nicht gültig"},
    {31004, u"Jahrgang ist für gewählte Altersklasse nicht zulässig"},
    {31005, u"Für diese Losnummer wurde kein Verein angelegt"},
    {31006, u"Der Wert 0 ist für eine Losnummer nicht erlaubt"},
    {31007, u"Ohne Wettkämpfer kann auch keine Liste erzeugt werden"},
    {31008, u"Startnummer ungültig (Prüfziffer falsch)"},
    {31009, u"Datensatz nicht gefunden"},
    {31010, u"Für den Status sind nur Ziffern erlaubt"},
    {31011, u"Status nicht gültig"},
    {31012, u"Fehler beim Ermitteln der Teilnehmerzahlen"},
    {31023, u"Barcode nicht korrekt !"},
    {31030, u"Verein nicht eingetragen"},
    {31031, u"Jahrgang in dieser Altersklasse nicht erlaubt"},
    {31032, u"keine entsprechenden Altersklasse gefunden"},
    {31033, u"Schnittstelle nicht initialisiert"},
    {31034, u"Keine Daten von Waage empfangen"},
    {31035, u"Wiegedaten außerhalb Toleranz"},
    {31036, u"Gewichtsklasse existiert bereits"},
    {31037, u"Dieses Umsetzen ist nicht möglich"},
    {31038, u"Löschen nicht möglich"},
    {31039, u"Jahrgang nicht plausibel"},
    {31040, u"Liste muss neu erstellt werden"},
    {31041, u"Zu viele Teilnehmer - keine Liste möglich"},
    {31042, u"Listentyp nicht gefunden"},
    {31043, u"Zu viele Teilnehmer für diese Liste"},
    {31044, u"Ungültige Setzposition gefunden"},
    {31045, u"Wettkampfliste ungültig"},
    {31046, u"Sieger muss festleget werden"},
    {31047, u"Kampf ungültig"},
    {31048, u"Keine Wettkampf-Daten ausgewählt"},
    {31049, u"Löschen nicht möglich"},
    {31050, u"Fehler beim Speichern der Ergebnisse"},
    {31051, u"Keine Spalten für Import definiert"},
    {31052, u"Listenplatz mehrfach vergeben"},
    {31053, u"Gewichtsklassen wurden aus Tabelleneintrag erstellt"},
    {31054, u"Judoka ist nicht (mehr) im Wettkampf aktiv"},
    {31055, u"Vorschau nicht korrekt konfiguriert"},
    {31056, u"Funktion für Import nicht gefunden"},
    {31057, u"Importfehler Zeilengrenze"},
    {31058, u"Importfehler Satz-Prefix fix"},
    {31059, u"Importfehler Satz-Prefix var."},
    {31060, u"Importfehler Satz-Beginn"},
    {31061, u"Importfehler Satz-Ende"},
    {31062, u"Importfehler: keine Teilnehmer"},
    {31063, u"Anzahl Shidos muss zwischen 2 und 9 liegen"},
    {31064, u"Eintrag für Relevanz der Strafen ungültig"},
    {31065, u"Haltegriffzeit nicht im gültigen Bereich"},
    {31066, u"Matte (=Wettkampffläche) ungültig"},
    {31067, u"Zu wenig Teilnehmer für diese Liste"},
    {99980, u"Datenbank-Version konnte nicht ermittelt werden"},
    {99981, u"Bitte Datenbank aktualisieren"},
    {99982, u"Bitte Programm aktualisieren"},
};

// Checked at compile time, so an entry inserted out of order stops the build instead of breaking
// the binary search in finde.
static_assert(std::is_sorted(std::begin(katalog), std::end(katalog),
                             [](const Eintrag &a, const Eintrag &b) { return a.nummer < b.nummer; }));

const Eintrag *finde(int nummer)
{
    // lower_bound gives the first entry whose number is not below the wanted one. 3017 finds its
    // own entry. 3019 lands on 9901, whose number differs, so the result is null. A number above
    // 99982 reaches the end and is also null.
    const auto *it = std::lower_bound(std::begin(katalog), std::end(katalog), nummer,
                                      [](const Eintrag &e, int n) { return e.nummer < n; });
    return it != std::end(katalog) && it->nummer == nummer ? it : nullptr;
}

// Used when no window toolkit is there: prints and declines every question.
class StderrMelder final : public Melder
{
public:
    void zeige(const QString &text, QChar art, const QString &titel) override
    {
        QTextStream err(stderr);
        // The caption is prefixed only when it is not empty: caption "Waage", kind 'W' and text
        // "x" print "Waage: Warnung: x".
        err << (titel.isEmpty() ? QString() : titel + QStringLiteral(": ")) << art_wort(art) << text << Qt::endl;
    }
    bool frage(const QString &frage) override
    {
        QTextStream err(stderr);
        err << QStringLiteral("Bestätigung: ") << frage << QStringLiteral(" -> Abbrechen") << Qt::endl;
        // Nobody can answer on stderr, so every question is declined; frage_vorsichtig, which is
        // not overridden here, ends in this method too.
        return false;
    }
    // Uses the same letter mapping as the message boxes: 'M' gets no prefix, and any unknown
    // letter is treated as an error.
    static QString art_wort(QChar art)
    {
        switch (art.unicode()) {
        case 'H':
            return QStringLiteral("Hinweis: ");
        case 'W':
            return QStringLiteral("Warnung: ");
        case 'M':
            return QString();
        default:
            return QStringLiteral("Fehler: ");
        }
    }
};

StderrMelder &fallback()
{
    static StderrMelder m;
    return m;
}

Melder *&aktueller_melder()
{
    // The process-wide melder, not owned; null means the stderr fallback.
    static Melder *m = nullptr;
    return m;
}

Melder *&thread_melder()
{
    // One slot per thread, so a collector on a worker thread does not catch messages of other
    // threads.
    thread_local Melder *m = nullptr;
    return m;
}

} // namespace

Melder &melder()
{
    // A thread melder, when set, overrides the process-wide one for this thread only.
    if (Melder *t = thread_melder())
        return *t;
    Melder *m = aktueller_melder();
    return m ? *m : fallback();
}

void setze_melder(Melder *m)
{
    aktueller_melder() = m;
}

void setze_thread_melder(Melder *m)
{
    thread_melder() = m;
}

Meldungssammler::Meldungssammler()
    : m_vorher(thread_melder())
{
    thread_melder() = this;
}

Meldungssammler::~Meldungssammler()
{
    thread_melder() = m_vorher;
}

// The caption is not kept; meldungen_zeigen adds the caption that is current when the messages are
// shown.
void Meldungssammler::zeige(const QString &text, QChar art, const QString &)
{
    m_meldungen.append({text, art});
}

bool Meldungssammler::frage(const QString &)
{
    // Questions asked while collecting are declined, as there is no window to ask in.
    return false;
}

void meldungen_zeigen(const QVector<Meldungssammler::Meldung> &m)
{
    for (const auto &x : m)
        melder().zeige(x.text, x.art, zustand().meldungs_titel);
}

bool meldung_bekannt(int nummer)
{
    return finde(nummer) != nullptr;
}

QString meldungs_text(int nummer)
{
    const Eintrag *e = finde(nummer);
    // Numbers without an entry, including 0 and negative numbers, show "Programmfehler".
    return e ? QString::fromUtf16(e->text) : QStringLiteral("Programmfehler");
}

QChar meldungs_art(int nummer)
{
    // The bounds are inclusive: 1000 gives 'H', 1001 and 10000 give 'W', and 10001 gives 'F'.
    // Numbers of 0 and below also give 'H'. For example, 3012 gives 'W' and 31047 gives 'F'.
    if (nummer <= 1000)
        return u'H';
    if (nummer <= 10000)
        return u'W';
    return u'F';
}

QString meldungs_anzeige(int nummer)
{
    // 3012 gives "Kampf nicht gefunden (3012)"; an unknown 4711 gives "Programmfehler (4711)".
    return meldungs_text(nummer) + QStringLiteral(" (") + QString::number(nummer) + u')';
}

QChar meldungs_art_aus_text(const QString &art)
{
    // Only the first character counts and the comparison is case-sensitive: "Warnung" gives 'W',
    // while "h" and the empty text give 'F'.
    const QChar c = art.isEmpty() ? QChar(u'F') : art.at(0);
    if (c == u'H' || c == u'M' || c == u'W')
        return c;
    return u'F';
}

void zeige_meldung(int nummer)
{
    zeige_text(meldungs_anzeige(nummer), QString(meldungs_art(nummer)));
}

void zeige_meldung(int nummer, const QString &ursache)
{
    // A cause of blanks only counts as empty, so the message is not followed by empty lines.
    const QString u = ursache.trimmed();
    if (u.isEmpty()) {
        zeige_meldung(nummer);
        return;
    }
    zeige_text(meldungs_anzeige(nummer) + QStringLiteral("\n\n") + u, QString(meldungs_art(nummer)));
}

void zeige_text(const QString &text, const QString &art)
{
    // The caption is taken from zustand() at each call, so a caption changed meanwhile applies to
    // the next message.
    melder().zeige(text, meldungs_art_aus_text(art), zustand().meldungs_titel);
}

bool frage_ok(const QString &frage)
{
    return melder().frage(frage);
}

bool frage_ok_vorsichtig(const QString &frage)
{
    return melder().frage_vorsichtig(frage);
}

} // namespace obi

// The numbered message catalogue and the three ways the program talks to the
// user in a dialog. All of them go through one replaceable Melder, so the
// desktop program shows message boxes, the CLI prints, and tests record.
#pragma once

#include <QString>
#include <QVector>

#include <utility>

namespace obi {

// Box kind letters: 'H' information, 'M' plain, 'W' warning, 'F' error.
class Melder
{
public:
    virtual ~Melder() = default;
    // Shows text in a box of the given kind with the given caption.
    virtual void zeige(const QString &text, QChar art, const QString &titel) = 0;
    // Asks a yes/no confirmation (caption "Bestätigung", "OK"/"Abbrechen").
    virtual bool frage(const QString &frage) = 0;
    // The same where "OK" throws something away: Enter or Space must not
    // confirm it, so "Abbrechen" is the default.
    virtual bool frage_vorsichtig(const QString &text) { return frage(text); }
};

// The current Melder; never null (falls back to one printing on stderr).
Melder &melder();
// Installs m (not owned); nullptr restores the stderr fallback.
void setze_melder(Melder *m);
// For the calling thread only: a worker thread must never open a window, so
// it collects its messages here and hands them to the window's thread. Null
// goes back to the process-wide melder.
void setze_thread_melder(Melder *m);

// Keeps the messages shown meanwhile in the calling thread instead of showing
// them; questions are declined. Restores the previous thread melder.
class Meldungssammler final : public Melder
{
public:
    struct Meldung {
        QString text;
        QChar art;
    };
    Meldungssammler();
    ~Meldungssammler() override;
    Meldungssammler(const Meldungssammler &) = delete;
    Meldungssammler &operator=(const Meldungssammler &) = delete;

    void zeige(const QString &text, QChar art, const QString &titel) override;
    bool frage(const QString &frage) override;
    const QVector<Meldung> &meldungen() const { return m_meldungen; }
    QVector<Meldung> abholen() { return std::exchange(m_meldungen, {}); }

private:
    Melder *m_vorher;
    QVector<Meldung> m_meldungen;
};
// Shows collected messages through the current melder.
void meldungen_zeigen(const QVector<Meldungssammler::Meldung> &m);

// Catalogue text of n, "Programmfehler" for numbers without an entry.
QString meldungs_text(int nummer);
// Whether n has an entry of its own.
bool meldung_bekannt(int nummer);
// Box kind by number range: up to 1000 'H', up to 10000 'W', above 'F'.
QChar meldungs_art(int nummer);
// The full text shown: catalogue text + " (" + n + ")".
QString meldungs_anzeige(int nummer);

void zeige_meldung(int nummer);
// The numbered message with its cause below it (the database driver's text),
// so the user sees why, not only what failed. An empty cause shows the
// message alone.
void zeige_meldung(int nummer, const QString &ursache);
void zeige_text(const QString &text, const QString &art);
bool frage_ok(const QString &frage);
// A question whose "OK" loses data; "Abbrechen" is the default answer.
bool frage_ok_vorsichtig(const QString &frage);

// Normalises a kind text to its letter: "H", "M", "W", everything else 'F'.
QChar meldungs_art_aus_text(const QString &art);

} // namespace obi

// The federation's club list from its web server: loading the page, its
// displayed text line by line, and replacing the federation's rows of the
// master club list (vereinsliste) with the clubs it lists.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace obi {

class Protokoll;
class Tdm;

// The federation whose rows the download replaces.
inline constexpr char16_t download_verband[] = u"RL";

// The page when obitrack.ini names none.
QString vereine_standard_url();
// Section "download", key "vereine_url" of obitrack.ini, else the default.
QString vereine_url();

// The answer of one page request.
struct Seitenantwort {
    enum class Status { Ok, Zeitueberschreitung, Fehler, Abgebrochen };
    Status status = Status::Fehler;
    QByteArray daten;
    QString inhaltstyp; // Content-Type header, empty when the server sent none
    QString fehler; // why the request failed, for the user
};

// One page request on the event loop of the calling thread: follows
// redirects (never from https to http) and gives up after the time limit,
// counted from the start of the request to the end of the answer. The
// answer is taken in as it arrives and refused once it exceeds the size
// limit, whatever the server says about its length (chunked, compressed or
// no length at all); the network is read no faster than that.
class Seitenabruf : public QObject
{
    Q_OBJECT
public:
    static constexpr int standard_zeitlimit_ms = 10000;
    // A club list is a few hundred kilobytes; anything far larger is none.
    static constexpr qint64 standard_hoechstgroesse = 16 * 1024 * 1024;

    explicit Seitenabruf(QObject *parent = nullptr);
    ~Seitenabruf() override;

    void setze_zeitlimit(int ms) { m_zeitlimit = ms; }
    void setze_hoechstgroesse(qint64 bytes) { m_hoechstens = bytes; }
    // Starts the request; fertig follows from the event loop (also for an
    // address that cannot be requested). False while one is running.
    bool starten(const QString &adresse);
    // Stops a running request; fertig follows with Abgebrochen.
    void abbrechen();
    bool laeuft() const { return !m_antwort.isNull(); }

Q_SIGNALS:
    void fortschritt(qint64 empfangen, qint64 gesamt); // gesamt -1 when unknown
    void fertig(const obi::Seitenantwort &antwort);

private:
    void lesen();
    void abbrechen_weil(Seitenantwort::Status status, bool zu_gross);
    void beendet();

    QNetworkAccessManager *m_netz = nullptr;
    QPointer<QNetworkReply> m_antwort;
    QTimer m_uhr;
    QElapsedTimer m_seit;
    QByteArray m_daten;
    int m_zeitlimit = standard_zeitlimit_ms;
    qint64 m_hoechstens = standard_hoechstgroesse;
    bool m_zuGross = false;
    Seitenantwort::Status m_abbruch = Seitenantwort::Status::Fehler; // why the reply was aborted
};

// Loads one page and waits for it in a local event loop (for the CLI).
Seitenantwort seite_laden(const QString &adresse, int zeitlimit_ms = Seitenabruf::standard_zeitlimit_ms,
                          qint64 hoechstens = Seitenabruf::standard_hoechstgroesse);

// The page's text as a browser displays it, line by line: an HTML answer
// without its markup (line breaks of <br>, paragraphs and table rows; the
// cells of a row separated by a tab), a plain-text answer as it is.
// Empty and blank lines are dropped. The HTML step needs a QGuiApplication.
QStringList seitentext_zeilen(const QByteArray &daten, const QString &inhaltstyp);

// What processing a club list did.
struct VereineErgebnis {
    bool ok = false; // the list was complete and stored (with or without faulty rows)
    int uebernommen = 0;
    int fehlerhaft = 0;
};

// Replaces the federation's rows of the master club list with the clubs of
// the lines (title, "number;name" lines, a last line beginning with "ENDE"),
// in one transaction. A faulty club line is logged and skipped; a list
// without the end line or a database failure keeps the old rows. Shows
// 31017 or 19902 on failure; the final message is the caller's.
VereineErgebnis process_vereine(Tdm &dm, const QStringList &zeilen, Protokoll &protokoll);

// The whole download after the answer arrived: the text step, processing
// and the final message (103 when every club was taken, else 1001; 31016
// alone after a time-out). empfangen gets the received lines before they
// are processed.
VereineErgebnis download_abschliessen(Tdm &dm, const Seitenantwort &antwort, Protokoll &protokoll,
                                      const std::function<void(const QStringList &)> &empfangen = {});

} // namespace obi

/*
 * Fetches the club list page over HTTP within a time limit and a size limit, turns the reply into
 * text lines and replaces this federation's rows of vereinsliste with them. Seitenabruf runs one
 * request at a time: starten sets up the reply, lesen takes its bytes in bounded steps,
 * abbrechen_weil records why it stops, and beendet builds a Seitenantwort and emits fertig.
 * seite_laden waits for that signal in a local event loop. download_abschliessen reports a failed
 * fetch, or passes the decoded lines to process_vereine, which requires the closing ENDE line and
 * stores the rows in one transaction through vereine_speichern.
 */
#include "exchange/vereinsdownload.h"

#include "core/aenderungen.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/schema.h"
#include "core/tdm_dienste.h"
#include "core/textcodec.h"
#include "exchange/import_hilfen.h"
#include "exchange/protokoll.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace obi {

namespace {

// The federation's page; obitrack.ini can name another one (section
// "download", key "vereine_url").
constexpr char16_t standard_url[] = u"https://www.daz-judo.de/intern/pass_client_vereine.php";

// What the network may hold for the reply before it is read: the server is
// read no faster than the answer is taken in and counted.
constexpr qint64 lesepuffer = 64 * 1024;

QString sekunden_text(int ms)
{
    // Milliseconds become seconds with at most three significant digits in the zahlen_locale
    // format: 30000 gives "30".
    return zahlen_locale().toString(ms / 1000.0, 'g', 3);
}

QString netzfehler_text(QNetworkReply &r)
{
    // An HTTP status of 400 or more takes precedence over the network error code, so 404 with the
    // phrase "Not Found" gives "… Status 404 (Not Found)". Otherwise a few connection errors get
    // their own German text, and the rest use Qt's errorString.
    const QVariant status = r.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400) {
        QString t = QStringLiteral("Der Server antwortet mit Status ") + QString::number(status.toInt());
        const QString grund = r.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        if (!grund.isEmpty())
            t += QStringLiteral(" (") + grund + u')';
        return t;
    }
    const QString host = r.url().host();
    switch (r.error()) {
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Server ") + host + QStringLiteral(" nicht gefunden");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Server ") + host + QStringLiteral(" lehnt die Verbindung ab");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Server ") + host + QStringLiteral(" hat die Verbindung beendet");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Keine sichere Verbindung zu ") + host + QStringLiteral(" möglich");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("Zu viele oder unsichere Weiterleitungen");
    default:
        return r.errorString();
    }
}

// The character set the answer names (header first, then a meta tag).
QString zeichensatz(const QByteArray &daten, const QString &inhaltstyp)
{
    // The Content-Type header is searched first, then the first 4096 bytes read as Latin-1 for a
    // meta tag. "text/html; charset=UTF-8" gives "utf-8", and no match gives an empty name.
    static const QRegularExpression muster(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:\\-]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = muster.match(inhaltstyp);
    if (!m.hasMatch())
        m = muster.match(QString::fromLatin1(daten.left(4096)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

QString dekodieren(const QByteArray &daten, const QString &inhaltstyp)
{
    const QString name = zeichensatz(daten, inhaltstyp);
    if (name == u"utf-8" || name == u"utf8")
        return text_dekodieren(daten); // invalid UTF-8 is read as Windows-1252
    // Servers that say Latin-1 mostly send Windows-1252.
    if (name == u"iso-8859-1" || name == u"latin1" || name == u"windows-1252" || name == u"cp1252"
        || name == u"us-ascii")
        return aus_windows1252(daten);
    // Any other name is tried as a Qt decoder. An unknown name, or no name at all, falls back to
    // text_dekodieren.
    if (!name.isEmpty()) {
        QStringDecoder dekoder(name.toLatin1().constData());
        if (dekoder.isValid())
            return dekoder.decode(daten);
    }
    return text_dekodieren(daten);
}

// The text of a table cell, its paragraphs on lines of their own.
QString zellentext(const QTextTableCell &zelle)
{
    // The selection runs from the cell's first to its last position. selectedText marks paragraph
    // breaks with U+2029, which html_zeilen turns into line breaks.
    QTextCursor c = zelle.firstCursorPosition();
    c.setPosition(zelle.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// The displayed lines of a frame: a paragraph per line, a table row per line.
void frame_zeilen(QTextFrame *frame, QStringList &zeilen)
{
    // Frames that are not tables are walked recursively. A table gives one line per row, with its
    // cells joined by tabs.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *kind = it.currentFrame()) {
            if (auto *tabelle = qobject_cast<QTextTable *>(kind)) {
                for (int r = 0; r < tabelle->rows(); ++r) {
                    QStringList zellen;
                    for (int s = 0; s < tabelle->columns(); ++s) {
                        const QTextTableCell zelle = tabelle->cellAt(r, s);
                        // cellAt returns a merged cell for every position it covers; comparing its
                        // origin with (r, s) keeps its text from repeating in the row.
                        if (zelle.row() == r && zelle.column() == s) // a spanned cell once
                            zellen << zellentext(zelle);
                    }
                    zeilen << zellen.join(u'\t');
                }
            } else {
                frame_zeilen(kind, zeilen);
            }
        } else if (it.currentBlock().isValid()) {
            zeilen << it.currentBlock().text();
        }
    }
}

QStringList html_zeilen(const QString &html)
{
    // Qt parses the markup, and a <br> becomes a LineSeparator. Non-breaking spaces become plain
    // spaces, so trimming treats them as blanks.
    QTextDocument dok;
    dok.setHtml(html);
    QStringList roh;
    frame_zeilen(dok.rootFrame(), roh);
    QString text = roh.join(u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    return text.split(u'\n');
}

// reiner_vereinsname keeps only what follows a ")" when a name has no "(":
// a plain name stays whole here, without "Abt. Judo".
QString reiner_name(const QString &name)
{
    // If removing "Abt. Judo" or "Abt.Judo" and trimming leaves nothing, the original name is
    // returned, so a name that is only "Abt. Judo" is kept.
    QString rein = name.contains(u'(')
        ? reiner_vereinsname(name)
        : ersetzen(QStringLiteral("Abt.Judo"), ersetzen(QStringLiteral("Abt. Judo"), name, {}), {});
    rein = rein.trimmed();
    return rein.isEmpty() ? name : rein;
}

} // namespace

QString vereine_standard_url()
{
    return QString::fromUtf16(standard_url);
}

QString vereine_url()
{
    // A blank value in the ini counts as unset.
    const QString url = ini_lesen(QStringLiteral("download"), QStringLiteral("vereine_url")).trimmed();
    return url.isEmpty() ? vereine_standard_url() : url;
}

// ---- Seitenabruf --------------------------------------------------------

Seitenabruf::Seitenabruf(QObject *parent)
    : QObject(parent)
    , m_netz(new QNetworkAccessManager(this))
{
    // Single-shot: one timeout per request, which aborts it as Zeitueberschreitung.
    m_uhr.setSingleShot(true);
    m_uhr.setTimerType(Qt::PreciseTimer);
    connect(&m_uhr, &QTimer::timeout, this,
            [this] { abbrechen_weil(Seitenantwort::Status::Zeitueberschreitung, false); });
}

Seitenabruf::~Seitenabruf()
{
    // The signals are disconnected before abort, so a finished that abort can emit at once does
    // not reach beendet and emit fertig from inside the destructor.
    if (m_antwort) {
        m_antwort->disconnect(this);
        m_antwort->abort();
        delete m_antwort.data();
    }
}

bool Seitenabruf::starten(const QString &adresse)
{
    // Returns false only while a request runs. A rejected address still returns true and reports
    // through fertig.
    if (laeuft())
        return false;
    const QUrl url(adresse.trimmed(), QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (schema != u"http" && schema != u"https")) {
        Seitenantwort a;
        a.fehler = QStringLiteral("Ungültige Adresse \"") + adresse + QStringLiteral("\" (http:// oder https://)");
        // Emitted on the next turn of the event loop, never inside starten: seite_laden connects
        // its loop's quit and calls exec only after starten returns, and a quit before exec would
        // not end that exec.
        QTimer::singleShot(0, this, [this, a] { Q_EMIT fertig(a); });
        return true;
    }
    QNetworkRequest anfrage(url);
    // A redirect from https to http is refused. More than ten redirects end with
    // TooManyRedirectsError, which netzfehler_text reports.
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    anfrage.setMaximumRedirectsAllowed(10);
    anfrage.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("OBITRACK"));
    // Resets the previous request's state. Fehler is the "not aborted" value that beendet tells
    // apart from a timeout and a cancel.
    m_abbruch = Seitenantwort::Status::Fehler;
    m_zuGross = false;
    m_daten.clear();
    m_seit.start();
    m_antwort = m_netz->get(anfrage);
    // Qt holds at most lesepuffer bytes of the reply and stops reading the socket until lesen
    // takes some out.
    m_antwort->setReadBufferSize(lesepuffer);
    connect(m_antwort, &QNetworkReply::readyRead, this, &Seitenabruf::lesen);
    connect(m_antwort, &QNetworkReply::metaDataChanged, this, [this] {
        // A length announced beyond the limit is refused before its first byte.
        const QVariant laenge = m_antwort ? m_antwort->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        if (laenge.isValid() && laenge.toLongLong() > m_hoechstens)
            abbrechen_weil(Seitenantwort::Status::Fehler, true);
    });
    connect(m_antwort, &QNetworkReply::downloadProgress, this,
            [this](qint64 empfangen, qint64 gesamt) { Q_EMIT fortschritt(empfangen, gesamt); });
    connect(m_antwort, &QNetworkReply::finished, this, &Seitenabruf::beendet);
    // The limit counts from the start of the request and covers redirects and the whole body.
    m_uhr.start(m_zeitlimit);
    return true;
}

void Seitenabruf::abbrechen()
{
    abbrechen_weil(Seitenantwort::Status::Abgebrochen, false);
}

void Seitenabruf::abbrechen_weil(Seitenantwort::Status status, bool zu_gross)
{
    // With no reply nothing is running, so a late timeout or a second cancel does nothing. The
    // reason is stored before abort because beendet may run inside abort.
    if (!m_antwort)
        return;
    m_abbruch = status;
    m_zuGross = zu_gross;
    m_antwort->abort(); // finished follows, possibly at once
}

void Seitenabruf::lesen()
{
    while (m_antwort && m_antwort->bytesAvailable() > 0) {
        // The time limit holds even when the answer keeps the event loop busy.
        if (m_seit.elapsed() > m_zeitlimit) {
            abbrechen_weil(Seitenantwort::Status::Zeitueberschreitung, false);
            return;
        }
        // One byte beyond the limit is enough to know it is too much.
        const qint64 platz = m_hoechstens + 1 - m_daten.size();
        m_daten += m_antwort->read(std::min(platz, lesepuffer));
        if (m_daten.size() > m_hoechstens) {
            m_daten.clear();
            abbrechen_weil(Seitenantwort::Status::Fehler, true);
            return;
        }
    }
}

void Seitenabruf::beendet()
{
    QNetworkReply *r = m_antwort;
    // Returns when no request is running.
    if (!r)
        return;
    m_uhr.stop();
    // m_antwort is cleared before fertig so that a handler can start the next request. The reply
    // is deleted later because this slot still runs inside its finished signal.
    m_antwort = nullptr;
    r->deleteLater();
    Seitenantwort a;
    // The order decides which cause is reported: timeout, then cancel, then size limit, then
    // network error; only otherwise is the body taken. An abort for size keeps status Fehler with
    // its own text.
    if (m_abbruch == Seitenantwort::Status::Zeitueberschreitung) {
        a.status = m_abbruch;
        a.fehler
            = QStringLiteral("Keine Antwort innerhalb von ") + sekunden_text(m_zeitlimit) + QStringLiteral(" Sekunden");
    } else if (m_abbruch == Seitenantwort::Status::Abgebrochen) {
        a.status = m_abbruch;
        a.fehler = QStringLiteral("Abgebrochen");
    } else if (m_zuGross) {
        a.fehler = QStringLiteral("Die Antwort ist zu groß für eine Vereinsliste");
    } else if (r->error() != QNetworkReply::NoError) {
        a.fehler = netzfehler_text(*r);
    } else {
        // What arrived with the end; the read buffer bounds it.
        m_daten += r->read(m_hoechstens + 1 - m_daten.size());
        if (m_daten.size() > m_hoechstens || r->bytesAvailable() > 0) {
            a.fehler = QStringLiteral("Die Antwort ist zu groß für eine Vereinsliste");
        } else {
            a.status = Seitenantwort::Status::Ok;
            a.daten = m_daten;
            a.inhaltstyp = r->header(QNetworkRequest::ContentTypeHeader).toString();
        }
    }
    m_daten.clear();
    // Resets the state so the next request starts as "not aborted".
    m_abbruch = Seitenantwort::Status::Fehler;
    m_zuGross = false;
    Q_EMIT fertig(a);
}

Seitenantwort seite_laden(const QString &adresse, int zeitlimit_ms, qint64 hoechstens)
{
    // Blocks the caller in a nested event loop that keeps processing other events, user input
    // included, until fertig arrives.
    Seitenabruf abruf;
    abruf.setze_zeitlimit(zeitlimit_ms);
    abruf.setze_hoechstgroesse(hoechstens);
    Seitenantwort ergebnis;
    QEventLoop schleife;
    QObject::connect(&abruf, &Seitenabruf::fertig, &schleife, [&](const Seitenantwort &a) {
        ergebnis = a;
        schleife.quit();
    });
    abruf.starten(adresse);
    schleife.exec();
    return ergebnis;
}

// ---- Text --------------------------------------------------------------

QStringList seitentext_zeilen(const QByteArray &daten, const QString &inhaltstyp)
{
    const QString text = dekodieren(daten, inhaltstyp);
    const bool klartext = inhaltstyp.trimmed().startsWith(QStringLiteral("text/plain"), Qt::CaseInsensitive);
    // PHP sends everything as text/html, also plain lines without markup.
    // QTextDocument needs the fonts of a QGuiApplication; without one the
    // markup stays in the lines.
    const bool html = !klartext && Qt::mightBeRichText(text)
        && qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    const QStringList roh = html ? html_zeilen(text) : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Lines that are blank after trimming are dropped; the others lose only their trailing blanks,
    // so leading indentation stays.
    QStringList zeilen;
    for (const QString &z : roh)
        if (!z.trimmed().isEmpty())
            zeilen << trim_rechts(z);
    return zeilen;
}

// ---- Processing --------------------------------------------------------

namespace {

// The rows in one transaction; false with the database's reason, and then
// the old list stays. No message while the transaction holds its lock.
bool vereine_speichern(Tdm &dm, const QStringList &zeilen, Protokoll &protokoll, VereineErgebnis &e, QString &ursache)
{
    // verband marks the rows this download owns; only those are deleted and written again.
    const QString verband = QString::fromUtf16(download_verband);
    const auto datenfehler = [&](const QString &grund) {
        ursache = grund;
        return false;
    };
    const QString tabelle = QStringLiteral("vereinsliste");
    // Before the transaction: its statement is freed after the rollback.
    Einfuegung einfuegen(dm, tabelle,
                         {QStringLiteral("VLVEID"), QStringLiteral("VLVERN"), QStringLiteral("VLNAME"),
                          QStringLiteral("VLVERB"), QStringLiteral("VLNAME_UPC")});
    // Every database failure below returns without commit, and the list stays as it was. A
    // malformed row only counts in fehlerhaft and does not stop the transaction.
    Transaktion t(dm);
    if (!t.aktiv())
        return datenfehler(dm.letzter_fehler());
    // Numbers of other federations' clubs: the list's key, so an equal number
    // here cannot be stored and those rows stay as they are.
    QSet<qint64> fremd;
    {
        auto q = dm.abfrage(QStringLiteral("select VLVEID from vereinsliste where VLVERB is null or VLVERB <> ?"),
                            {verband});
        if (!q)
            return datenfehler(dm.letzter_fehler());
        while (q->next())
            fremd.insert(q->value(0).toLongLong());
    }
    // The federation's rows are deleted and the page's rows inserted, so a club missing from the
    // new page is gone afterwards.
    if (!dm.Execute_SQL(QStringLiteral("delete from vereinsliste where VLVERB = ?"), {verband}))
        return datenfehler(dm.letzter_fehler());

    QSet<qint64> genommen;
    // The index starts at 1 and stops before the last line, so neither the first line nor the
    // closing ENDE line is read as a club.
    for (qsizetype i = 1; i < zeilen.size() - 1; ++i) {
        // A NUL or a tab in the page is no part of a club's name.
        const QString zeile = ohne_steuerzeichen(zeilen.at(i)).trimmed();
        QString rest = zeile;
        const QString nummer = naechstes_feld_trenner(rest, u';').trimmed();
        const QString name = naechstes_feld_trenner(rest, u';').trimmed();
        const QString rein = reiner_name(name);
        const auto fehler = [&](const QString &grund) {
            protokoll.zeile(QStringLiteral("Fehler bei Verein ") + (name.isEmpty() ? zeile : name)
                            + QStringLiteral(": ") + grund);
            ++e.fehlerhaft;
        };
        bool zahl = false;
        const int id = nummer.toInt(&zahl);
        // The first failing check is logged. "abc;Name" fails the number check, and a second row
        // with a number already stored is refused while the first row stays.
        if (!zeile.contains(u';'))
            fehler(QStringLiteral("kein \";\" zwischen Nummer und Name"));
        else if (!zahl || id <= 0)
            fehler(QStringLiteral("Vereinsnummer \"") + nummer + QStringLiteral("\" ist keine positive Zahl"));
        else if (name.isEmpty())
            fehler(QStringLiteral("Name fehlt"));
        else if (!passt_in_spalte(name, tabelle, QStringLiteral("VLVERN"))
                 || !passt_in_spalte(rein, tabelle, QStringLiteral("VLNAME")))
            fehler(QStringLiteral("Name länger als ")
                   + QString::number(spaltenlaenge(tabelle, QStringLiteral("VLVERN"))) + QStringLiteral(" Zeichen"));
        else if (genommen.contains(id))
            fehler(QStringLiteral("Vereinsnummer ") + nummer + QStringLiteral(" steht mehrfach in der Liste"));
        else if (fremd.contains(id))
            fehler(QStringLiteral("Vereinsnummer ") + nummer
                   + QStringLiteral(" gehört einem Verein eines anderen Verbands"));
        else {
            QString grund;
            const QString rein_sql = sql_maskieren(rein);
            // VLVERN gets the full masked name, VLNAME the reduced one and VLNAME_UPC its
            // upper-case form. A failed insert ends the whole save.
            if (!einfuegen.ausfuehren({id, sql_maskieren(name), rein_sql, verband, gross_schreiben(rein_sql)}, &grund))
                return datenfehler(grund);
            genommen.insert(id);
            ++e.uebernommen;
        }
    }
    dm.melde(Aenderung::Vereinsliste);
    if (!t.commit())
        return datenfehler(dm.letzter_fehler());
    return true;
}

} // namespace

VereineErgebnis process_vereine(Tdm &dm, const QStringList &eingang, Protokoll &protokoll)
{
    // Blank lines are removed before the ENDE check, so empty lines after ENDE do not matter, and
    // an ENDE with leading blanks still counts.
    QStringList zeilen;
    for (const QString &z : eingang)
        if (!z.trimmed().isEmpty())
            zeilen << z;
    if (zeilen.isEmpty() || !zeilen.last().trimmed().startsWith(QStringLiteral("ENDE"))) {
        protokoll.zeile(QStringLiteral("Die Liste endet nicht mit \"ENDE\", sie ist unvollständig: nichts geändert"));
        zeige_meldung(31017);
        // A default result, with ok false and no counts, stands for "nothing changed".
        return {};
    }
    VereineErgebnis e;
    QString ursache;
    if (!vereine_speichern(dm, zeilen, protokoll, e, ursache)) {
        protokoll.zeile(QStringLiteral("Fehler beim Speichern, die bisherige Vereinsliste bleibt erhalten"));
        zeige_meldung(19902, ursache);
        return {};
    }
    if (e.fehlerhaft > 0)
        protokoll.zeile(QStringLiteral("Fehlerhafte Datensätze ") + QString::number(e.fehlerhaft));
    protokoll.zeile(QString::number(e.uebernommen) + QStringLiteral(" Datensätze übernommen"));
    e.ok = true;
    return e;
}

VereineErgebnis download_abschliessen(Tdm &dm, const Seitenantwort &antwort, Protokoll &protokoll,
                                      const std::function<void(const QStringList &)> &empfangen)
{
    // A cancel is only logged. A timeout or any other failure also shows a message.
    switch (antwort.status) {
    case Seitenantwort::Status::Abgebrochen:
        protokoll.zeile(antwort.fehler);
        return {};
    case Seitenantwort::Status::Zeitueberschreitung:
        protokoll.zeile(antwort.fehler);
        zeige_meldung(31016);
        return {};
    case Seitenantwort::Status::Fehler: {
        const QString text = QStringLiteral("Die Vereinsliste konnte nicht geladen werden: ") + antwort.fehler;
        protokoll.zeile(text);
        zeige_text(text, QStringLiteral("F"));
        return {};
    }
    case Seitenantwort::Status::Ok:
        break;
    }
    const QStringList zeilen = seitentext_zeilen(antwort.daten, antwort.inhaltstyp);
    // empfangen gets the lines before they are stored, even if storing them then fails.
    if (empfangen)
        empfangen(zeilen);
    // vorher marks where this run's protocol lines start, so only they go into the message.
    const qsizetype vorher = protokoll.zeilen().size();
    const VereineErgebnis e = process_vereine(dm, zeilen, protokoll);
    // Full success shows one message. A run with faulty rows, or a failed one, shows its own
    // protocol lines instead.
    if (e.ok && e.fehlerhaft == 0) {
        zeige_meldung(103);
        return e;
    }
    // The window closes after this message: it names what went wrong.
    QStringList ursache = protokoll.zeilen().mid(vorher);
    // More than 12 lines are cut to the first nine, "…" and the last two: 20 lines become 12.
    if (ursache.size() > 12)
        ursache = ursache.mid(0, 9) + QStringList {QStringLiteral("…")} + ursache.mid(ursache.size() - 2);
    zeige_meldung(1001, ursache.join(u'\n'));
    return e;
}

} // namespace obi

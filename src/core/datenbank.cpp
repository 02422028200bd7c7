#include "datenbank.h"

#include "aenderungsmelder.h"
#include "konfig.h"
#include "meldungen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <system_error>
#include <utility>

namespace obi {

// ---- Settings -------------------------------------------------------------

QString DbEinstellungen::sqlitePfad() const
{
    const QString d = datei.trimmed();
    if (d.isEmpty()) {
        const QString ordner
            = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/obitrack");
        return QDir(ordner).filePath(QStringLiteral("obitrack5.db"));
    }
    if (d == QStringLiteral(":memory:"))
        return d;
    if (QFileInfo(d).isAbsolute())
        return d;
    return QDir(ini_ordner()).filePath(d);
}

DbEinstellungen DbEinstellungen::ausIni()
{
    const QString pfad = ini_pfad();
    const QString s = QStringLiteral("database");
    return {ini_wert(pfad, s, QStringLiteral("db_server")), ini_wert(pfad, s, QStringLiteral("db_file")),
            ini_wert(pfad, s, QStringLiteral("db_user")), ini_wert(pfad, s, QStringLiteral("db_pw")), ini_fehler(pfad)};
}

ServerAdresse server_zerlegen(const QString &server)
{
    ServerAdresse a;
    const QString text = server.trimmed();
    QString portText;
    bool mitPort = false;
    if (text.startsWith(u'[')) {
        const qsizetype zu = text.indexOf(u']');
        if (zu < 0) {
            a.fehler = QStringLiteral("Ungültige Serveradresse in db_server: ") + text;
            return a;
        }
        a.host = text.mid(1, zu - 1);
        const QString rest = text.mid(zu + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':')) {
                a.fehler = QStringLiteral("Ungültige Serveradresse in db_server: ") + text;
                return a;
            }
            mitPort = true;
            portText = rest.mid(1);
        }
    } else if (text.count(u':') == 1) {
        const qsizetype dp = text.indexOf(u':');
        a.host = text.left(dp);
        mitPort = true;
        portText = text.mid(dp + 1);
    } else {
        a.host = text; // a name, an IPv4 address or a bare IPv6 address
    }
    if (mitPort) {
        bool nurZiffern = !portText.isEmpty() && portText.size() <= 5;
        for (const QChar c : portText)
            nurZiffern = nurZiffern && c >= u'0' && c <= u'9';
        const int port = nurZiffern ? portText.toInt() : 0;
        if (port < 1 || port > 65535) {
            a.fehler = QStringLiteral("Ungültiger Port in db_server: \"") + portText
                + QStringLiteral("\" (erlaubt sind 1 bis 65535)");
            return a;
        }
        a.port = port;
    }
    if (a.host.trimmed().isEmpty())
        a.fehler = QStringLiteral("Kein Server in db_server: ") + text;
    return a;
}

// ---- Error log --------------------------------------------------------------

QString fehlerprotokoll_pfad()
{
    const QString env = qEnvironmentVariable("OBITRACK_LOG");
    if (!env.isEmpty())
        return env;
    const QString ordner
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/obitrack");
    return QDir(ordner).filePath(QStringLiteral("obitrack-fehler.log"));
}

void protokolliere_fehler(const QString &wo, const QString &sql, const QString &fehler)
{
    const QString pfad = fehlerprotokoll_pfad();
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return; // logging must never be the reason something fails
    const QString zeile = QDateTime::currentDateTime().toString(Qt::ISODate) + u'\t' + wo + u'\t' + fehler.simplified()
        + u'\t' + sql.simplified() + u'\n';
    f.write(zeile.toUtf8());
}

void qt_warnungen_ins_protokoll()
{
    static const QtMessageHandler vorher = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType art, const QMessageLogContext &kontext, const QString &text) {
        if (art == QtCriticalMsg || art == QtFatalMsg) {
            if (vorher)
                vorher(art, kontext, text);
            return;
        }
        protokolliere_fehler(QStringLiteral("qt"), QString(), text);
    });
}

// ---- SQLite functions -----------------------------------------------------------

namespace {

// upper() with the program's own rule, so "müller" finds "MÜLLER".
void sqlite_upper(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int laenge = sqlite3_value_bytes(argv[0]);
    const QByteArray gross = gross_schreiben(QString::fromUtf8(text, laenge)).toUtf8();
    sqlite3_result_text(ctx, gross.constData(), int(gross.size()), SQLITE_TRANSIENT);
}

bool sqlite_einrichten(QSqlDatabase &db, const QString &pfad, QString *fehler)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) {
        if (fehler)
            *fehler = QStringLiteral("SQLite-Treiber ohne Zugriff auf die Datenbank");
        return false;
    }
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.data());
    if (!handle)
        return false;
    sqlite3_create_function_v2(handle, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlite_upper, nullptr,
                               nullptr, nullptr);
    QSqlQuery q(db);
    // WAL lets the scoreboards read while the desk writes. It is the first
    // access to the file, so a file or folder the program may not use shows
    // up here, with its cause, instead of as a missing version later.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        if (fehler) {
            *fehler = QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden: ") + QDir::toNativeSeparators(pfad)
                + u'\n' + q.lastError().text();
            const QFileInfo ordner(QFileInfo(pfad).absolutePath());
            if (pfad != u":memory:" && !ordner.isWritable())
                *fehler += QStringLiteral("\nDer Ordner ist nicht beschreibbar: ")
                    + QDir::toNativeSeparators(ordner.absoluteFilePath());
        }
        return false;
    }
    // LIKE compares case-sensitively as on PostgreSQL; callers upper-case explicitly.
    for (const char *pragma : {"PRAGMA case_sensitive_like=ON", "PRAGMA synchronous=NORMAL"})
        q.exec(QString::fromLatin1(pragma));
    return true;
}

std::atomic<int> &zaehler()
{
    static std::atomic<int> z {0};
    return z;
}

Tdm *&globale_instanz()
{
    static Tdm *i = nullptr;
    return i;
}

// A worker thread with a connection of its own (a Qt SQL connection belongs
// to the thread that opened it) sets it here; dm() then means that one.
Tdm *&thread_instanz()
{
    thread_local Tdm *i = nullptr;
    return i;
}

} // namespace

// ---- Tdm ---------------------------------------------------------------------------

Tdm::Tdm()
    : m_name(QStringLiteral("obitrack-%1").arg(++zaehler()))
{
}

Tdm::~Tdm()
{
    trennen();
    if (globale_instanz() == this)
        globale_instanz() = nullptr;
    if (thread_instanz() == this)
        thread_instanz() = nullptr;
}

Tdm *Tdm::instanz()
{
    return thread_instanz() ? thread_instanz() : globale_instanz();
}

void Tdm::setze_thread_instanz(Tdm *d)
{
    thread_instanz() = d;
}

void Tdm::setze_instanz(Tdm *d)
{
    globale_instanz() = d;
}

Tdm &dm()
{
    Tdm *d = Tdm::instanz();
    Q_ASSERT(d);
    return *d;
}

QSqlDatabase Tdm::db() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Tdm::verbunden() const
{
    return QSqlDatabase::contains(m_name) && db().isOpen();
}

bool Tdm::verbinden(const DbEinstellungen &e, QString *fehler)
{
    trennen();
    m_einstellungen = e;
    m_dialekt = e.istPostgres() ? Dialekt::Postgres : Dialekt::SQLite;
    if (fehler)
        fehler->clear();
    const auto ablehnen = [&](const QString &text) {
        m_letzterFehler = text;
        if (fehler)
            *fehler = text;
        return false;
    };
    if (!e.inifehler.isEmpty())
        return ablehnen(meldungs_anzeige(19904) + u'\n' + e.inifehler);
    const ServerAdresse adresse = e.istPostgres() ? server_zerlegen(e.server) : ServerAdresse {};
    if (!adresse.fehler.isEmpty())
        return ablehnen(adresse.fehler);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            m_dialekt == Dialekt::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
        if (m_dialekt == Dialekt::Postgres) {
            if (adresse.port > 0)
                db.setPort(adresse.port);
            db.setHostName(adresse.host);
            db.setDatabaseName(e.datei.trimmed());
            if (!e.benutzer.trimmed().isEmpty())
                db.setUserName(e.benutzer.trimmed());
            // An empty password leaves it to ~/.pgpass, PGPASSWORD or the server's
            // peer/trust rules; no password is ever built into the program.
            if (!e.passwort.trimmed().isEmpty())
                db.setPassword(e.passwort);
            // A pulled network cable must not freeze a scoreboard for the
            // minutes TCP would wait: unanswered data or a silent peer fail
            // the statement within seconds, and the result waits locally.
            db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=obitrack;keepalives=1;"
                                                "keepalives_idle=10;keepalives_interval=3;keepalives_count=3;"
                                                "tcp_user_timeout=10000"));
        } else {
            const QString pfad = e.sqlitePfad();
            if (pfad != QStringLiteral(":memory:"))
                QDir().mkpath(QFileInfo(pfad).absolutePath());
            db.setDatabaseName(pfad);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(m_sqliteWartezeit));
        }
        if (!db.open()) {
            const QSqlError err = db.lastError();
            QString text = err.driverText();
            if (!err.databaseText().isEmpty())
                text = err.databaseText().trimmed();
            m_letzterFehler = text;
            protokolliere_fehler(QStringLiteral("verbinden"), QString(), err.text());
            if (fehler)
                *fehler = text;
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            return false;
        }
        if (m_dialekt == Dialekt::SQLite && !sqlite_einrichten(db, e.sqlitePfad(), fehler)) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            return false;
        }
        if (m_dialekt == Dialekt::Postgres) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET client_encoding TO 'UTF8'"));
        }
    }
    return true;
}

void Tdm::trennen()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase d = QSqlDatabase::database(m_name, false);
        if (d.isOpen())
            d.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_tiefe = 0;
    m_nurRollback = false;
    m_offeneAenderungen = {}; // an open transaction is gone with the connection
}

bool Tdm::neu_verbinden(QString *fehler)
{
    const DbEinstellungen e = m_einstellungen;
    trennen();
    QThread::msleep(100);
    return verbinden(e, fehler);
}

void Tdm::fehler_merken(const QString &wo, const QString &sql, const QString &text)
{
    m_letzterFehler = text;
    if (m_tiefe > 0)
        m_nurRollback = true; // a failed statement dooms the whole transaction
    protokolliere_fehler(wo, sql, text);
}

namespace {
bool vorbereiten(QSqlQuery &q, const QString &sql, const QVariantList &werte)
{
    // PostgreSQL prepares only queries and DML, so statements without values
    // (DDL among them) run directly.
    if (werte.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (qsizetype i = 0; i < werte.size(); ++i)
        q.bindValue(int(i), werte.at(i));
    return q.exec();
}
} // namespace

bool Tdm::Execute_SQL(const QString &sql, const QVariantList &werte)
{
    if (!verbunden()) {
        fehler_merken(QStringLiteral("Execute_SQL"), sql, QStringLiteral("keine Verbindung"));
        return false;
    }
    // The statement is finished before a checkpoint may run.
    {
        QSqlQuery q(db());
        if (!vorbereiten(q, sql, werte)) {
            fehler_merken(QStringLiteral("Execute_SQL"), sql, q.lastError().text());
            return false;
        }
        const Anweisungsziel ziel = anweisungsziel(sql);
        // An update or delete that met no row changed nothing anyone shows.
        if (ziel.arten && (!ziel.zeilen || q.numRowsAffected() != 0))
            melde(ziel.arten);
    }
    if (m_tiefe == 0)
        nach_schreiben();
    return true;
}

namespace {
std::atomic<int> &checkpoint_abstand()
{
    static std::atomic<int> ms {2000};
    return ms;
}
} // namespace

void Tdm::setze_checkpoint_abstand(int ms)
{
    checkpoint_abstand() = ms;
}

std::optional<std::pair<int, int>> Tdm::checkpoint()
{
    if (m_dialekt != Dialekt::SQLite || !verbunden() || m_tiefe > 0)
        return std::nullopt;
    m_letzterCheckpoint = QDateTime::currentMSecsSinceEpoch();
    // PASSIVE never waits for other copies; what a reader still needs follows
    // with the next checkpoint.
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) || !q.next())
        return std::nullopt;
    return std::make_pair(q.value(1).toInt(), q.value(2).toInt());
}

namespace {
sqlite3 *sqlite_handle(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}
} // namespace

bool Tdm::sichern(const QString &ziel, QString *fehler)
{
    const auto scheitern = [fehler](const QString &text) {
        if (fehler)
            *fehler = text;
        return false;
    };
    if (m_dialekt != Dialekt::SQLite)
        return scheitern(QStringLiteral("Eine PostgreSQL-Datenbank wird mit pg_dump gesichert."));
    sqlite3 *quelle = verbunden() ? sqlite_handle(db()) : nullptr;
    if (!quelle)
        return scheitern(QStringLiteral("keine Verbindung zur Datenbank"));
    const QFileInfo zielInfo(ziel);
    if (zielInfo.exists()
        && QFileInfo(m_einstellungen.sqlitePfad()).canonicalFilePath() == zielInfo.canonicalFilePath())
        return scheitern(QStringLiteral("Die Sicherung kann nicht die Datenbankdatei selbst sein."));
    if (!QDir().mkpath(zielInfo.absolutePath()))
        return scheitern(QStringLiteral("Ordner kann nicht angelegt werden: ") + zielInfo.absolutePath());
    // Written beside the target and renamed at the end, so an interrupted
    // backup never replaces a good one with half a file.
    const QString temp = zielInfo.absoluteFilePath() + QStringLiteral(".teil");
    // A run killed earlier leaves its part and, before journals were turned
    // off, a journal that SQLite would take for a hot one and roll into the
    // new copy: both go first.
    const auto aufraeumen = [&temp] {
        for (const char *endung : {"", "-journal", "-wal", "-shm"})
            QFile::remove(temp + QLatin1String(endung));
    };
    aufraeumen();
    sqlite3 *kopie = nullptr;
    if (sqlite3_open_v2(temp.toUtf8().constData(), &kopie, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        const QString text = kopie ? QString::fromUtf8(sqlite3_errmsg(kopie)) : QString();
        sqlite3_close(kopie);
        aufraeumen();
        return scheitern(QStringLiteral("Sicherungsdatei kann nicht angelegt werden: ") + text);
    }
    // No journal for the copy: an unfinished copy is thrown away anyway, and a
    // journal as large as the copy would outlive a killed run beside it.
    int rc = sqlite3_exec(kopie, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        if (sqlite3_backup *b = sqlite3_backup_init(kopie, "main", quelle, "main")) {
            // Other copies keep writing meanwhile; a step that finds the file
            // locked is simply tried again.
            do {
                rc = sqlite3_backup_step(b, 256);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(50);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(b);
        }
    }
    QString text = QString::fromUtf8(sqlite3_errmsg(kopie));
    sqlite3_close(kopie);
    // The copy is one self-contained file in rollback mode, whatever journal
    // the original uses, so it also opens from a medium that is read-only.
    // The pages came with the original's WAL marks (bytes 18 and 19 of the
    // header); switching with a pragma would write a journal again, so the
    // closed file gets the rollback marks directly.
    if (rc == SQLITE_DONE) {
        QFile f(temp);
        QByteArray kopf;
        if (f.open(QIODevice::ReadWrite))
            kopf = f.read(100);
        if (kopf.size() < 100 || !kopf.startsWith(QByteArray("SQLite format 3\0", 16))) {
            rc = SQLITE_ERROR;
            text = QStringLiteral("die Kopie hat keinen gültigen Kopf");
        } else if ((kopf.at(18) != 1 || kopf.at(19) != 1)
                   && (!f.seek(18) || f.write("\x01\x01", 2) != 2 || !f.flush())) {
            rc = SQLITE_ERROR;
            text = f.errorString();
        }
    }
    if (rc != SQLITE_DONE) {
        aufraeumen();
        return scheitern(QStringLiteral("Sicherung fehlgeschlagen: ") + text);
    }
    std::error_code ec;
    // Replaces an older backup in one step, on every platform.
    std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
                            std::filesystem::path(zielInfo.absoluteFilePath().toStdU16String()), ec);
    if (ec) {
        aufraeumen();
        return scheitern(QStringLiteral("Sicherungsdatei kann nicht geschrieben werden: ")
                         + QString::fromLocal8Bit(ec.message().c_str()));
    }
    return true;
}

void Tdm::melde(Aenderungen arten)
{
    if (!arten)
        return;
    if (m_tiefe > 0)
        m_offeneAenderungen |= arten;
    else
        aenderungsmelder().melden(arten);
}

void Tdm::nach_schreiben()
{
    if (m_dialekt != Dialekt::SQLite || m_einstellungen.sqlitePfad() == u":memory:")
        return;
    const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
    const int abstand = checkpoint_abstand();
    if (jetzt - m_letzterCheckpoint >= abstand) {
        checkpoint();
        return;
    }
    // Changes follow each other quickly: one checkpoint for all of them, as
    // soon as the interval is over. Only a thread with an event loop can wait.
    if (m_checkpointGeplant || !QThread::currentThread()->eventDispatcher())
        return;
    if (!m_planer)
        m_planer = std::make_unique<QObject>();
    m_checkpointGeplant = true;
    QTimer::singleShot(int(abstand - (jetzt - m_letzterCheckpoint)), m_planer.get(), [this] {
        m_checkpointGeplant = false;
        // Inside a transaction its commit checkpoints instead.
        if (m_tiefe == 0)
            checkpoint();
    });
}

std::optional<QSqlQuery> Tdm::abfrage(const QString &sql, const QVariantList &werte)
{
    if (!verbunden()) {
        fehler_merken(QStringLiteral("abfrage"), sql, QStringLiteral("keine Verbindung"));
        return std::nullopt;
    }
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!vorbereiten(q, sql, werte)) {
        fehler_merken(QStringLiteral("abfrage"), sql, q.lastError().text());
        return std::nullopt;
    }
    return q;
}

QVariant Tdm::einzelwert(const QString &sql, const QVariantList &werte)
{
    auto q = abfrage(sql, werte);
    if (!q || !q->next())
        return {};
    return q->value(0);
}

std::optional<QStringList> Tdm::textspalte(const QString &sql, const QVariantList &werte)
{
    auto q = abfrage(sql, werte);
    if (!q)
        return std::nullopt;
    QStringList liste;
    while (q->next())
        liste << q->value(0).toString();
    return liste;
}

int Tdm::anzahl_Saetze(const QString &sql, const QVariantList &werte)
{
    // Counted by the database instead of fetching every row.
    const QVariant n
        = einzelwert(QStringLiteral("select count(*) from (") + sql + QStringLiteral(") anzahl_saetze"), werte);
    return n.isValid() ? n.toInt() : 0;
}

QString Tdm::sql_gross(const QString &ausdruck) const
{
    if (m_dialekt == Dialekt::SQLite)
        return QStringLiteral("upper(") + ausdruck + u')'; // our own upper(), see sqlite_upper
    // PostgreSQL's upper() depends on the database's locale; the umlauts are
    // mapped explicitly so a C-locale database compares the same way.
    return QStringLiteral("translate(upper(") + ausdruck
        + QStringLiteral("), 'äöüàáâèéêëìíîïòóôùúûçñ', 'ÄÖÜÀÁÂÈÉÊËÌÍÎÏÒÓÔÙÚÛÇÑ')");
}

bool Tdm::beginnen()
{
    if (m_tiefe > 0) {
        ++m_tiefe;
        return true;
    }
    if (!verbunden())
        return false;
    bool ok = false;
    if (m_dialekt == Dialekt::SQLite) {
        QSqlQuery q(db());
        ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!ok)
            protokolliere_fehler(QStringLiteral("BEGIN"), QString(), q.lastError().text());
    } else {
        QSqlDatabase d = db();
        ok = d.transaction();
        if (!ok)
            protokolliere_fehler(QStringLiteral("BEGIN"), QString(), d.lastError().text());
    }
    if (ok) {
        m_tiefe = 1;
        m_nurRollback = false;
    }
    return ok;
}

bool Tdm::abschliessen(bool commit)
{
    if (m_tiefe <= 0)
        return false;
    if (!commit)
        m_nurRollback = true;
    if (--m_tiefe > 0)
        return !m_nurRollback;
    const bool festschreiben = !m_nurRollback;
    m_nurRollback = false;
    const Aenderungen geaendert = std::exchange(m_offeneAenderungen, {});
    bool ok = false;
    if (m_dialekt == Dialekt::SQLite) {
        QSqlQuery q(db());
        ok = q.exec(festschreiben ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        if (!ok) {
            m_letzterFehler = q.lastError().text();
            protokolliere_fehler(QStringLiteral("COMMIT"), QString(), m_letzterFehler);
            if (festschreiben) {
                QSqlQuery r(db());
                r.exec(QStringLiteral("ROLLBACK"));
            }
        }
    } else {
        QSqlDatabase d = db();
        ok = festschreiben ? d.commit() : d.rollback();
        if (!ok) {
            m_letzterFehler = d.lastError().text();
            protokolliere_fehler(QStringLiteral("COMMIT"), QString(), m_letzterFehler);
            if (festschreiben)
                d.rollback();
        }
    }
    if (festschreiben && ok) {
        nach_schreiben();
        // Other windows hear of the work only once it is visible to them.
        aenderungsmelder().melden(geaendert);
    }
    return festschreiben && ok;
}

// ---- Transaktion ------------------------------------------------------------------

Transaktion::Transaktion(Tdm &d)
    : m_dm(d)
{
    m_aktiv = m_dm.beginnen();
}

Transaktion::~Transaktion()
{
    if (m_aktiv && !m_fertig)
        m_dm.abschliessen(false);
}

bool Transaktion::commit()
{
    if (!m_aktiv || m_fertig)
        return false;
    m_fertig = true;
    return m_dm.abschliessen(true);
}

void Transaktion::rollback()
{
    if (!m_aktiv || m_fertig)
        return;
    m_fertig = true;
    m_dm.abschliessen(false);
}

} // namespace obi

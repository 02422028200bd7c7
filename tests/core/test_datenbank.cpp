/*
 * Exercises the database module Tdm through the DbTest fixture, which hands each test a connection
 * where SetUp has just created a single table, probe. The tests cover bound values and quiet
 * failures, upper-casing with umlauts, nested Transaktion objects, visibility to a second
 * connection, reconnecting, checkpoints, and backups made with sichern. The SQLite-only tests skip
 * or branch on istPostgres(). JournalZeuge wraps SQLite's default file layer for one scope, so a
 * test can see whether a backup opens a rollback journal.
 */
#include "support/dbtest.h"

#include "core/basis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

using namespace obi;
using obi::test::DbTest;

namespace {

class Datenbank : public DbTest
{
protected:
    // Declines the base fixture's schema, so every test here works only on the probe table created
    // in SetUp.
    bool mitSchema() const override { return false; }
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp may have skipped the test, for example when its backend is not available,
        // and then no SQL may run.
        if (IsSkipped())
            return;
        ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral(
            "create table probe (PRNR integer primary key, PRNAME varchar(30), PRWERT double precision)")));
    }
    // Row count of probe. The tests use it to check what survived a failure or a rollback.
    int zeilen() { return datenmodul().anzahl_Saetze(QStringLiteral("select * from probe")); }
};

TEST_P(Datenbank, GebundeneWerteUndFehler)
{
    Tdm &d = datenmodul();
    // The name holds both quote kinds and the value uses a decimal comma, so the test checks both
    // the text conversion and the number conversion of the bound values.
    SqlFelder f {{QStringLiteral("PRNR"), QStringLiteral("I"), QStringLiteral("1")},
                 {QStringLiteral("PRNAME"), QStringLiteral("T"), QStringLiteral("O'Brien \"Bob\"")},
                 {QStringLiteral("PRWERT"), QStringLiteral("N"), QStringLiteral("12,5")}};
    const SqlTeil ins = sql_einfuegeliste(f, 3);
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into probe") + ins.text, ins.werte));
    // The expected text shows each apostrophe turned into an acute accent and each double quote
    // into two of them.
    EXPECT_EQ(d.einzelwert(QStringLiteral("select PRNAME from probe where PRNR = ?"), {1}).toString(),
              QStringLiteral("O´Brien ´´Bob´´"));
    EXPECT_DOUBLE_EQ(d.einzelwert(QStringLiteral("select PRWERT from probe")).toDouble(), 12.5);

    // A duplicate key and a broken statement fail quietly, are logged and leave the data alone.
    EXPECT_FALSE(d.Execute_SQL(QStringLiteral("insert into probe") + ins.text, ins.werte));
    // The table does not exist, so the statement fails and its text should reach letzter_fehler
    // and the error log read below.
    EXPECT_FALSE(d.Execute_SQL(QStringLiteral("update gibtsnicht set x = 1")));
    EXPECT_FALSE(d.letzter_fehler().isEmpty());
    // A count on a failing query yields 0 rather than an error value.
    EXPECT_EQ(d.anzahl_Saetze(QStringLiteral("select * from gibtsnicht")), 0);
    // An unknown column makes abfrage return an empty optional.
    EXPECT_FALSE(d.abfrage(QStringLiteral("select nix from probe")).has_value());
    EXPECT_EQ(zeilen(), 1);
    QFile log(fehlerprotokoll_pfad());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("gibtsnicht"));
}

TEST_P(Datenbank, GrossSchreibungMitUmlauten)
{
    Tdm &d = datenmodul();
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into probe (PRNR, PRNAME) values (?, ?)"),
                              QVariantList {1, QStringLiteral("Müller-Lüdenscheidt öß")}));
    EXPECT_EQ(
        d.einzelwert(QStringLiteral("select ") + d.sql_gross(QStringLiteral("PRNAME")) + QStringLiteral(" from probe"))
            .toString(),
        QStringLiteral("MÜLLER-LÜDENSCHEIDT Öß"));
    // Searching a name typed in small letters finds the stored one.
    EXPECT_EQ(d.anzahl_Saetze(QStringLiteral("select * from probe where ") + d.sql_gross(QStringLiteral("PRNAME"))
                                  + QStringLiteral(" like ?"),
                              QVariantList {QString(gross_schreiben(QStringLiteral("müller")) + u'%')}),
              1);
}

TEST_P(Datenbank, TransaktionenVerschachteltUndZurueckgerollt)
{
    Tdm &d = datenmodul();
    const QString ins = QStringLiteral("insert into probe (PRNR) values (?)");
    {
        Transaktion t(d);
        ASSERT_TRUE(t.aktiv());
        ASSERT_TRUE(d.Execute_SQL(ins, {1}));
        {
            Transaktion innen(d); // joins the outer one
            ASSERT_TRUE(d.Execute_SQL(ins, {2}));
            EXPECT_TRUE(innen.commit());
        }
        // After the inner object commits, the depth is back at 1, so the inner object only joined
        // the outer transaction.
        EXPECT_EQ(d.transaktionsTiefe(), 1);
        EXPECT_TRUE(t.commit());
    }
    EXPECT_EQ(zeilen(), 2);

    { // left without commit: everything goes
        Transaktion t(d);
        ASSERT_TRUE(d.Execute_SQL(ins, {3}));
    }
    EXPECT_EQ(zeilen(), 2);

    { // an inner one that gives up dooms the outer one
        Transaktion t(d);
        ASSERT_TRUE(d.Execute_SQL(ins, {4}));
        {
            Transaktion innen(d);
            // The inner rollback takes the outer transaction down with it, so the outer commit
            // must return false and row 4 must be gone.
            innen.rollback();
        }
        EXPECT_FALSE(t.commit());
    }
    EXPECT_EQ(zeilen(), 2);

    { // a failing statement makes commit report failure instead of a silent half
        Transaktion t(d);
        ASSERT_TRUE(d.Execute_SQL(ins, {5}));
        // PRNR 1 already exists, so this insert fails inside the transaction and the commit must
        // then refuse to keep row 5.
        EXPECT_FALSE(d.Execute_SQL(ins, {1}));
        EXPECT_FALSE(t.commit());
    }
    EXPECT_EQ(zeilen(), 2);
    // Every Transaktion has left its scope, so no level may still be open.
    EXPECT_EQ(d.transaktionsTiefe(), 0);
}

TEST_P(Datenbank, AndereVerbindungSiehtNurFertigeArbeit)
{
    Tdm &d = datenmodul();
    auto zweite = zweiteVerbindung();
    ASSERT_TRUE(zweite);
    const QString zaehlen = QStringLiteral("select * from probe");
    {
        Transaktion t(d);
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into probe (PRNR) values (1)")));
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into probe (PRNR) values (2)")));
        // The second connection must not see uncommitted rows, so it still counts 0 here.
        EXPECT_EQ(zweite->anzahl_Saetze(zaehlen), 0);
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(zweite->anzahl_Saetze(zaehlen), 2);
}

TEST_P(Datenbank, NeuVerbindenNachTrennen)
{
    Tdm &d = datenmodul();
    d.trennen();
    EXPECT_FALSE(d.verbunden());
    // While disconnected, statements fail instead of reconnecting on their own.
    EXPECT_FALSE(d.Execute_SQL(QStringLiteral("insert into probe (PRNR) values (1)")));
    QString fehler;
    ASSERT_TRUE(d.neu_verbinden(&fehler)) << fehler.toStdString();
    EXPECT_TRUE(d.Execute_SQL(QStringLiteral("insert into probe (PRNR) values (1)")));
    // One row shows that the table from SetUp survived the disconnect and that the new connection
    // works.
    EXPECT_EQ(zeilen(), 1);
}

// The .db file alone must hold every committed change soon after it, so a
// plain file copy is a usable backup.
TEST_P(Datenbank, DateiAlleinIstAktuell)
{
    if (istPostgres())
        GTEST_SKIP() << "nur SQLite";
    Tdm &d = datenmodul();
    // A distance of 0 makes the checkpoint run at once. The value is set back to 2000 before the
    // first ASSERT below, so a failure cannot leave this setting changed for later tests.
    Tdm::setze_checkpoint_abstand(0);
    {
        // A query read only in part must not keep later changes out of the file.
        auto q = d.abfrage(QStringLiteral("select * from probe"));
        ASSERT_TRUE(q.has_value());
        // The cursor stops after at most one row and then goes out of scope while still
        // unfinished.
        q->next();
    }
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into probe (PRNR, PRNAME) values (1, 'eins')")));
    {
        Transaktion t(d);
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into probe (PRNR, PRNAME) values (2, 'zwei')")));
        ASSERT_TRUE(t.commit());
    }
    const auto stand = d.checkpoint();
    Tdm::setze_checkpoint_abstand(2000);
    ASSERT_TRUE(stand.has_value());
    // The test requires both numbers in the pair from checkpoint() to be equal.
    EXPECT_EQ(stand->first, stand->second);

    const QString kopie = tempOrdner() + QStringLiteral("/kopie.db");
    ASSERT_TRUE(QFile::copy(d.einstellungen().sqlitePfad(), kopie));
    Tdm zweite;
    // An empty first field and the copied path as the second field connect to that file copy.
    ASSERT_TRUE(zweite.verbinden({QString(), kopie, {}, {}, {}}));
    EXPECT_EQ(zweite.anzahl_Saetze(QStringLiteral("select * from probe")), 2);
}

TEST_P(Datenbank, SicherungErsetztNurVollstaendig)
{
    Tdm &d = datenmodul();
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into probe (PRNR, PRNAME) values (?, ?)"),
                                  {i, QStringLiteral("Name %1").arg(i)}));
    const QString ziel = tempOrdner() + QStringLiteral("/sich/turnier.db");
    QString fehler;
    if (istPostgres()) {
        // On PostgreSQL, sichern refuses and points to pg_dump in its error text.
        EXPECT_FALSE(d.sichern(ziel, &fehler));
        EXPECT_TRUE(fehler.contains(QStringLiteral("pg_dump")));
        return;
    }
    ASSERT_TRUE(d.sichern(ziel, &fehler)) << fehler.toStdString();
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("delete from probe where PRNR > 10")));
    // The second backup goes to the same target, and the copy must show the 10 rows left after the
    // delete, not the earlier 50.
    ASSERT_TRUE(d.sichern(ziel, &fehler)) << fehler.toStdString(); // replaces the older one
    {
        Tdm kopie;
        ASSERT_TRUE(kopie.verbinden({QString(), ziel, {}, {}, {}}));
        EXPECT_EQ(kopie.anzahl_Saetze(QStringLiteral("select * from probe")), 10);
    }
    // No .teil part file may stay beside the finished backup.
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral(".teil")));

    // Neither the database itself nor a folder that cannot exist.
    EXPECT_FALSE(d.sichern(d.einstellungen().sqlitePfad(), &fehler));
    QFile sperre(tempOrdner() + QStringLiteral("/datei"));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    // A plain file now stands where the next path needs a folder, so that folder can never be
    // created.
    sperre.close();
    EXPECT_FALSE(d.sichern(tempOrdner() + QStringLiteral("/datei/turnier.db"), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
}

// SQLite's default file layer with a record of every file it opens as a
// rollback journal, for as long as it is installed.
class JournalZeuge
{
public:
    // While the object lives, it registers as the default layer a copy of SQLite's default layer
    // in which only xOpen differs. Every other method and the file object size stay those of the
    // base layer.
    JournalZeuge()
        : m_basis(sqlite3_vfs_find(nullptr))
    {
        s_basis = m_basis;
        s_journale = &m_journale;
        m_vfs = *m_basis;
        m_vfs.zName = "journalzeuge";
        // A captureless lambda is needed because SQLite takes a plain function pointer. That is
        // why the base layer and the list are reached through the static members, and only one
        // instance should exist at a time. Only files opened as a main journal with a name are
        // recorded.
        m_vfs.xOpen = [](sqlite3_vfs *, const char *name, sqlite3_file *datei, int flags, int *aus) {
            if (name && (flags & SQLITE_OPEN_MAIN_JOURNAL))
                s_journale->append(QString::fromUtf8(name));
            return s_basis->xOpen(s_basis, name, datei, flags, aus);
        };
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~JournalZeuge()
    {
        sqlite3_vfs_unregister(&m_vfs);
        // Makes the base layer the default again, so later connections no longer pass through the
        // wrapper.
        sqlite3_vfs_register(m_basis, 1);
        s_journale = nullptr;
    }
    const QStringList &journale() const { return m_journale; }

private:
    static inline sqlite3_vfs *s_basis = nullptr;
    static inline QStringList *s_journale = nullptr;
    sqlite3_vfs *m_basis;
    sqlite3_vfs m_vfs {};
    QStringList m_journale;
};

// A backup killed earlier left its part and a journal as large as the copy
// beside the target; the next backup removes both, and none writes a journal
// that a kill could leave behind.
TEST_P(Datenbank, SicherungRaeumtAufUndSchreibtKeinJournal)
{
    if (istPostgres())
        GTEST_SKIP() << "pg_dump sichert PostgreSQL";
    Tdm &d = datenmodul();
    {
        Transaktion t(d);
        // 3000 rows of 600 characters each give the backup enough data to copy. Running them in
        // one transaction keeps the inserts to a single commit.
        for (int i = 1; i <= 3000; ++i)
            ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into probe (PRNR, PRNAME) values (?, ?)"),
                                      {i, QString(600, QChar(u'a' + i % 26))}));
        ASSERT_TRUE(t.commit());
    }
    const QString ordner = tempOrdner() + QStringLiteral("/sich");
    ASSERT_TRUE(QDir().mkpath(ordner));
    const QString ziel = ordner + QStringLiteral("/turnier.db");
    // Fills the target folder with a part file and a part journal, each 64 KiB of filler, as a
    // killed backup would have left them.
    for (const char *endung : {".teil", ".teil-journal"}) {
        QFile f(ziel + QLatin1String(endung));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, '\x5a'));
    }
    QString fehler;
    bool ok = false;
    QStringList journale;
    {
        JournalZeuge zeuge;
        ok = d.sichern(ziel, &fehler);
        // The list is copied before the wrapper is removed, because it belongs to the wrapper
        // object.
        journale = zeuge.journale();
    }
    ASSERT_TRUE(ok) << fehler.toStdString();
    EXPECT_TRUE(journale.isEmpty()) << journale.join(u' ').toStdString();
    // Only the target itself may remain, so both leftovers were removed and no new part or journal
    // was left behind.
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files), QStringList {QStringLiteral("turnier.db")});
    // A rollback-mode file: it needs no log beside it, also on a read-only medium.
    {
        QFile f(ziel);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Bytes 18 and 19 of an SQLite database header hold the write and read format versions.
        // The value 1 in both marks the legacy rollback-journal mode, not WAL.
        EXPECT_EQ(f.read(20).mid(18, 2), QByteArray("\x01\x01", 2));
    }
    Tdm kopie;
    ASSERT_TRUE(kopie.verbinden({QString(), ziel, {}, {}, {}}));
    EXPECT_EQ(kopie.anzahl_Saetze(QStringLiteral("select * from probe")), 3000);
}

// Instantiates the value-parameterised Datenbank tests.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Datenbank);

TEST(Verbindung, UnerreichbarerServerLiefertTreibertext)
{
    Tdm d;
    QString fehler;
    // A closed port on loopback fails at once with the driver's own text.
    EXPECT_FALSE(d.verbinden(
        {QStringLiteral("127.0.0.1:1"), QStringLiteral("x"), QStringLiteral("u"), QString(), QString()}, &fehler));
    // The failed connection must still leave an error text and no open connection.
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(d.verbunden());
}

TEST(Verbindung, SqlitePfadRelativZurIni)
{
    DbEinstellungen e;
    // With no datei set, the path falls back to obitrack5.db in an obitrack folder.
    EXPECT_TRUE(e.sqlitePfad().endsWith(QStringLiteral("/obitrack/obitrack5.db")));
    e.datei = QStringLiteral("/abs/turnier.db");
    EXPECT_EQ(e.sqlitePfad(), QStringLiteral("/abs/turnier.db"));
}

} // namespace

/*
 * Runs the db verbs check, init, upgrade and backup of the command-line program against a real
 * database from the DbTest fixture, whose schreibeIni writes an INI pointing at it. CliDbLeer
 * starts from a database without schema. CliDb starts from one with schema and uses aufVersion to
 * rewrite the stored version, so that a database becomes too old or too new. After each run the
 * tests read the exit code, the exact output and the database itself, through datenmodul or
 * db_version_lesen. This shows that check leaves the data untouched, while init, upgrade and
 * backup change only what they report.
 */
#include "support/clitest.h"

#include "core/upgrade.h"
#include "core/verbindung.h"

#include <QFile>
#include <QFileInfo>

using namespace obi;
using obi::test::cli_lauf;
using obi::test::DbTest;
using Lauf = obi::test::CliLauf;

namespace {

// Runs "db VERB" with the given INI passed through --config and returns the whole run result.
Lauf db(const QString &ini, const char *verb)
{
    return cli_lauf({QStringLiteral("--config"), ini, QStringLiteral("db"), QString::fromUtf8(verb)});
}

// An empty database: what "db init" is for.
class CliDbLeer : public DbTest
{
protected:
    // With mitSchema false, DbTest hands over a database without tables.
    bool mitSchema() const override { return false; }
};

TEST_P(CliDbLeer, InitDannCheck)
{
    const QString ini = schreibeIni();

    // Before init, check fails with exit 1 and code (99980) on stderr, and prints nothing to
    // stdout.
    Lauf vorher = db(ini, "check");
    EXPECT_EQ(vorher.rc, 1);
    EXPECT_TRUE(vorher.err.contains(QStringLiteral("(99980)"))) << vorher.err.toStdString();
    EXPECT_TRUE(vorher.out.isEmpty());

    Lauf init = db(ini, "init");
    EXPECT_EQ(init.rc, 0) << init.err.toStdString();
    // init reports the version it set up; check then prints exactly that version on a line of its
    // own and nothing else.
    EXPECT_TRUE(init.out.contains(QStringLiteral("5.3.0.1"))) << init.out.toStdString();

    Lauf check = db(ini, "check");
    EXPECT_EQ(check.rc, 0) << check.err.toStdString();
    EXPECT_EQ(check.out, QStringLiteral("5.3.0.1\n"));
    EXPECT_TRUE(check.err.isEmpty()) << check.err.toStdString();

    // A database with tables is never set up again.
    Lauf nochmal = db(ini, "init");
    EXPECT_EQ(nochmal.rc, 1);
    EXPECT_TRUE(nochmal.err.contains(QStringLiteral("bereits"))) << nochmal.err.toStdString();
    EXPECT_EQ(db(ini, "check").rc, 0);

    // An extra word after "db check" makes the call malformed, so the exit code is 2.
    EXPECT_EQ(cli_lauf({QStringLiteral("--config"), ini, QStringLiteral("db"), QStringLiteral("check"),
                        QStringLiteral("zuviel")})
                  .rc,
              2);
}

TEST_P(CliDbLeer, InitVerweigertFremdeTabellen)
{
    // A single foreign table is enough for init to refuse; the table count stays 1, so init
    // created nothing next to it.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("create table fremd (x integer)")));
    const QString ini = schreibeIni();
    Lauf init = db(ini, "init");
    EXPECT_EQ(init.rc, 1);
    EXPECT_TRUE(init.err.contains(QStringLiteral("bereits")));
    EXPECT_EQ(datenmodul().db().tables(QSql::Tables).size(), 1);
}

TEST_P(CliDbLeer, CheckLegtKeineSqliteDateiAn)
{
    if (istPostgres())
        GTEST_SKIP() << "nur SQLite";
    // The INI names a db_file that does not exist yet; the relative name is looked for in
    // tempOrdner, next to the INI, as the exists checks show.
    const QString ini = tempOrdner() + QStringLiteral("/neu.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[database]\ndb_file=neu.db\n");
    f.close();
    Lauf check = db(ini, "check");
    EXPECT_EQ(check.rc, 1);
    EXPECT_TRUE(check.err.contains(QStringLiteral("neu.db")));
    // Opening SQLite for check must not create the file; only init may.
    EXPECT_FALSE(QFileInfo::exists(tempOrdner() + QStringLiteral("/neu.db")));

    // db init creates it.
    EXPECT_EQ(db(ini, "init").rc, 0);
    EXPECT_EQ(db(ini, "check").out, QStringLiteral("5.3.0.1\n"));
}

// Every verb but db check/upgrade/backup sets up a missing embedded database,
// as the program does at its start.
TEST_P(CliDbLeer, VerbLegtFehlendeSqliteDateiAn)
{
    if (istPostgres())
        GTEST_SKIP() << "nur SQLite";
    const QString ini = tempOrdner() + QStringLiteral("/neu.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A comment line inside the [database] section must not disturb reading db_file.
    f.write("[database]\n; a comment line of its own\ndb_file=neu.db\n");
    f.close();
    const Lauf liste
        = cli_lauf({QStringLiteral("--config"), ini, QStringLiteral("tournament"), QStringLiteral("list")});
    EXPECT_EQ(liste.rc, 0) << liste.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(tempOrdner() + QStringLiteral("/neu.db")));
    EXPECT_EQ(db(ini, "check").out, QStringLiteral("5.3.0.1\n"));
}

TEST_P(CliDbLeer, CheckFindetBeschaedigteSeiten)
{
    if (istPostgres())
        GTEST_SKIP() << "nur SQLite";
    const QString ini = tempOrdner() + QStringLiteral("/kaputt.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[database]\ndb_file=kaputt.db\n");
    f.close();
    // A demo with 600 participants makes the file large enough for the damage below to land in
    // data pages.
    ASSERT_EQ(cli_lauf({QStringLiteral("--config"), ini, QStringLiteral("demo"), QStringLiteral("--participants"),
                        QStringLiteral("600")})
                  .rc,
              0);
    ASSERT_EQ(db(ini, "check").rc, 0);
    // The tail of the file holds the participants; the version row stays readable.
    QFile datei(tempOrdner() + QStringLiteral("/kaputt.db"));
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    const qint64 groesse = datei.size();
    // More than 40 pages of 4096 bytes means the eight overwritten pages start at page 26 or later
    // and still end inside the file.
    ASSERT_GT(groesse, 40 * 4096);
    // The offset is two thirds of the size, rounded down to a 4096-byte boundary. For example, a
    // size of 300000 gives 200000, which becomes 48 pages, or byte 196608; eight pages from there
    // are overwritten.
    datei.seek(groesse / 3 * 2 / 4096 * 4096);
    datei.write(QByteArray(8 * 4096, '\xAB'));
    datei.close();
    const Lauf check = db(ini, "check");
    // check must report the damage with exit 1 and "beschädigt", not just read the version row,
    // which stays intact.
    EXPECT_EQ(check.rc, 1);
    EXPECT_TRUE(check.err.contains(QStringLiteral("beschädigt"))) << check.err.toStdString();
}

class CliDb : public DbTest
{
protected:
    // Writes the number to TPWERT and its text from version_text to TPKEY in the DB-VER row of
    // tabpos, so the stored version changes while the schema stays as it is.
    void aufVersion(int nummer)
    {
        ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("update tabpos set TPKEY = ?, TPWERT = ? where TPTAB = ?"),
                                             {version_text(nummer), nummer, QStringLiteral("DB-VER")}));
    }
    int version()
    {
        // Returns -1 when db_version_lesen finds no version, so a missing row never passes as a
        // valid number.
        const auto v = db_version_lesen(datenmodul());
        return v ? v->nummer : -1;
    }
};

TEST_P(CliDb, CheckAendertNichtsUndUpgradeAktualisiert)
{
    // With the 'Matten' rows deleted, the three rows found after the upgrade can only come from
    // the upgrade step.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("delete from tabpos where TPTAB = 'Matten'")));
    aufVersion(5300);
    const QString ini = schreibeIni();

    // On an older database, check fails with the version text and code 99981 but does not upgrade:
    // the stored version is still 5300 afterwards.
    Lauf check = db(ini, "check");
    EXPECT_EQ(check.rc, 1);
    EXPECT_TRUE(check.err.contains(QStringLiteral("DB-Version: 5.3.0.0"))) << check.err.toStdString();
    EXPECT_TRUE(check.err.contains(QStringLiteral("Bitte Datenbank aktualisieren (99981)")));
    EXPECT_EQ(version(), 5300);

    Lauf upgrade = db(ini, "upgrade");
    EXPECT_EQ(upgrade.rc, 0) << upgrade.err.toStdString();
    // One step, from 5300 to 5301, prints exactly this text, whose version is written as 5.3.0.1.
    EXPECT_EQ(upgrade.out,
              QString::fromUtf8("Datenbank-Modifikationen werden durchgeführt\n\n"
                                "Update auf DB-Version 5.3.0.1\n\n"
                                "Datenbank-Modifikationen erfolgreich beendet\n"));
    EXPECT_EQ(version(), 5301);
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from tabpos where TPTAB = 'Matten'")), 3);

    // A second upgrade has nothing left to do: it prints only the current version and exits with
    // 0.
    Lauf danach = db(ini, "upgrade");
    EXPECT_EQ(danach.rc, 0);
    EXPECT_EQ(danach.out, QStringLiteral("5.3.0.1\n"));
    EXPECT_EQ(db(ini, "check").rc, 0);
}

TEST_P(CliDb, UpgradeFehlgeschlagen)
{
    aufVersion(5000); // the column of the first step exists already
    const QString ini = schreibeIni();
    Lauf upgrade = db(ini, "upgrade");
    EXPECT_EQ(upgrade.rc, 1);
    EXPECT_TRUE(upgrade.out.contains(QStringLiteral("Fehler beim Update auf Version 5.0.3.0")));
    EXPECT_FALSE(upgrade.out.contains(QStringLiteral("erfolgreich")));
    EXPECT_TRUE(upgrade.err.contains(QStringLiteral("(99981)")));
    EXPECT_EQ(version(), 5000);
}

TEST_P(CliDb, NeuereDatenbank)
{
    // A version above the program's is refused by both check and upgrade with 99982, and neither
    // touches it.
    aufVersion(5302);
    const QString ini = schreibeIni();
    for (const char *verb : {"check", "upgrade"}) {
        Lauf l = db(ini, verb);
        EXPECT_EQ(l.rc, 1) << verb;
        EXPECT_TRUE(l.err.contains(QStringLiteral("Bitte Programm aktualisieren (99982)"))) << verb;
    }
    EXPECT_EQ(version(), 5302);
}

TEST_P(CliDb, VerbindungsfehlerMitTreibertext)
{
    if (!istPostgres())
        GTEST_SKIP() << "SQLite hat keinen Server";
    const QString ini = tempOrdner() + QStringLiteral("/falsch.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The INI names a server the test expects to be unreachable; each verb must fail with a
    // non-empty driver message on stderr and nothing on stdout.
    f.write("[database]\ndb_server=127.0.0.1:1\ndb_file=gibtsnicht\n");
    f.close();
    for (const char *verb : {"check", "upgrade", "init"}) {
        Lauf l = db(ini, verb);
        EXPECT_EQ(l.rc, 1) << verb;
        EXPECT_FALSE(l.err.trimmed().isEmpty()) << verb;
        EXPECT_TRUE(l.out.isEmpty()) << verb;
    }
}

TEST_P(CliDb, UnlesbareIniNenntDieIni)
{
    // No text at all: 19904 names the file, not some default database.
    const QString ini = tempOrdner() + QStringLiteral("/kaputt.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length of 28 is given explicitly because the bytes contain NULs, where construction from
    // a plain C string would stop.
    f.write(QByteArray("[database]\0\x01\x02"
                       "db_server=x\0\0\0\x7f",
                       28));
    f.close();
    for (const char *verb : {"check", "upgrade"}) {
        Lauf l = db(ini, verb);
        EXPECT_EQ(l.rc, 1) << verb;
        EXPECT_TRUE(l.err.contains(QStringLiteral("(19904)"))) << verb << ": " << l.err.toStdString();
        EXPECT_TRUE(l.err.contains(QStringLiteral("kaputt.ini"))) << verb;
        // The message must name the INI itself and must not read as a missing database.
        EXPECT_FALSE(l.err.contains(QStringLiteral("nicht vorhanden"))) << verb;
    }
    // backup rejects the same unreadable INI with 19904.
    const Lauf b = cli_lauf({QStringLiteral("--config"), ini, QStringLiteral("db"), QStringLiteral("backup"),
                             tempOrdner() + QStringLiteral("/s.db")});
    EXPECT_EQ(b.rc, 1);
    EXPECT_TRUE(b.err.contains(QStringLiteral("(19904)"))) << b.err.toStdString();
}

TEST_P(CliDb, SicherungInEineDatei)
{
    const QString ini = schreibeIni();
    // The folder sicherung does not exist yet, so backup must create it before writing the file.
    const QString ziel = tempOrdner() + QStringLiteral("/sicherung/turnier.db");
    const Lauf l = cli_lauf({QStringLiteral("--config"), ini, QStringLiteral("db"), QStringLiteral("backup"), ziel});
    // On PostgreSQL, backup fails with exit 1 and a message mentioning pg_dump; the rest of the
    // test covers SQLite only.
    if (istPostgres()) {
        EXPECT_EQ(l.rc, 1);
        EXPECT_TRUE(l.err.contains(QStringLiteral("pg_dump"))) << l.err.toStdString();
        return;
    }
    EXPECT_EQ(l.rc, 0) << l.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(ziel));
    // No -wal file lies beside the copy, so the copy is a single file.
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral("-wal")));
    Tdm kopie;
    // The copy opens as a database of its own, and its version 5301 shows that its contents were
    // carried over.
    ASSERT_TRUE(kopie.verbinden({QString(), ziel, {}, {}, {}}));
    const auto v = db_version_lesen(kopie);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->nummer, 5301);
    // backup without a target path is a malformed call, exit 2.
    EXPECT_EQ(cli_lauf({QStringLiteral("--config"), ini, QStringLiteral("db"), QStringLiteral("backup")}).rc, 2);
}

} // namespace

// Registers both suites as parameterised tests; their bodies tell the backends apart through
// istPostgres.
OBITRACK_AUF_BEIDEN_DATENBANKEN(CliDbLeer);
OBITRACK_AUF_BEIDEN_DATENBANKEN(CliDb);

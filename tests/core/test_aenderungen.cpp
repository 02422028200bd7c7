// The change notifier and the table model: what a statement changes, when a
// change is reported (after the commit, once per transaction, never after a
// rollback, queued across threads) and how a model follows it.
#include "support/dbtest.h"

#include "core/aenderungsmelder.h"
#include "core/datenbank.h"
#include "core/schema.h"
#include "core/tabellenmodell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace obi;
using obi::test::DbTest;

namespace {

// ---- Statements --------------------------------------------------------------------

struct Fall {
    const char *sql;
    Aenderungen arten;
    bool zeilen;
};

// Each case gives a statement, the set of change kinds anweisungsziel must find and its zeilen
// flag; the table shows that blanks, line breaks, letter case, a schema prefix, quotes, "or
// replace" and "only" do not hide the table name.
TEST(Anweisungsziel, WasEineAnweisungAendert)
{
    const Aenderungen alle = alle_aenderungen();
    // Unknown tables map to Sonstige; statements that alter no data give the empty set; schema
    // statements, text the parser cannot place such as "delete starter", and empty text give every
    // kind; only insert, update and delete set zeilen, truncate does not.
    const Fall faelle[] = {
        {"insert into starter (STWKNR) values (?)", Aenderung::Teilnehmer, true},
        {"  INSERT   INTO Vereine(VEWKNR, VELOS) values (?, ?)", Aenderung::Vereine, true},
        {"insert into public.\"wk_liste\" select * from x", Aenderung::Kampfliste, true},
        {"insert or replace into tabpos values (1)", Aenderung::Nachschlagetabellen, true},
        {"update starter set STPLTZ = ? where STWKNR = ?", Aenderung::Teilnehmer, true},
        {"update\ngew_klassen set GKSTAT = 4", Aenderung::Gewichtsklassen, true},
        {"update only klassen set AKTEXT = ''", Aenderung::Altersklassen, true},
        {"delete from wk_protokoll where WPWKNR = ?", Aenderung::Kampfprotokoll, true},
        {"DELETE FROM matten_belegung", Aenderung::Matten, true},
        {"delete from listdef where LDLTYP = ?", Aenderung::Listenvorlagen, true},
        {"update wettkampf set WKBEZ = ?", Aenderung::Wettkaempfe, true},
        {"insert into bc_convert values (?, ?)", Aenderung::Barcodes, true},
        {"delete from vereinsliste", Aenderung::Vereinsliste, true},
        {"insert into temp_vereine values (?)", Aenderung::Importdaten, true},
        {"insert into neue_tabelle values (1)", Aenderung::Sonstige, true},
        {"truncate table starter", Aenderung::Teilnehmer, false},
        {"select * from starter", {}, false},
        {"SELECT pg_advisory_xact_lock(42)", {}, false},
        {"SAVEPOINT obi_nummer", {}, false},
        {"PRAGMA journal_mode=WAL", {}, false},
        {"create table x (a integer)", alle, false},
        {"alter table starter add STNEU integer", alle, false},
        {"drop view v_wkliste_kaempfe", alle, false},
        {"delete starter", alle, false},
        {"", alle, false},
    };
    for (const Fall &f : faelle) {
        const Anweisungsziel z = anweisungsziel(QString::fromUtf8(f.sql));
        // Streaming the statement names the failing case in the test output.
        EXPECT_EQ(z.arten, f.arten) << f.sql;
        EXPECT_EQ(z.zeilen, f.zeilen) << f.sql;
    }
}

// Every table the schema lists must map to a kind of its own, and a quoted upper-case name must
// map like the plain one.
TEST(Anweisungsziel, JedeTabelleDesSchemasHatIhreArt)
{
    for (const QString &tabelle : schema_tabellen())
        EXPECT_NE(aenderung_der_tabelle(tabelle), Aenderung::Sonstige) << tabelle.toStdString();
    EXPECT_EQ(aenderung_der_tabelle(QStringLiteral("\"STARTER\"")), Aenderung::Teilnehmer);
}

// ---- Helpers ------------------------------------------------------------------------

// Records every report of the notifier while it lives.
class Mitschnitt
{
public:
    Mitschnitt()
    {
        // The lambda captures this, so the connection must end before the object does, which the
        // destructor ensures.
        m_verbindung = QObject::connect(&aenderungsmelder(), &Aenderungsmelder::geaendert,
                                        [this](Aenderungen a) { meldungen.push_back(a); });
    }
    ~Mitschnitt() { QObject::disconnect(m_verbindung); }
    // Copying is forbidden because a copy would share the connection handle while its lambda still
    // points at the original, and destroying either would cut the other's recording.
    Mitschnitt(const Mitschnitt &) = delete;
    Mitschnitt &operator=(const Mitschnitt &) = delete;

    // Reports in order of arrival; tests check the count right after a statement, so a report from
    // this thread must already be here when the statement returns.
    std::vector<Aenderungen> meldungen;

private:
    QMetaObject::Connection m_verbindung;
};

// Runs the event loop until bedingung holds or two seconds passed.
bool warte_bis(const std::function<bool()> &bedingung)
{
    // The two-second limit keeps a lost report from hanging the test; each turn processes events
    // for at most 10 ms.
    QDeadlineTimer frist(2000);
    while (!bedingung() && !frist.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Checked once more so a condition met right at the deadline still counts as success.
    return bedingung();
}

// Lets the event loop run its pending zero timers.
void ereignisse()
{
    // Several passes let events that are posted while earlier ones run, such as a reading started
    // by a report, be handled as well.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Row type of the test model; los serves as its key.
struct Klub {
    int los = 0;
    QString name;
};

// Parameterised fixture: each TEST_P below runs once per parameter instantiated at the end of the
// file.
class Aenderungsmeldung : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base set-up skipped or failed there is no database to drain, so the drain is
        // skipped too.
        if (IsSkipped() || HasFatalFailure())
            return;
        ereignisse(); // nothing of the set-up is left pending
    }

    bool sql(const QString &text, const QVariantList &werte = {}) { return datenmodul().Execute_SQL(text, werte); }
    bool verein(int los, const QString &name)
    {
        // Every club lands in tournament 1, so a second call with the same los fails, which the
        // tests use to produce failing statements.
        return sql(QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME) values (1, ?, ?)"), {los, name});
    }

    // A model of the clubs of tournament 1 that counts its readings.
    std::unique_ptr<Tabellenmodell<Klub>> klubmodell(Aenderungen folgt)
    {
        enum { kLos, kName };
        // Two columns; only the draw number is right-aligned.
        auto m = std::make_unique<Tabellenmodell<Klub>>(QVector<Tabellenmodell<Klub>::Spalte> {
            {kLos, QStringLiteral("Los"), &Klub::los, rechtsbuendig},
            {kName, QStringLiteral("Verein"), &Klub::name},
        });
        // The key lets zeile_mit and schluessel find rows by draw number.
        m->setze_schluessel([](const Klub &k) { return k.los; });
        // Each call counts in m_lesungen, so tests can tell how often the model really read; a
        // failed query yields nullopt, which the model treats as a failed reading.
        m->setze_leser([this]() -> std::optional<QVector<Klub>> {
            ++m_lesungen;
            // Ordered by VELOS, so row 0 holds the lowest draw number.
            auto q = dm().abfrage(QStringLiteral("select VELOS, VENAME from vereine where VEWKNR = 1 order by VELOS"));
            if (!q)
                return std::nullopt;
            QVector<Klub> z;
            while (q->next())
                z.append({q->value(0).toInt(), q->value(1).toString()});
            return z;
        });
        // The model reads again only for reports of these kinds; an empty set makes it follow
        // nothing.
        m->folgen(folgt);
        return m;
    }

    // Fresh for each test, since gtest builds a new fixture per test.
    int m_lesungen = 0;
};

// ---- When a change is reported -------------------------------------------------------

TEST_P(Aenderungsmeldung, EinzelneAnweisungMeldetSofort)
{
    // Outside a transaction each statement reports on its own, before it returns.
    Mitschnitt m;
    ASSERT_TRUE(verein(1, QStringLiteral("JC")));
    ASSERT_EQ(m.meldungen.size(), 1u);
    EXPECT_EQ(m.meldungen[0], Aenderungen(Aenderung::Vereine));

    // A query, a failed statement and an update that meets no row change nothing.
    ASSERT_TRUE(datenmodul().abfrage(QStringLiteral("select * from vereine")));
    EXPECT_FALSE(sql(QStringLiteral("insert into vereine (VEWKNR, VELOS) values (1, 1)"))); // key taken
    // No starter of tournament 99 exists, so the update meets no row and must not report.
    ASSERT_TRUE(sql(QStringLiteral("update starter set STNAME = 'X' where STWKNR = 99")));
    EXPECT_EQ(m.meldungen.size(), 1u);
}

TEST_P(Aenderungsmeldung, TransaktionMeldetEinmalNachDemCommit)
{
    Mitschnitt m;
    {
        // All statements until commit belong to one transaction and report together.
        Transaktion t(datenmodul());
        ASSERT_TRUE(t.aktiv());
        ASSERT_TRUE(verein(1, QStringLiteral("JC")));
        ASSERT_TRUE(verein(2, QStringLiteral("TSV")));
        ASSERT_TRUE(sql(QStringLiteral("insert into starter (STWKNR, STSTNR, STLOS) values (1, 1, 1)")));
        {
            // The inner commit only ends the joined scope and reports nothing itself.
            Transaktion innen(datenmodul()); // joins the outer one
            ASSERT_TRUE(sql(QStringLiteral("update vereine set VENAME = 'JC Mitte' where VELOS = 1")));
            ASSERT_TRUE(innen.commit());
        }
        EXPECT_TRUE(m.meldungen.empty()); // other windows must not read half-done work
        ASSERT_TRUE(t.commit());
    }
    ASSERT_EQ(m.meldungen.size(), 1u);
    // One report carries the union of all kinds written in the transaction.
    EXPECT_EQ(m.meldungen[0], Aenderung::Vereine | Aenderung::Teilnehmer);
}

TEST_P(Aenderungsmeldung, RollbackMeldetNichts)
{
    Mitschnitt m;
    {
        Transaktion t(datenmodul());
        ASSERT_TRUE(verein(1, QStringLiteral("JC")));
        // Explicit rollback.
        t.rollback();
    }
    {
        // Left without commit.
        Transaktion t(datenmodul());
        // The destructor discards work that was never committed.
        ASSERT_TRUE(verein(1, QStringLiteral("JC")));
    }
    {
        // A failed statement dooms the whole transaction.
        Transaktion t(datenmodul());
        ASSERT_TRUE(verein(1, QStringLiteral("JC")));
        EXPECT_FALSE(verein(1, QStringLiteral("doppelt")));
        // The commit fails after the duplicate, so even the first insert of this block is lost.
        EXPECT_FALSE(t.commit());
    }
    EXPECT_TRUE(m.meldungen.empty());
    // Zero rows proves all three blocks were discarded, not just left unreported.
    EXPECT_EQ(datenmodul().einzelwert(QStringLiteral("select count(*) from vereine")).toInt(), 0);

    // The next transaction does not carry anything of the discarded ones.
    {
        Transaktion t(datenmodul());
        ASSERT_TRUE(sql(QStringLiteral("insert into wettkampf (WKWKNR) values (1)")));
        ASSERT_TRUE(t.commit());
    }
    ASSERT_EQ(m.meldungen.size(), 1u);
    EXPECT_EQ(m.meldungen[0], Aenderungen(Aenderung::Wettkaempfe));
}

TEST_P(Aenderungsmeldung, ArbeitsthreadMeldetInDenHauptthread)
{
    // Giving the connection this receiver as context makes the lambda run in the receiver's
    // thread, so a report from another thread is queued.
    QObject empfaenger; // lives in this (the main) thread
    std::vector<Aenderungen> erhalten;
    QThread *imThread = nullptr;
    QObject::connect(&aenderungsmelder(), &Aenderungsmelder::geaendert, &empfaenger, [&](Aenderungen a) {
        erhalten.push_back(a);
        imThread = QThread::currentThread();
    });

    // Written by the worker and read here; atomic so the flag is shared between threads without a
    // race.
    std::atomic<bool> ok {false};
    // The settings are copied before the thread starts so the worker opens its own connection with
    // them.
    const DbEinstellungen e = einstellungen();
    std::thread arbeiter([&] {
        // A connection belongs to the thread that opened it.
        Tdm eigener;
        if (!eigener.verbinden(e))
            return;
        // From here dm() in this thread returns the worker's own connection.
        Tdm::setze_thread_instanz(&eigener);
        ok = dm().Execute_SQL(QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME) values (1, 5, 'Waage')"));
        // Reset before eigener goes out of scope so no thread instance outlives it.
        Tdm::setze_thread_instanz(nullptr);
    });
    arbeiter.join();
    ASSERT_TRUE(ok);
    // After join the report was emitted but is still waiting in the main thread's queue.
    EXPECT_TRUE(erhalten.empty()); // queued: not in the worker, not yet here
    ASSERT_TRUE(warte_bis([&] { return !erhalten.empty(); }));
    EXPECT_EQ(erhalten[0], Aenderungen(Aenderung::Vereine));
    EXPECT_EQ(imThread, QCoreApplication::instance()->thread());
}

// ---- The model -------------------------------------------------------------------------

TEST_P(Aenderungsmeldung, ModellZeigtSpaltenUndSchluessel)
{
    // Inserted out of order to show the model sorts by draw number.
    ASSERT_TRUE(verein(7, QStringLiteral("JC")));
    ASSERT_TRUE(verein(3, QStringLiteral("TSV")));
    auto m = klubmodell({});
    ASSERT_TRUE(m->lesen());
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Verein"));
    // Row 0 is draw number 3, the lower of the two.
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("JC"));
    // The right-aligned column answers the alignment role with rechtsbuendig's value.
    EXPECT_EQ(m->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(rechtsbuendig.toInt()));
    // Draw number 7 sits in row 1; an unknown key gives -1.
    EXPECT_EQ(m->zeile_mit(7), 1);
    EXPECT_EQ(m->zeile_mit(8), -1);
    EXPECT_EQ(m->schluessel(0), QVariant(3));
}

TEST_P(Aenderungsmeldung, ModellFolgtCommitEinmalUndNichtDemRollback)
{
    auto m = klubmodell(Aenderung::Vereine);
    ASSERT_TRUE(m->lesen());
    // One reading so far: the explicit lesen.
    ASSERT_EQ(m_lesungen, 1);
    int nachgelesen = 0;
    // Counts the readings started by reports.
    QObject::connect(m.get(), &Tabellenmodellbasis::nachgelesen, [&] { ++nachgelesen; });

    {
        Transaktion t(datenmodul());
        ASSERT_TRUE(verein(1, QStringLiteral("JC")));
        ASSERT_TRUE(verein(2, QStringLiteral("TSV")));
        ASSERT_TRUE(sql(QStringLiteral("update vereine set VENAME = 'JC Mitte' where VELOS = 1")));
        ASSERT_TRUE(t.commit());
    }
    // The commit only schedules the reading; it happens on a later event-loop turn.
    EXPECT_EQ(m->rowCount(), 0); // read on the next event-loop turn, not inside the writer
    ASSERT_TRUE(warte_bis([&] { return m->rowCount() == 2; }));
    // Extra turns give a second, unwanted reading the chance to show up.
    ereignisse();
    EXPECT_EQ(m_lesungen, 2); // one reading for the whole transaction
    EXPECT_EQ(nachgelesen, 1);
    EXPECT_EQ(m->zeile(0).name, QStringLiteral("JC Mitte"));
    // A successful reading clears the stale flag.
    EXPECT_FALSE(m->veraltet());

    {
        Transaktion t(datenmodul());
        ASSERT_TRUE(verein(3, QStringLiteral("Weg")));
    } // rolled back
    // Several statements outside a transaction in one turn: one reading.
    ASSERT_TRUE(sql(QStringLiteral("update vereine set VENAME = 'A' where VELOS = 1")));
    ASSERT_TRUE(sql(QStringLiteral("update vereine set VENAME = 'B' where VELOS = 2")));
    ereignisse();
    // Three readings: the first lesen, the transaction and the two updates; the rollback added
    // none.
    EXPECT_EQ(m_lesungen, 3);
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->zeile(1).name, QStringLiteral("B"));

    // Kinds it does not follow leave it alone.
    ASSERT_TRUE(sql(QStringLiteral("insert into wettkampf (WKWKNR) values (1)")));
    ereignisse();
    // A report about tournaments alone does not match the followed kind.
    EXPECT_EQ(m_lesungen, 3);
}

TEST_P(Aenderungsmeldung, ZurueckgehaltenesModellLiestErstNachDemBearbeiten)
{
    ASSERT_TRUE(verein(1, QStringLiteral("JC")));
    auto m = klubmodell(Aenderung::Vereine);
    ASSERT_TRUE(m->lesen());
    // While held back the model only notes that it is stale and keeps its rows.
    m->zurueckhalten(true); // the window is in its changed state
    ASSERT_TRUE(sql(QStringLiteral("update vereine set VENAME = 'Neu' where VELOS = 1")));
    ereignisse();
    EXPECT_EQ(m_lesungen, 1);
    EXPECT_TRUE(m->veraltet());
    EXPECT_EQ(m->zeile(0).name, QStringLiteral("JC"));

    m->zurueckhalten(false);
    // Releasing schedules the reading for the event loop instead of reading at once.
    EXPECT_EQ(m_lesungen, 1); // not inside the window's state change
    ereignisse();
    EXPECT_EQ(m_lesungen, 2);
    EXPECT_EQ(m->zeile(0).name, QStringLiteral("Neu"));

    // The window's own reading after its save covers the change it made.
    ASSERT_TRUE(sql(QStringLiteral("update vereine set VENAME = 'Selbst' where VELOS = 1")));
    // The model's own lesen already covers the report of the update, so the queued reading is
    // dropped and the count rises by one, not two.
    ASSERT_TRUE(m->lesen());
    ereignisse();
    EXPECT_EQ(m_lesungen, 3);
}

TEST_P(Aenderungsmeldung, GeleertesModellFolgtBisZumNaechstenLesen)
{
    auto m = klubmodell(Aenderung::Vereine);
    ASSERT_TRUE(m->lesen());
    // An emptied model ignores reports until it is read again.
    m->leeren(); // a dialog that is closed but kept
    ASSERT_TRUE(verein(1, QStringLiteral("JC")));
    ereignisse();
    EXPECT_EQ(m_lesungen, 1);
    EXPECT_EQ(m->rowCount(), 0);
    ASSERT_TRUE(m->lesen());
    ASSERT_TRUE(verein(2, QStringLiteral("TSV")));
    ereignisse();
    // Three readings: the first, the explicit one after leeren and the one the insert's report
    // started.
    EXPECT_EQ(m_lesungen, 3);
    EXPECT_EQ(m->rowCount(), 2);
}

TEST_P(Aenderungsmeldung, FehlgeschlagenesNachlesenBehaeltDieZeilen)
{
    ASSERT_TRUE(verein(1, QStringLiteral("JC")));
    auto m = klubmodell(Aenderung::Vereine);
    ASSERT_TRUE(m->lesen());
    bool fehler = false;
    // The replacement reader does not count in m_lesungen; fehler decides whether it fails.
    m->setze_leser([&fehler]() -> std::optional<QVector<Klub>> {
        if (fehler)
            return std::nullopt;
        return QVector<Klub> {{1, QStringLiteral("wieder da")}};
    });
    std::vector<bool> ergebnisse;
    QObject::connect(m.get(), &Tabellenmodellbasis::nachgelesen, [&](bool ok) { ergebnisse.push_back(ok); });
    fehler = true;
    ASSERT_TRUE(sql(QStringLiteral("update vereine set VENAME = 'X' where VELOS = 1")));
    ereignisse();
    // The report started one reading, and nachgelesen reported it as failed.
    ASSERT_EQ(ergebnisse, std::vector<bool> {false});
    EXPECT_EQ(m->zeile(0).name, QStringLiteral("JC"));
    // The old rows stay and the model is marked stale.
    EXPECT_TRUE(m->veraltet());

    // The next change tries again; a failed reading of the window's own empties the model.
    fehler = false;
    ASSERT_TRUE(sql(QStringLiteral("update vereine set VENAME = 'Y' where VELOS = 1")));
    ereignisse();
    EXPECT_EQ(m->zeile(0).name, QStringLiteral("wieder da"));
    fehler = true;
    // A failed explicit reading clears the rows instead of keeping them.
    EXPECT_FALSE(m->lesen());
    EXPECT_EQ(m->rowCount(), 0);
}

} // namespace

// Instantiates the TEST_P tests of this fixture for the parameters the macro supplies.
OBITRACK_AUF_BEIDEN_DATENBANKEN(Aenderungsmeldung);

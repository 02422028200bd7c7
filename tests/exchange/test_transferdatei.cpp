// Writing and reading transfer files on a real database (SQLite and
// PostgreSQL): the expected file byte for byte, renumbering in new and merge
// mode, club matching, and files that must change nothing.
#include "transfer_testdaten.h"

#include "support/dbtest.h"
#include "support/texte.h"

#include "core/aenderungsmelder.h"
#include "core/textcodec.h"
#include "core/zustand.h"
#include "exchange/textdatei.h"
#include "exchange/transferdatei.h"
#include "register/wettkampf.h"

#include <QFile>
#include <QSqlRecord>

using namespace obi;

namespace {

// Reads the expected export of tournament 3, byte for byte; a failed open is only an expectation
// failure, so the test goes on with an empty array and every comparison against it then fails.
QByteArray golden()
{
    QFile f(test::testdatei("transfer_klein.ob4"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Builds a file the way the exporter lays it out: lines joined by CR LF, one more CR LF after the
// last line, and the whole text encoded as Windows-1252.
QByteArray aus_zeilen(const QStringList &zeilen)
{
    return nach_windows1252(zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Fixture on a logged-in database that also carries the transfer test data and a test club;
// OBITRACK_AUF_BEIDEN_DATENBANKEN at the end runs every test on SQLite and on PostgreSQL.
class Transferdatei : public test::AngemeldetDbTest
{
protected:
    void SetUp() override
    {
        AngemeldetDbTest::SetUp();
        // The base setup may skip the test (engine not available) or fail; inserting test data
        // then would run against a database that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both data sets are needed by every test; on failure the database's last error is
        // printed.
        ASSERT_TRUE(test::transfer_testdaten(datenmodul()) && test::transfer_testverein(datenmodul()))
            << datenmodul().letzter_fehler().toStdString();
    }

    // ziel 0 is new mode, where the file's WK record creates a new tournament (4 in these tests);
    // any other number merges into that existing tournament.
    TransferImport importieren(const QByteArray &inhalt, int ziel = 0)
    {
        // A fresh protocol for each call, so the tests compare only the lines of this one import
        // and not those of an earlier one.
        m_protokoll = Protokoll();
        return transfer_importieren(datenmodul(), inhalt, ziel, m_protokoll);
    }

    // Every row of every tournament table, to show that nothing changed.
    QStringList bestand()
    {
        QStringList zeilen;
        for (const WettkampfTabelle &t : wettkampf_tabellen()) {
            // Reads each tournament table in full; a failed query is only recorded, and the loop
            // below then skips that table.
            auto q = datenmodul().abfrage(QStringLiteral("select * from ") + QString::fromLatin1(t.tabelle));
            EXPECT_TRUE(q.has_value());
            while (q && q->next()) {
                // Each row starts with its table name, so equal rows of different tables stay
                // distinct.
                QStringList werte {QString::fromLatin1(t.tabelle)};
                for (int i = 0; i < q->record().count(); ++i)
                    werte << q->value(i).toString();
                zeilen << werte.join(u'|');
            }
        }
        // Sorted, because neither engine guarantees row order for a plain select; without it equal
        // contents could compare unequal.
        zeilen.sort();
        return zeilen;
    }

    // Returns one text column; on a query failure the test is marked failed and an empty list is
    // returned, so the following comparison also fails.
    QStringList spalte(const QString &sql, const QVariantList &werte = {})
    {
        auto l = datenmodul().textspalte(sql, werte);
        EXPECT_TRUE(l.has_value()) << sql.toStdString();
        return l.value_or(QStringList());
    }

    // Protocol of the last importieren call, read by the tests after it returns.
    Protokoll m_protokoll;
};

TEST_P(Transferdatei, ExportEntsprichtDerErwartetenDatei)
{
    // The fixed date from transfer_testdatum makes the date in the file match the expected file;
    // an empty age class means all of them.
    const TransferExport e = transfer_schreiben(datenmodul(), 3, {}, test::transfer_testdatum());
    ASSERT_TRUE(e.ok);
    EXPECT_FALSE(e.wettkampf_fehlt);
    EXPECT_EQ(e.daten, golden()) << aus_windows1252(e.daten).toStdString();
    EXPECT_EQ(e.teilnehmer, 3);
}

TEST_P(Transferdatei, ExportEinerAltersklasseMitAllenVereinen)
{
    // The filter "u15W  " has a different case and trailing blanks and must still select U15W.
    const TransferExport e = transfer_schreiben(datenmodul(), 3, QStringLiteral("u15W  "), test::transfer_testdatum());
    ASSERT_TRUE(e.ok);
    QStringList erwartet = aus_windows1252(golden()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The expected file is the full one without every line that names the class Männer.
    erwartet.removeIf([](const QString &z) { return z.contains(QStringLiteral("Männer;")); });
    EXPECT_EQ(aus_windows1252(e.daten), erwartet.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // All three clubs are still written, although only the U15W participants are.
    EXPECT_EQ(e.vereine, 3);
    // The check ignores case: "männer" is found, U18 is not in tournament 3.
    EXPECT_TRUE(transfer_altersklasse_da(datenmodul(), 3, QStringLiteral("männer")));
    EXPECT_FALSE(transfer_altersklasse_da(datenmodul(), 3, QStringLiteral("U18")));
}

TEST_P(Transferdatei, OhneWettkampfsatzWirdDieDateiTrotzdemFertig)
{
    // Tournament 8 has participants but no row in the tournament table; the export still succeeds
    // and only sets wettkampf_fehlt.
    const TransferExport e = transfer_schreiben(datenmodul(), 8, {}, test::transfer_testdatum());
    ASSERT_TRUE(e.ok);
    EXPECT_TRUE(e.wettkampf_fehlt);
    const QStringList zeilen = aus_windows1252(e.daten).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 3 + 4 * 1 + 1);
    // The file still ends with its Co end line, which the reader requires.
    EXPECT_TRUE(zeilen.last().startsWith(QStringLiteral("Co")));
}

TEST_P(Transferdatei, ExportUndImportNeuErgibtDenselbenWettkampf)
{
    // Default ziel 0, new mode.
    const TransferImport r = importieren(golden());
    ASSERT_TRUE(r.ok) << m_protokoll.zeilen().join(u'\n').toStdString();
    EXPECT_EQ(r.wettkampf, 4);
    // In a new tournament every club is created and keeps the lot it had in the file, since none
    // is taken yet.
    EXPECT_EQ(m_protokoll.zeilen(),
              texte({"Wettkampf 4 angelegt", "Verein JC Süd angelegt (LosNr 5) --> alte Losnummer: 5",
                     "Verein TSV Nord angelegt (LosNr 7) --> alte Losnummer: 7",
                     "Verein Budokan Lahr angelegt (LosNr 9) --> alte Losnummer: 9",
                     "Übernommen in Wettkampf 4: 2 Altersklassen, 4 Gewichtsklassen, 3 Vereine neu, 0 Vereine "
                     "gefunden, 3 Teilnehmer"}));

    // The new tournament writes the same file, but for its number.
    const TransferExport wieder = transfer_schreiben(datenmodul(), 4, {}, test::transfer_testdatum());
    ASSERT_TRUE(wieder.ok);
    QByteArray erwartet = golden();
    // Only the tournament number in the WK record may differ from the original export.
    erwartet.replace("WK;3;", "WK;4;");
    EXPECT_EQ(wieder.daten, erwartet) << aus_windows1252(wieder.daten).toStdString();

    // Start numbers 1, 2, 3 in the order of the old ones; lots kept (they are
    // free in a new tournament); fractional weights and fee stay.
    EXPECT_EQ(spalte(QStringLiteral("select STSTNR || ':' || STNAME || ':' || STLOS || ':' || STSTAT "
                                    "from starter where STWKNR = 4 order by STSTNR")),
              texte({"1:Brändle:5:0", "2:O´Neil:7:0", "3:Kurz:9:0"}));
    // Weights are compared as numbers, because the two engines may render the same numeric value
    // as different text (72 against 72.0).
    QVector<double> gewichte;
    for (const QString &g : spalte(QStringLiteral("select STGEWN from starter where STWKNR = 4 order by STSTNR")))
        gewichte << g.toDouble();
    EXPECT_EQ(gewichte, (QVector<double> {39.5, 72.0, 43.25}));
    // New clubs remember the file's lot in VEALOS; the counters VEANZA and VESGLD start at zero.
    EXPECT_EQ(spalte(QStringLiteral("select VELOS || ':' || VEALOS || ':' || VEANZA || ':' || VESGLD from vereine "
                                    "where VEWKNR = 4 order by VELOS")),
              texte({"5:5:0:0", "7:7:0:0", "9:9:0:0"}));
    // Ordered by age class id, then sort order; every class starts with status 0 and no mat.
    EXPECT_EQ(spalte(QStringLiteral("select GKGEWK || ':' || GKSTAT || ':' || coalesce(GKMATT, '-') from gew_klassen "
                                    "where GKWKNR = 4 order by GKAKID, GKSORT")),
              texte({"-73:0:-", "-40:0:-", "-44:0:-", "+63:0:-"}));
    // The fee "12,5" in the WK record arrives as 12.5.
    EXPECT_DOUBLE_EQ(
        datenmodul().einzelwert(QStringLiteral("select WKSGLD from wettkampf where WKWKNR = 4")).toDouble(), 12.5);
    // WKUSER is the user the fixture logged in as.
    EXPECT_EQ(spalte(QStringLiteral("select WKUSER || ':' || WKFLDS from wettkampf where WKWKNR = 4")),
              texte({"tester:0"}));
}

TEST_P(Transferdatei, GebuehrMitZweiNachkommastellen)
{
    QByteArray datei = golden();
    // "12,50" must read as the same 12.5 as "12,5".
    datei.replace(";12,5;", ";12,50;");
    ASSERT_TRUE(importieren(datei).ok);
    EXPECT_DOUBLE_EQ(
        datenmodul().einzelwert(QStringLiteral("select WKSGLD from wettkampf where WKWKNR = 4")).toDouble(), 12.5);
}

TEST_P(Transferdatei, MischenEinerAltersklasseErgaenztNurFehlendes)
{
    Tdm &d = datenmodul();
    // Target tournament 1 already holds U15W with only the -40 class, so only the missing classes
    // may be added.
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Ziel')")));
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKMW) values (1, 'U15W', 'W')")));
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral(
        "insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, 'U15W', '-40', 1, 40)")));
    // VEALOS of an earlier import is forgotten; names match regardless of case.
    ASSERT_TRUE(d.Execute_SQL(
        QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEALOS) values (1, 5, 'TSV Nord', 9), "
                       "(1, 6, ?, null), (1, 9, 'Fremd', 0)"),
        {QStringLiteral("jc süd")}));
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STNAME, STLOS) values "
                                             "(1, 1, 'U15W', 'Alt', 5), (1, 7, 'U15W', 'Alt2', 6)")));
    // Exports only U15W of tournament 3; "U15w" shows that the match ignores case. No date is
    // given here.
    const TransferExport e = transfer_schreiben(d, 3, QStringLiteral("U15w"));
    ASSERT_TRUE(e.ok);

    // Merge into tournament 1.
    const TransferImport r = importieren(e.daten, 1);
    ASSERT_TRUE(r.ok) << m_protokoll.zeilen().join(u'\n').toStdString();
    EXPECT_EQ(r.wettkampf, 1);
    // JC Süd is found under the lowercase name "jc süd" on lot 6 and TSV Nord on lot 5; Budokan
    // Lahr would like lot 9, which Fremd holds, so it gets 10. No age class is new, and -44 and
    // +63 are the two new weight classes.
    EXPECT_EQ(m_protokoll.zeilen(),
              texte({"Verein JC Süd gefunden (LosNr 6) --> alte Losnummer: 5",
                     "Verein TSV Nord gefunden (LosNr 5) --> alte Losnummer: 7",
                     "Verein Budokan Lahr angelegt (LosNr 10) --> alte Losnummer: 9",
                     "Übernommen in Wettkampf 1: 0 Altersklassen, 2 Gewichtsklassen, 1 Vereine neu, 2 Vereine "
                     "gefunden, 2 Teilnehmer"}));
    EXPECT_EQ(spalte(QStringLiteral("select AKAKID from klassen where AKWKNR = 1")), texte({"U15W"}));
    EXPECT_EQ(spalte(QStringLiteral("select GKAKID || GKGEWK from gew_klassen where GKWKNR = 1 order by GKSORT")),
              texte({"U15W-40", "U15W-44", "U15W+63"}));
    // Everyone is added, after the highest start number, and follows the
    // club; a new club takes the next lot free in the target.
    EXPECT_EQ(spalte(QStringLiteral("select STSTNR || ':' || STAKID || ':' || STNAME || ':' || STLOS from starter "
                                    "where STWKNR = 1 order by STSTNR")),
              texte({"1:U15W:Alt:5", "7:U15W:Alt2:6", "8:U15W:Brändle:6", "9:U15W:Kurz:10"}));
    // VEALOS is rewritten to the file's lot for each matched club (TSV Nord 9 becomes 7, JC Süd
    // null becomes 5), Fremd keeps 0, and the new club stores 9.
    EXPECT_EQ(spalte(QStringLiteral("select VELOS || ':' || VEALOS from vereine where VEWKNR = 1 order by VELOS")),
              texte({"5:7", "6:5", "9:0", "10:9"}));

    // The same file again stores everyone twice; the clubs are found again.
    ASSERT_TRUE(importieren(e.daten, 1).ok);
    // Participants are not matched, so 4 + 2 = 6; the clubs are found by name again, so there are
    // still 4.
    EXPECT_EQ(d.anzahl_Saetze(QStringLiteral("select * from starter where STWKNR = 1")), 6);
    EXPECT_EQ(d.anzahl_Saetze(QStringLiteral("select * from vereine where VEWKNR = 1")), 4);
}

TEST_P(Transferdatei, ImportMeldetDieNeuenSaetze)
{
    // The register and the club grids follow the notifier: an import that
    // reports nothing leaves them showing the old rows.
    const TransferExport e = transfer_schreiben(datenmodul(), 3);
    ASSERT_TRUE(e.ok);
    std::vector<Aenderungen> meldungen;
    // Collects every change report emitted while the import runs.
    const auto verbindung = QObject::connect(&aenderungsmelder(), &Aenderungsmelder::geaendert,
                                             [&meldungen](Aenderungen a) { meldungen.push_back(a); });
    ASSERT_TRUE(importieren(e.daten).ok);
    // Disconnected before meldungen goes out of scope, since the lambda holds it by reference.
    QObject::disconnect(verbindung);
    ASSERT_EQ(meldungen.size(), size_t(1)); // once, at the commit
    EXPECT_TRUE(meldungen.front().testFlag(Aenderung::Teilnehmer));
    EXPECT_TRUE(meldungen.front().testFlag(Aenderung::Vereine));
    EXPECT_TRUE(meldungen.front().testFlag(Aenderung::Altersklassen));
}

TEST_P(Transferdatei, ZweiVereineGleichenNamens)
{
    // Target 1 has a club TSV on lot 8 and a club named Anderer on lot 2.
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Ziel')")));
    ASSERT_TRUE(datenmodul().Execute_SQL(
        QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME) values (1, 8, 'TSV'), (1, 2, 'Anderer')")));
    // Two clubs of the same name TSV on lots 2 and 8, told apart by their place (A, B), each with
    // one participant; the file has no WK record, so it only suits merge mode as it stands.
    const QByteArray datei = aus_zeilen(
        texte({"--- Obitrack -- 5.3.02", "AK;U9;;0;0;;M", "GK;U9;-30;1;;30", "VE;2;TSV;BW;;A;TSV;1",
               "VE;8;TSV;BW;;B;TSV;1", "ST;U9;Erster;A;-30;2015;2;0;;;30", "ST;U9;Zweiter;B;-30;2015;8;0;;;30", "Co"}));

    // New mode: the first is created on its lot, the second on the next free one from its own.
    ASSERT_TRUE(importieren(QByteArray(datei).replace("AK;U9;", "WK;1;Neu;;20240101;;0;;0;0;0;0\r\nAK;U9;")).ok)
        << m_protokoll.zeilen().join(u'\n').toStdString();
    EXPECT_EQ(spalte(QStringLiteral("select VELOS || ':' || VEALOS || ':' || VEORT from vereine where VEWKNR = 4 "
                                    "order by VELOS")),
              texte({"2:2:A", "8:8:B"}));

    // Merge: the first is matched with the target's club, the second created.
    ASSERT_TRUE(importieren(datei, 1).ok) << m_protokoll.zeilen().join(u'\n').toStdString();
    // The file's lot 2 finds the target's TSV on lot 8; the file's lot 8 may not match the same
    // club again and is created on the next free lot counting up from 8, which is 9.
    EXPECT_EQ(m_protokoll.zeilen().mid(0, 2),
              texte({"Verein TSV gefunden (LosNr 8) --> alte Losnummer: 2",
                     "Verein TSV angelegt (LosNr 9) --> alte Losnummer: 8"}));
    // Each participant follows its club's new lot: Erster to 8, Zweiter to 9.
    EXPECT_EQ(spalte(QStringLiteral("select STNAME || ':' || STLOS from starter where STWKNR = 1 order by STSTNR")),
              texte({"Erster:8", "Zweiter:9"}));
}

TEST_P(Transferdatei, FehlerhafteDateienAendernNichts)
{
    // Snapshot of every tournament table, compared after all the refused imports.
    const QStringList vorher = bestand();
    const QByteArray voll = golden();
    QVector<QByteArray> dateien;
    // Cut after every line but the last, and in the middle of records.
    for (qsizetype pos = voll.indexOf('\n'); pos >= 0 && pos + 1 < voll.size(); pos = voll.indexOf('\n', pos + 1))
        dateien << voll.left(pos + 1);
    // A cut 20 bytes into the first participant of the Männer class, in the middle of a record.
    dateien << voll.left(voll.indexOf("ST;M") + 20);
    // A letter in a numeric field.
    dateien << QByteArray(voll).replace("2011;9;2;", "2011;9;zwei;");
    // An unknown record kind.
    dateien << QByteArray(voll).replace("VE;7;", "VX;7;");
    // A semicolon in place of the decimal comma adds one field to the record.
    dateien << QByteArray(voll).replace("39,5", "39;5");
    for (const QByteArray &datei : dateien) {
        // Every broken file is refused both in new mode and when merging into tournament 3.
        for (const int ziel : {0, 3}) {
            const TransferImport r = importieren(datei, ziel);
            EXPECT_FALSE(r.ok);
            EXPECT_GT(r.zeile, 0);
            // Exactly two lines: the reason, prefixed with the file line it names, and the note
            // that nothing was stored.
            ASSERT_EQ(m_protokoll.zeilen().size(), 2);
            EXPECT_TRUE(m_protokoll.zeilen().first().startsWith(QStringLiteral("Zeile %1: ").arg(r.zeile)))
                << m_protokoll.zeilen().first().toStdString();
            EXPECT_EQ(m_protokoll.zeilen().last(),
                      QStringLiteral("Import abgebrochen - die Datenbank bleibt unverändert"));
        }
    }
    // No table changed by any of the refused imports.
    EXPECT_EQ(bestand(), vorher);
}

TEST_P(Transferdatei, AbgelehnterSatzMachtAllesRueckgaengig)
{
    // The trigger refuses only the participant Kurz, the last ST record, so everything before it
    // is already stored when the import fails.
    Tdm &d = datenmodul();
    // The last participant is refused by the database after everything before it was stored.
    if (istPostgres()) {
        // PostgreSQL needs a trigger function in plpgsql; SQLite below uses raise(abort) in the
        // trigger body.
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral(
            "create function nicht_kurz() returns trigger as $$ begin if new.STNAME = 'Kurz' then raise exception "
            "'abgelehnt'; end if; return new; end $$ language plpgsql")));
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral(
            "create trigger nicht_kurz before insert on starter for each row execute function nicht_kurz()")));
    } else {
        ASSERT_TRUE(d.Execute_SQL(QStringLiteral("create trigger nicht_kurz before insert on starter when "
                                                 "new.STNAME = 'Kurz' begin select raise(abort, 'abgelehnt'); end")));
    }
    const QStringList vorher = bestand();
    for (const int ziel : {0, 3}) {
        // Both modes must undo all records stored before the refused one.
        const TransferImport r = importieren(golden(), ziel);
        EXPECT_FALSE(r.ok);
        // The database error is reported at the file line of Kurz's ST record, 20.
        EXPECT_EQ(r.zeile, 20);
        ASSERT_FALSE(m_protokoll.zeilen().isEmpty());
        EXPECT_TRUE(m_protokoll.zeilen().first().startsWith(QStringLiteral("Zeile 20: ST-Satz nicht gespeichert")))
            << m_protokoll.zeilen().first().toStdString();
        EXPECT_EQ(bestand(), vorher);
    }
    // After the failures no transaction may be left open.
    EXPECT_EQ(d.transaktionsTiefe(), 0);
}

// A participant whose age class, weight class or club the file does not
// hold before it would be stored where no list, class or club knows it.
TEST_P(Transferdatei, TeilnehmerAusserhalbDerDateiWirdAbgelehnt)
{
    // Start of Kurz's ST record in the expected file; most cases replace it by a variant.
    const QByteArray kurz = "ST;U15w;Kurz;Lucja;-44;2011;9;";
    // von is replaced by nach; zeile and grund are the file line and the reason the refusal must
    // name.
    const struct {
        const char *name;
        QByteArray von, nach;
        int zeile;
        const char *grund;
    } faelle[] = {
        {"altersklasse", kurz, "ST;U21;Kurz;Lucja;-44;2011;9;", 20, "Altersklasse „U21“ steht nicht in der Datei"},
        {"gewichtsklasse", kurz, "ST;U15w;Kurz;Lucja;-999;2011;9;", 20,
         "Gewichtsklasse „-999“ steht nicht in der Datei"},
        {"gewichtsklasse einer anderen altersklasse", kurz, "ST;U15w;Kurz;Lucja;-73;2011;9;", 20,
         "Gewichtsklasse „-73“ steht nicht in der Datei"},
        {"losnummer", kurz, "ST;U15w;Kurz;Lucja;-44;2011;777;", 20, "Losnummer „777“ steht nicht in der Datei"},
        {"ohne losnummer", kurz, "ST;U15w;Kurz;Lucja;-44;2011;;", 20, "Losnummer „“ steht nicht in der Datei"},
        {"verein nach dem teilnehmer", "VE;9;Budokan Lahr;BW;;Lahr;BUDOKAN LAHR;1\r\n", "", 19,
         "Losnummer „9“ steht nicht in der Datei"},
        {"gewichtsklasse ohne altersklasse", "GK;U15w;-40;", "GK;U21;-40;", 10,
         "GK-Satz abgelehnt: Gewichtsklasse U21 -40: Altersklasse „U21“ steht nicht in der Datei"},
    };
    const QStringList vorher = bestand();
    for (const auto &f : faelle) {
        QByteArray datei = golden();
        ASSERT_TRUE(datei.contains(f.von)) << f.name;
        datei.replace(f.von, f.nach);
        if (QByteArray(f.name) == "verein nach dem teilnehmer")
            datei.replace("Co -- ", "VE;9;Budokan Lahr;BW;;Lahr;BUDOKAN LAHR;1\r\nCo -- ");
        // Each case is checked in new mode and when merging into tournament 3.
        for (const int ziel : {0, 3}) {
            const TransferImport r = importieren(datei, ziel);
            EXPECT_FALSE(r.ok) << f.name;
            EXPECT_EQ(r.zeile, f.zeile) << f.name;
            ASSERT_EQ(m_protokoll.zeilen().size(), 2) << f.name;
            EXPECT_TRUE(m_protokoll.zeilen().first().startsWith(QStringLiteral("Zeile %1: ").arg(f.zeile)))
                << f.name << ": " << m_protokoll.zeilen().first().toStdString();
            EXPECT_TRUE(m_protokoll.zeilen().first().contains(QString::fromUtf8(f.grund)))
                << f.name << ": " << m_protokoll.zeilen().first().toStdString();
        }
    }
    // No case changed any table.
    EXPECT_EQ(bestand(), vorher);
}

TEST_P(Transferdatei, ZielOderWettkampfFehlt)
{
    const QStringList vorher = bestand();
    // Merging into a tournament that does not exist is refused.
    EXPECT_FALSE(importieren(golden(), 99).ok);
    EXPECT_EQ(m_protokoll.zeilen().first(), QStringLiteral("Wettkampf 99 gibt es nicht"));
    QByteArray ohneWk = golden();
    // Cuts the WK record out of the file: everything from "WK;" up to the first "AK;".
    ohneWk.remove(ohneWk.indexOf("WK;"), ohneWk.indexOf("AK;") - ohneWk.indexOf("WK;"));
    EXPECT_FALSE(importieren(ohneWk).ok);
    // New mode needs the WK record to create a tournament.
    EXPECT_EQ(m_protokoll.zeilen().first(), QStringLiteral("die Datei enthält keinen Wettkampf (WK-Satz)"));
    // Merge mode skips the tournament line.
    EXPECT_TRUE(importieren(ohneWk, 3).ok);
    // Tournament 3 had 3 participants; the merge adds the file's 3.
    EXPECT_EQ(datenmodul().anzahl_Saetze(QStringLiteral("select * from starter where STWKNR = 3")), 6);
    // The merge stored something, so the snapshot differs.
    EXPECT_NE(bestand(), vorher);
}

TEST_P(Transferdatei, TexteMitSemikolonUndZeilenumbruchBleibenLesbar)
{
    Tdm &d = datenmodul();
    // Semicolons, CR LF and a tab in the note, and a semicolon in the name.
    ASSERT_TRUE(
        d.Execute_SQL(QStringLiteral("update starter set STTEXT = ?, STNAME = ? where STWKNR = 3 and STSTNR = 11"),
                      {QStringLiteral("a;b\r\nc\td"), QStringLiteral("Ano;nym")}));
    const TransferExport e = transfer_schreiben(d, 3);
    ASSERT_TRUE(importieren(e.daten).ok) << m_protokoll.zeilen().join(u'\n').toStdString();
    // Start number 11 of tournament 3 is start number 1 in the new tournament 4; each semicolon
    // came back as a comma and each of CR, LF and tab as one blank, so "a;b\r\nc\td" reads "a,b  c
    // d".
    EXPECT_EQ(spalte(QStringLiteral("select STNAME || '|' || STTEXT from starter where STWKNR = 4 and STSTNR = 1")),
              texte({"Ano,nym|a,b  c d"}));
}

OBITRACK_AUF_BEIDEN_DATENBANKEN(Transferdatei);

} // namespace

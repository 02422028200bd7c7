// The club-list download against a local web server, on both engines, and
// the text step alone.
#include "testserver.h"

#include "support/dbtest.h"
#include "support/texte.h"

#include "core/datenbank.h"
#include "exchange/protokoll.h"
#include "exchange/vereinsdownload.h"

using namespace obi;
using obi::test::Testserver;

namespace {

// Fixture with the club list table: lot RL is the federation of the download, whose rows are
// replaced; NW and the club without federation must stay.
class Vereinsdownload : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // One old club of the federation, two of others (one without federation).
        ASSERT_TRUE(sql("insert into vereinsliste (VLVEID, VLVERN, VLNAME, VLVERB, VLNAME_UPC) values "
                        "(1, 'Alt (1)', 'Alt', 'RL', 'ALT'), (500, 'Nord (500)', 'Nord', 'NW', 'NORD'), "
                        "(501, 'Ohne', 'Ohne', null, 'OHNE')"));
    }

    // Runs one SQL text, taken as UTF-8.
    bool sql(const char *text) { return datenmodul().Execute_SQL(QString::fromUtf8(text)); }

    // Every row as "id|VLVERN|VLNAME|VLVERB|VLNAME_UPC", ordered by id.
    QStringList zeilen()
    {
        QStringList z;
        auto q = datenmodul().abfrage(
            QStringLiteral("select VLVEID, VLVERN, VLNAME, VLVERB, VLNAME_UPC from vereinsliste order by VLVEID"));
        EXPECT_TRUE(q.has_value());
        while (q && q->next())
            z << QStringList {q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                              q->value(3).toString(), q->value(4).toString()}
                     .join(u'|');
        return z;
    }

    // Runs the whole download against the server as the window and the CLI do.
    VereineErgebnis laden(const QString &url, int zeitlimit = 5000)
    {
        m_protokoll = Protokoll();
        return download_abschliessen(datenmodul(), seite_laden(url, zeitlimit), m_protokoll);
    }

    // The rows left by SetUp, expected whenever a download fails.
    const QStringList unveraendert
        = texte({"1|Alt (1)|Alt|RL|ALT", "500|Nord (500)|Nord|NW|NORD", "501|Ohne|Ohne||OHNE"});
    Protokoll m_protokoll;
};

TEST_P(Vereinsdownload, ErsetztDieZeilenDesVerbands)
{
    Testserver server;
    // The old RL club Alt disappears; the three delivered clubs take its place under federation
    // RL.
    server.setze(Testserver::antwort("Vereinsliste DAZ\n10;TSV Musterstadt (10)\n"
                                     "11;JC Süd Abt. Judo (11)\n12;Budo-Club O'Neill\nENDE\n"));
    const VereineErgebnis e = laden(server.url());
    erwarteMeldung(103);
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(e.uebernommen, 3);
    EXPECT_EQ(m_protokoll.zeilen(), texte({"3 Datensätze übernommen"}));
    // The delivered name in full, the pure one without bracket and "Abt. Judo",
    // a plain name stays whole; quotes stored as acute accents.
    EXPECT_EQ(zeilen(),
              texte({"10|TSV Musterstadt (10)|TSV Musterstadt|RL|TSV MUSTERSTADT",
                     "11|JC Süd Abt. Judo (11)|JC Süd|RL|JC SÜD",
                     "12|Budo-Club O´Neill|Budo-Club O´Neill|RL|BUDO-CLUB O´NEILL", "500|Nord (500)|Nord|NW|NORD",
                     "501|Ohne|Ohne||OHNE"}));
}

TEST_P(Vereinsdownload, OhneEndeBleibtAllesStehen)
{
    Testserver server;
    // No ENDE line, so the list counts as incomplete and nothing is stored.
    server.setze(Testserver::antwort("Vereinsliste\n10;TSV Musterstadt (10)\n11;JC (11)\n"));
    const VereineErgebnis e = laden(server.url());
    erwarteMeldung(31017);
    erwarteMeldung(1001);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(zeilen(), unveraendert);
}

TEST_P(Vereinsdownload, KeineAntwortIstZeitueberschreitung)
{
    // This server never answers; with a 300 ms limit the one request times out and is not
    // repeated.
    Testserver server(true);
    const VereineErgebnis e = laden(server.url(), 300);
    erwarteMeldung(31016);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(server.anfragen(), 1);
    EXPECT_EQ(zeilen(), unveraendert);
}

// A body without end is refused at the size limit whatever the transfer
// encoding, and the server is read no faster than that: what it could send
// stays near the limit instead of what the line carries in the time limit.
TEST_P(Vereinsdownload, EndloseAntwortWirdAnDerGrenzeAbgebrochen)
{
    // 1 MiB. Three ways to send a body without end: chunked, without Content-Length, and with a
    // huge Content-Length.
    constexpr qint64 grenze = 1024 * 1024;
    for (const Testserver::Endlos art :
         {Testserver::Endlos::Chunked, Testserver::Endlos::OhneLaenge, Testserver::Endlos::RiesigeLaenge}) {
        Testserver server;
        server.setze_endlos(art);
        // A 20 second time limit, so only the size limit can end these downloads.
        const Seitenantwort a = seite_laden(server.url(), 20000, grenze);
        EXPECT_EQ(a.status, Seitenantwort::Status::Fehler) << int(art);
        EXPECT_EQ(a.fehler, QStringLiteral("Die Antwort ist zu groß für eine Vereinsliste")) << int(art);
        EXPECT_TRUE(a.daten.isEmpty());
        // The sockets buffer a few megabytes at most; read without a bound
        // (as before) it was tens to hundreds of megabytes.
        EXPECT_LT(server.gesendet(), 16 * grenze) << int(art);
    }
    EXPECT_EQ(zeilen(), unveraendert);
}

// A body that trickles forever ends at the time limit, also while it keeps
// arriving.
TEST_P(Vereinsdownload, TroepfelndeAntwortEndetAmZeitlimit)
{
    for (const Testserver::Endlos art : {Testserver::Endlos::Chunked, Testserver::Endlos::OhneLaenge}) {
        Testserver server;
        // The second argument makes the server keep sending slowly, so data goes on arriving until
        // the time limit.
        server.setze_endlos(art, true);
        const VereineErgebnis e = laden(server.url(), 400);
        erwarteMeldung(31016);
        EXPECT_FALSE(e.ok);
        EXPECT_GT(server.gesendet(), 0);
        // 400 ms is reported as "0,4 Sekunden" with a decimal comma.
        EXPECT_EQ(m_protokoll.zeilen(), texte({"Keine Antwort innerhalb von 0,4 Sekunden"}));
    }
    EXPECT_EQ(zeilen(), unveraendert);
}

// NUL bytes and tabs inside a name are no part of it.
TEST_P(Vereinsdownload, SteuerzeichenImNamenWerdenLeerzeichen)
{
    Testserver server;
    // The explicit length 48 covers the whole literal; without it the array would end at the
    // embedded NUL byte.
    server.setze(Testserver::antwort(QByteArray("Vereinsliste\n10;TSV\0Nord\t(10)\n11;\x01JC S\x7f\xC3\xBC"
                                                "d\nENDE\n",
                                                48),
                                     "text/plain; charset=utf-8"));
    const VereineErgebnis e = laden(server.url());
    erwarteMeldung(103);
    EXPECT_EQ(e.uebernommen, 2);
    // Each control byte becomes one blank, the NUL between TSV and Nord included.
    EXPECT_EQ(zeilen().mid(0, 2), texte({"10|TSV Nord (10)|TSV Nord|RL|TSV NORD", "11|JC S üd|JC S üd|RL|JC S ÜD"}));
}

TEST_P(Vereinsdownload, NurTitelUndEndeLeertDieListeDesVerbands)
{
    Testserver server;
    // CR LF line ends and no final line break; an empty list still deletes the RL rows.
    server.setze(Testserver::antwort("Vereinsliste\r\nENDE", "text/plain"));
    const VereineErgebnis e = laden(server.url());
    erwarteMeldung(103);
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(m_protokoll.zeilen(), texte({"0 Datensätze übernommen"}));
    EXPECT_EQ(zeilen(), texte({"500|Nord (500)|Nord|NW|NORD", "501|Ohne|Ohne||OHNE"}));
}

TEST_P(Vereinsdownload, HtmlMitZeilenumbruechenUndWeiterleitung)
{
    Testserver server;
    // /alt answers 302 to the list path, so the download makes two requests.
    server.setze("/alt",
                 Testserver::antwort({}, {}, "302 Found", "Location: " + QByteArray(Testserver::pfad) + "\r\n"));
    server.setze(Testserver::antwort("<!DOCTYPE html><html><head><title>Vereine</title></head><body>"
                                     "Vereinsliste<br>\n10;TSV&nbsp;Musterstadt (10)<br>11;JC\n Süd (11)<br>ENDE"
                                     "</body></html>"));
    const VereineErgebnis e = laden(server.url("/alt"));
    erwarteMeldung(103);
    EXPECT_EQ(e.uebernommen, 2);
    EXPECT_EQ(server.anfragen(), 2);
    EXPECT_EQ(zeilen().mid(0, 2),
              texte({"10|TSV Musterstadt (10)|TSV Musterstadt|RL|TSV MUSTERSTADT", "11|JC Süd (11)|JC Süd|RL|JC SÜD"}));
}

// Faulty lines are logged and skipped; the others are stored.
TEST_P(Vereinsdownload, FehlerhafteZeilenWerdenGezaehlt)
{
    // 256 characters, one over the 255 the name may hold.
    const QByteArray lang(256, 'x');
    Testserver server;
    // Six faulty lines: no separator, a non-numeric id, an empty name, a name too long, id 10
    // twice, and id 500 already held by the NW club.
    server.setze(Testserver::antwort("Vereinsliste\n10;Gut (10)\nohne Trenner\nzehn;Buchstaben\n11;\n12;" + lang
                                     + "\n10;Doppelt (10)\n500;Fremd (500)\n13;Auch gut\nENDE"));
    const VereineErgebnis e = laden(server.url());
    EXPECT_TRUE(e.ok);
    EXPECT_EQ(e.uebernommen, 2);
    EXPECT_EQ(e.fehlerhaft, 6);
    erwarteMeldung(1001);
    const QStringList p = m_protokoll.zeilen();
    // Six error lines, then the fault count and the count stored.
    ASSERT_EQ(p.size(), 8) << p.join(u'\n').toStdString();
    EXPECT_EQ(p.at(0), QStringLiteral("Fehler bei Verein ohne Trenner: kein \";\" zwischen Nummer und Name"));
    EXPECT_EQ(p.at(1), QStringLiteral("Fehler bei Verein Buchstaben: Vereinsnummer \"zehn\" ist keine positive Zahl"));
    EXPECT_EQ(p.at(2), QStringLiteral("Fehler bei Verein 11;: Name fehlt"));
    EXPECT_TRUE(p.at(3).endsWith(QStringLiteral(": Name länger als 255 Zeichen")));
    EXPECT_EQ(p.at(4), QStringLiteral("Fehler bei Verein Doppelt (10): Vereinsnummer 10 steht mehrfach in der Liste"));
    EXPECT_EQ(
        p.at(5),
        QStringLiteral("Fehler bei Verein Fremd (500): Vereinsnummer 500 gehört einem Verein eines anderen Verbands"));
    EXPECT_EQ(p.mid(6), texte({"Fehlerhafte Datensätze 6", "2 Datensätze übernommen"}));
    EXPECT_EQ(zeilen(),
              texte({"10|Gut (10)|Gut|RL|GUT", "13|Auch gut|Auch gut|RL|AUCH GUT", "500|Nord (500)|Nord|NW|NORD",
                     "501|Ohne|Ohne||OHNE"}));
}

TEST_P(Vereinsdownload, ServerfehlerNenntDenGrund)
{
    Testserver server;
    // A path the server does not know answers 404.
    const VereineErgebnis e = laden(server.url("/gibt/es/nicht"));
    erwarteText(QStringLiteral("Die Vereinsliste konnte nicht geladen werden: Der Server antwortet mit Status 404"));
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(zeilen(), unveraendert);
    // An ftp address is refused before any request.
    laden(QStringLiteral("ftp://example.org/liste"));
    erwarteText(QStringLiteral("Ungültige Adresse"));
}

// A database failure in the middle keeps the old list whole.
TEST_P(Vereinsdownload, DatenbankfehlerBehaeltDieAlteListe)
{
    ASSERT_TRUE(sql("create table stoerung (x integer)"));
    // The trigger refuses id 11 after id 10 was already inserted, on either engine.
    ASSERT_TRUE(istPostgres()
                    ? sql("create function stoerung_f() returns trigger as $$ begin if new.VLVEID = 11 then "
                          "raise exception 'gestört'; end if; return new; end $$ language plpgsql; "
                          "create trigger stoerung_t before insert on vereinsliste for each row execute "
                          "function stoerung_f()")
                    : sql("create trigger stoerung_t before insert on vereinsliste when new.VLVEID = 11 begin "
                          "select raise(abort, 'gestört'); end"));
    Protokoll p;
    // process_vereine works on text lines directly, without a download.
    const VereineErgebnis e = process_vereine(datenmodul(), texte({"Titel", "10;A (10)", "11;B (11)", "ENDE"}), p);
    erwarteMeldung(19902);
    EXPECT_FALSE(e.ok);
    // The whole list is rolled back, so the inserted club 10 is gone as well.
    EXPECT_EQ(p.zeilen().last(), QStringLiteral("Fehler beim Speichern, die bisherige Vereinsliste bleibt erhalten"));
    EXPECT_EQ(zeilen(), unveraendert);
}

OBITRACK_AUF_BEIDEN_DATENBANKEN(Vereinsdownload);

// ---- The text step alone -------------------------------------------------

struct Textfall {
    // Raw page bytes, the Content-Type value, and the lines the page should yield.
    const char *name;
    QByteArray daten;
    QByteArray typ;
    QStringList zeilen;
};

class Seitentext : public ::testing::TestWithParam<Textfall>
{
};

TEST_P(Seitentext, GibtDieAngezeigtenZeilen)
{
    const Textfall &f = GetParam();
    // The lines depend on both the bytes and the content type.
    EXPECT_EQ(seitentext_zeilen(f.daten, QString::fromLatin1(f.typ)), f.zeilen);
}

// Empty lines are dropped; <br>, paragraphs and table rows end lines and cells of a row are joined
// by a tab; script and style text vanishes; the charset comes from the content type, or else from
// a meta tag, or else UTF-8 is assumed.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Seitentext,
    ::testing::Values(
        Textfall {"Klartext", "Titel\r\n1;A\r\n\r\nENDE\r\n", "text/plain", texte({"Titel", "1;A", "ENDE"})},
        // text/plain keeps markup as text.
        Textfall {"KlartextMitKlammern", "Titel\n1;<b>A</b>\nENDE", "text/plain; charset=utf-8",
                  texte({"Titel", "1;<b>A</b>", "ENDE"})},
        // PHP calls every answer text/html, also one without markup.
        Textfall {"HtmlOhneMarkup", "Titel\n1;A\nENDE", "text/html", texte({"Titel", "1;A", "ENDE"})},
        Textfall {"Zeilenumbrueche", "<html><body>Titel<br>1;A<br/>\n2;B<BR>ENDE</body></html>", "text/html",
                  texte({"Titel", "1;A", "2;B", "ENDE"})},
        // Source line breaks are blanks, as a browser shows them.
        Textfall {"Absaetze", "<p>Titel</p>\n<p>1;A\nvom See</p><div>ENDE</div>", "text/html",
                  texte({"Titel", "1;A vom See", "ENDE"})},
        Textfall {"Tabelle",
                  "<html><body><p>Titel</p><table><tr><td>1;A</td></tr><tr><td>2;B</td></tr></table>"
                  "<p>ENDE</p></body></html>",
                  "text/html", texte({"Titel", "1;A", "2;B", "ENDE"})},
        Textfall {"TabellenzellenMitTab", "<table><tr><td>1</td><td>A</td></tr></table>", "text/html", texte({"1\tA"})},
        Textfall {"Pre", "<html><body><pre>Titel\n1;A\nENDE\n</pre></body></html>", "text/html",
                  texte({"Titel", "1;A", "ENDE"})},
        Textfall {"OhneSkriptUndStil",
                  "<html><head><style>p{}</style><script>var x;</script></head><body>Titel<br>ENDE</body></html>",
                  "text/html", texte({"Titel", "ENDE"})},
        Textfall {"Windows1252",
                  "Titel<br>1;J\xfc"
                  "do\xdf<br>ENDE",
                  "text/html; charset=ISO-8859-1", texte({"Titel", "1;Jüdoß", "ENDE"})},
        Textfall {"MetaZeichensatz",
                  "<html><head><meta charset=\"windows-1252\"></head><body>1;S\xfc"
                  "d</body></html>",
                  "text/html", texte({"1;Süd"})},
        Textfall {"Utf8OhneAngabe",
                  "Titel<br>1;S\xc3\xbc"
                  "d",
                  "", texte({"Titel", "1;Süd"})}),
    [](const ::testing::TestParamInfo<Textfall> &i) { return std::string(i.param.name); });

} // namespace

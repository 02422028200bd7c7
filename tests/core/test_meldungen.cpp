/*
 * Tests the message catalogue through the ObiTest base. That base records each shown box, which a
 * test reads with angezeigt() and clears with vergiss(). zeige_meldung shows a catalogue text
 * followed by its number in parentheses, together with a kind letter. zeige_text shows free text
 * with a kind letter taken from a string. Answers for frage_ok are queued with antworte. The last
 * test shows that a box left unconsumed at TearDown fails the test, which is why every test that
 * shows a box ends with vergiss().
 */
#include "support/testbasis.h"

#include <gtest/gtest-spi.h>

#include "core/meldungen.h"
#include "core/zustand.h"

using namespace obi;
using obi::test::ObiTest;

namespace {

// A catalogue case: the message number, the expected text without the number suffix, and the
// expected kind letter.
struct Fall {
    int nummer;
    const char *text;
    char art;
};

class MeldungTabelle : public ObiTest, public ::testing::WithParamInterface<Fall>
{
};

TEST_P(MeldungTabelle, TextNummerUndArt)
{
    const Fall f = GetParam();
    zeige_meldung(f.nummer);
    ASSERT_EQ(angezeigt().size(), 1);
    // The expected text is the catalogue text followed by a space and the number in parentheses.
    const QString erwartet = QString::fromUtf8(f.text) + QStringLiteral(" (") + QString::number(f.nummer) + u')';
    EXPECT_EQ(angezeigt().at(0).text, erwartet);
    EXPECT_EQ(angezeigt().at(0).art, QChar(QLatin1Char(f.art)));
    vergiss();
}

// Numbers without an entry show the same fallback text with a kind letter set by range. Here 0 and
// 1000 give H, 1001 to 10000 give W, and 10001 and above give F. Catalogue entries within these
// ranges follow the same letters.
INSTANTIATE_TEST_SUITE_P(
    Katalog, MeldungTabelle,
    ::testing::Values(
        // range limits of the box kinds
        Fall {1000, "Programmfehler", 'H'}, Fall {1001, "Programmfehler", 'W'}, Fall {10000, "Programmfehler", 'W'},
        Fall {10001, "Programmfehler", 'F'}, Fall {0, "Programmfehler", 'H'}, Fall {11015, "Programmfehler", 'F'},
        // entries at the edges and with umlauts
        Fall {101, "Datei wurde erstellt", 'H'}, Fall {311, "Status geändert", 'H'},
        Fall {2001, "Achtung! Aktuelle Werte werden gelöscht", 'W'}, Fall {9999, "Schade - Zugriff verweigert", 'W'},
        Fall {19903, "Kein Wettkampf ausgewählt", 'F'}, Fall {31035, "Wiegedaten außerhalb Toleranz", 'F'},
        // two numbers, one text
        Fall {31038, "Löschen nicht möglich", 'F'}, Fall {31049, "Löschen nicht möglich", 'F'},
        Fall {99982, "Bitte Programm aktualisieren", 'F'}));

TEST_F(ObiTest, KatalogHatAlleEintraegeUndKeineLuecken)
{
    // Every number of the catalogue has its own text; a few numbers that callers
    // pass deliberately have none.
    for (int n : {101, 305, 2004, 3006, 3017, 9901, 18002, 19902, 21010, 31001, 31066, 99980})
        EXPECT_TRUE(meldung_bekannt(n)) << n;
    // These numbers have no entry of their own and fall back to the general text shown above.
    for (int n : {0, 1001, 9002, 11015, 19002, 31016, 31017, 31019})
        EXPECT_FALSE(meldung_bekannt(n)) << n;
}

TEST_F(ObiTest, ZeigeTextArtbuchstaben)
{
    const struct {
        const char *art;
        char erwartet;
    } faelle[] = {{"H", 'H'}, {"M", 'M'}, {"W", 'W'}, {"F", 'F'}, {"X", 'F'}, {"", 'F'}, {"Hinweis", 'H'}};
    for (const auto &f : faelle) {
        zeige_text(QStringLiteral("freier Text"), QString::fromLatin1(f.art));
        ASSERT_EQ(angezeigt().size(), 1);
        EXPECT_EQ(angezeigt().at(0).text, QStringLiteral("freier Text"));
        EXPECT_EQ(angezeigt().at(0).art, QChar(QLatin1Char(f.erwartet))) << f.art;
        vergiss();
    }
}

TEST_F(ObiTest, TitelFolgtMeldungsTitel)
{
    zeige_meldung(19909);
    zustand().meldungs_titel = QStringLiteral("OBITRACK");
    zeige_meldung(19909);
    ASSERT_EQ(angezeigt().size(), 2);
    // The first box was shown before meldungs_titel was set, so it has an empty title.
    EXPECT_EQ(angezeigt().at(0).titel, QString()); // before the database check
    EXPECT_EQ(angezeigt().at(1).titel, QStringLiteral("OBITRACK"));
    vergiss();
}

TEST_F(ObiTest, FrageOkNimmtDieVorgeseheneAntwort)
{
    antworte(true);
    antworte(false);
    // The queued answers are used in the order antworte was called.
    EXPECT_TRUE(frage_ok(QStringLiteral("Diesen Datensatz löschen ?")));
    EXPECT_FALSE(frage_ok(QStringLiteral("Diesen Datensatz löschen ?")));
    EXPECT_EQ(testMelder().fragen.size(), 2);
}

// The base itself: an unexpected message must fail the test.
TEST(TestBasis, UnerwarteteMeldungLaesstTestScheitern)
{
    class Probe : public ObiTest
    {
    public:
        void TestBody() override { }
        void lauf()
        {
            // SetUp and TearDown are called by hand so that the base's checks run outside gtest's
            // own run of this test.
            SetUp();
            zeige_meldung(19902);
            TearDown();
        }
    } probe;
    ::testing::TestPartResultArray ergebnisse;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &ergebnisse);
        // The fake reporter catches the failures from this call in ergebnisse, so they do not fail
        // this test itself.
        probe.lauf();
    }
    ASSERT_EQ(ergebnisse.size(), 1);
    EXPECT_TRUE(ergebnisse.GetTestPartResult(0).failed());
    // Exactly one failure is expected, and it must name the number of the unexpected box.
    EXPECT_NE(std::string(ergebnisse.GetTestPartResult(0).message()).find("19902"), std::string::npos);
}

} // namespace

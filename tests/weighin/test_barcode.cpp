// Start numbers with check digit and the lines of a barcode label.
#include "support/dbtest.h"

#include "weighin/barcode.h"

using namespace obi;

namespace {

struct StartnummerFall {
    const char *eingabe;
    int meldung;
    int stnr;
};

class StartnummerTest : public ::testing::TestWithParam<StartnummerFall>
{
};

TEST_P(StartnummerTest, MitPruefziffer)
{
    const StartnummerFall &f = GetParam();
    int stnr = -1;
    EXPECT_EQ(startnummer_mit_pruefziffer(QString::fromLatin1(f.eingabe), stnr), f.meldung) << f.eingabe;
    if (f.meldung == 0) {
        EXPECT_EQ(stnr, f.stnr) << f.eingabe;
    }
}

INSTANTIATE_TEST_SUITE_P(Barcode, StartnummerTest,
                         ::testing::Values(StartnummerFall {"1239", 0, 123}, StartnummerFall {"01239", 0, 123},
                                           StartnummerFall {"123.9", 0, 123}, StartnummerFall {"18", 0, 1},
                                           StartnummerFall {"452", 0, 45}, StartnummerFall {"10006", 0, 1000},
                                           StartnummerFall {"1238", 31008, 0},
                                           // typed without its check digit: 12 with check digit 3, but it is 4
                                           StartnummerFall {"123", 31008, 0}, StartnummerFall {"123.8", 31008, 0},
                                           StartnummerFall {"", 21003, 0}, StartnummerFall {"12a9", 21003, 0},
                                           StartnummerFall {"-1239", 21003, 0},
                                           StartnummerFall {"999999999999", 21003, 0}));

TEST(Startnummer, GedruckteForm)
{
    EXPECT_EQ(startnummer_gedruckt(123), QStringLiteral("123.9"));
    EXPECT_EQ(startnummer_gedruckt(1000), QStringLiteral("1000.6"));
}

TEST(Label, ZeilenZerlegen)
{
    const LabelRest r = label_rest(QStringLiteral("G005ANNA27"));
    EXPECT_EQ(r.jahrgang, QStringLiteral("2005"));
    EXPECT_EQ(r.geburtsdatum, QStringLiteral("01.01.2005"));
    EXPECT_EQ(r.vorname, QStringLiteral("Anna"));
    EXPECT_EQ(r.pruefung, QStringLiteral("27"));
    EXPECT_EQ(label_rest(QStringLiteral("G987KARL-HEINZ31")).jahrgang, QStringLiteral("1987"));
    EXPECT_EQ(label_rest(QStringLiteral("G987KARL-HEINZ31")).vorname, QStringLiteral("Karl-Heinz"));
    // A line too short for a first name gives none instead of reading past its end.
    const LabelRest kurz = label_rest(QStringLiteral("G0"));
    EXPECT_EQ(kurz.vorname, QString());
    EXPECT_EQ(kurz.pruefung, QString());

    EXPECT_EQ(label_text(QStringLiteral("NMUELLER-LUEDENSCHEID")), QStringLiteral("Mueller-Luedenscheid"));
    EXPECT_EQ(label_text(QStringLiteral("VJC BERLIN")), QStringLiteral("Jc Berlin"));
    EXPECT_EQ(label_laenge(QStringLiteral("NMUELLER"), QStringLiteral("VJC BERLIN"), QStringLiteral("G005ANNA27")),
              QStringLiteral("28"));
}

class BarcodeTest : public obi::test::DbTest
{
};

TEST_P(BarcodeTest, UmsetzungAusDerTabelle)
{
    Tdm &d = datenmodul();
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into bc_convert (CDORG, CDBARC) values (?, ?)"),
                              {QStringLiteral("Ü"), QStringLiteral("1 ")}));
    ASSERT_TRUE(d.Execute_SQL(QStringLiteral("insert into bc_convert (CDORG, CDBARC) values (?, ?)"),
                              {QStringLiteral("ß"), QStringLiteral("2")}));
    // "B" is a blank even without a row; trailing blanks of the table do not count.
    EXPECT_EQ(convbarc2text(d, QStringLiteral("NM%1LLER%BSTRA%2E")), QStringLiteral("NMÜLLER STRAßE"));
    EXPECT_TRUE(angezeigt().isEmpty());
    // A substitute the table lacks is dropped with a warning.
    EXPECT_EQ(convbarc2text(d, QStringLiteral("NAB%QC")), QStringLiteral("NABC"));
    erwarteText(QStringLiteral("Zeichen nicht umsetzbar (Q)"));
    // A lone "%" at the end has nothing to stand for.
    EXPECT_EQ(convbarc2text(d, QStringLiteral("VX%")), QStringLiteral("VX"));
}

OBITRACK_AUF_BEIDEN_DATENBANKEN(BarcodeTest);

} // namespace

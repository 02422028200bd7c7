/*
 * Checks the German name order: namen_vergleichen must place umlauts with their base letter, count
 * ß as ss and let case decide only between otherwise equal names. nach_namen_sortieren must order
 * rows by a name member, then by a first-name key, and keep equal rows in input order.
 */
#include "support/testbasis.h"

#include "core/namensfolge.h"

#include <QStringList>
#include <QVector>

using namespace obi;
using obi::test::ObiTest;

namespace {

TEST_F(ObiTest, NamenVergleichenDeutsch)
{
    const struct {
        const char *vorn;
        const char *hinten;
    } faelle[] = {
        {"Schäfer", "Schulz"}, // ä with a, not after z
        {"Özdemir", "Zimmermann"}, {"Ärmel", "Bauer"},   {"Müller", "Muster"}, {"Strauß", "Strausz"}, // ß as ss
        {"adler", "Adler"}, // case only between otherwise equal names, lower first
        {"adler", "Albers"}, // ... and never before the letters
        {"Dehn", "Dühring"},       {"de Vries", "Dehn"}, {"Élise", "Emma"},
    };
    for (const auto &f : faelle) {
        const QString a = QString::fromUtf8(f.vorn);
        const QString b = QString::fromUtf8(f.hinten);
        // Each pair is checked both ways and against itself, so the comparison must be
        // antisymmetric and give exactly 0 for identical text.
        EXPECT_LT(namen_vergleichen(a, b), 0) << f.vorn << " / " << f.hinten;
        EXPECT_GT(namen_vergleichen(b, a), 0) << f.hinten << " / " << f.vorn;
        EXPECT_EQ(namen_vergleichen(a, a), 0) << f.vorn;
    }
}

TEST_F(ObiTest, NachNamenSortierenIstStabil)
{
    struct Zeile {
        QString name;
        QString vorname;
        int nr;
    };
    QVector<Zeile> zeilen = {
        {QStringLiteral("Zander"), QStringLiteral("Udo"), 1}, {QStringLiteral("Özer"), QStringLiteral("Ali"), 2},
        {QStringLiteral("Schulz"), QStringLiteral("Eva"), 3}, {QStringLiteral("Schäfer"), QStringLiteral("Tom"), 4},
        {QStringLiteral("Schulz"), QStringLiteral("Eva"), 5}, {QStringLiteral("Schäfer"), QStringLiteral("Anna"), 6}};
    // Schäfer Anna (6) comes before Schäfer Tom (4) by first name, and the two identical Schulz
    // Eva rows 3 and 5 must keep their input order.
    nach_namen_sortieren(zeilen, &Zeile::name, [](const Zeile &z) { return z.vorname; });
    QVector<int> folge;
    for (const Zeile &z : zeilen)
        folge << z.nr;
    // Equal names keep the order they came in.
    EXPECT_EQ(folge, (QVector<int> {2, 6, 4, 3, 5, 1}));
}

} // namespace

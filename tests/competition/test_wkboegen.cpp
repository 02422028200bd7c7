// The printed bout lists: every list type's sheets after a full play, the
// sheet order of one job, the round robin sheet's scores and withdrawals, the
// results box, generation before printing, and targets that fail.
#include "druck_testhilfe.h"

#include "competition/bogendaten.h"
#include "competition/druckliste.h"
#include "competition/listekaempfe.h"
#include "competition/wkboegen.h"
#include "competition/wklisten.h"
#include "core/bericht.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace obi;
using obi::test::DruckTest;
using obi::test::pdf_seiten;

namespace {

const Druckauswahl alle {true, true, true};

// Pixels that are not white: a page with a drawn sheet has many.
int dunkle_pixel(const QImage &bild)
{
    int n = 0;
    for (int y = 0; y < bild.height(); y += 2) {
        const QRgb *z = reinterpret_cast<const QRgb *>(bild.constScanLine(y));
        for (int x = 0; x < bild.width(); x += 2)
            if (qGray(z[x]) < 128)
                ++n;
    }
    return n;
}

TEST(Quellenlabel, ZahlUndBuchstabe)
{
    struct Fall {
        int pos;
        bool buchstaben;
        const char *label;
    };
    for (const Fall &f :
         {Fall {2013, false, "13"}, Fall {2101, true, "A(1)"}, Fall {2403, true, "D(3)"}, Fall {2502, true, "A/B"},
          Fall {2501, true, "C/D"}, Fall {2046, false, "46"}, Fall {1007, false, "7"}, Fall {2201, false, "201"}})
        EXPECT_EQ(quellen_label(f.pos, f.buchstaben), QString::fromLatin1(f.label)) << f.pos;
}

TEST(Boegen, ReihenfolgeUndAuswahl)
{
    auto namen = [](const QString &typ, Druckauswahl a) {
        QStringList n;
        for (const Bogen &b : boegen_fuer(typ, a))
            n << (b.rundenname.isEmpty() ? QStringLiteral("-") : b.rundenname);
        return n.join(u'|');
    };
    EXPECT_EQ(namen(QStringLiteral("KODT64"), alle), QStringLiteral("Hauptrunde A|Hauptrunde B|Trostrunde|Finalrunde"));
    EXPECT_EQ(namen(QStringLiteral("KODT128"), alle),
              QStringLiteral("Hauptrunde A|Hauptrunde B|Hauptrunde C|Hauptrunde D|Trostrunde|Finalrunde"));
    EXPECT_EQ(namen(QStringLiteral("DOPPELKO64"), {false, true, false}),
              QStringLiteral("Trostrunde C/D|Trostrunde E/F"));
    EXPECT_EQ(namen(QStringLiteral("DOPPELKO32"), {false, false, true}), QStringLiteral("Finalrunde"));
    // One sheet for round robin, pools and the double knock-out of 16.
    EXPECT_EQ(namen(QStringLiteral("JGJ04"), {false, true, false}), QStringLiteral("-"));
    EXPECT_EQ(namen(QStringLiteral("JGJ04"), {false, false, true}), QString());
    EXPECT_EQ(namen(QStringLiteral("POOL8"), alle), QStringLiteral("-"));
    EXPECT_EQ(namen(QStringLiteral("DOPPELKO16"), {false, false, true}), QStringLiteral("-"));
    EXPECT_EQ(namen(QStringLiteral("KODT32"), {}), QString());
    EXPECT_EQ(namen(QStringLiteral("XYZ"), alle), QString());
}

// Letter labels belong to repechage groups: a double knock-out's final round
// names its loser slots by bout number. The pool sheet marks only the final:
// the winners of 13 and 14 are its finalists, not third.
TEST(Boegen, FinalrundeBeschriftungUndMarken)
{
    const struct {
        const char *typ;
        bool buchstaben;
    } faelle[] = {{"DOPPELKO32", false}, {"DOPPELKO64", false}, {"KODT32", true}, {"KODT64", true}, {"KODT128", true}};
    for (const auto &f : faelle) {
        const auto b = boegen_fuer(QString::fromLatin1(f.typ), {false, false, true});
        ASSERT_EQ(b.size(), 1u) << f.typ;
        ASSERT_EQ(b.front().teile.size(), 1u) << f.typ;
        EXPECT_EQ(b.front().teile.front().buchstaben, f.buchstaben) << f.typ;
    }
    const auto pool = boegen_fuer(QStringLiteral("POOL8"), alle);
    ASSERT_EQ(pool.size(), 1u);
    ASSERT_EQ(pool.front().teile.size(), 1u);
    const std::map<int, QString> nur_finale {{15, QStringLiteral("1.")}};
    EXPECT_EQ(pool.front().teile.front().marken, nur_finale);
}

TEST(Ergebnisbox, DrittePlaetzeFuellenBeideZeilen)
{
    Bogendaten d;
    const char *plaetze[] = {"5.2", "1.", "3.2", "2.", "3.1", "5.1", "", "9."};
    for (int i = 0; i < 8; ++i)
        d.personen[i + 1] = {QStringLiteral("N%1").arg(i + 1), QStringLiteral("V"), QStringLiteral("C"),
                             QStringLiteral("BY"), QString::fromLatin1(plaetze[i])};
    const auto z = ergebnisbox(d, 7);
    ASSERT_EQ(z.size(), 8u);
    const char *labels[] = {"1.", "2.", "3.", "3.", "5.", "5.", "7.", "7."};
    const int stnr[] = {2, 4, 5, 3, 6, 1, 0, 0};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(z[i].platz, QString::fromLatin1(labels[i])) << i;
        EXPECT_EQ(z[i].stnr, stnr[i]) << i;
    }
    EXPECT_EQ(ergebnisbox(d, 3).size(), 4u);
}

class Wkboegen : public DruckTest
{
protected:
    // Draws the class's sheets into a PDF and returns its pages as text.
    QStringList drucke(const QString &gk, Druckauswahl a = alle, const QString &datei = QStringLiteral("b.pdf"))
    {
        const auto d = lies_bogendaten(wk, ak, gk);
        EXPECT_TRUE(d.has_value());
        if (!d)
            return {};
        PdfZiel pdf(pdfPfad(datei), {});
        Druckauftrag auftrag(pdf);
        EXPECT_GE(zeichne_boegen(auftrag, *d, a), 0);
        EXPECT_TRUE(auftrag.abschliessen()) << pdf.fehler().toStdString();
        return pdf_seiten(pdfPfad(datei));
    }
};

struct Typfall {
    const char *typ;
    int n;
    int seiten;
};

// Every list type after a full play: its pages, every participant, the
// bout numbers, the scores and the places of the results box.
TEST_P(Wkboegen, JederListentypNachDemSpiel)
{
    const Typfall faelle[]
        = {{"JGJ03", 3, 1},       {"JGJ06", 6, 1},   {"POOL8", 7, 1},   {"DOPPELKO16", 12, 1}, {"DOPPELKO32", 25, 3},
           {"DOPPELKO64", 40, 5}, {"KODT32", 20, 3}, {"KODT64", 50, 4}, {"KODT128", 70, 6}};
    int nr = 0;
    for (const Typfall &f : faelle) {
        const QString typ = QString::fromLatin1(f.typ);
        // The server runs a sample; every type runs on SQLite.
        if (istPostgres() && typ != QStringLiteral("JGJ03") && typ != QStringLiteral("KODT64"))
            continue;
        SCOPED_TRACE(f.typ);
        const QString gk = QStringLiteral("-%1").arg(++nr);
        const int ab = klasse(gk, f.n);
        ASSERT_NO_FATAL_FAILURE(spielen(gk, typ));
        const auto d = lies_bogendaten(wk, ak, gk);
        ASSERT_TRUE(d.has_value());
        const QStringList seiten = drucke(gk, alle, typ + QStringLiteral(".pdf"));
        ASSERT_EQ(seiten.size(), f.seiten);
        const QString alles = seiten.join(u'\n');
        for (const QString &s : seiten) {
            EXPECT_TRUE(s.contains(QStringLiteral("Bezirksturnier"))) << "Kopf fehlt";
            EXPECT_TRUE(s.contains(QStringLiteral("OBITRACK 5.3.02"))) << "Fuß fehlt";
            EXPECT_TRUE(s.contains(QString::number(f.n) + QStringLiteral(" Teilnehmer")));
        }
        for (int stnr = ab; stnr < ab + f.n; ++stnr)
            EXPECT_TRUE(alles.contains(QStringLiteral("Name%1, V").arg(stnr))) << "fehlt: Name" << stnr;
        // Every bout with two fighters: its number and, when decided, its score.
        for (const BogenPosition *k : d->kaempfe()) {
            if (k->blau <= 0 || k->weis <= 0)
                continue;
            EXPECT_TRUE(alles.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(k->pos))))
                << "Kampf " << k->pos;
            ASSERT_EQ(k->status, 5) << "nicht gespielt: " << k->pos;
            EXPECT_TRUE(alles.contains(k->wertung)) << "Wertung von " << k->pos;
        }
        // The winner of the list: in the results box on the sheet's last
        // page, in the place column of a round robin table.
        const auto box = ergebnisbox(*d, 7);
        ASSERT_GT(box.front().stnr, 0);
        const QString muster = typ.startsWith(QStringLiteral("JGJ")) ? QStringLiteral("Name%1, V.*\\s1\\.\\n")
                                                                     : QStringLiteral("1\\.\\s+Name%1, V");
        EXPECT_TRUE(seiten.back().contains(QRegularExpression(muster.arg(box.front().stnr))))
            << seiten.back().toStdString();
    }
}

// The same sheets as images: each page drawn, nothing outside the page.
TEST_P(Wkboegen, BilderJederSeite)
{
    if (istPostgres())
        GTEST_SKIP() << "Zeichnen hängt nicht an der Datenbank";
    klasse(QStringLiteral("-60"), 50);
    ASSERT_NO_FATAL_FAILURE(spielen(QStringLiteral("-60"), QStringLiteral("KODT64")));
    const auto d = lies_bogendaten(wk, ak, QStringLiteral("-60"));
    ASSERT_TRUE(d.has_value());
    BildZiel bilder(QPageSize::A4, 96);
    Druckauftrag auftrag(bilder);
    ASSERT_EQ(zeichne_boegen(auftrag, *d, alle), 4);
    ASSERT_TRUE(auftrag.abschliessen());
    ASSERT_EQ(bilder.bilder().size(), 4u);
    for (const QImage &b : bilder.bilder()) {
        EXPECT_GT(dunkle_pixel(b), 3000);
        // The outer 2 % of the sheet stay blank (within the printers' margins).
        const int rand = b.width() / 50;
        EXPECT_EQ(dunkle_pixel(b.copy(0, 0, rand, b.height())), 0);
        EXPECT_EQ(dunkle_pixel(b.copy(b.width() - rand, 0, rand, b.height())), 0);
    }
}

// A KODT64 list with all boxes: four sheets in one job, in this order.
TEST_P(Wkboegen, Kodt64AlleBoegenInEinemAuftrag)
{
    klasse(QStringLiteral("-66"), 40);
    QString typ = QStringLiteral("KODT64");
    PdfZiel pdf(pdfPfad(QStringLiteral("k.pdf")), {});
    Druckauftrag auftrag(pdf);
    ASSERT_EQ(druck_liste(wk, ak, QStringLiteral("-66"), typ, false, alle, auftrag), DruckStatus::Gedruckt);
    ASSERT_TRUE(auftrag.abschliessen());
    const QStringList seiten = pdf_seiten(pdfPfad(QStringLiteral("k.pdf")));
    ASSERT_EQ(seiten.size(), 4);
    const char *runden[] = {"Hauptrunde A", "Hauptrunde B", "Trostrunde", "Finalrunde"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(seiten[i].contains(QString::fromLatin1(runden[i]))) << runden[i];
    // Sections of 16: sheet A shows slots 1..32 and bouts 1..16, sheet B the rest.
    EXPECT_TRUE(seiten[0].contains(QRegularExpression(QStringLiteral("\\b73\\b"))));
    EXPECT_TRUE(seiten[1].contains(QRegularExpression(QStringLiteral("\\b74\\b"))));
    EXPECT_TRUE(seiten[2].contains(QStringLiteral("A(1)")));
    EXPECT_TRUE(seiten[3].contains(QRegularExpression(QStringLiteral("\\b79\\b"))));
}

// The DOPPELKO64 final round: the bronze bouts take the semi-final losers
// from the loser slots 2110 and 2109, labelled 110 and 109.
TEST_P(Wkboegen, Doppelko64FinalrundeNenntDieHalbfinals)
{
    if (istPostgres())
        GTEST_SKIP() << "Zeichnen hängt nicht an der Datenbank";
    klasse(QStringLiteral("-73"), 40);
    QString typ = QStringLiteral("DOPPELKO64");
    {
        test::TabellenStill still;
        ASSERT_TRUE(schreiben_liste(wk, ak, QStringLiteral("-73"), typ, false));
    }
    const QStringList seiten = drucke(QStringLiteral("-73"), {false, false, true});
    ASSERT_EQ(seiten.size(), 1);
    const QString &s = seiten.front();
    EXPECT_TRUE(s.contains(QStringLiteral("Finalrunde")));
    EXPECT_FALSE(s.contains(QRegularExpression(QStringLiteral("[A-D]\\(\\d\\)")))) << s.toStdString();
    // Bout box and bronze label each.
    for (const char *nr : {"109", "110"})
        EXPECT_GE(s.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromLatin1(nr)))), 2) << nr;
}

// Round robin: a white win reads "0 : 07", a blue win "10 : 0", a bout
// decided by withdrawal shows "***" as its time, open bouts "__ : __".
TEST_P(Wkboegen, JederGegenJedenErgebnisUndStreichung)
{
    const int ab = klasse(QStringLiteral("-40"), 4);
    QString typ = QStringLiteral("JGJ04");
    {
        test::TabellenStill still;
        ASSERT_TRUE(schreiben_liste(wk, ak, QStringLiteral("-40"), typ, false));
    }
    auto d = lies_bogendaten(wk, ak, QStringLiteral("-40"));
    ASSERT_TRUE(d.has_value());
    const auto kaempfe = d->kaempfe();
    ASSERT_GE(kaempfe.size(), 3u);
    const BogenPosition a = *kaempfe[0], b = *kaempfe[1], c = *kaempfe[2];
    ASSERT_TRUE(schreibe_kampf(wk, ak, QStringLiteral("-40"), a.pos,
                               {a.weis, a.blau, QStringLiteral("07"), QStringLiteral("1:23"), QString()}));
    ASSERT_TRUE(schreibe_kampf(wk, ak, QStringLiteral("-40"), b.pos,
                               {b.blau, b.weis, QStringLiteral("10"), QStringLiteral("2:00"), QString()}));
    ASSERT_TRUE(schreibe_kampf(wk, ak, QStringLiteral("-40"), c.pos,
                               {c.blau, c.weis, QStringLiteral("10"), QString(), QString(), true}));
    const QStringList seiten = drucke(QStringLiteral("-40"));
    ASSERT_EQ(seiten.size(), 1);
    const QString &s = seiten.front();
    EXPECT_TRUE(s.contains(QStringLiteral("Name (weiss)"))) << "blau_oben ist nicht gesetzt";
    EXPECT_TRUE(s.contains(QRegularExpression(
        QStringLiteral("%1\\*?\\s+Name%2, V\\s+Name%3, V\\s+0 : 07\\s+1:23").arg(a.pos).arg(a.blau).arg(a.weis))))
        << s.toStdString();
    EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("10 : 0\\s+2:00"))));
    EXPECT_TRUE(s.contains(QRegularExpression(QStringLiteral("\\s+\\*\\*\\*"))));
    EXPECT_TRUE(s.contains(QStringLiteral("__ : __"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("_ : __")));
    for (int stnr = ab; stnr < ab + 4; ++stnr)
        EXPECT_TRUE(s.contains(QStringLiteral("Name%1, V").arg(stnr)));
}

// The results box of the sheet fills "3." twice and "5." twice.
TEST_P(Wkboegen, ErgebnisboxAufDemBogen)
{
    const int ab = klasse(QStringLiteral("-50"), 12);
    ASSERT_NO_FATAL_FAILURE(spielen(QStringLiteral("-50"), QStringLiteral("DOPPELKO16")));
    // Places as they stand after the play, whatever they are, then known ones.
    const char *plaetze[] = {"1.", "2.", "3.1", "3.2", "5.1", "5.2"};
    ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("update starter set STPLTZ = '' where STWKNR = 1")));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(datenmodul().Execute_SQL(QStringLiteral("update starter set STPLTZ = ? where STSTNR = ?"),
                                             {QString::fromLatin1(plaetze[i]), ab + i}));
    const QStringList seiten = drucke(QStringLiteral("-50"));
    ASSERT_EQ(seiten.size(), 1);
    const char *labels[] = {"1.", "2.", "3.", "3.", "5.", "5."};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(seiten.front().contains(
            QRegularExpression(QStringLiteral("%1\\s+Name%2, V")
                                   .arg(QRegularExpression::escape(QString::fromLatin1(labels[i])))
                                   .arg(ab + i))))
            << labels[i];
}

// Printing a class without a list generates it first; without a box it only generates.
TEST_P(Wkboegen, OhneListeWirdErzeugt)
{
    klasse(QStringLiteral("-70"), 5);
    klasse(QStringLiteral("-73"), 9);
    BildZiel bilder;
    {
        Druckauftrag auftrag(bilder);
        QString typ;
        test::TabellenStill still;
        EXPECT_EQ(druck_liste(wk, ak, QStringLiteral("-70"), typ, false, {}, auftrag), DruckStatus::NurErzeugt);
        EXPECT_EQ(auftrag.blaetter(), 0);
        EXPECT_EQ(typ, QStringLiteral("JGJ05"));
    }
    EXPECT_EQ(vorhandene_liste(wk, ak, QStringLiteral("-70")), QStringLiteral("JGJ05"));

    ASSERT_EQ(vorhandene_liste(wk, ak, QStringLiteral("-73")), QString());
    Druckauftrag auftrag(bilder);
    DruckSumme s;
    {
        test::TabellenStill still;
        s = drucke_klassen(wk, druckbare_klassen(wk, ak), alle, auftrag);
    }
    EXPECT_FALSE(s.fehler);
    EXPECT_EQ(s.klassen, 2);
    EXPECT_EQ(s.boegen, 2); // a round robin sheet and the one sheet of DOPPELKO16
    EXPECT_EQ(vorhandene_liste(wk, ak, QStringLiteral("-73")), QStringLiteral("DOPPELKO16"));
}

// "ohne" and empty classes print nothing; a cancelled progress stops.
TEST_P(Wkboegen, KlassenAuswahlUndAbbruch)
{
    klasse(QStringLiteral("ohne"), 3, 1);
    klasse(QStringLiteral("-81"), 0, 2);
    klasse(QStringLiteral("-90"), 3, 3);
    klasse(QStringLiteral("-100"), 4, 4);
    const auto k = druckbare_klassen(wk, ak);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].gewk, QStringLiteral("-90"));

    struct Stop final : Fortschritt {
        bool weiter(int fertig, int, const QString &) override { return fertig < 1; }
    } stop;
    BildZiel bilder;
    Druckauftrag auftrag(bilder);
    test::TabellenStill still;
    const DruckSumme s = drucke_klassen(wk, k, alle, auftrag, &stop);
    EXPECT_TRUE(s.abgebrochen);
    EXPECT_EQ(s.boegen, 1);
}

// A PDF that cannot be written says so and leaves nothing behind.
TEST_P(Wkboegen, PdfNichtSchreibbar)
{
    klasse(QStringLiteral("-60"), 3);
    ASSERT_NO_FATAL_FAILURE(spielen(QStringLiteral("-60"), QStringLiteral("JGJ03")));
    const auto d = lies_bogendaten(wk, ak, QStringLiteral("-60"));
    ASSERT_TRUE(d.has_value());
    const QString pfad = tempOrdner() + QStringLiteral("/fehlt/x.pdf");
    PdfZiel pdf(pfad, {});
    Druckauftrag auftrag(pdf);
    EXPECT_EQ(zeichne_boegen(auftrag, *d, alle), -1);
    EXPECT_TRUE(pdf.fehler().startsWith(QStringLiteral("Datei kann nicht geschrieben werden: ") + pfad))
        << pdf.fehler().toStdString();
    EXPECT_FALSE(QFile::exists(pfad));
}

// The final bouts lists: one bout per class, heaviest last; the bronze bouts.
TEST_P(Wkboegen, ListeFinalkaempfe)
{
    klasse(QStringLiteral("-90"), 5, 90);
    klasse(QStringLiteral("-60"), 12, 60);
    ASSERT_NO_FATAL_FAILURE(spielen(QStringLiteral("-90"), QStringLiteral("JGJ05")));
    ASSERT_NO_FATAL_FAILURE(spielen(QStringLiteral("-60"), QStringLiteral("DOPPELKO16")));
    const auto f = lies_endkaempfe(wk, QStringLiteral("FINALS"));
    ASSERT_TRUE(f.has_value());
    ASSERT_EQ(f->size(), 2u);
    EXPECT_EQ(f->at(0).gewk, QStringLiteral("-60"));
    EXPECT_EQ(f->at(0).pos, 27);
    EXPECT_EQ(f->at(1).gewk, QStringLiteral("-90"));
    EXPECT_EQ(f->at(1).pos, 10);
    const auto b = lies_endkaempfe(wk, QStringLiteral("PLATZ3"));
    ASSERT_TRUE(b.has_value());
    ASSERT_EQ(b->size(), 4u);
    EXPECT_EQ(b->at(0).pos, 25);
    EXPECT_EQ(b->at(1).pos, 26);

    PdfZiel pdf(pdfPfad(QStringLiteral("f.pdf")), {});
    Druckauftrag auftrag(pdf);
    ASSERT_TRUE(drucke_listekaempfe(auftrag, wk, QStringLiteral("FINALS")));
    ASSERT_TRUE(auftrag.abschliessen());
    const QString s = pdf_seiten(pdfPfad(QStringLiteral("f.pdf"))).join(u'\n');
    EXPECT_TRUE(s.contains(QStringLiteral("Finalkämpfe")));
    EXPECT_TRUE(s.contains(QStringLiteral("Am 16.03.2024 in Musterstadt")));
    EXPECT_TRUE(s.contains(QStringLiteral("Seite 1")));
    EXPECT_LT(s.indexOf(QStringLiteral("U18m -60")), s.indexOf(QStringLiteral("U18m -90")));
    EXPECT_TRUE(s.contains(endkampf_ergebnis(f->at(0))));

    lies_endkaempfe(wk, QStringLiteral("ANDERS"));
    erwarteMeldung(2003);
}

TEST_P(Wkboegen, ListeFinalkaempfeOhneListen)
{
    klasse(QStringLiteral("-60"), 3, 60);
    BildZiel bilder;
    Druckauftrag auftrag(bilder);
    EXPECT_FALSE(drucke_listekaempfe(auftrag, wk, QStringLiteral("FINALS")));
    erwarteMeldung(9901);
    EXPECT_EQ(auftrag.blaetter(), 0);
}

OBITRACK_AUF_BEIDEN_DATENBANKEN(Wkboegen);

} // namespace

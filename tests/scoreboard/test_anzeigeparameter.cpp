// Configuration, layout and text-screen rules of the scoreboard.
#include "scoreboard/anzeigelayout.h"
#include "scoreboard/anzeigeparameter.h"
#include "scoreboard/anzeigetexte.h"

#include "core/konfig.h"
#include "support/testbasis.h"

#include <QFile>
#include <QTemporaryDir>

using namespace obi;
using namespace obi::test;

namespace {

class ParameterTest : public ObiTest
{
protected:
    void TearDown() override
    {
        setze_ini_pfad({});
        ObiTest::TearDown();
    }

    // Reads the board's settings from an INI with this text.
    AnzeigeParameter lesen(const QString &ini, bool melden = false)
    {
        // The same file name is written on every call, and Truncate makes sure a shorter INI text
        // leaves no bytes of the previous one behind.
        const QString pfad = m_dir.filePath(QStringLiteral("obitrack.ini"));
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini.toUtf8());
        f.close();
        // The INI path has to be set before param_aus_ini runs, because that call reads the file
        // set here. With melden true, the tests then expect the reported texts and messages.
        setze_ini_pfad(pfad);
        return param_aus_ini(melden);
    }

    // Writes a file into the same temporary directory as the INI, so that a relative name in the
    // INI, such as gong=, points to it. The file is closed when f goes out of scope.
    QString datei(const QString &name, const QByteArray &inhalt)
    {
        QFile f(m_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return f.fileName();
    }

    // Removed together with its files when the fixture is destroyed, which is why TearDown clears
    // the global INI path first.
    QTemporaryDir m_dir;
};

// A text measure that needs no fonts: 0.6 × size per character, height 1.5 × size.
QSize mass(const QString &text, int punkte)
{
    // Worked example: "Li, Wu" has 6 characters, so at 40 points it measures int(6 × 40 × 0.6) =
    // 144 wide and 60 high.
    return QSize(int(text.size() * punkte * 0.6), punkte * 3 / 2);
}

} // namespace

TEST_F(ParameterTest, MaxShido)
{
    // An empty INI and Max_Shido=0 both leave the limit at 4. A positive value under the lowercase
    // key is taken.
    EXPECT_EQ(lesen(QString()).regeln.max_shido, 4);
    EXPECT_EQ(lesen(QStringLiteral("[control]\nMax_Shido=0\n")).regeln.max_shido, 4);
    EXPECT_EQ(lesen(QStringLiteral("[control]\nmax_shido=3\n")).regeln.max_shido, 3);
}

TEST_F(ParameterTest, Farben)
{
    // The values cover a $ with mixed-case digits, trailing spaces, a missing $, a trailing
    // non-hex character and only five digits. The expectations below fix what each of these
    // yields.
    const AnzeigeParameter p = lesen(QStringLiteral("[Farben_1]\nfont_name=$0000ff\nhintergrund_name=$00FF00   \n"
                                                    "font_wertung=0000FF\nfont_strafe=$0000FFx\n"
                                                    "[Farben_A]\nfont_gs=$12345\n"));
    EXPECT_EQ(p.farben_b.font_name, QColor(0, 0, 0xFF));
    EXPECT_EQ(p.farben_b.hintergrund_name, QColor(0, 0xFF, 0));
    EXPECT_EQ(p.farben_b.font_wertung, standard_farben_b().font_wertung);
    EXPECT_EQ(p.farben_b.font_strafe, QColor(0xFF, 0, 0));
    EXPECT_EQ(p.farben_a.font_gs, QColor(0, 0, 0));
    // Sections and keys that the INI leaves out keep their built-in colours.
    EXPECT_EQ(p.farben_w.hintergrund_name, QColor(0x01, 0x13, 0xC4));
    EXPECT_EQ(p.farben_a.font_zeit_go, QColor(0x0E, 0xFF, 0x13));
}

TEST_F(ParameterTest, ProzenteUndMindestschrift)
{
    // Both 1 and 200 read as 100, so each lies outside the accepted range. 150 is kept as given.
    const AnzeigeParameter p = lesen(QStringLiteral("[Korrektur_Font]\nname=1\nwertung=200\nzeit=150\n"));
    EXPECT_EQ(p.korrektur_name, 100);
    EXPECT_EQ(p.korrektur_wertung, 100);
    EXPECT_EQ(p.korrektur_zeit, 150);

    // The name size is unchanged because its correction fell back to 100. hg grows by the same 1.5
    // as zeit, so it follows the time correction.
    const AnzeigeLayout normal = berechne_layout(1920, 1080, AnzeigeParameter {}, Regeln {}, mass);
    const AnzeigeLayout gross = berechne_layout(1920, 1080, p, Regeln {}, mass);
    EXPECT_EQ(gross.name.punkte, normal.name.punkte);
    EXPECT_NEAR(gross.zeit.punkte, normal.zeit.punkte * 1.5, 1);
    EXPECT_NEAR(gross.hg.punkte, normal.hg.punkte * 1.5, 1);

    // On a 40 × 30 screen every computed size would be tiny, and each one is raised to the minimum
    // of 7 points.
    const AnzeigeLayout winzig = berechne_layout(40, 30, AnzeigeParameter {}, Regeln {}, mass);
    for (const Schrift &s : {winzig.name, winzig.verein, winzig.waza, winzig.shido, winzig.ak, winzig.zeit,
                             winzig.golden_score, winzig.hg, winzig.hg_save})
        EXPECT_GE(s.punkte, 7);
}

TEST_F(ParameterTest, SchriftgroesseRundetHalbeZurGeradenZahl)
{
    // The two-argument cases check how halves round: 12.5 goes to 12 and 13.5 goes to 14, each to
    // the even number. In the 11 case the result 5 is raised to the minimum of 7.
    EXPECT_EQ(font_size(220), 100);
    EXPECT_EQ(font_size(11), 7); // 5, raised to 7
    EXPECT_EQ(font_size(0, 12.5), 12);
    EXPECT_EQ(font_size(-3, 13.5), 14);
    EXPECT_EQ(font_size(33), 15); // 15.0
    EXPECT_EQ(font_size(35.2), 16);
}

TEST_F(ParameterTest, LayoutDerTafel)
{
    // At 1080 px each row takes a third, 360 px. The clock uses the bottom third between the two
    // score boxes and is 1920 − 2 × 634 = 652 wide.
    const AnzeigeLayout l = berechne_layout(1920, 1080, AnzeigeParameter {}, Regeln {}, mass);
    EXPECT_EQ(l.reihe_b, QRect(0, 0, 1920, 360));
    EXPECT_EQ(l.reihe_w, QRect(0, 360, 1920, 360));
    EXPECT_EQ(l.wertung_b.width(), 634);
    EXPECT_EQ(l.uhr, QRect(634, 720, 1920 - 2 * 634, 360));
    EXPECT_EQ(l.name.punkte, font_size(252)); // 360 × 1.4 / 2
    EXPECT_EQ(l.verein.pos, QPoint(10, 190));
    EXPECT_EQ(l.waza.pos.x(), 63);
    EXPECT_EQ(l.yuko.pos.x(), 273);
    EXPECT_EQ(l.haltegriff_unten.height(), 120);

    // Without waza the yuko column moves left, from x 273 to x 168.
    Regeln ohne_waza;
    ohne_waza.ohne_waza = true;
    const AnzeigeLayout m = berechne_layout(1920, 1080, AnzeigeParameter {}, ohne_waza, mass);
    EXPECT_EQ(m.yuko.pos.x(), 168);
}

TEST_F(ParameterTest, NameVereinUndSchalter)
{
    // Of the values shown, 2 shows the clubs and 1 hides them. The out-of-range 7 falls back to 2.
    EXPECT_TRUE(vereine_sichtbar(lesen(QStringLiteral("[anz_layout]\nname_verein=2\n"))));
    EXPECT_FALSE(vereine_sichtbar(lesen(QStringLiteral("[anz_layout]\nname_verein=1\n"))));
    EXPECT_EQ(lesen(QStringLiteral("[anz_layout]\nname_verein=7\n")).name_verein, 2);

    // Uneven values on purpose: "ja" and "drei" are not numbers, control has trailing spaces, and
    // haltegr_ippon=0 should be replaced by the default.
    const AnzeigeParameter p
        = lesen(QStringLiteral("[anzeige]\ntitel_auto=ja\nsieger_auto=1\ncontrol=1  \nblau_oben=1\n"
                               "titel_dauer=drei\nhaltegr_ippon=0\nhaltegr_waza=15\n"
                               "anz_links=1920\n[sieger]\nstrafen=2\n"
                               "[control]\nwaza2ippon=1\nohne_yuko=-1\nlog=0\n"));
    EXPECT_FALSE(p.titel_auto); // exactly "1"
    EXPECT_TRUE(p.sieger_auto);
    EXPECT_TRUE(p.control);
    EXPECT_TRUE(p.blau_oben);
    EXPECT_EQ(p.titel_dauer, 1);
    // A hold-down limit of zero falls back to 25.
    EXPECT_EQ(p.regeln.haltegriff_ippon, 25);
    EXPECT_EQ(p.regeln.haltegriff_waza, 15);
    EXPECT_EQ(p.anz_links, 1920);
    EXPECT_EQ(p.regeln.strafen_relevanz, 2);
    EXPECT_TRUE(p.regeln.waza2ippon);
    EXPECT_TRUE(p.regeln.ohne_yuko); // digits only: "-1" reads 1
    EXPECT_FALSE(p.protokoll);
}

TEST_F(ParameterTest, PunkteNurMitAddAktiv)
{
    // Without add_aktiv=1 the points keys are ignored, so punkte_ippon stays 0.
    EXPECT_EQ(lesen(QStringLiteral("[add_system]\nippon=10\nmax_punkte=50\n")).regeln.punkte_ippon, 0);
    const Regeln r = lesen(QStringLiteral("[add_system]\nadd_aktiv=1\nippon=10\nwaza-ari=7\nshido_N=9\n"
                                          "max_punkte=50\n"))
                         .regeln;
    EXPECT_TRUE(r.punktemodus);
    EXPECT_EQ(r.punkte_ippon, 10);
    EXPECT_EQ(r.punkte_waza, 7);
    // The key shido_N fills index 4 of punkte_shido.
    EXPECT_EQ(r.punkte_shido[4], 9);
    EXPECT_EQ(r.max_punkte, 50);
}

TEST_F(ParameterTest, Regelwerk2025)
{
    // regeln=ijf2025 takes over the whole rule set, so Max_Shido=5 does not change its limit of 3.
    const AnzeigeParameter p = lesen(QStringLiteral("[control]\nregeln=ijf2025\nMax_Shido=5\n"));
    EXPECT_EQ(p.regeln, regeln_ijf2025());
    EXPECT_EQ(p.regeln.max_shido, 3);
    // Without the set the extension keys stay off: the classic hold-down.
    const AnzeigeParameter q = lesen(QString());
    EXPECT_FALSE(q.regeln.haltegriff_stufen);
    EXPECT_EQ(q.regeln.haltegriff_yuko, 0);
    // The hold-down stage keys are read even without the 2025 set.
    const AnzeigeParameter r = lesen(QStringLiteral("[control]\nhaltegr_stufen=1\nhaltegr_yuko=4\n"));
    EXPECT_TRUE(r.regeln.haltegriff_stufen);
    EXPECT_EQ(r.regeln.haltegriff_yuko, 4);
    // An unknown rule name is reported with its INI line, and the classic rules stay in force,
    // without hold-down stages.
    const AnzeigeParameter u = lesen(QStringLiteral("[control]\nregeln=IJF2030\nMax_Shido=3\n"), true);
    erwarteText(QStringLiteral("regeln=IJF2030"));
    erwarteMeldung(3007); // no signal file in this INI
    EXPECT_EQ(u.regeln.max_shido, 3);
    EXPECT_FALSE(u.regeln.haltegriff_stufen);
}

TEST_F(ParameterTest, GongDatei)
{
    lesen(QStringLiteral("[anzeige]\ngong=fehlt.wav\n"), true);
    erwarteMeldung(3007);
    datei(QStringLiteral("kaputt.wav"), "kein WAV");
    // A file that exists but has the wrong content sets gong_ok to false. With melden false,
    // nothing is expected to be reported.
    EXPECT_FALSE(lesen(QStringLiteral("[anzeige]\ngong=kaputt.wav\n")).gong_ok);
    // Only a 16-byte header and no audio data, which is enough for gong_ok.
    datei(QStringLiteral("gong.wav"), QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    const AnzeigeParameter p = lesen(QStringLiteral("[anzeige]\ngong=gong.wav  \n"), true);
    EXPECT_TRUE(p.gong_ok);
    // The trailing spaces are dropped and the relative name is resolved against the INI's
    // directory.
    EXPECT_EQ(p.gong, m_dir.filePath(QStringLiteral("gong.wav")));
}

TEST_F(ParameterTest, Erweiterungen)
{
    const AnzeigeParameter standard = lesen(QString());
    EXPECT_EQ(standard.fusen_sekunden, 30);
    EXPECT_EQ(standard.arzt_max, 3);
    EXPECT_FALSE(standard.zuschauer);
    const AnzeigeParameter p = lesen(QStringLiteral("[erweiterung]\nfusen_sekunden=0\narzt_max=2\nzuschauer=1\n"
                                                    "zuschauer_gespiegelt=1\n"));
    // Unlike max_shido, a zero here is kept and is not replaced by the default of 30.
    EXPECT_EQ(p.fusen_sekunden, 0);
    EXPECT_EQ(p.arzt_max, 2);
    EXPECT_TRUE(p.zuschauer);
    EXPECT_TRUE(p.zuschauer_gespiegelt);
}

// ---- Text screens and logos -----------------------------------------------------------

TEST(Textanzeige, NamenTeilen)
{
    // The name is split at the comma into surname and first name, and the trailing spaces are
    // dropped.
    EXPECT_EQ(name_teilen(QStringLiteral("Müller, Anna  "), Seite::B),
              QStringList({QStringLiteral("Müller"), QStringLiteral("Anna")}));
    // The same text splits differently by side: on blue "Li, Wu" stays whole, while on white the
    // second part keeps its leading space.
    EXPECT_EQ(name_teilen(QStringLiteral("Li, Wu"), Seite::B), QStringList({QStringLiteral("Li, Wu"), QString()}));
    EXPECT_EQ(name_teilen(QStringLiteral("Li, Wu"), Seite::W),
              QStringList({QStringLiteral("Li"), QStringLiteral(" Wu")}));
    EXPECT_EQ(name_teilen(QStringLiteral("Ohne"), Seite::W), QStringList({QStringLiteral("Ohne"), QString()}));
}

TEST(Textanzeige, LangerVereinSchrumpftNurSeineZeile)
{
    // The same width rule as mass, 0.6 × size per character.
    const auto breite = [](const QString &t, int g) {
        return int(t.size() * g * 0.6);
    };
    // Three lines: surname, first name and club. Only the club line is too wide, so only its size
    // drops, and it fits within 95 % of the width.
    const auto g = text_schriftgroessen(1920, 1080,
                                        {QStringLiteral("Muster"), QStringLiteral("Max"),
                                         QStringLiteral("Judo-Club Sportgemeinschaft Obertshausen e.V.")},
                                        breite);
    EXPECT_EQ(g[0], 180);
    EXPECT_EQ(g[1], 180);
    EXPECT_LT(g[2], 180);
    EXPECT_LE(breite(QStringLiteral("Judo-Club Sportgemeinschaft Obertshausen e.V."), g[2]), 1920 * 95 / 100);
    // A long surname shrinks both name lines to the same size, so the two stay matched.
    const auto h = text_schriftgroessen(
        1920, 1080, {QStringLiteral("Ein sehr langer Nachname mit vielen Teilen"), QStringLiteral("Max"), QString()},
        breite);
    EXPECT_EQ(h[0], h[1]);
    EXPECT_LT(h[0], 180);
    EXPECT_EQ(text_zeilen_oben(1080), (std::array<int, 3> {18, 384, 756}));
}

TEST(Textanzeige, LangeNamenUndVereineSchrumpfenBisSiePassen)
{
    const QString verein = QStringLiteral("Judo-Club Sportgemeinschaft Obertshausen e.V./HES");
    // Fits: the layout's size stays.
    EXPECT_EQ(passende_punkte(mass, QStringLiteral("Li, Wu"), 40, 600), 40);
    // Too wide: the largest size that fits.
    const int p = passende_punkte(mass, verein, 40, 600);
    EXPECT_LT(p, 40);
    EXPECT_LE(mass(verein, p).width(), 600);
    EXPECT_GT(mass(verein, p + 1).width(), 600);
    // Never below the smallest size, even when nothing fits.
    EXPECT_EQ(passende_punkte(mass, verein, 40, 10), 7);
    // Even an empty text with a start size of 3 comes back raised to the minimum of 7.
    EXPECT_EQ(passende_punkte(mass, QString(), 3, 10), 7);
}

TEST(Textanzeige, LogosWechselnNachIhrerZeit)
{
    // The durations are in timer steps: a logo with 0 is skipped. schritt returns the index of a
    // newly shown logo, or −1 when the picture stays.
    LogoFolge f({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}, {50, 0, 30});
    f.start();
    QVector<int> gezeigt;
    QVector<int> schritte;
    for (int i = 0; i < 200; ++i) {
        const int nr = f.schritt();
        if (nr >= 0) {
            gezeigt.append(nr);
            schritte.append(i);
        }
    }
    ASSERT_GE(gezeigt.size(), 4);
    EXPECT_EQ(gezeigt.mid(0, 4), (QVector<int> {0, 2, 0, 2}));
    EXPECT_EQ(schritte[1] - schritte[0], 51); // five seconds and the skipped step
    EXPECT_EQ(schritte[2] - schritte[1], 30);

    // Logos without a file name are never shown, so every step returns −1.
    LogoFolge leer({QString(), QString(), QString()}, {10, 10, 10});
    leer.start();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(leer.schritt(), -1);
}

// The transfer file reader on its own: what it accepts, and the line and
// reason it gives for what it refuses.
#include "transfer_testdaten.h"

#include "core/textcodec.h"
#include "exchange/textdatei.h"
#include "exchange/transferformat.h"
#include "support/texte.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace obi;

namespace {

// Reads the expected file; a failed open only fails the expectation and yields an empty array.
QByteArray golden()
{
    QFile f(test::testdatei("transfer_klein.ob4"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The golden file with line nr (from 1) replaced by the text (Windows-1252).
QByteArray mit_zeile(int nr, const QString &zeile)
{
    // Split at LF, so every line but the last keeps its CR; the replacement gets a CR back so the
    // line end stays CR LF.
    QList<QByteArray> zeilen = golden().split('\n');
    zeilen[nr - 1] = nach_windows1252(zeile) + '\r';
    return zeilen.join('\n');
}

TEST(Transferformat, LiestDieBeispieldatei)
{
    const TransferLesen r = transfer_lesen(golden());
    ASSERT_TRUE(r.ok) << r.meldung().toStdString();
    // One WK, 2 AK, 4 GK, 3 VE and 3 ST records, the counts the import reports; the header and the
    // end line are not records.
    ASSERT_EQ(r.datei.saetze.size(), 1 + 2 + 4 + 3 + 3);
    const TransferSatz &wk = r.datei.saetze.first();
    EXPECT_EQ(wk.art, Satzart::WK);
    // zeile is the 1-based line in the file; felder leaves out the record kind, so the name is
    // field 1.
    EXPECT_EQ(wk.zeile, 4);
    EXPECT_EQ(wk.felder.at(1), QStringLiteral("Bezirkseinzelmeisterschaft Süd"));
    EXPECT_DOUBLE_EQ(transfer_dezimal(wk.felder.at(5)), 12.5);
    const TransferSatz &st = r.datei.saetze.last();
    EXPECT_EQ(st.art, Satzart::ST);
    EXPECT_EQ(st.zeile, 20);
    // Fields stay text: the weight "43,25" is not converted here.
    EXPECT_EQ(st.felder, texte({"U15w", "Kurz", "Lucja", "-44", "2011", "9", "2", "", "3.1", "43,25"}));
}

TEST(Transferformat, NimmtUtf8UndLfUndTextNachDerSchlusszeile)
{
    // Converted to UTF-8 with LF line ends and text added after the end line; "Männer" must still
    // read correctly, so the encoding is recognised.
    QByteArray utf8 = aus_windows1252(golden()).toUtf8();
    utf8.replace("\r\n", "\n");
    utf8 += "irgendetwas;danach\n";
    const TransferLesen r = transfer_lesen(utf8);
    ASSERT_TRUE(r.ok) << r.meldung().toStdString();
    EXPECT_EQ(r.datei.saetze.at(1).felder.first(), QStringLiteral("Männer"));
}

TEST(Transferformat, DezimalzahlenMitKommaOderPunkt)
{
    EXPECT_DOUBLE_EQ(transfer_dezimal(QStringLiteral("12,50")), 12.5);
    EXPECT_DOUBLE_EQ(transfer_dezimal(QStringLiteral("12.5")), 12.5);
    EXPECT_DOUBLE_EQ(transfer_dezimal(QStringLiteral("-0,25")), -0.25);
    EXPECT_DOUBLE_EQ(transfer_dezimal(QStringLiteral("45")), 45.0);
}

struct Fall {
    const char *name;
    // Cases with zeile > 0 replace that line of the expected file, so their fehlerzeile is usually
    // that same line.
    int zeile; // line to replace, 0 = use inhalt as the whole file
    const char *inhalt;
    int fehlerzeile;
    const char *grund;
};

class TransferformatFehler : public ::testing::TestWithParam<Fall>
{
};

TEST_P(TransferformatFehler, NenntZeileUndGrund)
{
    const Fall &f = GetParam();
    const QString inhalt = QString::fromUtf8(f.inhalt);
    // A whole-file case is encoded as Windows-1252, like the files the exporter writes.
    const QByteArray daten = f.zeile > 0 ? mit_zeile(f.zeile, inhalt) : nach_windows1252(inhalt);
    const TransferLesen r = transfer_lesen(daten);
    EXPECT_FALSE(r.ok);
    // A refused file yields no records at all, not the ones read before the error.
    EXPECT_TRUE(r.datei.saetze.isEmpty());
    EXPECT_EQ(r.zeile, f.fehlerzeile) << r.meldung().toStdString();
    // grund only has to be part of the error text.
    EXPECT_TRUE(r.fehler.contains(QString::fromUtf8(f.grund))) << r.meldung().toStdString();
}

// A name and fields one too many or one too few give the count against the expected 11 or 8; in
// AnfuehrungszeichenZaehlenDoppelt a single quote as AKMW already exceeds its length of 1.
const Fall faelle[] = {
    {"LeereDatei", 0, "", 1, "leer"},
    {"FremdeDatei", 0, "Name;Vorname\r\nMeier;Hans\r\n", 1, "keine Obitrack-Transferdatei"},
    {"OhneSchlusszeile", 0, "--- Obitrack -- 5.3.02\r\nAK;U9;U9;0;0;;M\r\n", 2, "Schlusszeile fehlt"},
    {"UnbekannteSatzart", 13, "XY;1;2", 13, "unbekannte Satzart „XY“"},
    {"SatzartNichtAllein", 13, "GKX;U15w;-40;1;;40", 13, "unbekannte Satzart"},
    {"SemikolonImText", 17, "ST;U15w;Brändle;Lea;-40;2010;5;0;Start; 5;1.;39,5", 17, "12 Feldern statt 11"},
    {"FeldFehlt", 14, "VE;5;JC Süd;BW;Import;Freiburg;JC SÜD", 14, "7 Feldern statt 8"},
    {"BuchstabeInZahl", 17, "ST;U15w;Brändle;Lea;-40;20x0;5;0;;1.;39,5", 17, "STJG („20x0“) ist keine ganze Zahl"},
    {"ZahlZuGross", 17, "ST;U15w;Brändle;Lea;-40;2010;99999999999;0;;1.;39,5", 17, "STLOS"},
    {"KeinGewicht", 17, "ST;U15w;Brändle;Lea;-40;2010;5;0;;1.;39,5kg", 17, "STGEWN („39,5kg“) ist keine Zahl"},
    {"ZweiDezimaltrenner", 4, "WK;3;A;B;20240316;C;12,5,0;D;1;0;1;0", 4, "WKSGLD"},
    {"LosNull", 14, "VE;0;JC Süd;BW;;Freiburg;JC SÜD;4", 14, "VELOS („0“) muss größer als 0 sein"},
    {"AltersklasseLeer", 9, "GK;;-40;1;;40", 9, "GKAKID ist leer"},
    {"NameZuLang", 15, "VE;7;TSV Nord und Umgebung von Lahr e. V.;BW;;Lahr;TSV;2", 15, "VENAME ist länger als 30"},
    {"AnfuehrungszeichenZaehlenDoppelt", 6, "AK;U15w;U15W;2010;2011;Jugend;\"", 6, "AKMW ist länger als 1"},
    {"Steuerzeichen", 18, "ST;Männer;O\x01Neil;Tom;-73;1990;7;;;;72", 18, "Steuerzeichen"},
};

// The name generator makes each case appear under its own name.
INSTANTIATE_TEST_SUITE_P(Faelle, TransferformatFehler, ::testing::ValuesIn(faelle),
                         [](const ::testing::TestParamInfo<Fall> &fall) { return std::string(fall.param.name); });

TEST(Transferformat, AbgeschnitteneDateiWirdImmerErkannt)
{
    const QByteArray voll = golden();
    // Position of the end line; every cut before it, from the empty file up, must fail.
    const qsizetype ende = voll.lastIndexOf("Co -- ");
    // Cut anywhere before the end line: never a success.
    for (qsizetype n = 0; n < ende; ++n)
        EXPECT_FALSE(transfer_lesen(voll.left(n)).ok) << n;
}

} // namespace

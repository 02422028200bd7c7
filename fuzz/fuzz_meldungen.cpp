// libFuzzer target: the registration readers on arbitrary text. An input
// "INI text\n====\nfile" brings its own file types and universal layout,
// any other input is read with the fixed types below. Besides crashes, hangs
// and sanitizer reports it checks what the window relies on: the tables'
// limits hold, the tag import never fails on its text (no protocol line
// for it), no cell of any reader holds a control character, and the
// universal import makes at most one row per record.
#include "core/textcodec.h"
#include "exchange/meldungen.h"

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <cstdlib>

namespace {

void pruefen(bool bedingung)
{
    if (!bedingung)
        std::abort();
}

const char *const standard_ini = R"(
[import_typen]
1=zeilen
2=xml
3=klammern
[import_zeilen]
id=#
function=INI
satz_prefix=*#
feld_trenner=|
feld_beginn="
feld_ende="
Inhalt1=[V]
Inhalt2=[K]
Inhalt3=[S]
1=T:;20
2=A:;5
101=11
102=12
201=21
202=22
301=31
302=32
303=33
304=34
305=35
306=36
OB1=2
OB2=36|21|22
OB3=31
OB4=32
OB5=33
OB6=34
OB7=35|11|12
OB8=45
OB9=1
OB10=35|41|12
[import_xml]
function=XML
tag_beginn=<
tag_ende=>
exec=/S
OB3=N
OB4=V
OB7=C
OB10=/N
[import_klammern]
function=XML
tag_beginn=[
tag_ende=]
exec=E
OB3=N
OB7=C
[Import]
titel=1
spalten=8
1=1
2=2
3=3;4
4=4
6=6;1=m
7=9
8=8
)";

// A minimal INI reader: sections and keys compared case-insensitively.
QHash<QString, QString> ini_parsen(const QString &text)
{
    QHash<QString, QString> werte;
    QString sektion;
    for (const QString &roh : text.split(u'\n')) {
        const QString zeile = roh.trimmed();
        if (zeile.startsWith(u'[')) {
            sektion = zeile.mid(1, zeile.indexOf(u']') - 1).trimmed().toLower();
            continue;
        }
        const qsizetype gleich = zeile.indexOf(u'=');
        if (gleich > 0)
            werte.insert(sektion + u'\n' + zeile.left(gleich).trimmed().toLower(), zeile.mid(gleich + 1).trimmed());
    }
    return werte;
}

// No tab, NUL or other control character reaches a cell.
void zellen_pruefen(const obi::Meldegrid &grid)
{
    for (const obi::Meldezeile &z : grid)
        for (const QString &zelle : z.zellen)
            pruefen(!obi::hat_steuerzeichen(zelle));
}

QStringList zeilen_von(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(daten), qsizetype(groesse));
    const std::optional<QString> text = obi::textdatei_dekodieren(bytes);
    if (!text)
        return 0;
    QString ini_text = QString::fromUtf8(standard_ini);
    QString datei = *text;
    const qsizetype trenner = datei.indexOf(QStringLiteral("\n====\n"));
    if (trenner >= 0) {
        ini_text = datei.left(trenner);
        datei = datei.mid(trenner + 6);
    }
    const QHash<QString, QString> werte = ini_parsen(ini_text);
    const obi::IniLeser ini = [&werte](const QString &s, const QString &k) {
        return werte.value(s.toLower() + u'\n' + k.toLower());
    };
    const QStringList zeilen = zeilen_von(datei);

    if (const auto typ = obi::importtyp_erkennen(zeilen, ini))
        pruefen(!typ->name.isEmpty());
    pruefen(obi::los_abstand(ini) >= 10);

    obi::Protokoll p1;
    const obi::Meldegrid ini_grid = obi::struktur_ini_lesen(zeilen, QStringLiteral("zeilen"), ini, p1);
    pruefen(ini_grid.size() <= 500 && ini_grid.size() <= zeilen.size());
    zellen_pruefen(ini_grid);

    for (const char *typ : {"xml", "klammern"}) {
        obi::Protokoll p;
        const obi::Meldegrid g = obi::struktur_xml_lesen(zeilen, QString::fromLatin1(typ), ini, p);
        zellen_pruefen(g);
        // The scan reads whatever it finds; only a type without delimiters is reported.
        for (const QString &zeile : p.zeilen())
            pruefen(!zeile.startsWith(QStringLiteral("Zeile ")));
    }

    if (const auto layout = obi::uni_layout(ini)) {
        pruefen(layout->spalten >= 1 && layout->spalten <= 19);
        QVector<QStringList> saetze;
        for (const QString &z : zeilen)
            saetze.append(z.split(u';'));
        const obi::Meldegrid g = obi::uni_lesen(saetze, *layout);
        pruefen(g.size() <= saetze.size());
        zellen_pruefen(g);
    }
    return 0;
}

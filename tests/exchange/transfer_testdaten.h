// The small fixed tournament the exchange tests export: number 3, two age
// classes, four weight classes, two clubs and three participants, one of them
// without a club row (transfer_testverein adds it). Texts hold umlauts, a quote, a ";" and a letter that
// Windows-1252 lacks; weights and the fee are fractional.
#pragma once

#include "core/datenbank.h"

#include <QDate>
#include <QString>

namespace obi::test {

inline QString testdatei(const char *name)
{
    return QStringLiteral(OBITRACK_TEST_DATA_DIR "/") + QString::fromUtf8(name);
}

// The export date the expected file carries.
inline QDate transfer_testdatum()
{
    return {2024, 4, 1};
}

// False on a database error (its text is in d.letzter_fehler()).
inline bool transfer_testdaten(Tdm &d)
{
    const auto sql = [&d](const char *text, const QVariantList &werte) {
        return d.Execute_SQL(QString::fromUtf8(text), werte);
    };
    const QVariant leer;
    const bool ok
        = sql("insert into wettkampf (WKWKNR, WKBEZ, WKORT, WKDATU, WKLTG, WKSGLD, WKTEXT, WKAUSW, WKFLDJ, WKFLDL, "
              "WKFLDP, WKFLDB, WKFLDS, WKUSER) values (3, ?, ?, 20240316, ?, 12.5, ?, 'x', 1, 1, 0, 0, 1, 'alt')",
              {QStringLiteral("Bezirkseinzelmeisterschaft Süd"), QStringLiteral("Müllheim"),
               QStringLiteral("Jörg O'Brien"), QStringLiteral("Halle 2; Eingang Nord")})
        && sql("insert into klassen (AKWKNR, AKAKID, AKGEWT, AKJGMI, AKJGMA, AKTEXT, AKMW, AKKATI) values "
               "(3, 'U15w', 'U15W', 2010, 2011, 'Jugend', 'W', 180)",
               {})
        && sql("insert into klassen (AKWKNR, AKAKID, AKGEWT, AKJGMI, AKJGMA, AKTEXT, AKMW) values "
               "(3, ?, 'MAENNER', 0, 0, ?, 'M')",
               {QStringLiteral("Männer"), leer})
        && sql("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKTEXT, GKGEWN, GKSTAT, GKMATT) values "
               "(3, 'U15w', '-40', 1, ?, 40, 8, 'M1'), (3, 'U15w', '+63', 9, 'offen', 999, 0, null), "
               "(3, 'U15w', '-44', 2, '', 44, 4, 'M2'), (3, ?, '-73', 3, '', 73, 0, null)",
               {leer, QStringLiteral("Männer")})
        && sql("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB, VETEXT, VEORT, VENAME_UPC, VEMLDG, VEANZA, VESGLD, "
               "VEPKTE, VEALOS) values (3, 7, 'TSV Nord', 'BW', null, 'Lahr', 'TSV NORD', 2, 1, 0, 0, 0), "
               "(3, 5, ?, 'BW', 'Import aus Meldung', 'Freiburg', ?, 4, 3, 1250, 7, 2)",
               {QStringLiteral("JC Süd"), QStringLiteral("JC SÜD")})
        && sql("insert into starter (STWKNR, STSTNR, STAKID, STNAME, STVNAM, STGEWK, STJG, STLOS, STSETZ, STTEXT, "
               "STPLTZ, STGEWN, STSORT, STSTAT) values "
               "(3, 14, 'U15w', 'Kurz', ?, '-44', 2011, 9, 2, '', '3.1', 43.25, 1, 0), "
               "(3, 11, 'U15w', ?, 'Lea', '-40', 2010, 5, 0, ?, '1.', 39.5, 2, 0), "
               "(3, 12, ?, ?, 'Tom', '-73', 1990, 7, null, null, '', 72, 0, 11)",
               {QStringLiteral("Łucja"), QStringLiteral("Brändle"), QStringLiteral("Startgeld 5 €"),
                QStringLiteral("Männer"), QStringLiteral("O´Neil")});
    return ok;
}

// The club of the participant that has none in transfer_testdaten: a
// transfer file must carry every participant's club, so the tests that
// write and read whole files add it (the expected file has its VE line).
inline bool transfer_testverein(Tdm &d)
{
    return d.Execute_SQL(QStringLiteral(
        "insert into vereine (VEWKNR, VELOS, VENAME, VEVERB, VETEXT, VEORT, VENAME_UPC, VEMLDG, VEANZA, "
        "VESGLD, VEPKTE, VEALOS) values (3, 9, 'Budokan Lahr', 'BW', null, 'Lahr', 'BUDOKAN LAHR', 1, 1, "
        "0, 0, 0)"));
}

} // namespace obi::test

// Tournament 1 for the scoreboard suites: age class U18m (4:00, golden score
// 3:00) with weight class -60, six participants of two clubs and its round
// robin list of fifteen bouts.
#pragma once

#include "competition/listengenerierung.h"
#include "core/datenbank.h"

namespace obi::test {

// False when a row could not be written. Free of any test framework: the
// GoogleTest and the Qt Test suites use it.
inline bool anzeige_testdaten(Tdm &db)
{
    bool gut = true;
    auto ok = [&](const QString &sql, const QVariantList &werte = {}) {
        gut = gut && db.Execute_SQL(sql, werte);
    };
    ok(QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ) values (1, 'Test')"));
    ok(QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKKATI, AKGSTI, AKWAZA, AKYUKO, AK2WAZ, AKMSHD, AKRSTR, "
                      "AKHGTM, AKHTG2) values (1, 'U18m', 240, 180, 0, 0, 0, 4, 'X', 20, 20)"));
    ok(QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT) values (1, 'U18m', '-60', 1)"));
    ok(QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 1, 'JC Ettlingen', 'BAD'), "
                      "(1, 2, 'TSV Hof', 'BAY')"));
    for (int stnr = 1; stnr <= 6; ++stnr)
        ok(QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                          "STSORT, STPLTZ, STSTAT) values (1, ?, 'U18m', '-60', ?, 'Vorname', ?, 0, 0, '', 0)"),
           {stnr, QStringLiteral("Name%1").arg(stnr), stnr % 2 + 1});
    QString typ = QStringLiteral("JGJ06");
    return gut && schreiben_liste(1, QStringLiteral("U18m"), QStringLiteral("-60"), typ, false);
}

} // namespace obi::test

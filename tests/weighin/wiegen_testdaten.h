// A small weigh-in: tournament 1 with overlapping age classes, weight classes
// with and without an open top class, clubs whose names contain each other,
// a master club list and participants weighed, not weighed, withdrawn and
// without club row; tournament 2 with a participant of the same number.
// wiegen_mit_liste adds a generated list holding one of them.
#pragma once

#include "competition/kampf.h"
#include "competition/listengenerierung.h"
#include "core/datenbank.h"

#include <QStringList>

namespace obi::test {

// Runs the fixture statements in list order and returns false at the first one that fails; rows
// already inserted by earlier statements stay in the tables, because nothing here rolls them back.
// It returns true only when every statement succeeded.
inline bool wiegen_testdaten(Tdm &d)
{
    // U18 (2007–2010) and U15 (2010–2012) share the birth year 2010, so a participant born in 2010
    // matches both classes. The '+66' class uses GKGEWN 999 as its upper bound, and U18W has no
    // such open class. 'JC Mitte' is the start of 'JC Mitte-Nord', and 'Judo Club Rot' is the
    // start of 'Judo Club Rot-Weiss'. Tournament 2 also has a U18 class and a participant 123, so
    // any lookup that leaves out the tournament number finds two rows for 123.
    const QStringList sql = {
        QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ, WKDATU, WKFLDJ, WKFLDL, WKFLDP, WKFLDB, WKFLDS) "
                       "values (1, 'Wiegeturnier', 20270201, 1, 1, 0, 1, 0)"),
        QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ, WKDATU) values (2, 'Anderes', 20270301)"),
        QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW) values (1, 'U18', 2007, 2010, 'M')"),
        QStringLiteral(
            "insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW) values (1, 'U18W', 2007, 2010, 'W')"),
        QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW) values (1, 'U15', 2010, 2012, 'M')"),
        QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW) values (1, 'MAENNER', 0, 0, 'M')"),
        QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKJGMI, AKJGMA, AKMW) values (2, 'U18', 2007, 2010, 'M')"),
        QStringLiteral(
            "insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, 'U18', '-60', 1, 60)"),
        QStringLiteral(
            "insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, 'U18', '-66', 2, 66)"),
        QStringLiteral(
            "insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, 'U18', '+66', 3, 999)"),
        QStringLiteral(
            "insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, 'U18W', '-52', 1, 52)"),
        QStringLiteral(
            "insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, 'U18W', '-57', 2, 57)"),
        QStringLiteral(
            "insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, 'U15', '-40', 1, 40)"),
        QStringLiteral(
            "insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, 'U15', '-45', 2, 45)"),
        QStringLiteral(
            "insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN) values (1, 'MAENNER', '-73', 1, 73)"),
        QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VENAME_UPC, VEVERB, VEANZA) "
                       "values (1, 1, 'JC Mitte', 'JC MITTE', 'BE', 0)"),
        QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VENAME_UPC, VEVERB, VEANZA) "
                       "values (1, 2, 'JC Mitte-Nord', 'JC MITTE-NORD', 'BE', 0)"),
        QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VENAME_UPC, VEVERB, VEANZA) "
                       "values (1, 3, 'TSV Nord', 'TSV NORD', 'HH', 0)"),
        QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VENAME_UPC, VEVERB, VEANZA) "
                       "values (2, 1, 'Anderer', 'ANDERER', 'NW', 0)"),
        QStringLiteral("insert into vereinsliste (VLVEID, VLNAME, VLNAME_UPC, VLVERB) "
                       "values (1, 'JC Mitte', 'JC MITTE', 'BE')"),
        QStringLiteral("insert into vereinsliste (VLVEID, VLNAME, VLNAME_UPC, VLVERB) "
                       "values (2, 'SV Neuland', 'SV NEULAND', 'NW')"),
        QStringLiteral("insert into vereinsliste (VLVEID, VLNAME, VLNAME_UPC, VLVERB) "
                       "values (3, 'Judo Club Rot', 'JUDO CLUB ROT', 'NW')"),
        QStringLiteral("insert into vereinsliste (VLVEID, VLNAME, VLNAME_UPC, VLVERB) "
                       "values (4, 'Judo Club Rot-Weiss', 'JUDO CLUB ROT-WEISS', 'NW')"),
        // 123 (typed 1239) and 45 (452) wait for the scale; 7 is weighed, 8
        // withdrawn, 9 has no club row.
        QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, STLOS, STGEWN, "
                       "STPLTZ, STSETZ, STTEXT, STSORT, STSTAT) values "
                       "(1, 123, 'U18', '', 'MEIER', 'Hans', 2008, 1, 0, '', 0, '', 0, 0)"),
        QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, STLOS, STGEWN, "
                       "STPLTZ, STSETZ, STTEXT, STSORT, STSTAT) values "
                       "(1, 45, 'U18W', '', 'BRAUN', 'Anna', 2009, 3, null, '', 0, '', 0, 0)"),
        QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, STLOS, STGEWN, "
                       "STPLTZ, STSETZ, STTEXT, STSORT, STSTAT) values "
                       "(1, 7, 'MAENNER', '-73', 'SCHULZ', 'Paul', 1990, 2, 72.3, '', 0, '', 0, 0)"),
        QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, STLOS, STGEWN, "
                       "STPLTZ, STSETZ, STTEXT, STSORT, STSTAT) values "
                       "(1, 8, 'U18', '', 'WEBER', 'Tom', 2009, 1, 0, '', 0, '', 0, 11)"),
        QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, STLOS, STGEWN, "
                       "STPLTZ, STSETZ, STTEXT, STSORT, STSTAT) values "
                       "(1, 9, 'U18', '', 'OHNECLUB', 'Max', 2008, 99, 0, '', 0, '', 0, 0)"),
        QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, STLOS, STGEWN, "
                       "STPLTZ, STSETZ, STTEXT, STSORT, STSTAT) values "
                       "(2, 123, 'U18', '', 'FREMD', 'Fritz', 2008, 1, 0, '', 0, '', 0, 0)"),
    };
    // Each statement carries its values inline, so Execute_SQL is called without bound parameters.
    for (const QString &s : sql)
        if (!d.Execute_SQL(s))
            return false;
    // Only reached after every statement has succeeded.
    return true;
}

// On top of wiegen_testdaten: 123 (MEIER) is in U18 -60 with 124, 125 and 126,
// the class has its round robin (JGJ04), and 123 has won one bout; his other
// two are pending. d must be the process's data module.
inline bool wiegen_mit_liste(Tdm &d)
{
    // 123 is put into U18 -60 before the list is generated, so he is one of the four participants
    // the list is built from.
    if (!d.Execute_SQL(QStringLiteral("update starter set STGEWK = '-60' where STWKNR = 1 and STSTNR = 123")))
        return false;
    // Adds 124, 125 and 126 to U18 -60 with weight 59, under the class limit of 60. They all have
    // STLOS 3, the TSV Nord row of tournament 1. Each one's name is built from its number, for
    // example GEGNER125, and both values are bound to the two placeholders in order.
    for (int stnr = 124; stnr <= 126; ++stnr)
        if (!d.Execute_SQL(QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, "
                                          "STLOS, STGEWN, STPLTZ, STSETZ, STTEXT, STSORT, STSTAT) values "
                                          "(1, ?, 'U18', '-60', ?, 'Max', 2008, 3, 59, '', 0, '', 0, 0)"),
                           {stnr, QStringLiteral("GEGNER%1").arg(stnr)}))
            return false;
    QString typ = QStringLiteral("JGJ04");
    // Generates the JGJ04 list for tournament 1, U18 -60, from the four participants now in that
    // class; if generation fails, no bout is written.
    if (!schreiben_liste(1, QStringLiteral("U18"), QStringLiteral("-60"), typ, false))
        return false;
    // Finds 123's bouts: list rows with WLLPOS below 1000 and WLSTAT 1 where he is on either side.
    // They are ordered by WLSORT, so the first row read is the earliest of them.
    auto q = d.abfrage(QStringLiteral("select WLLPOS, WLBLAU, WLWEIS from wk_liste where WLWKNR = 1 and WLAKID = 'U18' "
                                      "and WLGEWK = '-60' and WLLPOS < 1000 and WLSTAT = 1 and (WLBLAU = 123 or "
                                      "WLWEIS = 123) order by WLSORT"));
    // Fails if the query could not be run or 123 has no matching bout.
    if (!q || !q->next())
        return false;
    // WLLPOS of that bout, used below to say which list position the result belongs to.
    const int pos = q->value(0).toInt();
    // The opponent is whichever side is not 123. For example, with WLBLAU 125 and WLWEIS 123 the
    // first column does not equal 123, so the third column is read and gegner becomes 125.
    const int gegner = q->value(1).toInt() == 123 ? q->value(2).toInt() : q->value(1).toInt();
    // Releases the query before schreibe_kampf writes the result into the data.
    q.reset();
    // Records the bout at pos with 123 in the first slot and the opponent in the second, plus the
    // values "10" and "1:10" and an empty string. The function returns whatever schreibe_kampf
    // returns, and his two other bouts stay without a result.
    return schreibe_kampf(1, QStringLiteral("U18"), QStringLiteral("-60"), pos,
                          {123, gegner, QStringLiteral("10"), QStringLiteral("1:10"), QString()});
}

} // namespace obi::test

// The obitrack.ini sections the registration-import tests read with the
// files in tests/data/meldungen: a structured type with a club record looked
// up by the participants, and the universal layout of a club's sheet.
#pragma once

#include <QString>

namespace obi::test {

inline QString meldungen_ini()
{
    return QStringLiteral("[import_typen]\n"
                          "1=andere\n"
                          "2=vereinsmeldung\n"
                          "[import_andere]\n"
                          "id=#MELDUNG;#GIBTESNICHT\n"
                          "bez=Passt nicht\n"
                          "function=INI\n"
                          "[import_vereinsmeldung]\n"
                          "id=#MELDUNG;#VEREIN\n"
                          "bez=Vereinsmeldung mit Vereinssätzen\n"
                          "function=INI\n"
                          "feld_trenner=;\n"
                          "Inhalt1=#VEREIN\n"
                          "Inhalt3=#JUDOKA\n"
                          "102=11\n103=12\n104=13\n"
                          "302=36\n303=31\n304=32\n305=33\n306=34\n307=35\n"
                          "OB2=35\nOB3=31\nOB4=32\nOB5=33\nOB6=34\n"
                          "OB7=36|11|12\nOB8=36|11|13\n"
                          "[Import]\n"
                          "titel=1\n"
                          "spalten=9\n"
                          "1=1\n2=2\n3=3\n4=4\n5=5\n6=6\n7=7\n8=8\n9=9\n");
}

} // namespace obi::test

// Writing a tournament (or one age class of it) to a transfer file and
// reading such a file into a new tournament or into an existing one.
//
// On import every tournament-scoped number is renumbered: the tournament gets
// a new number, clubs a lot number free in the target (VEALOS remembers the
// file's one so the participants find their club), participants new start
// numbers in the order of the file. An import is one transaction: a file
// that is broken anywhere changes nothing.
#pragma once

#include "protokoll.h"
#include "transferformat.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace obi {

class Tdm;

struct TransferExport {
    bool ok = false; // false: the database could not be read, nothing to write
    bool wettkampf_fehlt = false; // no tournament row: the file lacks the WK line (message 19905)
    QByteArray daten;
    int altersklassen = 0;
    int gewichtsklassen = 0;
    int vereine = 0;
    int teilnehmer = 0;
};

// The transfer file of tournament wknr; with altersklasse (compared
// upper-case, trailing blanks ignored) only that age class, its weight classes
// and participants, but all clubs. datum goes into the header.
TransferExport transfer_schreiben(Tdm &d, int wknr, const QString &altersklasse = {},
                                  const QDate &datum = QDate::currentDate());

// Whether the tournament has this age class (compared as the export does).
bool transfer_altersklasse_da(Tdm &d, int wknr, const QString &altersklasse);

struct TransferImport {
    bool ok = false;
    int wettkampf = 0; // the target: the new tournament or the merged one
    int zeile = 0; // the line that failed (0: not a line's fault)
    QString fehler;
    int altersklassen = 0;
    int gewichtsklassen = 0;
    int vereine_neu = 0;
    int vereine_gefunden = 0;
    int teilnehmer = 0;
};

// Reads a transfer file into the database. ziel 0: new mode, the file's WK
// record becomes a new tournament; otherwise merge mode into tournament ziel.
// A weight class whose age class, or a participant whose age class, weight
// class or club (lot) has no record before it in the file is refused with its
// line, and nothing is stored.
// Protocol lines go to protokoll as the program shows them: on success the
// clubs found and created and a summary, on failure the line that failed and
// that nothing was changed.
TransferImport transfer_importieren(Tdm &d, const QByteArray &inhalt, int ziel, Protokoll &protokoll);
// The same for a file already read.
TransferImport transfer_importieren(Tdm &d, const TransferDatei &datei, int ziel, Protokoll &protokoll);

} // namespace obi

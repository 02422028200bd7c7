// What a committed write changed, by the kind of data: one flag per group of
// tables of the schema. The data module marks them (Tdm::melde), the
// notifier (aenderungsmelder.h) hands them to whoever shows that data.
#pragma once

#include <QFlags>
#include <QString>

namespace obi {

enum class Aenderung : unsigned {
    Wettkaempfe = 1u << 0, // wettkampf
    Altersklassen = 1u << 1, // klassen
    Gewichtsklassen = 1u << 2, // gew_klassen (mats and status of a class included)
    Vereine = 1u << 3, // vereine
    Teilnehmer = 1u << 4, // starter
    Kampfliste = 1u << 5, // wk_liste: bouts and results
    Kampfprotokoll = 1u << 6, // wk_protokoll
    Listenvorlagen = 1u << 7, // listkopf, listdef
    Matten = 1u << 8, // matten_belegung
    Nachschlagetabellen = 1u << 9, // tabkopf, tabpos
    Barcodes = 1u << 10, // bc_convert
    Vereinsliste = 1u << 11, // vereinsliste (the federation's club list)
    Importdaten = 1u << 12, // temp_vereine
    Sonstige = 1u << 15, // a table the program does not know
};
Q_DECLARE_FLAGS(Aenderungen, Aenderung)
Q_DECLARE_OPERATORS_FOR_FLAGS(Aenderungen)

// Every kind: what a schema change or an unreadable statement may have touched.
constexpr Aenderungen alle_aenderungen()
{
    return Aenderungen::fromInt(0xffff);
}

// The kind of a table by its name (any case, schema prefix and quotes
// allowed); Sonstige for a table the program does not know.
Aenderung aenderung_der_tabelle(const QString &tabelle);

// What a statement changes, read from its text.
struct Anweisungsziel {
    Aenderungen arten; // none for a query
    // insert, update or delete: they change rows only, so one that touched
    // none changed nothing
    bool zeilen = false;
};
// "insert into X", "update X", "delete from X" (and "truncate X") change X's
// kind; a query ("select", also a lock taken with one), a transaction or
// session statement changes nothing; anything else (schema changes) may
// change everything.
Anweisungsziel anweisungsziel(const QString &sql);

} // namespace obi

// The database's tables, indexes, views and the lookup rows a new database
// starts with, one definition for SQLite and PostgreSQL.
#pragma once

#include <QString>
#include <QStringList>

namespace obi {

class Tdm;

// The list templates belong to the competition engine, which hands their
// writer over once at start (listenvorlagen_anmelden), so a new or upgraded
// database gets them inside its own transaction. Without a writer, creating a
// schema fails.
using Vorlagenschreiber = bool (*)(Tdm &dm, QString *fehler);
void vorlagenschreiber_setzen(Vorlagenschreiber schreiber);
Vorlagenschreiber vorlagenschreiber();

// Creates the complete schema at the current version (5301) with its lookup
// rows and list templates in one transaction. Refuses (false, fehler set) when
// the database already holds a table of the schema.
bool schema_anlegen(Tdm &dm, QString *fehler = nullptr);

// Whether the database already has the version row table (any schema at all).
bool schema_vorhanden(Tdm &dm);

// The names of all tables of the schema, in creation order.
QStringList schema_tabellen();

// The declared length of a text column ("starter", "STNAME" -> 30); 0 for a
// column that is no text or unknown. Input fields take at most this many
// characters and the checks refuse longer values, on both engines (SQLite
// itself would store any length).
int spaltenlaenge(const QString &tabelle, const QString &spalte);

// Whether a text fits its column as it is stored (quotes are masked, and a
// double quote then takes two characters).
bool passt_in_spalte(const QString &text, const QString &tabelle, const QString &spalte);

} // namespace obi

/*
 * Checks typed class, lot and year entries against the tables of one competition. Class names go
 * through schluessel_aufloesen, which tries an upper-case exact match, then a single substring
 * match, then an optional picker when several rows match. The key it finds is written back into
 * the caller's string. The year and lot checks demand exactly one matching row, and the batch
 * variant resolves without a picker.
 */
#include "klassenpruefung.h"

#include "core/basis.h"
#include "core/datenbank.h"

#include <QSqlQuery>

#include <functional>

namespace obi {

namespace {

// Exact (upper-case) match, then a single substring match; several matches
// go to the picker when there is one. The found key replaces text.
bool schluessel_aufloesen(Tdm &d, const QString &basis, const QVariantList &basisWerte, const QString &spalte,
                          QString &text, const std::function<std::optional<QString>(const QString &)> &picker)
{
    const QString gross = gross_schreiben(text);
    const QString ausdruck = d.sql_gross(spalte);
    QVariantList werte = basisWerte;
    werte << QVariant(sql_maskieren(gross));
    auto exakt = d.abfrage(basis + QStringLiteral(" and ") + ausdruck + QStringLiteral(" = ?"), werte);
    if (!exakt)
        return false;
    QStringList treffer;
    while (exakt->next())
        treffer << exakt->value(spalte).toString();
    if (treffer.size() == 1) {
        text = treffer.first();
        return true;
    }
    werte = basisWerte;
    // Typed "u1" searches like '%U1%', so "U10" and "U12" both match and go to the picker, while a
    // single match puts the stored spelling into text.
    werte << QVariant(u'%' + sql_maskieren(gross) + u'%');
    auto aehnlich = d.abfrage(basis + QStringLiteral(" and ") + ausdruck + QStringLiteral(" like ?"), werte);
    if (!aehnlich)
        return false;
    treffer.clear();
    while (aehnlich->next())
        treffer << aehnlich->value(spalte).toString();
    if (treffer.size() == 1) {
        text = treffer.first();
        return true;
    }
    if (treffer.size() > 1 && picker) {
        // The picker's preset filter is the typed text with '%' in front; a choice that is blank
        // after trimming counts as none, and the check fails.
        const std::optional<QString> gewaehlt = picker(u'%' + text);
        if (gewaehlt && !trim_rechts(*gewaehlt).isEmpty()) {
            text = *gewaehlt;
            return true;
        }
    }
    return false;
}

} // namespace

bool pruefen_altersklasse(Tdm &d, int wknr, QString &akid, Auswahlhilfe *hilfe)
{
    // Without a helper the picker stays empty, so several matches simply fail.
    std::function<std::optional<QString>(const QString &)> picker;
    if (hilfe)
        picker = [hilfe](const QString &filter) {
            return hilfe->altersklasse_waehlen(filter);
        };
    return schluessel_aufloesen(d, QStringLiteral("select AKAKID from klassen where AKWKNR = ?"), {QVariant(wknr)},
                                QStringLiteral("AKAKID"), akid, picker);
}

bool pruefen_altersklasse_batch(Tdm &d, int wknr, QString &akid)
{
    return pruefen_altersklasse(d, wknr, akid, nullptr);
}

bool pruefen_gewichtsklasse(Tdm &d, int wknr, const QString &akid, QString &gewk, Auswahlhilfe *hilfe)
{
    std::function<std::optional<QString>(const QString &)> picker;
    if (hilfe)
        picker = [hilfe, akid](const QString &filter) {
            return hilfe->gewichtsklasse_waehlen(akid, filter);
        };
    // Class names compare in upper case, as typed or as stored.
    return schluessel_aufloesen(d,
                                QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and ")
                                    + d.sql_gross(QStringLiteral("GKAKID")) + QStringLiteral(" = ?"),
                                {QVariant(wknr), QVariant(sql_maskieren(gross_schreiben(trim_rechts(akid))))},
                                QStringLiteral("GKGEWK"), gewk, picker);
}

bool pruefen_jahrgang(Tdm &d, int wknr, const QString &akid, int jahr)
{
    auto q = d.abfrage(QStringLiteral("select AKJGMI, AKJGMA from klassen where AKWKNR = ? and ")
                           + d.sql_gross(QStringLiteral("AKAKID")) + QStringLiteral(" = ?"),
                       {QVariant(wknr), QVariant(sql_maskieren(gross_schreiben(akid)))});
    // A missing row fails, and so does a second row read below.
    if (!q || !q->next())
        return false;
    const int mi = q->value(0).toInt();
    const int ma = q->value(1).toInt();
    if (q->next())
        return false; // not exactly one row
    // Both limits 0 means the class has no year range and every year passes; otherwise the bounds
    // are inclusive, so 2010..2012 accepts 2012 and rejects 2013.
    if (mi == 0 && ma == 0)
        return true;
    return mi <= jahr && jahr <= ma;
}

namespace {
bool verein_lesen(Tdm &d, int wknr, int los, QString &vename, QString &veverb)
{
    auto q = d.abfrage(QStringLiteral("select VENAME, VEVERB from vereine where VEWKNR = ? and VELOS = ?"),
                       {QVariant(wknr), QVariant(los)});
    if (!q || !q->next())
        return false;
    const QString name = q->value(0).toString();
    const QString verb = q->value(1).toString();
    // Two clubs with one lot number are a failure, and the outputs stay untouched until exactly
    // one row is found.
    if (q->next())
        return false;
    vename = name;
    veverb = verb;
    return true;
}
} // namespace

bool pruefen_losnummer(Tdm &d, int wknr, QString &los, bool anlegen, Auswahlhilfe *hilfe, QString &vename,
                       QString &veverb)
{
    bool ok = false;
    if (ist_ganzzahl(los)) {
        ok = verein_lesen(d, wknr, los.toInt(), vename, veverb);
        // verein_anlegen is asked only for an unknown lot when creating is allowed and a helper
        // exists; its answer, if numeric, replaces los and is read back.
        if (!ok && anlegen && hilfe) {
            const QString neu = trim_rechts(hilfe->verein_anlegen(los).value_or(QString()));
            if (ist_ganzzahl(neu)) {
                los = neu;
                ok = verein_lesen(d, wknr, los.toInt(), vename, veverb);
            }
        }
    }
    // On any failure, a non-numeric lot included, name and federation are cleared, so callers do
    // not keep values from an earlier lookup.
    if (!ok) {
        vename.clear();
        veverb.clear();
    }
    return ok;
}

} // namespace obi

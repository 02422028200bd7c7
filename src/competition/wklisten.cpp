/*
 * Derives the list buttons from a participant count, turns a pressed button into a list type code,
 * reads the type of a list already generated for a class, and checks the age-class and
 * weight-class fields of the list form. The check runs for one field key or for all with "*". It
 * fills in the participant count along the way and stops at the first failure with an error number
 * and the field involved.
 */
#include "wklisten.h"

#include "competition/listengenerierung.h"
#include "core/datenbank.h"
#include "register/teilnehmer.h"

namespace obi {

Listenknoepfe listenknoepfe(int n)
{
    Listenknoepfe k;
    // Auto stays enabled for any count; for n <= 0 the rules are skipped.
    k.aktiv[static_cast<size_t>(Listenknopf::Auto)] = true;
    if (n <= 0)
        return k;
    struct Regel {
        Listenknopf knopf;
        int min, max; // enabled for min <= n <= max
        int vorgabe_bis; // preset for n <= this; 0 = never
    };
    // In button order: a later preset replaces an earlier one.
    static const Regel regeln[] = {
        {Listenknopf::KO128, 1, 128, 128},   {Listenknopf::KO64, 1, 64, 64},       {Listenknopf::KO32, 1, 32, 0},
        {Listenknopf::DoppelKO64, 1, 64, 0}, {Listenknopf::DoppelKO32, 1, 32, 32}, {Listenknopf::DoppelKO16, 1, 16, 16},
        {Listenknopf::Pool8, 4, 8, 8},       {Listenknopf::Jeder, 1, 6, 5},
    };
    // Example n = 20: the KO128, KO64, KO32, DoppelKO64 and DoppelKO32 buttons are enabled and the
    // rest are off; the presets of KO128, KO64 and DoppelKO32 apply in turn, so DoppelKO32 wins.
    for (const Regel &r : regeln) {
        k.aktiv[static_cast<size_t>(r.knopf)] = r.min <= n && n <= r.max;
        if (n <= r.vorgabe_bis)
            k.vorgabe = r.knopf;
    }
    return k;
}

QString listentyp_fuer(Listenknopf k, int n)
{
    switch (k) {
    case Listenknopf::KO128:
        return QStringLiteral("KODT128");
    case Listenknopf::KO64:
        return QStringLiteral("KODT64");
    case Listenknopf::KO32:
        return QStringLiteral("KODT32");
    case Listenknopf::DoppelKO64:
        return QStringLiteral("DOPPELKO64");
    case Listenknopf::DoppelKO32:
        return QStringLiteral("DOPPELKO32");
    case Listenknopf::DoppelKO16:
        return QStringLiteral("DOPPELKO16");
    case Listenknopf::Pool8:
        return QStringLiteral("POOL8");
    case Listenknopf::Jeder:
        // n = 3 gives "JGJ03"; any n outside 1..6 falls back to "JGJ06".
        return n >= 1 && n <= 6 ? QStringLiteral("JGJ0") + QString::number(n) : QStringLiteral("JGJ06");
    case Listenknopf::Auto:
        break;
    }
    return {};
}

QString vorhandene_liste(int wk, const QString &akid, const QString &gewk)
{
    // The same test generation uses to keep an existing list.
    auto q = dm().abfrage(QStringLiteral("select WLLTYP from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                                         "and WLSTNR > 0 and WLLPOS > 1000 and WLLPOS < 2000"),
                          {wk, akid, gewk});
    // Empty when the query fails or no row matches; otherwise the type of the first row.
    return q && q->next() ? q->value(0).toString() : QString();
}

WKListenPruefung wklisten_pruefen(int wk, WKListenFelder &f, const QString &schluessel, Auswahlhilfe *hilfe)
{
    // "*" runs both field checks plus the final count and action tests; "AKID" or "GEWK" run only
    // that field's check.
    const bool alle = schluessel == QStringLiteral("*");
    if (alle || schluessel == QStringLiteral("AKID")) {
        if (!pruefen_altersklasse(dm(), wk, f.akid, hilfe))
            return {false, 31002, QStringLiteral("AKID")};
    }
    if (alle || schluessel == QStringLiteral("GEWK")) {
        // The count and the list use the stored spelling of the age class.
        QString akid = f.akid;
        // The age class is replaced only when the batch check succeeds; otherwise the entered
        // spelling is kept.
        if (pruefen_altersklasse_batch(dm(), wk, akid))
            f.akid = akid;
        if (!pruefen_gewichtsklasse(dm(), wk, f.akid, f.gewk, hilfe))
            return {false, 31003, QStringLiteral("GEWK")};
        // The count is refreshed here, so the full check tests the current count.
        f.anzahl = calc_anzahl(wk, f.akid, f.gewk);
    }
    if (alle) {
        if (f.anzahl <= 0)
            return {false, 31007, {}};
        if (!f.aktion)
            return {false, 307, {}};
    }
    return {};
}

} // namespace obi

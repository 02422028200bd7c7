/*
 * Prints the sheets of weight classes. druck_liste writes one class's list, reads its sheet data
 * and draws the chosen sheets into a shared print job. druckbare_klassen picks the classes that
 * have participants, and drucke_klassen runs druck_liste over them with progress and cancellation.
 * DruckStatus separates four outcomes: a list that could not be written, a list written without
 * printing, a drawing failure, and a print that produced no sheet. Totals are measured from the
 * job's sheet counter before and after each class.
 */
#include "druckliste.h"

#include "competition/bogendaten.h"
#include "competition/listengenerierung.h"
#include "competition/wklisten.h"
#include "core/basis.h"
#include "core/bericht.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

namespace obi {

DruckStatus druck_liste(int wk, const QString &akid, const QString &gewk, QString &typ, bool neu,
                        const Druckauswahl &auswahl, Druckauftrag &auftrag)
{
    // The list is written first, so the sheets show it as just written; with no sheet selected,
    // the call stops there.
    if (!schreiben_liste(wk, akid, gewk, typ, neu))
        return DruckStatus::NichtErzeugt;
    if (!auswahl.irgendeine())
        return DruckStatus::NurErzeugt;
    // The lookup queries get trimmed class names, whereas the list writing above gets them as
    // passed.
    const auto daten = lies_bogendaten(wk, trim_rechts(akid), trim_rechts(gewk));
    if (!daten) {
        zeige_meldung(19902);
        return DruckStatus::NichtErzeugt;
    }
    const int n = zeichne_boegen(auftrag, *daten, auswahl);
    // A negative count is a drawing failure; 0 means nothing was drawn.
    if (n < 0)
        return DruckStatus::Druckfehler;
    return n == 0 ? DruckStatus::KeinBogen : DruckStatus::Gedruckt;
}

std::vector<Gewichtsklasse> druckbare_klassen(int wk, const QString &akid, const QString &gewk)
{
    QString sql = QStringLiteral("select GKAKID, GKGEWK from gew_klassen g where GKWKNR = ?");
    QVariantList werte {wk};
    if (!akid.isEmpty()) {
        sql += QStringLiteral(" and GKAKID = ?");
        werte << akid;
    }
    if (!gewk.isEmpty()) {
        sql += QStringLiteral(" and GKGEWK = ?");
        werte << gewk;
    }
    // The exists clause drops classes without a participant. The order is age class, then its sort
    // key, then class name.
    sql += QStringLiteral(" and exists (select 1 from starter s where s.STWKNR = g.GKWKNR and s.STAKID = g.GKAKID "
                          "and s.STGEWK = g.GKGEWK) order by GKAKID, GKSORT, GKGEWK");
    std::vector<Gewichtsklasse> k;
    auto q = dm().abfrage(sql, werte);
    // A failed query gives an empty list, the same as no printable class.
    while (q && q->next()) {
        const QString g = q->value(1).toString();
        // A class named "OHNE" in any case and with trailing blanks is never printed.
        if (gross_schreiben(trim_rechts(g)) == QStringLiteral("OHNE"))
            continue;
        k.push_back({q->value(0).toString(), g});
    }
    return k;
}

DruckSumme drucke_klassen(int wk, const std::vector<Gewichtsklasse> &klassen, const Druckauswahl &auswahl,
                          Druckauftrag &auftrag, Fortschritt *fortschritt)
{
    DruckSumme s;
    const int gesamt = static_cast<int>(klassen.size());
    for (int i = 0; i < gesamt; ++i) {
        const Gewichtsklasse &k = klassen[static_cast<size_t>(i)];
        // A false return cancels the run and hands back the totals gathered so far.
        if (fortschritt
            && !fortschritt->weiter(i, gesamt, trim_rechts(k.akid) + QStringLiteral(" ") + trim_rechts(k.gewk))) {
            s.abgebrochen = true;
            return s;
        }
        // A class without a list gets the type the list window presets for its count.
        QString typ = vorhandene_liste(wk, k.akid, k.gewk);
        if (typ.isEmpty()) {
            const Listenknoepfe knoepfe = listenknoepfe(calc_anzahl(wk, k.akid, k.gewk));
            if (knoepfe.vorgabe)
                typ = listentyp_fuer(*knoepfe.vorgabe, calc_anzahl(wk, k.akid, k.gewk));
        }
        const int vorher = auftrag.blaetter();
        const DruckStatus st = druck_liste(wk, k.akid, k.gewk, typ, false, auswahl, auftrag);
        // The first class that cannot be written or drawn stops the run; KeinBogen and NurErzeugt
        // go on to the next class.
        if (st == DruckStatus::NichtErzeugt || st == DruckStatus::Druckfehler) {
            s.fehler = true;
            return s;
        }
        // A class counts only when it added sheets; boegen adds up each class's increase of the
        // job's counter.
        if (auftrag.blaetter() > vorher)
            ++s.klassen;
        s.boegen += auftrag.blaetter() - vorher;
    }
    if (fortschritt)
        fortschritt->weiter(gesamt, gesamt, QString());
    return s;
}

} // namespace obi

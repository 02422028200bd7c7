// Checking and saving the check grid of the registration imports.
#include "meldebestand.h"
#include "meldungen.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/schema.h"
#include "core/textcodec.h"
#include "setup/klassenpruefung.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace obi {

namespace {

// Class resolutions of one press, each distinct text asked of the database once.
class Klassenpruefer
{
public:
    Klassenpruefer(Tdm &d, int wknr)
        : m_dm(d)
        , m_wknr(wknr)
    {
    }

    // Exact name, else a single partial match (no picker).
    std::optional<QString> altersklasse_batch(const QString &akid)
    {
        const QString k = gross_schreiben(trim_rechts(akid));
        if (k.isEmpty())
            return std::nullopt;
        const auto it = m_batch.constFind(k);
        if (it != m_batch.constEnd())
            return *it;
        QString text = trim_rechts(akid);
        std::optional<QString> r;
        if (pruefen_altersklasse_batch(m_dm, m_wknr, text))
            r = text;
        m_batch.insert(k, r);
        return r;
    }

    // Exactly one age class of that name.
    std::optional<QString> altersklasse_genau(const QString &akid)
    {
        const QString k = gross_schreiben(trim_rechts(akid));
        if (k.isEmpty())
            return std::nullopt;
        const auto it = m_genau.constFind(k);
        if (it != m_genau.constEnd())
            return *it;
        std::optional<QString> r;
        auto l = m_dm.textspalte(QStringLiteral("select AKAKID from klassen where AKWKNR = ? and ")
                                     + m_dm.sql_gross(QStringLiteral("rtrim(AKAKID)")) + QStringLiteral(" = ?"),
                                 {m_wknr, sql_maskieren(k)});
        m_lesefehler = m_lesefehler || !l;
        if (l && l->size() == 1)
            r = l->first();
        m_genau.insert(k, r);
        return r;
    }

    // The age classes of that sex whose years of birth include jahr.
    QStringList altersklassen_des_jahrgangs(const QString &mw, int jahr)
    {
        const QString k = gross_schreiben(trim_rechts(mw)) + u'\n' + QString::number(jahr);
        const auto it = m_jahrgang.constFind(k);
        if (it != m_jahrgang.constEnd())
            return *it;
        auto l = m_dm.textspalte(QStringLiteral("select AKAKID from klassen where AKWKNR = ? and ")
                                     + m_dm.sql_gross(QStringLiteral("AKMW"))
                                     + QStringLiteral(" = ? and AKJGMI <= ? and AKJGMA >= ?"),
                                 {m_wknr, sql_maskieren(gross_schreiben(trim_rechts(mw))), jahr, jahr});
        m_lesefehler = m_lesefehler || !l;
        const QStringList r = l.value_or(QStringList());
        m_jahrgang.insert(k, r);
        return r;
    }

    // The weight class of a cell: a single class whose name contains the
    // text (empty: "ohne"), else a weight with decimal comma or point gives
    // the class with the lowest limit of at least that weight.
    std::optional<QString> gewichtsklasse(const QString &akid, const QString &zelle)
    {
        QString text = trim_rechts(zelle);
        if (text.isEmpty())
            text = QStringLiteral("ohne");
        const QString k = akid + u'\n' + text;
        const auto it = m_gewicht.constFind(k);
        if (it != m_gewicht.constEnd())
            return *it;
        std::optional<QString> r;
        const std::optional<double> g = gewicht(text);
        if (g && *g <= 0) {
            // "-45" may name a class; any other number of 0 or below is no
            // weight ("-999" must not find the open class).
            auto l = m_dm.textspalte(QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? "
                                                    "and ")
                                         + m_dm.sql_gross(QStringLiteral("rtrim(GKGEWK)")) + QStringLiteral(" = ?"),
                                     {m_wknr, akid, sql_maskieren(gross_schreiben(text))});
            m_lesefehler = m_lesefehler || !l;
            if (l && l->size() == 1)
                r = l->first();
            m_gewicht.insert(k, r);
            return r;
        }
        auto l = m_dm.textspalte(QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and ")
                                     + m_dm.sql_gross(QStringLiteral("GKGEWK")) + QStringLiteral(" like ?"),
                                 {m_wknr, akid, QString(u'%' + sql_maskieren(gross_schreiben(text)) + u'%')});
        m_lesefehler = m_lesefehler || !l;
        if (l && l->size() == 1) {
            r = l->first();
        } else if (g) {
            auto q = m_dm.abfrage(QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and "
                                                 "GKGEWN >= ? order by GKGEWN"),
                                  {m_wknr, akid, *g});
            m_lesefehler = m_lesefehler || !q;
            if (q && q->next())
                r = q->value(0).toString();
        }
        m_gewicht.insert(k, r);
        return r;
    }

    // The clubs of the tournament with that name (compared as saving
    // compares them): lot and federation as stored.
    struct Verein {
        int los = 0;
        QString verb;
    };
    QVector<Verein> vereine_namens(const QString &name)
    {
        if (!m_vereineGelesen) {
            m_vereineGelesen = true;
            auto q = m_dm.abfrage(
                QStringLiteral(
                    "select VELOS, VENAME, VEVERB from vereine where VEWKNR = ? and VELOS <> 0 order by VELOS"),
                {m_wknr});
            m_lesefehler = m_lesefehler || !q;
            while (q && q->next())
                m_vereine[meldevergleich(q->value(1).toString())].append({q->value(0).toInt(), q->value(2).toString()});
        }
        return m_vereine.value(meldevergleich(name));
    }

    // Whether a participant of the tournament has this name, first name and
    // year (names in their stored form).
    bool gemeldet(const QString &name, const QString &vnam, qint64 jg)
    {
        if (!m_starterGelesen) {
            m_starterGelesen = true;
            auto q
                = m_dm.abfrage(QStringLiteral("select STNAME, STVNAM, STJG from starter where STWKNR = ?"), {m_wknr});
            m_lesefehler = m_lesefehler || !q;
            while (q && q->next())
                m_starter.insert(
                    starterschluessel(q->value(0).toString(), q->value(1).toString(), q->value(2).toLongLong()));
        }
        return m_starter.contains(starterschluessel(name, vnam, jg));
    }

    // Whether the class has a generated list.
    bool liste_erstellt(const QString &akid, const QString &gewk)
    {
        if (!m_listenGelesen) {
            m_listenGelesen = true;
            auto q = m_dm.abfrage(QStringLiteral("select distinct WLAKID, WLGEWK from wk_liste where WLWKNR = ?"),
                                  {m_wknr});
            m_lesefehler = m_lesefehler || !q;
            while (q && q->next())
                m_listen.insert(meldevergleich(q->value(0).toString()) + u'\n'
                                + meldevergleich(q->value(1).toString()));
        }
        return m_listen.contains(meldevergleich(akid) + u'\n' + meldevergleich(gewk));
    }

    // Whether a query failed: its rows are then no verdict on the row.
    bool lesefehler() const { return m_lesefehler; }

private:
    static QString starterschluessel(const QString &name, const QString &vnam, qint64 jg)
    {
        return meldevergleich(name) + u'\n' + meldevergleich(vnam) + u'\n' + QString::number(jg);
    }

    // A weight written with a decimal comma or point and an optional sign:
    // "-999" is a weight below 0, never 999 kg.
    static std::optional<double> gewicht(QString text)
    {
        text.replace(u',', u'.');
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (!(c.isDigit() || c == u'.' || (i == 0 && (c == u'+' || c == u'-'))))
                return std::nullopt;
        }
        bool ok = false;
        const double w = QLocale::c().toDouble(text, &ok);
        if (!ok || !std::isfinite(w))
            return std::nullopt;
        return w;
    }

    Tdm &m_dm;
    int m_wknr;
    bool m_lesefehler = false;
    QHash<QString, std::optional<QString>> m_batch;
    QHash<QString, std::optional<QString>> m_genau;
    QHash<QString, QStringList> m_jahrgang;
    QHash<QString, std::optional<QString>> m_gewicht;
    bool m_vereineGelesen = false;
    QHash<QString, QVector<Verein>> m_vereine;
    bool m_starterGelesen = false;
    QSet<QString> m_starter;
    bool m_listenGelesen = false;
    QSet<QString> m_listen;
};

// A date of birth (more than four characters) as its year: the digits of
// the first four characters, or with "." the part after the second ".",
// two-digit years completed to 1951 … 2050. Nothing when that is no year
// between 1950 and 2050.
std::optional<int> jahr_aus_datum(const QString &text)
{
    qint64 jahr = 0;
    if (!text.contains(u'.')) {
        jahr = nur_ziffern(text.left(4));
    } else {
        const QStringList teile = text.split(u'.');
        if (teile.size() < 3)
            return std::nullopt;
        jahr = nur_ziffern(teile.mid(2).join(u'.'));
        if (jahr < 100)
            jahr += 2000;
        if (jahr > 2050)
            jahr -= 100;
    }
    if (jahr > 1950 && jahr < 2050)
        return int(jahr);
    return std::nullopt;
}

bool passt(const QString &text, const char *tabelle, const char *spalte)
{
    return passt_in_spalte(trim_rechts(text), QString::fromLatin1(tabelle), QString::fromLatin1(spalte));
}

const QString bereits_gemeldet = QStringLiteral(" bereits gemeldet,");

// The error words of one row (" Name," …), empty when it is good; completes
// age class, weight class, sex, year and a missing federation as the checks
// resolve them. hinweise gets what the protocol should say about the row
// besides its errors.
QString zeile_pruefen(Meldezeile &z, Meldeart art, const Meldekopf &kopf, Klassenpruefer &kp, QStringList &hinweise,
                      const std::function<void(int)> &anzahl_altersklassen)
{
    const bool struktur = art == Meldeart::Struktur;
    QString worte;
    // Also what was typed or pasted into the grid: no tab or NUL is stored.
    for (QString &zelle : z.zellen)
        zelle = ohne_steuerzeichen(zelle);
    QString &mw = z[Meldespalte::MW];
    QString &jg = z[Meldespalte::Jahrgang];
    QString &ak = z[Meldespalte::Altersklasse];

    if (struktur) {
        if (mw.startsWith(u'F') || mw.startsWith(u'f'))
            mw = QStringLiteral("w");
        const QString j = jg.trimmed();
        if (j.size() > 4)
            if (const std::optional<int> jahr = jahr_aus_datum(j))
                jg = QString::number(*jahr);
        // The header's age class is the class of every row: weight classes
        // are then looked up in the class the participant is stored in.
        if (!trim_rechts(kopf.akid).isEmpty())
            ak = trim_rechts(kopf.akid);
    }

    const QString jgText = jg.trimmed();
    const bool jahrZahl = ist_ganzzahl(jgText);
    bool akOk = false;
    if (struktur) {
        if (trim_rechts(ak).isEmpty() && jahrZahl) {
            const QStringList treffer = kp.altersklassen_des_jahrgangs(mw, jgText.toInt());
            if (anzahl_altersklassen)
                anzahl_altersklassen(int(treffer.size()));
            if (treffer.size() == 1)
                ak = treffer.first();
        }
        if (const std::optional<QString> r = kp.altersklasse_batch(ak)) {
            ak = *r;
            akOk = true;
        }
    } else {
        std::optional<QString> r = kp.altersklasse_genau(ak);
        if (!r && jahrZahl) {
            const QStringList treffer = kp.altersklassen_des_jahrgangs(mw, jgText.toInt());
            if (treffer.size() == 1)
                r = treffer.first();
        }
        if (r) {
            ak = *r;
            akOk = true;
        }
    }
    if (!akOk)
        worte += QStringLiteral(" Altersklasse,");

    if (worte.isEmpty()) {
        if (const std::optional<QString> g = kp.gewichtsklasse(ak, z[Meldespalte::Gewichtsklasse]))
            z[Meldespalte::Gewichtsklasse] = *g;
        else
            worte += QStringLiteral(" Gewichtsklasse,");
    }

    // A column source that found nothing must not be stored as a value (a
    // club named "*****").
    const auto offen = [&z](Meldespalte s) {
        return z[s] == kein_treffer();
    };
    const QString &name = z[Meldespalte::Name];
    if (trim_rechts(name).isEmpty() || offen(Meldespalte::Name) || !passt(name, "starter", "STNAME"))
        worte += QStringLiteral(" Name,");
    if (offen(Meldespalte::Vorname) || !passt(z[Meldespalte::Vorname], "starter", "STVNAM"))
        worte += QStringLiteral(" Vorname,");
    // A year is stored as the number of its digits: more than four is no year.
    if (offen(Meldespalte::Jahrgang) || nur_ziffern(jg) > 9999)
        worte += QStringLiteral(" Jahrgang,");
    if (offen(Meldespalte::MW))
        worte += QStringLiteral(" M/W,");
    const QString &verein = z[Meldespalte::Verein];
    // With a lot number in the header the club cells are not used.
    const bool kopfLos = struktur && !kopf.los.trimmed().isEmpty();
    if (!kopfLos
        && (trim_rechts(verein).isEmpty() || offen(Meldespalte::Verein) || !passt(verein, "vereine", "VENAME")))
        worte += QStringLiteral(" Verein,");
    if (!kopfLos && (offen(Meldespalte::Verband) || !passt(z[Meldespalte::Verband], "vereine", "VEVERB")))
        worte += QStringLiteral(" Verband,");
    // Without a federation the one club of that name is meant; with several
    // the user has to say which (a new one is named when saving creates it).
    if (!kopfLos && !worte.contains(QStringLiteral(" Verein,")) && !worte.contains(QStringLiteral(" Verband,"))
        && trim_rechts(z[Meldespalte::Verband]).isEmpty()) {
        const QString vname = trim_rechts(verein);
        const QVector<Klassenpruefer::Verein> gleich = kp.vereine_namens(sql_maskieren(vname));
        const bool ohneVerband = std::any_of(gleich.cbegin(), gleich.cend(), [](const Klassenpruefer::Verein &v) {
            return trim_rechts(v.verb).isEmpty();
        });
        if (ohneVerband) {
            // That club itself: name and empty federation match exactly.
        } else if (gleich.size() == 1) {
            z[Meldespalte::Verband] = gleich.first().verb;
        } else if (gleich.size() > 1) {
            QStringList verbaende;
            for (const Klassenpruefer::Verein &v : gleich)
                verbaende << QStringLiteral("%1 Los %2").arg(trim_rechts(v.verb)).arg(v.los);
            worte += QStringLiteral(" Verband,");
            hinweise << QStringLiteral("Verein %1 gibt es mehrmals (%2): Verband angeben")
                            .arg(vname, verbaende.join(QStringLiteral(", ")));
        }
    }
    const QString lpos = z[Meldespalte::Listenposition].trimmed();
    if (!lpos.isEmpty() && !ist_ganzzahl(lpos))
        worte += QStringLiteral(" Listenposition,");
    if (offen(Meldespalte::Text) || !passt(z[Meldespalte::Text], "starter", "STTEXT"))
        worte += QStringLiteral(" Text,");
    // The same registration imported again (another press, another file).
    if (!trim_rechts(name).isEmpty()
        && kp.gemeldet(sql_maskieren(trim_rechts(name)), sql_maskieren(trim_rechts(z[Meldespalte::Vorname])),
                       nur_ziffern(jg)))
        worte += bereits_gemeldet;
    return worte;
}

QString namenszeile(const Meldezeile &z, const QString &text)
{
    return trim_rechts(z[Meldespalte::Name]) + QStringLiteral(", ") + trim_rechts(z[Meldespalte::Vorname])
        + QStringLiteral(": ") + text;
}

QString protokollzeile(int nummer, QString worte)
{
    worte.chop(1); // the last comma
    return QStringLiteral("Zeile ") + QString::number(nummer) + QStringLiteral(": Fehler bei") + worte;
}

// A new lot number for a club of federation verb: within the federation's
// block while it has room, else after the highest block in use.
int neue_losnummer(Meldebestand &b, const QString &verb, int abstand)
{
    const QVector<int> eigene = b.lose_des_verbands(verb);
    qint64 start = 0;
    if (!eigene.isEmpty() && eigene.last() - eigene.first() < abstand - 1) {
        start = eigene.last();
    } else if (b.hat_vereine()) {
        start = (qint64(b.hoechstes_los()) / abstand + 1) * abstand;
    }
    return b.lose().frei_ab(start + 1);
}

// The club's lot number, the club created when it is new (hinweise then
// says so when it has no federation).
std::optional<int> get_verein(Meldebestand &b, const QString &name, const QString &verb, int abstand, int &neu,
                              QStringList &hinweise, QString *fehler)
{
    if (const std::optional<int> los = b.verein_finden(name, verb))
        return los;
    const int los = neue_losnummer(b, verb, abstand);
    if (los <= 0) {
        *fehler = QStringLiteral("keine Losnummer mehr frei");
        return std::nullopt;
    }
    if (!b.verein_anlegen(name, verb, los, fehler))
        return std::nullopt;
    ++neu;
    if (trim_rechts(verb).isEmpty())
        hinweise << QStringLiteral("Verein %1 ohne Verband angelegt (Los %2)").arg(name).arg(los);
    return los;
}

} // namespace

Kopfpruefung meldekopf_pruefen(Tdm &d, int wknr, Meldekopf &kopf, Auswahlhilfe *hilfe)
{
    kopf.los = kopf.los.trimmed();
    kopf.akid = trim_rechts(kopf.akid);
    kopf.vename.clear();
    kopf.veverb.clear();
    if (!kopf.los.isEmpty()) {
        if (!ist_ganzzahl(kopf.los))
            return {21004, Kopfpruefung::Feld::Los};
        QString name, verb;
        if (!pruefen_losnummer(d, wknr, kopf.los, false, nullptr, name, verb))
            return {21005, Kopfpruefung::Feld::Los};
        kopf.vename = name;
        kopf.veverb = verb;
    }
    if (!kopf.akid.isEmpty() && !pruefen_altersklasse(d, wknr, kopf.akid, hilfe))
        return {31002, Kopfpruefung::Feld::Altersklasse};
    return {};
}

Meldeverarbeitung meldungen_verarbeiten(Tdm &d, int wknr, Meldeart art, const Meldekopf &kopf, Meldegrid &grid,
                                        bool speichern, const IniLeser &ini, Protokoll &protokoll,
                                        const std::function<void(int)> &anzahl_altersklassen,
                                        const std::function<bool(int)> &doppelte_speichern)
{
    Meldeverarbeitung e;
    // Worked on a copy: a failed save leaves the grid as it was.
    Meldegrid arbeit = grid;
    QVector<QString> worte(arbeit.size());
    QVector<QStringList> hinweise(arbeit.size());
    const auto lesefehler = [&] {
        e.fehler = d.letzter_fehler();
        e.fehlerhaft = 0;
        protokoll.zeile(QStringLiteral("Fehler beim Datenzugriff: ") + e.fehler);
        return e;
    };
    {
        Klassenpruefer kp(d, wknr);
        for (qsizetype i = 0; i < arbeit.size(); ++i)
            worte[i] = zeile_pruefen(arbeit[i], art, kopf, kp, hinweise[i], anzahl_altersklassen);
        if (kp.lesefehler())
            return lesefehler();
        // Rows that are good but for being registered already are saved
        // only when the user says so.
        if (speichern) {
            const auto n = std::count(worte.cbegin(), worte.cend(), bereits_gemeldet);
            if (n > 0 && doppelte_speichern && doppelte_speichern(int(n))) {
                for (qsizetype i = 0; i < arbeit.size(); ++i)
                    if (worte.at(i) == bereits_gemeldet) {
                        worte[i].clear();
                        hinweise[i] << QStringLiteral("bereits gemeldet, trotzdem gespeichert");
                    }
            }
        }
        // A class whose list exists gets its new participant only once the
        // list is generated again.
        for (qsizetype i = 0; i < arbeit.size(); ++i) {
            if (!worte.at(i).isEmpty())
                continue;
            const Meldezeile &z = arbeit.at(i);
            if (kp.liste_erstellt(z[Meldespalte::Altersklasse], z[Meldespalte::Gewichtsklasse]))
                hinweise[i] << QStringLiteral("Klasse %1 %2 hat schon eine Liste: %3")
                                   .arg(trim_rechts(z[Meldespalte::Altersklasse]),
                                        trim_rechts(z[Meldespalte::Gewichtsklasse]), meldungs_text(31040));
        }
        if (kp.lesefehler())
            return lesefehler();
    }
    for (const QString &w : worte)
        if (!w.isEmpty())
            ++e.fehlerhaft;
    e.geprueft = int(arbeit.size());

    if (!speichern) {
        for (qsizetype i = 0; i < arbeit.size(); ++i) {
            const QString nummer = QStringLiteral("Zeile ") + QString::number(i + 1) + QStringLiteral(": ");
            if (!worte.at(i).isEmpty())
                protokoll.zeile(protokollzeile(int(i + 1), worte.at(i)));
            for (const QString &h : hinweise.at(i))
                protokoll.zeile(nummer + h);
        }
        grid = arbeit;
        e.ok = true;
        return e;
    }

    const auto gescheitert = [&](const QString &grund) {
        e.ok = false;
        e.fehler = grund.isEmpty() ? d.letzter_fehler() : grund;
        e.gespeichert = 0;
        e.vereine_neu = 0;
        protokoll.zeile(QStringLiteral("Nichts gespeichert: ") + e.fehler);
        return e;
    };

    const QString kopfLos = kopf.los.trimmed();
    const int losKopf = ist_ganzzahl(kopfLos) && kopfLos.toInt() > 0 ? kopfLos.toInt() : 0;
    const QString kopfAk = trim_rechts(kopf.akid);
    // Without a reader (tests, batch callers) the INI's defaults hold.
    const int abstand = los_abstand(ini ? ini : IniLeser([](const QString &, const QString &) { return QString(); }));
    {
        // Its prepared statements outlive the transaction, so they are freed after its end.
        Meldebestand b(d, wknr);
        Transaktion ta(d);
        if (!ta.aktiv())
            return gescheitert(QString());
        if (!b.laden())
            return gescheitert(QString());
        for (qsizetype i = 0; i < arbeit.size(); ++i) {
            if (!worte.at(i).isEmpty())
                continue;
            const Meldezeile &z = arbeit.at(i);
            QString grund;
            int los = losKopf;
            if (los == 0) {
                const std::optional<int> l = get_verein(b, sql_maskieren(trim_rechts(z[Meldespalte::Verein])),
                                                        sql_maskieren(trim_rechts(z[Meldespalte::Verband])), abstand,
                                                        e.vereine_neu, hinweise[i], &grund);
                if (!l)
                    return gescheitert(grund);
                los = *l;
            }
            Meldebestand::Teilnehmer t;
            t.akid = art == Meldeart::Struktur && !kopfAk.isEmpty() ? kopfAk : z[Meldespalte::Altersklasse];
            t.name = sql_maskieren(trim_rechts(z[Meldespalte::Name]));
            t.vnam = sql_maskieren(trim_rechts(z[Meldespalte::Vorname]));
            t.gewk = z[Meldespalte::Gewichtsklasse];
            t.jg = nur_ziffern(z[Meldespalte::Jahrgang]);
            t.los = los;
            t.setz = nur_ziffern(z[Meldespalte::Listenposition]);
            t.text = sql_maskieren(trim_rechts(z[Meldespalte::Text]));
            if (!b.teilnehmer_anlegen(t, &grund))
                return gescheitert(grund);
            ++e.gespeichert;
        }
        if (!ta.commit())
            return gescheitert(QString());
    }

    // Shown only now: a rolled-back press has stored nothing.
    for (qsizetype i = 0; i < arbeit.size(); ++i)
        if (worte.at(i).isEmpty())
            for (const QString &h : hinweise.at(i))
                protokoll.zeile(namenszeile(arbeit.at(i), h));
    Meldegrid rest;
    for (qsizetype i = 0; i < arbeit.size(); ++i) {
        if (worte.at(i).isEmpty())
            continue;
        rest.append(arbeit.at(i));
        protokoll.zeile(protokollzeile(int(rest.size()), worte.at(i)));
        for (const QString &h : hinweise.at(i))
            protokoll.zeile(QStringLiteral("Zeile ") + QString::number(rest.size()) + QStringLiteral(": ") + h);
    }
    grid = rest;
    e.ok = true;
    return e;
}

} // namespace obi

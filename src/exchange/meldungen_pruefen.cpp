// Checking and saving the check grid of the registration imports.
#include "meldebestand.h"
#include "meldungen.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/schema.h"
#include "setup/klassenpruefung.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>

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
        auto l = m_dm.textspalte(QStringLiteral("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? and ")
                                     + m_dm.sql_gross(QStringLiteral("GKGEWK")) + QStringLiteral(" like ?"),
                                 {m_wknr, akid, QString(u'%' + sql_maskieren(gross_schreiben(text)) + u'%')});
        m_lesefehler = m_lesefehler || !l;
        if (l && l->size() == 1) {
            r = l->first();
        } else if (const std::optional<double> g = gewicht(text)) {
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

    // Whether a query failed: its rows are then no verdict on the row.
    bool lesefehler() const { return m_lesefehler; }

private:
    // A weight written with a decimal comma or point; a leading minus (as
    // in "-45", up to 45 kg) names the same weight.
    static std::optional<double> gewicht(QString text)
    {
        text.replace(u',', u'.');
        if (text.startsWith(u'-'))
            text.remove(0, 1);
        bool ok = false;
        for (const QChar c : text)
            if (!(c.isDigit() || c == u'.' || c == u'+'))
                return std::nullopt;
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

// The error words of one row (" Name," …), empty when it is good; completes
// age class, weight class, sex and year as the checks resolve them.
QString zeile_pruefen(Meldezeile &z, Meldeart art, const Meldekopf &kopf, Klassenpruefer &kp,
                      const std::function<void(int)> &anzahl_altersklassen)
{
    const bool struktur = art == Meldeart::Struktur;
    QString worte;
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
    const QString lpos = z[Meldespalte::Listenposition].trimmed();
    if (!lpos.isEmpty() && !ist_ganzzahl(lpos))
        worte += QStringLiteral(" Listenposition,");
    if (offen(Meldespalte::Text) || !passt(z[Meldespalte::Text], "starter", "STTEXT"))
        worte += QStringLiteral(" Text,");
    return worte;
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

// The club's lot number, the club created when it is new.
std::optional<int> get_verein(Meldebestand &b, const QString &name, const QString &verb, int abstand, int &neu,
                              QString *fehler)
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
                                        const std::function<void(int)> &anzahl_altersklassen)
{
    Meldeverarbeitung e;
    // Worked on a copy: a failed save leaves the grid as it was.
    Meldegrid arbeit = grid;
    QVector<QString> worte(arbeit.size());
    {
        Klassenpruefer kp(d, wknr);
        for (qsizetype i = 0; i < arbeit.size(); ++i) {
            worte[i] = zeile_pruefen(arbeit[i], art, kopf, kp, anzahl_altersklassen);
            if (!worte.at(i).isEmpty())
                ++e.fehlerhaft;
        }
        if (kp.lesefehler()) {
            e.fehler = d.letzter_fehler();
            e.fehlerhaft = 0;
            protokoll.zeile(QStringLiteral("Fehler beim Datenzugriff: ") + e.fehler);
            return e;
        }
    }
    e.geprueft = int(arbeit.size());

    if (!speichern) {
        for (qsizetype i = 0; i < arbeit.size(); ++i)
            if (!worte.at(i).isEmpty())
                protokoll.zeile(protokollzeile(int(i + 1), worte.at(i)));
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
                const std::optional<int> l
                    = get_verein(b, sql_maskieren(trim_rechts(z[Meldespalte::Verein])),
                                 sql_maskieren(trim_rechts(z[Meldespalte::Verband])), abstand, e.vereine_neu, &grund);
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

    Meldegrid rest;
    for (qsizetype i = 0; i < arbeit.size(); ++i) {
        if (worte.at(i).isEmpty())
            continue;
        rest.append(arbeit.at(i));
        protokoll.zeile(protokollzeile(int(rest.size()), worte.at(i)));
    }
    grid = rest;
    e.ok = true;
    return e;
}

} // namespace obi

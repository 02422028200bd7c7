// The table model every grid of the program shows: rows are the row structs
// of the core (Teilnehmer, Verein, ...), columns are described once per use,
// and the model reads its rows itself through a reader function. It can
// follow the change notifier, so a grid shows committed changes without
// anyone re-reading it by hand.
#pragma once

#include "aenderungen.h"

#include <QAbstractTableModel>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace obi {

// What does not depend on the row type: following the notifier, holding
// back while a window edits, titles and alignments.
class Tabellenmodellbasis : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Re-reads the rows after every committed change of one of these kinds,
    // once per event-loop turn however many came. Nothing switches it off.
    void folgen(Aenderungen arten);
    Aenderungen folgt() const { return m_folgt; }

    // A window in its changed state holds the model: a change only marks the
    // rows stale, and they are re-read once the hold ends (in the next
    // event-loop turn), so an edit in progress never loses its row.
    void zurueckhalten(bool an);
    bool zurueckgehalten() const { return m_zurueckgehalten; }
    // Whether a change came that the rows do not show yet.
    bool veraltet() const { return m_veraltet; }

    // Reads the rows now through the reader (the window's own reading, with
    // its own positioning afterwards). False on a read error: the model is
    // empty then and the caller shows the message.
    bool lesen();
    // No rows. An emptied model ignores changes until it is read again (a
    // dialog that is closed but kept).
    void leeren();
    // Whether a reader is set (rows computed by the window have none).
    virtual bool hat_leser() const = 0;

    // The key of a row (its start number, lot, name ...); invalid without a
    // key function. Grids stay on the same key across a re-read.
    virtual QVariant schluessel(int zeile) const = 0;
    // The row with this key, -1 when there is none.
    int zeile_mit(const QVariant &schluessel) const;

    int rowCount(const QModelIndex &eltern = {}) const override;
    int columnCount(const QModelIndex &eltern = {}) const override;
    QVariant headerData(int abschnitt, Qt::Orientation o, int rolle = Qt::DisplayRole) const override;

Q_SIGNALS:
    // Around a re-read the notifier caused (never around lesen()): a grid
    // notes its current and selected keys before and restores them after
    // (datengrid_modell_setzen); a window refreshes what depends on the rows.
    void wird_nachgelesen();
    // ok false: the read failed, the old rows stay and stay stale.
    void nachgelesen(bool ok);

protected:
    struct Spaltenkopf {
        QString titel;
        Qt::Alignment ausrichtung;
    };
    Tabellenmodellbasis(QVector<Spaltenkopf> koepfe, QObject *eltern);

    virtual int anzahl() const = 0;
    // Reads through the reader and replaces the rows (reset) on success; on a
    // failure the rows stay when behalten, else the model is emptied.
    virtual bool neu_einlesen(bool behalten) = 0;
    virtual void alle_entfernen() = 0; // inside a reset
    Qt::Alignment ausrichtung(int spalte) const { return m_koepfe.at(spalte).ausrichtung; }

private:
    void aenderung(Aenderungen arten);
    void nachlesen();

    QVector<Spaltenkopf> m_koepfe;
    Aenderungen m_folgt;
    bool m_zurueckgehalten = false;
    bool m_veraltet = false;
    bool m_geleert = false;
    bool m_verbunden = false;
    QTimer m_zeitgeber;
};

// Column alignments: numbers right, texts left (the default).
inline constexpr Qt::Alignment rechtsbuendig = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment linksbuendig = Qt::AlignLeft | Qt::AlignVCenter;

// A table model over rows of type Zeile. Each use names its columns with an
// enum of its own (0, 1, ... in display order) and describes every column
// once: title, what it shows of a row (a field, or a function for anything
// worked out), alignment.
//
//   enum VereinSpalte { vsLos, vsName, vsOrt, ... };
//   auto *m = new Tabellenmodell<Verein>({
//       {vsLos, QStringLiteral("Los-Nr."), &Verein::los, rechtsbuendig},
//       {vsName, QStringLiteral("Verein"), &Verein::name},
//       {vsOrt, QStringLiteral("Ort"), [](const Verein &v) { return v.ort.trimmed(); }},
//   });
//   m->setze_schluessel([](const Verein &v) { return v.los; });
//   m->setze_leser([wk] { return vereine_lesen(wk, {}, {}); });
//   m->folgen(Aenderung::Vereine);
//   m->lesen();
template<typename Zeile> class Tabellenmodell : public Tabellenmodellbasis
{
public:
    using Wert = std::function<QVariant(const Zeile &)>;
    using Leser = std::function<std::optional<QVector<Zeile>>()>;

    struct Spalte {
        // A column showing what wert gives of a row.
        Spalte(int n, QString t, Wert w, Qt::Alignment a = linksbuendig)
            : nummer(n)
            , titel(std::move(t))
            , wert(std::move(w))
            , ausrichtung(a)
        {
        }
        // A text field of the row as it is.
        Spalte(int n, QString t, QString Zeile::*feld, Qt::Alignment a = linksbuendig)
            : Spalte(
                n, std::move(t), [feld](const Zeile &z) { return QVariant(z.*feld); }, a)
        {
        }
        // A number field as plain digits: a number itself would be shown with
        // the locale's group separator ("1.990").
        Spalte(int n, QString t, int Zeile::*feld, Qt::Alignment a = linksbuendig)
            : Spalte(
                n, std::move(t), [feld](const Zeile &z) { return QVariant(QString::number(z.*feld)); }, a)
        {
        }

        int nummer; // the use's column enum
        QString titel;
        Wert wert;
        Qt::Alignment ausrichtung;
    };

    explicit Tabellenmodell(QVector<Spalte> spalten, QObject *eltern = nullptr)
        : Tabellenmodellbasis(koepfe(spalten), eltern)
    {
        std::sort(spalten.begin(), spalten.end(), [](const Spalte &a, const Spalte &b) { return a.nummer < b.nummer; });
        for (const Spalte &s : std::as_const(spalten))
            m_werte.append(s.wert);
    }

    // The reader that lesen() and every re-read run; nullopt on a read error.
    void setze_leser(Leser leser) { m_leser = std::move(leser); }
    void setze_schluessel(Wert schluessel) { m_schluessel = std::move(schluessel); }

    // Rows the window worked out itself (a ranking); a reader set later or
    // before still decides what a re-read shows.
    void setze_zeilen(QVector<Zeile> zeilen)
    {
        beginResetModel();
        m_zeilen = std::move(zeilen);
        endResetModel();
    }
    // Changes one row in place (an edited cell), keeping cursor and selection.
    void setze_zeile(int i, Zeile zeile)
    {
        if (i < 0 || i >= m_zeilen.size())
            return;
        m_zeilen[i] = std::move(zeile);
        Q_EMIT dataChanged(index(i, 0), index(i, columnCount() - 1));
    }

    const QVector<Zeile> &zeilen() const { return m_zeilen; }
    const Zeile &zeile(int i) const { return m_zeilen.at(i); }
    // The row of a view index; nullptr for none.
    const Zeile *zeile_bei(const QModelIndex &i) const
    {
        return i.isValid() && i.row() < m_zeilen.size() ? &m_zeilen.at(i.row()) : nullptr;
    }

    bool hat_leser() const override { return bool(m_leser); }
    QVariant schluessel(int zeile) const override
    {
        if (!m_schluessel || zeile < 0 || zeile >= m_zeilen.size())
            return {};
        return m_schluessel(m_zeilen.at(zeile));
    }

    QVariant data(const QModelIndex &i, int rolle = Qt::DisplayRole) const override
    {
        if (!i.isValid() || i.row() >= m_zeilen.size() || i.column() >= m_werte.size())
            return {};
        if (rolle == Qt::DisplayRole)
            return m_werte.at(i.column())(m_zeilen.at(i.row()));
        if (rolle == Qt::TextAlignmentRole)
            return QVariant(ausrichtung(i.column()).toInt()); // views read an int
        return {};
    }

protected:
    int anzahl() const override { return int(m_zeilen.size()); }
    void alle_entfernen() override { m_zeilen.clear(); }
    bool neu_einlesen(bool behalten) override
    {
        std::optional<QVector<Zeile>> gelesen = m_leser ? m_leser() : std::optional<QVector<Zeile>>(m_zeilen);
        if (!gelesen && behalten)
            return false;
        setze_zeilen(gelesen ? std::move(*gelesen) : QVector<Zeile>());
        return gelesen.has_value();
    }

private:
    static QVector<Spaltenkopf> koepfe(QVector<Spalte> spalten)
    {
        std::sort(spalten.begin(), spalten.end(), [](const Spalte &a, const Spalte &b) { return a.nummer < b.nummer; });
        QVector<Spaltenkopf> k;
        for (qsizetype i = 0; i < spalten.size(); ++i) {
            Q_ASSERT_X(spalten.at(i).nummer == int(i), "Tabellenmodell", "columns must be numbered 0, 1, ...");
            k.append({spalten.at(i).titel, spalten.at(i).ausrichtung});
        }
        return k;
    }

    QVector<Zeile> m_zeilen;
    QVector<Wert> m_werte;
    Leser m_leser;
    Wert m_schluessel;
};

} // namespace obi

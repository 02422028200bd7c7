/*
 * Implements the half of the table model that does not depend on the row type. folgen connects
 * once to the change notifier. aenderung marks the rows stale and starts the zero-interval
 * single-shot timer unless the model is held back, and nachlesen then re-reads through the
 * subclass's neu_einlesen between the two signals. lesen and leeren set the shared flags
 * m_veraltet and m_geleert directly, while the rows stay in the subclass behind anzahl, schluessel
 * and alle_entfernen.
 */
#include "tabellenmodell.h"

#include "aenderungsmelder.h"

namespace obi {

Tabellenmodellbasis::Tabellenmodellbasis(QVector<Spaltenkopf> koepfe, QObject *eltern)
    : QAbstractTableModel(eltern)
    , m_koepfe(std::move(koepfe))
{
    // One re-read per event-loop turn, however many changes came in it.
    m_zeitgeber.setSingleShot(true);
    m_zeitgeber.setInterval(0);
    // Starting the single-shot timer again while it runs only reschedules it, so several aenderung
    // calls in one turn end in a single nachlesen.
    connect(&m_zeitgeber, &QTimer::timeout, this, &Tabellenmodellbasis::nachlesen);
}

void Tabellenmodellbasis::folgen(Aenderungen arten)
{
    m_folgt |= arten;
    // m_folgt accumulates, so a later call only widens the followed kinds; the connection is made
    // at most once, and not while no kind is followed.
    if (m_verbunden || !m_folgt)
        return;
    m_verbunden = true;
    // With the model as context: queued when a worker thread commits.
    connect(&aenderungsmelder(), &Aenderungsmelder::geaendert, this,
            [this](Aenderungen geaendert) { aenderung(geaendert); });
}

void Tabellenmodellbasis::aenderung(Aenderungen arten)
{
    // Rows with no reader have nothing to re-read, and an emptied model stays empty until lesen
    // runs.
    if (!(arten & m_folgt) || m_geleert || !hat_leser())
        return;
    m_veraltet = true;
    if (!m_zurueckgehalten)
        m_zeitgeber.start();
}

void Tabellenmodellbasis::zurueckhalten(bool an)
{
    m_zurueckgehalten = an;
    // The timer starts only if a change arrived during the hold; nachlesen checks the flags again
    // when it fires.
    if (!an && m_veraltet)
        m_zeitgeber.start();
}

void Tabellenmodellbasis::nachlesen()
{
    if (!m_veraltet || m_zurueckgehalten || m_geleert)
        return;
    Q_EMIT wird_nachgelesen();
    const bool ok = neu_einlesen(true);
    // On failure m_veraltet stays true, so the next change or the end of a hold tries again.
    if (ok)
        m_veraltet = false;
    Q_EMIT nachgelesen(ok);
}

bool Tabellenmodellbasis::lesen()
{
    // Clearing m_veraltet here means a timer already started for an earlier change finds nothing
    // stale and nachlesen returns at its first check.
    m_veraltet = false;
    m_geleert = false;
    return neu_einlesen(false);
}

void Tabellenmodellbasis::leeren()
{
    beginResetModel();
    alle_entfernen();
    m_geleert = true;
    m_veraltet = false;
    endResetModel();
}

int Tabellenmodellbasis::zeile_mit(const QVariant &schluessel) const
{
    if (!schluessel.isValid())
        return -1;
    // A linear search in which the first match wins when keys repeat.
    for (int i = 0; i < rowCount(); ++i)
        if (this->schluessel(i) == schluessel)
            return i;
    return -1;
}

int Tabellenmodellbasis::rowCount(const QModelIndex &eltern) const
{
    return eltern.isValid() ? 0 : anzahl();
}

int Tabellenmodellbasis::columnCount(const QModelIndex &eltern) const
{
    return eltern.isValid() ? 0 : int(m_koepfe.size());
}

QVariant Tabellenmodellbasis::headerData(int abschnitt, Qt::Orientation o, int rolle) const
{
    if (o == Qt::Horizontal && rolle == Qt::DisplayRole && abschnitt >= 0 && abschnitt < m_koepfe.size())
        return m_koepfe.at(abschnitt).titel;
    return QAbstractTableModel::headerData(abschnitt, o, rolle);
}

} // namespace obi

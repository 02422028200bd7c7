/*
 * Keeps the menu handlers in one program-wide map from an entry's object name to its handler, and
 * registers the core's own handlers there. anmelden fills the map, vorhanden asks it, and
 * ausloesen looks a name up and runs the handler with the caller's Aktionskontext. Registering a
 * name twice keeps only the later handler. The backup handler copies an SQLite database into a
 * file the user picks; on any other dialect it only shows how the server's database is saved.
 */
#include "aktionen.h"

#include "core/datenbank.h"
#include "core/gui/druckausgabe.h"
#include "core/gui/frminfo.h"
#include "core/gui/frmtabauswahl.h"
#include "core/meldungen.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace obi {

Aktionsregister &Aktionsregister::instanz()
{
    // A function-local static, built on the first call and shared by every later caller, so
    // registering and running always meet the same map.
    static Aktionsregister r;
    return r;
}

void Aktionsregister::anmelden(const QString &name, Aktion aktion)
{
    // operator[] overwrites an existing entry, so the last registration under a name wins.
    m_aktionen[name] = std::move(aktion);
}

bool Aktionsregister::vorhanden(const QString &name) const
{
    return m_aktionen.count(name) > 0;
}

bool Aktionsregister::ausloesen(const QString &name, Aktionskontext &kontext) const
{
    const auto it = m_aktionen.find(name);
    // An empty Aktion stored under the name counts like a missing one: it is never called and the
    // caller gets false.
    if (it == m_aktionen.end() || !it->second)
        return false;
    it->second(kontext);
    return true;
}

namespace {

// A copy of the whole embedded database into one file chosen by the user.
void datensicherung(QWidget *eltern)
{
    Tdm &d = dm();
    // Only SQLite is copied here; for the server dialect the text shows a pg_dump command with the
    // configured datei setting appended, and nothing is written.
    if (d.dialekt() != Dialekt::SQLite) {
        zeige_text(QStringLiteral("Die gemeinsame PostgreSQL-Datenbank wird auf dem Server mit pg_dump gesichert, "
                                  "zum Beispiel: pg_dump -Fc -f sicherung.dump ")
                       + d.einstellungen().datei.trimmed(),
                   QStringLiteral("H"));
        return;
    }
    // The suggestion lies in the user's documents folder and carries the time to the minute
    // (yyyyMMdd-HHmm), so backups made at different minutes get different names.
    const QString vorschlag = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("obitrack-sicherung-")
                                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))
                                            + QStringLiteral(".db"));
    const QString ziel = QFileDialog::getSaveFileName(eltern, QStringLiteral("OBITRACK - Datensicherung"), vorschlag,
                                                      QStringLiteral("Datenbank (*.db)"));
    // An empty name means the dialog was cancelled; nothing is saved and nothing is shown.
    if (ziel.isEmpty())
        return;
    QString fehler;
    // sichern reports its failure text through fehler, which is shown as an "F" message.
    if (!d.sichern(ziel, &fehler)) {
        zeige_text(fehler, QStringLiteral("F"));
        return;
    }
    zeige_text(QStringLiteral("Datenbank gesichert: ") + QDir::toNativeSeparators(ziel), QStringLiteral("H"));
}

} // namespace

// The lookup-table and info windows open modal over the main window, so the handler returns only
// after they close.
void core_aktionen_anmelden(Aktionsregister &r)
{
    r.anmelden(QStringLiteral("mnuTabellen"), [](Aktionskontext &k) {
        TfrmTabAuswahl dlg(k.eltern());
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuDruckerWaehlen"), [](Aktionskontext &k) { drucker_waehlen(k.eltern()); });
    r.anmelden(QStringLiteral("mnuDatensicherung"), [](Aktionskontext &k) { datensicherung(k.eltern()); });
    r.anmelden(QStringLiteral("mnuInfo"), [](Aktionskontext &k) {
        TfrmInfo dlg(k.eltern());
        dlg.exec();
    });
}

} // namespace obi

#include "aktionen.h"

#include "core/gui/druckausgabe.h"
#include "core/gui/frminfo.h"
#include "core/gui/frmtabauswahl.h"

namespace obi {

Aktionsregister &Aktionsregister::instanz()
{
    static Aktionsregister r;
    return r;
}

void Aktionsregister::anmelden(const QString &name, Aktion aktion)
{
    m_aktionen[name] = std::move(aktion);
}

bool Aktionsregister::vorhanden(const QString &name) const
{
    return m_aktionen.count(name) > 0;
}

bool Aktionsregister::ausloesen(const QString &name, Aktionskontext &kontext) const
{
    const auto it = m_aktionen.find(name);
    if (it == m_aktionen.end() || !it->second)
        return false;
    it->second(kontext);
    return true;
}

void core_aktionen_anmelden(Aktionsregister &r)
{
    r.anmelden(QStringLiteral("mnuTabellen"), [](Aktionskontext &k) {
        TfrmTabAuswahl dlg(k.eltern());
        dlg.exec();
    });
    r.anmelden(QStringLiteral("mnuDruckerWaehlen"), [](Aktionskontext &k) { drucker_waehlen(k.eltern()); });
    r.anmelden(QStringLiteral("mnuInfo"), [](Aktionskontext &k) {
        TfrmInfo dlg(k.eltern());
        dlg.exec();
    });
}

} // namespace obi

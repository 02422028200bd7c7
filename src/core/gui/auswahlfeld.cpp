#include "auswahlfeld.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace obi {

QLineEdit *auswahlfeld_einrichten(QLineEdit *feld)
{
    // Yellow only while the field can be used: a switched-off field keeps
    // the style's disabled look.
    QPalette p = feld->palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, Qt::yellow);
        p.setColor(g, QPalette::Text, Qt::black);
    }
    feld->setPalette(p);
    feld->setToolTip(QStringLiteral("F4 oder Doppelklick: Auswahl"));
    return feld;
}

} // namespace obi

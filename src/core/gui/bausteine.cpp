/*
 * Builds the controls the windows share so each window sets them up alike. Buttons, fields and
 * grids get object names from plain C strings. Labels are tied to their fields as buddies, and the
 * class fields are turned into yellow picker fields whose events go to a filter the caller passes.
 * The layout helpers place ready-made widgets in grid rows and button bars and chain the Tab
 * order.
 */
#include "bausteine.h"

#include "core/schema.h"

#include "core/gui/auswahlfeld.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace obi {

QPushButton *knopf(QWidget *eltern, const char *name, const QString &text, bool autoDefault)
{
    auto *b = new QPushButton(text, eltern);
    b->setObjectName(QLatin1String(name));
    // With true nothing is touched, so the dialog decides about auto-default as Qt does.
    if (!autoDefault)
        b->setAutoDefault(false); // else Qt's own rule: auto-default inside a dialog
    return b;
}

QLineEdit *eingabefeld(QWidget *eltern, const char *name, int laenge)
{
    auto *f = new QLineEdit(eltern);
    f->setObjectName(QLatin1String(name));
    // A laenge of 0 or less leaves QLineEdit's own length limit.
    if (laenge > 0)
        f->setMaxLength(laenge);
    return f;
}

void spaltenlaenge_setzen(QLineEdit *feld, const char *tabelle, const char *spalte)
{
    // A result of 0 or less leaves the field's current limit in place.
    const int laenge = spaltenlaenge(QString::fromLatin1(tabelle), QString::fromLatin1(spalte));
    if (laenge > 0)
        feld->setMaxLength(laenge);
}

QLineEdit *anzeigefeld(QWidget *eltern, const char *name)
{
    auto *f = eingabefeld(eltern, name);
    f->setReadOnly(true);
    // NoFocus keeps the field out of the Tab chain and also stops a click from focusing it.
    f->setFocusPolicy(Qt::NoFocus);
    return f;
}

QLabel *beschriftung(QWidget *eltern, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, eltern);
    l->setBuddy(buddy);
    return l;
}

void rasterzeile(QGridLayout *raster, int reihe, const QString &text, QWidget *feld, QWidget *feld2)
{
    // The label is parented to the widget that owns the layout. Without feld2 the field takes row
    // span 1 and column span 2, so it fills columns 1 and 2.
    raster->addWidget(beschriftung(raster->parentWidget(), text, feld), reihe, 0);
    if (feld2) {
        raster->addWidget(feld, reihe, 1);
        raster->addWidget(feld2, reihe, 2);
    } else {
        raster->addWidget(feld, reihe, 1, 1, 2);
    }
}

QHBoxLayout *knopfleiste(std::initializer_list<QWidget *> links, std::initializer_list<QWidget *> rechts)
{
    auto *leiste = new QHBoxLayout;
    for (QWidget *w : links)
        leiste->addWidget(w);
    // The stretch takes all spare width, pushing the right-hand group to the far edge.
    leiste->addStretch(1);
    for (QWidget *w : rechts)
        leiste->addWidget(w);
    return leiste;
}

Klassenfelder klassenfelder_anlegen(QWidget *eltern, QObject *filter)
{
    // Value-initialised, so every pointer is null until it is set below.
    Klassenfelder k {};
    k.altersklasse = auswahlfeld_einrichten(eingabefeld(eltern, "edtAKID", 20));
    k.gewichtsklasse = auswahlfeld_einrichten(eingabefeld(eltern, "edtGEWK", 10));
    // Both fields report to the same filter object.
    k.altersklasse->installEventFilter(filter);
    k.gewichtsklasse->installEventFilter(filter);
    k.lblAltersklasse = beschriftung(eltern, QStringLiteral("&Altersklasse"), k.altersklasse);
    k.lblGewichtsklasse = beschriftung(eltern, QStringLiteral("&Gewichtsklasse"), k.gewichtsklasse);
    return k;
}

void tabfolge(std::initializer_list<QWidget *> folge)
{
    QWidget *vorher = nullptr;
    // Links each widget to the one after it: {a, b, c} gives a→b and b→c. An empty list or a
    // single widget sets nothing.
    for (QWidget *w : folge) {
        if (vorher)
            QWidget::setTabOrder(vorher, w);
        vorher = w;
    }
}

void text_setzen(QLineEdit *feld, const QString &text)
{
    if (feld->text() != text)
        feld->setText(text);
}

bool verlassen_im_fenster(const QFocusEvent *e)
{
    // Only a window switch or a popup is excluded; Tab, a click or a mnemonic inside the window
    // count as leaving.
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

} // namespace obi

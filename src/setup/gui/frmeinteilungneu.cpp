/*
 * Names a new weight class and, on OK, creates it through gewk_anlegen, handing over the
 * participants stored by setze_mitnehmen in the same call. The setters must run before exec,
 * because showEvent builds the proposed name from the age-class field and the stored proposal each
 * time the program shows the dialog. A failed creation keeps the dialog open with the focus back
 * in the name field.
 */
#include "frmeinteilungneu.h"

#include "core/gui/bausteine.h"
#include "core/zustand.h"
#include "setup/einteilung.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace obi {

struct TfrmEinteilungNeu::Impl {
    QLineEdit *edtAKID = nullptr;
    QLineEdit *edtGEWK = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    // Read only in showEvent, where it goes to vorschlag_gewk.
    QString vorschlag;
    // Set only when gewk_anlegen returns a name; cleared on every non-spontaneous show and on
    // cancel.
    QString name;
    QString von;
    QVector<int> mitnehmen;
};

TfrmEinteilungNeu::TfrmEinteilungNeu(QWidget *parent)
    : QDialog(parent)
    , d(new Impl)
{
    setObjectName(QStringLiteral("frmEinteilungNeu"));
    setWindowTitle(QStringLiteral("OBITRACK - Neue Gewichtsklasse"));
    setModal(true);

    d->edtAKID = eingabefeld(this, "edtAKID");
    d->edtAKID->setReadOnly(true);
    // Read-only and left out of the focus chain: the age class comes only from setze_altersklasse.
    d->edtAKID->setFocusPolicy(Qt::NoFocus);
    d->edtGEWK = eingabefeld(this, "edtGEWK");
    d->edtGEWK->setMaxLength(10); // width of the weight-class column
    d->btnOK = knopf(this, "btnOK", QStringLiteral("&OK"));
    d->btnOK->setDefault(true);
    d->btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Altersklasse"), d->edtAKID);
    form->addRow(QStringLiteral("&Gewichtsklasse"), d->edtGEWK);
    auto *knoepfe = knopfleiste({}, {d->btnOK, d->btnAbbrechen});
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addLayout(knoepfe);

    setTabOrder(d->edtGEWK, d->btnOK);
    setTabOrder(d->btnOK, d->btnAbbrechen);

    connect(d->btnOK, &QPushButton::clicked, this, [this] {
        const auto name
            = gewk_anlegen(aktueller_wettkampf_nr(), d->edtAKID->text(), d->edtGEWK->text(), d->von, d->mitnehmen);
        // An empty optional means no class was created, so the dialog stays open for another name.
        if (!name) {
            d->edtGEWK->setFocus();
            return;
        }
        d->name = *name;
        accept();
    });
    connect(d->btnAbbrechen, &QPushButton::clicked, this, [this] {
        d->name.clear();
        reject();
    });
}

TfrmEinteilungNeu::~TfrmEinteilungNeu()
{
    delete d;
}

QString TfrmEinteilungNeu::name() const
{
    return d->name;
}

void TfrmEinteilungNeu::setze_altersklasse(const QString &akid)
{
    d->edtAKID->setText(akid);
}

void TfrmEinteilungNeu::setze_vorschlag(const QString &vorschlag)
{
    d->vorschlag = vorschlag;
}

void TfrmEinteilungNeu::setze_mitnehmen(const QString &von, const QVector<int> &stnrs)
{
    d->von = von;
    d->mitnehmen = stnrs;
}

void TfrmEinteilungNeu::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return; // shown again after being minimised: keep what was typed
    // Each exec starts without a result, so name() cannot report a class from an earlier run of
    // the same dialog object.
    d->name.clear();
    d->edtGEWK->setText(vorschlag_gewk(aktueller_wettkampf_nr(), d->edtAKID->text(), d->vorschlag));
    // The proposal is selected, so typing replaces it as a whole.
    d->edtGEWK->selectAll();
    d->edtGEWK->setFocus();
}

} // namespace obi

/*
 * Shows every bout of one participant (stnr) in a read-only dialog: a header with name, club,
 * classes and place, a grid of bouts, and a panel for the current bout with opponent, a coloured
 * outcome label and the bout's protocol. The constructor builds the layout, points the bout model
 * at the participant's bouts and reads it once. If the header data is missing, the read fails or
 * no row comes back, it shows message 9901 and leaves gefunden false. Impl::fuellen_detail refills
 * the panel whenever the current row changes or the model re-reads, and each time it points the
 * protocol model at the selected bout.
 */
#include "frmkaempfe_starter.h"

#include "competition/gui/kampfraster.h"
#include "competition/listenfuehrung.h"
#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"
#include "core/meldungen.h"
#include "core/zustand.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace obi {

using namespace kampfraster;

// Impl is a QObject so it can act as event filter on the bout grid; it keeps the participant
// number that fuellen_detail needs to tell the participant's side from the opponent's.
struct TfrmKaempfe_starter::Impl : public QObject {
    int stnr = 0;
    // Set only after header and bout list were read with at least one row; gefunden() reports it.
    bool gefunden = false;
    QTableView *grdKaempfe = nullptr;
    Tabellenmodell<KampfAnzeige> *modell = nullptr;
    QTableView *grdProtokoll = nullptr;
    Tabellenmodell<Protokollzeile> *protokoll = nullptr;
    QLineEdit *edtGegner = nullptr, *edtGegnerVerein = nullptr, *edtWRTG = nullptr, *edtZEIT = nullptr,
              *edtTEXT = nullptr;
    QLabel *lblErgebnis = nullptr;

    void fuellen_detail();
    void breiten()
    {
        kaempfe_spalten_breiten(grdKaempfe);
        // The time column takes a fifth of the viewport, at least 60 px: a 400 px viewport gives
        // 80, a 250 px one gives 60.
        grdProtokoll->setColumnWidth(psZeit, std::max(60, grdProtokoll->viewport()->width() / 5));
    }
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        // Widths follow the grid on each resize and on showing; the event is passed on, never
        // consumed.
        if (obj == grdKaempfe && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            breiten();
        return QObject::eventFilter(obj, e);
    }
};

TfrmKaempfe_starter::TfrmKaempfe_starter(int stnr, QWidget *parent)
    : QDialog(parent)
    , d(new Impl)
{
    d->stnr = stnr;
    setObjectName(QStringLiteral("frmKaempfe_starter"));
    setWindowTitle(QStringLiteral("OBITRACK - Kämpfe eines Judokas"));
    setModal(true);

    auto *edtName = anzeigefeld(this, "edtName");
    auto *edtVerein = anzeigefeld(this, "edtVerein");
    auto *edtAKID = anzeigefeld(this, "edtAKID");
    auto *edtGEWK = anzeigefeld(this, "edtGEWK");
    auto *edtPLTZ = anzeigefeld(this, "edtPLTZ");
    auto *kopf = new QGridLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Kämpfe von:"), this), 0, 0);
    kopf->addWidget(edtName, 0, 1);
    kopf->addWidget(new QLabel(QStringLiteral("Verein/Verband"), this), 0, 2);
    kopf->addWidget(edtVerein, 0, 3);
    kopf->addWidget(new QLabel(QStringLiteral("Altersklasse"), this), 1, 0);
    kopf->addWidget(edtAKID, 1, 1);
    kopf->addWidget(new QLabel(QStringLiteral("Gewichtsklasse"), this), 1, 2);
    kopf->addWidget(edtGEWK, 1, 3);
    kopf->addWidget(new QLabel(QStringLiteral("Platz"), this), 1, 4);
    kopf->addWidget(edtPLTZ, 1, 5);
    kopf->setColumnStretch(1, 2);
    kopf->setColumnStretch(3, 2);

    d->modell = kaempfe_modell_anlegen();
    // Re-reads when bouts, participants or clubs change; each re-read emits nachgelesen, which
    // refills the panel.
    d->modell->folgen(Aenderung::Kampfliste | Aenderung::Teilnehmer | Aenderung::Vereine);
    d->grdKaempfe = datengrid_anlegen(this, "grdKaempfe", d->modell);
    // The destructor removes this filter before Impl is deleted.
    d->grdKaempfe->installEventFilter(d);

    auto *detail = new QGroupBox(QStringLiteral("Kampf"), this);
    d->edtGegner = anzeigefeld(detail, "edtGegner");
    d->edtGegnerVerein = anzeigefeld(detail, "edtGegnerVerein");
    d->edtWRTG = anzeigefeld(detail, "edtWRTG");
    d->edtZEIT = anzeigefeld(detail, "edtZEIT");
    d->edtTEXT = anzeigefeld(detail, "edtTEXT");
    d->lblErgebnis = new QLabel(detail);
    d->lblErgebnis->setObjectName(QStringLiteral("lblErgebnis"));
    d->lblErgebnis->setAlignment(Qt::AlignCenter);
    d->lblErgebnis->setMinimumWidth(110);
    d->lblErgebnis->setAutoFillBackground(true);
    {
        QFont f = d->lblErgebnis->font();
        f.setBold(true);
        d->lblErgebnis->setFont(f);
    }
    d->protokoll = protokoll_modell_anlegen();
    // Re-reads on protocol changes with whatever reader fuellen_detail set last.
    d->protokoll->folgen(Aenderung::Kampfprotokoll);
    d->grdProtokoll = datengrid_anlegen(detail, "grdProtokoll", d->protokoll);
    {
        auto *g = new QGridLayout(detail);
        g->addWidget(new QLabel(QStringLiteral("Gegner"), detail), 0, 0);
        g->addWidget(d->edtGegner, 0, 1);
        g->addWidget(d->edtGegnerVerein, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Sieg/Niederl."), detail), 2, 0);
        g->addWidget(d->lblErgebnis, 2, 1, Qt::AlignLeft);
        g->addWidget(new QLabel(QStringLiteral("Wertung"), detail), 3, 0);
        g->addWidget(d->edtWRTG, 3, 1);
        g->addWidget(new QLabel(QStringLiteral("Kampfdauer"), detail), 4, 0);
        g->addWidget(d->edtZEIT, 4, 1);
        g->addWidget(new QLabel(QStringLiteral("Bemerkung"), detail), 5, 0);
        g->addWidget(d->edtTEXT, 5, 1);
        g->addWidget(d->grdProtokoll, 6, 0, 1, 2);
        g->setRowStretch(6, 1);
    }
    auto *btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);

    auto *mitte = new QHBoxLayout;
    detail->setMaximumWidth(400);
    mitte->addWidget(d->grdKaempfe, 1);
    mitte->addWidget(detail);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(kopf);
    haupt->addLayout(mitte, 1);
    haupt->addLayout(knopfleiste({}, {btnBeenden}));
    resize(1100, 520);

    connect(btnBeenden, &QPushButton::clicked, this, &QDialog::accept);
    connect(d->grdKaempfe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { d->fuellen_detail(); });
    connect(d->modell, &Tabellenmodellbasis::nachgelesen, this, [this] { d->fuellen_detail(); });

    const int wk = aktueller_wettkampf_nr();
    const auto kopfdaten = starter_kopf(wk, stnr);
    // The reader keeps wk and stnr by value, so every later re-read fetches this participant in
    // the competition that was current at opening.
    d->modell->setze_leser([wk, stnr] { return kaempfe_des_starters(wk, stnr); });
    // Checked in order header, read, row count; any failure shows 9901 and returns with the fields
    // empty and gefunden false.
    if (!kopfdaten || !d->modell->lesen() || d->modell->rowCount() == 0) {
        zeige_meldung(9901);
        return;
    }
    d->gefunden = true;
    edtName->setText(kopfdaten->name + QStringLiteral(", ") + kopfdaten->vnam);
    edtVerein->setText(kopfdaten->verein + u'/' + kopfdaten->verband);
    edtAKID->setText(kopfdaten->akid);
    edtGEWK->setText(kopfdaten->gewk);
    edtPLTZ->setText(kopfdaten->pltz);
    // Starts on the first bout so the panel is filled right away.
    d->grdKaempfe->setCurrentIndex(d->modell->index(0, ksNr));
    d->fuellen_detail();
    btnBeenden->setFocus();
}

TfrmKaempfe_starter::~TfrmKaempfe_starter()
{
    d->grdKaempfe->removeEventFilter(d);
    delete d;
}

bool TfrmKaempfe_starter::gefunden() const
{
    return d->gefunden;
}

void TfrmKaempfe_starter::Impl::fuellen_detail()
{
    // A null row (no current index, e.g. after a re-read emptied the list) clears every field, the
    // label colour and the protocol, and its reader is reset so a later protocol change reads
    // nothing.
    const KampfAnzeige *k = modell->zeile_bei(grdKaempfe->currentIndex());
    if (!k) {
        for (QLineEdit *f : {edtGegner, edtGegnerVerein, edtWRTG, edtZEIT, edtTEXT})
            f->clear();
        lblErgebnis->clear();
        lblErgebnis->setStyleSheet({});
        protokoll->setze_leser({});
        protokoll->setze_zeilen({});
        return;
    }
    // The opponent is the other side: with stnr 17 on blue, er_blau is true and name and club are
    // taken with false.
    const bool er_blau = k->blau == stnr;
    edtGegner->setText(kampf_name(*k, !er_blau));
    edtGegnerVerein->setText(kampf_verein(*k, !er_blau));
    edtWRTG->setText(k->wrtg);
    edtZEIT->setText(k->zeit);
    edtTEXT->setText(k->text);
    const QString ausgang = kampf_ausgang(*k, stnr);
    lblErgebnis->setText(ausgang);
    // Sieg is green, Niederlage red, Freilos yellow; any other outcome text keeps white.
    QString farbe = QStringLiteral("white");
    if (ausgang == QStringLiteral("Sieg"))
        farbe = QStringLiteral("#00c000");
    else if (ausgang == QStringLiteral("Niederlage"))
        farbe = QStringLiteral("#ff4040");
    else if (ausgang == QStringLiteral("Freilos"))
        farbe = QStringLiteral("yellow");
    lblErgebnis->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; color: black; border: 1px solid gray; padding: 3px; }")
            .arg(farbe));
    // The reader keeps competition, age class, weight class and position of this bout by value, so
    // protocol re-reads stay on it until another row is selected.
    protokoll->setze_leser([wk = aktueller_wettkampf_nr(), ak = k->akid, gk = k->gewk, pos = k->pos] {
        return protokoll_lesen(wk, ak, gk, pos);
    });
    protokoll->lesen();
}

} // namespace obi

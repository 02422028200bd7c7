/*
 * Draws lots for the clubs of one age class and weight class. The user types the class names or
 * picks them with F4 or a double click; pruefen resolves them through los_auswahl_pruefen, stores
 * the result in auswahl, and liste_lesen loads the clubs and their lots into the grid. The
 * automatic draw, manual entry and reset buttons are enabled only after a successful check gave a
 * non-empty list, and a user edit in either field hides the grid and disables them again, so every
 * action works on the last checked auswahl. Each action writes through the losen functions and
 * then re-reads the list.
 */
#include "frmlosen.h"

#include "core/gui/bausteine.h"

#include "competition/gui/frmlosendetail.h"
#include "competition/losen.h"
#include "core/basis.h"
#include "core/gui/datengrid.h"
#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"
#include "register/teilnehmer.h"
#include "setup/gui/frmmatchcodeak.h"
#include "setup/gui/frmmatchcodegew.h"
#include "setup/gui/klassenwahl.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace obi {

namespace {

// Busy cursor while the draw runs; off again before any message shows.
class Beschaeftigt
{
public:
    // The cursor is restored when the object leaves scope, so a scope that ends before
    // zeige_meldung keeps the message free of the busy cursor.
    Beschaeftigt() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Beschaeftigt() { QApplication::restoreOverrideCursor(); }
    Beschaeftigt(const Beschaeftigt &) = delete;
    Beschaeftigt &operator=(const Beschaeftigt &) = delete;
};

// Column indices of the model; lsVerein is the stretched column.
enum LosSpalte { lsSortierung, lsLos, lsVerein, lsVerband, lsTeilnehmer };

} // namespace

// Impl filters events of the grid and, as the destructor shows, of both fields; q is the dialog,
// used as parent of the pickers and the detail dialog.
struct TfrmLosen::Impl : public QObject {
    TfrmLosen *q = nullptr;
    QLineEdit *edtAKID = nullptr;
    QLineEdit *edtGEWK = nullptr;
    QPushButton *btnAnzeigen = nullptr;
    QTableView *grdLosen = nullptr;
    Tabellenmodell<LosVerein> *modell = nullptr;
    QPushButton *btnLosenAut = nullptr;
    QPushButton *btnLosenMan = nullptr;
    QPushButton *btnInitialisieren = nullptr;
    QPushButton *btnBeenden = nullptr;
    // Written only by pruefen after a check returned 0; all actions use it, never the current
    // field text.
    LosAuswahl auswahl; // the selection the list shows

    const QVector<LosVerein> &vereine() const { return modell->zeilen(); }

    void knoepfe(bool an);
    void verstecken();
    bool pruefen(bool still);
    void liste_lesen(int positionLos = -1);
    void ak_waehlen();
    void gewk_waehlen();
    void losen_auto();
    void losen_manuell();
    void ein_verein();
    bool set_los_manuell(const LosVerein &v);
    void initialisieren();
    bool eventFilter(QObject *obj, QEvent *e) override;
};

TfrmLosen::TfrmLosen(QWidget *parent)
    : QDialog(parent)
    , d(new Impl)
{
    d->q = this;
    setObjectName(QStringLiteral("frmLosen"));
    setWindowTitle(QStringLiteral("OBITRACK - Losen"));
    setModal(true);

    const Klassenfelder klasse = klassenfelder_anlegen(this, d);
    d->edtAKID = klasse.altersklasse;
    d->edtGEWK = klasse.gewichtsklasse;
    auto *lblAK = klasse.lblAltersklasse;
    auto *lblGew = klasse.lblGewichtsklasse;
    // Enter belongs to the fields (check) and the grid (one club), not to a button.
    d->btnAnzeigen = knopf(this, "btnAnzeigen", QStringLiteral("A&nzeigen"), false);

    const auto sortierung = [](const LosVerein &v) {
        return v.calcSort();
    };
    d->modell = new Tabellenmodell<LosVerein>({
        {lsSortierung, QStringLiteral("Los (Sort.)"), sortierung, rechtsbuendig},
        {lsLos, QStringLiteral("Los (Verein)"), &LosVerein::stlos, rechtsbuendig},
        {lsVerein, QStringLiteral("Verein"), &LosVerein::vename},
        {lsVerband, QStringLiteral("Verband"), &LosVerein::veverb},
        {lsTeilnehmer, QStringLiteral("Teilnehmer"), &LosVerein::anzahl, rechtsbuendig},
    });
    // The key is the lot number, so zeile_mit can find a club again after a re-read, as ein_verein
    // does with v.stlos.
    d->modell->setze_schluessel([](const LosVerein &v) { return v.stlos; });
    d->modell->folgen(Aenderung::Teilnehmer | Aenderung::Vereine);
    d->grdLosen = datengrid_anlegen(this, "grdLosen", d->modell);
    datengrid_dehnen(d->grdLosen, {lsVerein});
    d->grdLosen->installEventFilter(d);
    // Re-read after a change elsewhere: the grid stayed on its club; a list
    // that became empty has nothing left to draw.
    connect(d->modell, &Tabellenmodellbasis::nachgelesen, this, [this] {
        if (d->vereine().isEmpty())
            d->verstecken();
    });

    d->btnLosenAut = knopf(this, "btnLosenAut", QStringLiteral("&Losen (aut.)"), false);
    d->btnLosenMan = knopf(this, "btnLosenMan", QStringLiteral("Losen (&man.)"), false);
    d->btnInitialisieren = knopf(this, "btnInitialisieren", QStringLiteral("&Initialisieren"), false);
    d->btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);

    auto *oben = new QHBoxLayout;
    oben->addWidget(lblAK);
    oben->addWidget(d->edtAKID, 1);
    oben->addWidget(lblGew);
    oben->addWidget(d->edtGEWK, 1);
    oben->addWidget(d->btnAnzeigen);
    auto *unten = knopfleiste({d->btnLosenAut, d->btnLosenMan, d->btnInitialisieren}, {d->btnBeenden});
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(d->grdLosen, 1);
    haupt->addLayout(unten);
    resize(640, 480);

    tabfolge({d->edtAKID, d->edtGEWK, d->btnAnzeigen, d->grdLosen, d->btnLosenAut, d->btnLosenMan, d->btnInitialisieren,
              d->btnBeenden});

    // textEdited fires only on user edits, not on setText, so the names pruefen writes back do not
    // hide the list it just showed.
    connect(d->edtAKID, &QLineEdit::textEdited, this, [this] { d->verstecken(); });
    connect(d->edtGEWK, &QLineEdit::textEdited, this, [this] { d->verstecken(); });
    connect(d->edtAKID, &QLineEdit::returnPressed, this, [this] { d->pruefen(false); });
    connect(d->edtGEWK, &QLineEdit::returnPressed, this, [this] { d->pruefen(false); });
    connect(d->btnAnzeigen, &QPushButton::clicked, this, [this] { d->pruefen(false); });
    connect(d->grdLosen, &QTableView::doubleClicked, this, [this] { d->ein_verein(); });
    connect(d->btnLosenAut, &QPushButton::clicked, this, [this] { d->losen_auto(); });
    connect(d->btnLosenMan, &QPushButton::clicked, this, [this] { d->losen_manuell(); });
    connect(d->btnInitialisieren, &QPushButton::clicked, this, [this] { d->initialisieren(); });
    connect(d->btnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    d->edtAKID->setFocus();
    // The first check is silent: on failure the grid stays hidden and no message or picker
    // appears.
    d->pruefen(true);
}

TfrmLosen::~TfrmLosen()
{
    d->edtAKID->removeEventFilter(d);
    d->edtGEWK->removeEventFilter(d);
    d->grdLosen->removeEventFilter(d);
    delete d;
}

void TfrmLosen::Impl::knoepfe(bool an)
{
    // Beenden is never disabled.
    for (QPushButton *b : {btnLosenAut, btnLosenMan, btnInitialisieren})
        b->setEnabled(an);
}

// A changed field no longer matches the list; the buttons wait for the next
// check so they never act on an unchecked class name.
void TfrmLosen::Impl::verstecken()
{
    grdLosen->hide();
    knoepfe(false);
}

bool TfrmLosen::Impl::pruefen(bool still)
{
    // Buttons stay off until liste_lesen shows a non-empty list.
    knoepfe(false);
    LosAuswahl a {aktueller_wettkampf_nr(), edtAKID->text(), edtGEWK->text()};
    Klassenwahl hilfe(q);
    // In silent mode no Klassenwahl helper is passed.
    const int meldung = los_auswahl_pruefen(a, still ? nullptr : &hilfe);
    // The fields take the resolved names back; the weight class is written only when the age class
    // resolved, otherwise the typed text stays.
    edtAKID->setText(a.akid);
    if (!a.akid.isEmpty())
        edtGEWK->setText(a.gewk);
    if (meldung != 0) {
        grdLosen->hide();
        if (!still) {
            zeige_meldung(meldung);
            // 31002 concerns the age class and focuses that field; any other code focuses the
            // weight class.
            QLineEdit *feld = meldung == 31002 ? edtAKID : edtGEWK;
            feld->setFocus();
            feld->selectAll();
        }
        return false;
    }
    auswahl = a;
    liste_lesen();
    return true;
}

void TfrmLosen::Impl::liste_lesen(int positionLos)
{
    knoepfe(false);
    // The reader keeps a copy of auswahl, so re-reads after outside changes stay on the same
    // class.
    modell->setze_leser([a = auswahl] { return losen_vereine(a); });
    // A failed read shows 19902 but goes on; an empty list then hides the grid with the buttons
    // off.
    if (!modell->lesen())
        zeige_meldung(19902);
    // A negative row, as for the default -1, falls back to the first row.
    const int position = std::max(modell->zeile_mit(positionLos), 0);
    if (vereine().isEmpty()) {
        grdLosen->hide();
        return;
    }
    grdLosen->show();
    grdLosen->setCurrentIndex(modell->index(position, 0));
    grdLosen->selectRow(position);
    grdLosen->scrollTo(modell->index(position, 0));
    knoepfe(true);
}

void TfrmLosen::Impl::ak_waehlen()
{
    // The picker starts from the right-trimmed text; a cancel leaves the field unchanged.
    const auto akid = altersklasse_waehlen(q, trim_rechts(edtAKID->text()));
    if (!akid)
        return;
    edtAKID->setText(*akid);
    // A picked age class is not yet checked, so the list is hidden.
    verstecken();
}

void TfrmLosen::Impl::gewk_waehlen()
{
    // The picker lists the classes of one age class: the typed one must resolve.
    LosAuswahl a {aktueller_wettkampf_nr(), edtAKID->text(), QString()};
    Klassenwahl hilfe(q);
    const int meldung = los_auswahl_pruefen(a, &hilfe);
    edtAKID->setText(a.akid);
    if (meldung != 0 || a.akid.isEmpty()) {
        verstecken();
        zeige_meldung(31002);
        edtAKID->setFocus();
        return;
    }
    const auto gewk = gewichtsklasse_waehlen(q, a.akid, trim_rechts(edtGEWK->text()));
    if (!gewk)
        return;
    edtGEWK->setText(*gewk);
    // A picked weight class is checked at once and the list shown.
    pruefen(false);
}

void TfrmLosen::Impl::losen_auto()
{
    bool ok = false;
    {
        Beschaeftigt b;
        // The inner scope ends before the message, so the cursor is back first; 309 follows
        // success, 2003 failure.
        ok = losen_ziehen(auswahl);
    }
    zeige_meldung(ok ? 309 : 2003);
    liste_lesen();
}

void TfrmLosen::Impl::losen_manuell()
{
    // Works on a copy, so a re-read of the model during the loop cannot change the list being
    // walked.
    const QVector<LosVerein> liste = vereine();
    grdLosen->hide();
    knoepfe(false);
    // Stops at the first cancel or failed write; clubs handled before keep their new lots.
    for (const LosVerein &v : liste)
        if (!set_los_manuell(v))
            break;
    liste_lesen();
}

void TfrmLosen::Impl::ein_verein()
{
    const QModelIndex i = grdLosen->currentIndex();
    // Nothing happens without a current cell, with a row past the list, or while the buttons are
    // off, i.e. before a checked list.
    if (!i.isValid() || i.row() >= vereine().size() || !btnLosenMan->isEnabled())
        return;
    const LosVerein v = vereine().at(i.row());
    set_los_manuell(v);
    // The re-read keeps the selection on this club's lot.
    liste_lesen(v.stlos);
}

bool TfrmLosen::Impl::set_los_manuell(const LosVerein &v)
{
    TfrmLosenDetail dlg(q);
    dlg.setze_verein(v);
    // A cancel returns false without writing.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (!los_setzen(auswahl, v.stlos, dlg.nummer())) {
        zeige_meldung(19902);
        return false;
    }
    return true;
}

void TfrmLosen::Impl::initialisieren()
{
    if (!losen_initialisieren(auswahl))
        zeige_meldung(19902);
    liste_lesen();
}

bool TfrmLosen::Impl::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == edtAKID || obj == edtGEWK) {
        // F4 or a double click in a field opens the matching picker and is consumed.
        const bool f4 = e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4;
        if (f4 || e->type() == QEvent::MouseButtonDblClick) {
            if (obj == edtAKID)
                ak_waehlen();
            else
                gewk_waehlen();
            return true;
        }
    } else if (obj == grdLosen && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        // Enter in the grid edits the current club; it is consumed, so no button gets it.
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            ein_verein();
            return true;
        }
    }
    return QObject::eventFilter(obj, e);
}

} // namespace obi

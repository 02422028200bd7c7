/*
 * The bout-list window of one weight class. The user checks an age and a weight class, reads that
 * class's bouts into a list, and for the selected bout enters, fast-enters or takes back a result,
 * edits or deletes its protocol, or opens the table or the scoreboard. Impl keeps the class that
 * was read in akid and gewk, empty while there is none. pruefen_auswahl checks the fields and sets
 * the class. daten_lesen decides walk-overs, reads the list and returns to the bout kept in
 * merken. fuellen_detail fills the side panel from the current row. The flag bearbeitet marks an
 * entry in progress; while it is set, reading again on window activation is skipped.
 */
#include "frmkaempfe.h"

#include "competition/gui/frmeditprotokoll.h"
#include "competition/gui/frmtabelle.h"
#include "competition/gui/kampfraster.h"
#include "competition/kampf.h"
#include "competition/kampf_lesen.h"
#include "competition/listenfuehrung.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/gui/aktionen.h"
#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"
#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"
#include "setup/gui/klassenwahl.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace obi {

using namespace kampfraster;

// Filters the events of the class fields, the list and the protocol viewport; the destructor
// removes it from all of them before deleting it.
struct TfrmKaempfe::Impl : public QObject {
    TfrmKaempfe *q = nullptr;
    QLineEdit *edtAKID = nullptr;
    QLineEdit *edtGEWK = nullptr;
    QPushButton *btnAktualisieren = nullptr;
    QCheckBox *chkAktive = nullptr;
    QTableView *grdKaempfe = nullptr;
    Tabellenmodell<KampfAnzeige> *modell = nullptr;
    QWidget *pnlDetail = nullptr;
    QLabel *lblBlau = nullptr, *lblBlauVerein = nullptr;
    QLabel *lblWeis = nullptr, *lblWeisVerein = nullptr;
    QGroupBox *grpErgebnis = nullptr;
    QRadioButton *rbBlau = nullptr, *rbWeis = nullptr;
    QLineEdit *edtWRTG = nullptr, *edtZEIT = nullptr, *edtTEXT = nullptr;
    QCheckBox *chkDel = nullptr;
    QPushButton *btnSave = nullptr, *btnAbbrechen = nullptr, *btnUndo = nullptr;
    QTableView *grdProtokoll = nullptr;
    Tabellenmodell<Protokollzeile> *protokoll = nullptr;
    QPushButton *btnProtokollLoeschen = nullptr, *btnTabelle = nullptr, *btnAnzeigetafel = nullptr;
    QPushButton *btnBeenden = nullptr;
    QWidget *pnlFastEdit = nullptr;
    QList<QPushButton *> schnellKnoepfe; // "(1)" 10, 7, 5, 1, then "(2)"

    QString akid, gewk; // the class read, empty while none
    int merken = 0; // WLSORT of the bout to show after the next reading
    bool bearbeitet = false; // a result is being typed

    // The row under the list's current index, or null when there is none. speichern and
    // annullieren copy it before reading the list again, since that reading replaces the rows.
    const KampfAnzeige *aktueller() const { return modell->zeile_bei(grdKaempfe->currentIndex()); }
    void verstecken();
    void anzeigetafel();
    bool pruefen_auswahl(bool meldungen);
    void daten_lesen();
    void fuellen_detail();
    void setze_bearbeitet(bool an);
    void sieger_setzen(bool blau);
    void speichern(bool schnell = false);
    void fokus_nach_speichern(bool schnell);
    void schnell(bool blau, int wert);
    void annullieren();
    void protokoll_loeschen();
    void protokoll_bearbeiten();
    void tabelle();
    void ak_waehlen();
    void gewk_waehlen();
    void spalten_breiten();
    bool eventFilter(QObject *obj, QEvent *e) override;
};

// Builds the header, the list, the detail panel and the fast-entry bar, and wires them. It then
// reads the class given, if any, without messages; otherwise the focus goes to the age class
// field.
TfrmKaempfe::TfrmKaempfe(QWidget *parent, const QString &akid, const QString &gewk)
    : QDialog(parent)
    , d(new Impl)
{
    d->q = this;
    setObjectName(QStringLiteral("frmKaempfe"));
    setWindowTitle(QStringLiteral("OBITRACK - Kämpfe (Listenführung)"));
    setModal(true);

    // d receives the class fields' events, so F4 or a double click opens the pickers (see
    // eventFilter).
    const Klassenfelder klasse = klassenfelder_anlegen(this, d);
    d->edtAKID = klasse.altersklasse;
    d->edtGEWK = klasse.gewichtsklasse;
    d->btnAktualisieren = knopf(this, "btnAktualisieren", QStringLiteral("Aktualisieren"), false);
    d->btnAktualisieren->setToolTip(QStringLiteral("Liste neu lesen (F5)"));
    d->chkAktive = new QCheckBox(QStringLiteral("Nur anstehende Kämpfe zeigen"), this);
    d->chkAktive->setObjectName(QStringLiteral("chkAktive"));

    // blau_oben 1: the blue side's panels blue with white text, the white
    // side's white; otherwise the colour sets are swapped (the board's
    // orientation). The side labels of the detail panel show the same.
    const bool blau_oben
        = trim_rechts(ini_lesen(QStringLiteral("anzeige"), QStringLiteral("blau_oben"))) == QStringLiteral("1");
    const QString blau = QStringLiteral("background-color: #0000c0; color: white;");
    const QString weiss = QStringLiteral("background-color: white; color: black;");

    d->modell = kaempfe_modell_anlegen();
    // Results stored by other windows of this copy (the scoreboard, a
    // withdrawal) show at once; other computers' on the next reading.
    d->modell->folgen(Aenderung::Kampfliste | Aenderung::Teilnehmer | Aenderung::Vereine);
    d->grdKaempfe = datengrid_anlegen(this, "grdKaempfe", d->modell);
    // Resize and Show on the list recompute the column widths.
    d->grdKaempfe->installEventFilter(d);

    // ---- detail panel -------------------------------------------------------------
    d->pnlDetail = new QWidget(this);
    d->pnlDetail->setObjectName(QStringLiteral("pnlDetail"));
    // Labels are selectable with the mouse so names can be copied; the fighter names are bold, the
    // clubs are not.
    const auto anzeige = [this](const char *name, bool fett) {
        auto *l = new QLabel(d->pnlDetail);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (fett) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    };
    d->lblBlau = anzeige("lblBlau", true);
    d->lblBlauVerein = anzeige("lblBlauVerein", false);
    d->lblWeis = anzeige("lblWeis", true);
    d->lblWeisVerein = anzeige("lblWeisVerein", false);

    d->grpErgebnis = new QGroupBox(QStringLiteral("Ergebnis eintragen"), d->pnlDetail);
    d->grpErgebnis->setObjectName(QStringLiteral("grpErgebnis"));
    d->rbBlau = new QRadioButton(QStringLiteral("(1)"), d->grpErgebnis);
    d->rbBlau->setObjectName(QStringLiteral("rbBlau"));
    d->rbWeis = new QRadioButton(QStringLiteral("(2)"), d->grpErgebnis);
    d->rbWeis->setObjectName(QStringLiteral("rbWeis"));
    // Both stay unticked while the bout is undecided.
    d->rbBlau->setAutoExclusive(false);
    d->rbWeis->setAutoExclusive(false);
    d->edtWRTG = eingabefeld(d->grpErgebnis, "edtWRTG");
    spaltenlaenge_setzen(d->edtWRTG, "wk_liste", "WLWRTG");
    d->edtZEIT = eingabefeld(d->grpErgebnis, "edtZEIT");
    spaltenlaenge_setzen(d->edtZEIT, "wk_liste", "WLZEIT");
    d->edtTEXT = eingabefeld(d->grpErgebnis, "edtTEXT");
    spaltenlaenge_setzen(d->edtTEXT, "wk_liste", "WLTEXT");
    d->chkDel = new QCheckBox(QStringLiteral("Kampf gelöscht"), d->grpErgebnis);
    d->chkDel->setObjectName(QStringLiteral("chkDel"));
    d->btnSave = knopf(d->grpErgebnis, "btnSave", QStringLiteral("&Speichern"), false);
    d->btnAbbrechen = knopf(d->grpErgebnis, "btnAbbrechen", QStringLiteral("&Abbrechen"), false);
    d->btnUndo = knopf(d->grpErgebnis, "btnUndo", QStringLiteral("&Zurücksetzen"), false);
    {
        auto *g = new QGridLayout(d->grpErgebnis);
        g->addWidget(new QLabel(QStringLiteral("Sieger"), d->grpErgebnis), 0, 0);
        auto *rb = new QHBoxLayout;
        rb->addWidget(d->rbBlau);
        rb->addWidget(d->rbWeis);
        rb->addStretch();
        g->addLayout(rb, 0, 1);
        g->addWidget(beschriftung(d->grpErgebnis, QStringLiteral("&Wertung"), d->edtWRTG), 1, 0);
        g->addWidget(d->edtWRTG, 1, 1);
        g->addWidget(beschriftung(d->grpErgebnis, QStringLiteral("Kampfdauer (Kampfzeit)"), d->edtZEIT), 2, 0);
        g->addWidget(d->edtZEIT, 2, 1);
        g->addWidget(beschriftung(d->grpErgebnis, QStringLiteral("Bemerkung"), d->edtTEXT), 3, 0);
        g->addWidget(d->edtTEXT, 3, 1);
        g->addWidget(d->chkDel, 4, 1);
        g->addLayout(knopfleiste({d->btnSave, d->btnAbbrechen}, {d->btnUndo}), 5, 0, 1, 2);
    }

    d->protokoll = protokoll_modell_anlegen();
    d->protokoll->folgen(Aenderung::Kampfprotokoll);
    d->grdProtokoll = datengrid_anlegen(d->pnlDetail, "grdProtokoll", d->protokoll);
    d->grdProtokoll->setToolTip(QStringLiteral("Doppelklick: Protokoll bearbeiten"));
    // Also an empty protocol opens the editor, to write its first line.
    d->grdProtokoll->viewport()->installEventFilter(d);
    d->btnProtokollLoeschen = knopf(d->pnlDetail, "btnProtokollLoeschen", QStringLiteral("Protokoll löschen"), false);

    {
        auto *v = new QVBoxLayout(d->pnlDetail);
        v->setContentsMargins(0, 0, 0, 0);
        auto *kaempfer = new QGroupBox(QStringLiteral("Kampf"), d->pnlDetail);
        auto *k = new QGridLayout(kaempfer);
        auto *lbl1 = new QLabel(QStringLiteral("(1)"), kaempfer);
        auto *lbl2 = new QLabel(QStringLiteral("(2)"), kaempfer);
        for (QLabel *l : {lbl1, lbl2}) {
            l->setAlignment(Qt::AlignCenter);
            l->setMinimumWidth(28);
        }
        // The "(1)" tag takes the blue colours when blau_oben is set, "(2)" otherwise, matching
        // the fast-entry buttons.
        const QString rahmen = QStringLiteral("QLabel { border: 1px solid gray; padding: 1px 3px; %1 }");
        lbl1->setStyleSheet(rahmen.arg(blau_oben ? blau : weiss));
        lbl2->setStyleSheet(rahmen.arg(blau_oben ? weiss : blau));
        k->addWidget(lbl1, 0, 0);
        k->addWidget(d->lblBlau, 0, 1);
        k->addWidget(d->lblBlauVerein, 1, 1);
        k->addWidget(lbl2, 2, 0);
        k->addWidget(d->lblWeis, 2, 1);
        k->addWidget(d->lblWeisVerein, 3, 1);
        k->setColumnStretch(1, 1);
        v->addWidget(kaempfer);
        v->addWidget(d->grpErgebnis);
        v->addWidget(d->grdProtokoll, 1);
        v->addLayout(knopfleiste({d->btnProtokollLoeschen}));
    }

    // ---- fast entry -----------------------------------------------------------------
    d->pnlFastEdit = new QWidget(this);
    d->pnlFastEdit->setObjectName(QStringLiteral("pnlFastEdit"));
    {
        auto *h = new QHBoxLayout(d->pnlFastEdit);
        h->setContentsMargins(0, 0, 0, 0);
        auto *lblSchnell = new QLabel(QStringLiteral("Schnelleingabe:"), d->pnlFastEdit);
        h->addWidget(lblSchnell);
        // Blue's values 10, 7, 5 and 1 come first, then white's, so schnellKnoepfe.first() is
        // blue's 10. Object names run pnlBlau10 … pnlWeiss1.
        for (const bool seite_blau : {true, false}) {
            h->addWidget(new QLabel(seite_blau ? QStringLiteral("(1)") : QStringLiteral("(2)"), d->pnlFastEdit));
            for (const int wert : {10, 7, 5, 1}) {
                const QString name
                    = (seite_blau ? QStringLiteral("pnlBlau") : QStringLiteral("pnlWeiss")) + QString::number(wert);
                auto *b = new QPushButton(QString::number(wert), d->pnlFastEdit);
                b->setObjectName(name);
                b->setAutoDefault(false);
                // Reachable with Tab; Space or Enter stores the result.
                b->setFocusPolicy(Qt::StrongFocus);
                b->setMinimumSize(44, 32);
                QFont f = b->font();
                f.setBold(true);
                f.setPointSizeF(f.pointSizeF() * 1.3);
                b->setFont(f);
                b->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid gray; %1 } "
                                                "QPushButton:focus { border: 3px solid #ff8c00; } "
                                                "QPushButton:pressed { border: 2px solid black; }")
                                     .arg(seite_blau == blau_oben ? blau : weiss));
                b->setToolTip(QStringLiteral("Sieger %1, Wertung %2")
                                  .arg(seite_blau ? QStringLiteral("(1)") : QStringLiteral("(2)"))
                                  .arg(wert));
                h->addWidget(b);
                d->schnellKnoepfe << b;
                // A click calls schnell with the captured side and value.
                connect(b, &QPushButton::clicked, this, [this, seite_blau, wert] { d->schnell(seite_blau, wert); });
            }
            h->addSpacing(16);
        }
        h->addStretch();
    }

    d->btnTabelle = knopf(this, "btnTabelle", QStringLiteral("Tabelle"), false);
    d->btnAnzeigetafel = knopf(this, "btnAnzeigetafel", QStringLiteral("Anzeigetafel"), false);
    d->btnAnzeigetafel->setEnabled(false); // once a class is shown and a scoreboard is built in
    d->btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);

    auto *oben = new QHBoxLayout;
    oben->addWidget(klasse.lblAltersklasse);
    oben->addWidget(d->edtAKID);
    oben->addWidget(klasse.lblGewichtsklasse);
    oben->addWidget(d->edtGEWK);
    oben->addWidget(d->btnAktualisieren);
    oben->addWidget(d->chkAktive);
    oben->addStretch();
    auto *mitte = new QHBoxLayout;
    // The detail panel is capped at 430 px, and the list takes all remaining width.
    d->pnlDetail->setMaximumWidth(430);
    mitte->addWidget(d->grdKaempfe, 1);
    mitte->addWidget(d->pnlDetail);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addLayout(mitte, 1);
    haupt->addWidget(d->pnlFastEdit);
    haupt->addLayout(knopfleiste({d->btnTabelle, d->btnAnzeigetafel}, {d->btnBeenden}));
    resize(1200, 640);

    // The fast entry right after the list: a result is one Tab and a key away.
    QList<QWidget *> folge = {d->edtAKID, d->edtGEWK, d->btnAktualisieren, d->chkAktive, d->grdKaempfe};
    for (QPushButton *b : std::as_const(d->schnellKnoepfe))
        folge << b;
    folge << QList<QWidget *> {d->rbBlau,
                               d->rbWeis,
                               d->edtWRTG,
                               d->edtZEIT,
                               d->edtTEXT,
                               d->chkDel,
                               d->btnSave,
                               d->btnAbbrechen,
                               d->btnUndo,
                               d->grdProtokoll,
                               d->btnProtokollLoeschen,
                               d->btnTabelle,
                               d->btnAnzeigetafel,
                               d->btnBeenden};
    // Chaining consecutive pairs gives the whole order above.
    for (qsizetype i = 1; i < folge.size(); ++i)
        setTabOrder(folge.at(i - 1), folge.at(i));

    // Typing in a class field at once forgets the class read and hides the list, so no result can
    // be entered under fields that no longer match it.
    connect(d->edtAKID, &QLineEdit::textEdited, this, [this] { d->verstecken(); });
    connect(d->edtGEWK, &QLineEdit::textEdited, this, [this] { d->verstecken(); });
    // Shared by Return in either field, Aktualisieren, the "only pending" box and F5. A failed
    // check leaves the list hidden.
    const auto lesen = [this] {
        if (d->pruefen_auswahl(true)) {
            d->daten_lesen();
            d->grdKaempfe->setFocus();
        }
    };
    connect(d->edtAKID, &QLineEdit::returnPressed, this, lesen);
    connect(d->edtGEWK, &QLineEdit::returnPressed, this, lesen);
    connect(d->btnAktualisieren, &QPushButton::clicked, this, lesen);
    connect(d->chkAktive, &QCheckBox::clicked, this, lesen);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, lesen);
    // The row's sort number is kept in merken, so the next reading returns to this bout.
    connect(d->grdKaempfe->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (const KampfAnzeige *k = d->aktueller())
            d->merken = k->sort;
        d->fuellen_detail();
    });
    // After the model reads again by itself, the panel is refilled; this also clears bearbeitet.
    connect(d->modell, &Tabellenmodellbasis::nachgelesen, this, [this] { d->fuellen_detail(); });
    connect(d->rbBlau, &QRadioButton::clicked, this, [this] { d->sieger_setzen(true); });
    connect(d->rbWeis, &QRadioButton::clicked, this, [this] { d->sieger_setzen(false); });
    // Any typing in the result fields marks an entry in progress.
    for (QLineEdit *f : {d->edtWRTG, d->edtZEIT, d->edtTEXT})
        connect(f, &QLineEdit::textEdited, this, [this] { d->setze_bearbeitet(true); });
    connect(d->chkDel, &QCheckBox::clicked, this, [this] { d->setze_bearbeitet(true); });
    connect(d->btnSave, &QPushButton::clicked, this, [this] { d->speichern(); });
    // Abbrechen closes the whole window without storing.
    connect(d->btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(d->btnUndo, &QPushButton::clicked, this, [this] { d->annullieren(); });
    connect(d->btnProtokollLoeschen, &QPushButton::clicked, this, [this] { d->protokoll_loeschen(); });
    connect(d->btnTabelle, &QPushButton::clicked, this, [this] { d->tabelle(); });
    connect(d->btnAnzeigetafel, &QPushButton::clicked, this, [this] { d->anzeigetafel(); });
    connect(d->btnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    d->edtAKID->setText(akid);
    d->edtGEWK->setText(gewk);
    // Starts with no class and everything hidden, whatever was passed in.
    d->verstecken();
    // Opened with a class: checked without messages.
    if (!trim_rechts(akid).isEmpty() && d->pruefen_auswahl(false)) {
        d->daten_lesen();
        d->grdKaempfe->setFocus();
    } else {
        d->edtAKID->setFocus();
    }
}

// The filters are removed before Impl is deleted, so none of these widgets can call into it
// afterwards.
TfrmKaempfe::~TfrmKaempfe()
{
    d->edtAKID->removeEventFilter(d);
    d->edtGEWK->removeEventFilter(d);
    d->grdKaempfe->removeEventFilter(d);
    d->grdProtokoll->viewport()->removeEventFilter(d);
    delete d;
}

bool TfrmKaempfe::event(QEvent *e)
{
    // Back at this window: other desks may have stored results meanwhile. An
    // entry in progress is never overwritten.
    if (e->type() == QEvent::WindowActivate && !d->akid.isEmpty() && !d->bearbeitet && isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again when the queued call runs, because an entry may have begun, or the
                // class been cleared, after the activation.
                if (!d->akid.isEmpty() && !d->bearbeitet)
                    d->daten_lesen();
            },
            Qt::QueuedConnection);
    return QDialog::event(e);
}

// Forgets the class, empties both models and the list reader, clears bearbeitet, hides the list
// and both panels, and disables Tabelle and Anzeigetafel. pruefen_auswahl always starts from here.
void TfrmKaempfe::Impl::verstecken()
{
    akid.clear();
    gewk.clear();
    modell->setze_leser({});
    modell->setze_zeilen({});
    protokoll->setze_zeilen({});
    setze_bearbeitet(false);
    grdKaempfe->hide();
    pnlDetail->hide();
    pnlFastEdit->hide();
    btnTabelle->setEnabled(false);
    btnAnzeigetafel->setEnabled(false);
}

namespace {

// What the scoreboard's starter needs from this window: the class and the
// selected bout, the window as parent.
class Kampfkontext final : public Aktionskontext
{
public:
    // Answers only eltern and kampfwahl; the other calls return nothing or do nothing.
    Kampfkontext(QWidget *fenster, Kampfwahl wahl)
        : m_fenster(fenster)
        , m_wahl(std::move(wahl))
    {
    }
    QWidget *eltern() override { return m_fenster; }
    Registerstand registerstand() const override { return {}; }
    void neu_lesen(int) override { }
    void suche_setzen(const Registerstand &) override { }
    void beschaeftigt(bool) override { }
    Kampfwahl kampfwahl() const override { return m_wahl; }

private:
    QWidget *m_fenster;
    Kampfwahl m_wahl;
};

} // namespace

// With no row selected the bout position passed is 0. The scoreboard is started through the action
// registered under that name.
void TfrmKaempfe::Impl::anzeigetafel()
{
    if (akid.isEmpty())
        return;
    const KampfAnzeige *k = aktueller();
    Kampfkontext kontext(q, {akid, gewk, k ? k->pos : 0});
    Aktionsregister::instanz().ausloesen(QStringLiteral("Start_Anzeigetafel"), kontext);
}

// Checks in order: age class, weight class, then that a list exists. Messages 31002, 31003 and
// 3004, the focus moves and the Klassenwahl help come only with meldungen. Trimmed text is written
// back into each field that passes. The class is set only after all three checks, so any failure
// leaves it empty.
bool TfrmKaempfe::Impl::pruefen_auswahl(bool meldungen)
{
    verstecken();
    const int wk = aktueller_wettkampf_nr();
    Klassenwahl hilfe(q);
    QString ak = trim_rechts(edtAKID->text());
    if (ak.isEmpty() || !pruefen_altersklasse(dm(), wk, ak, meldungen ? &hilfe : nullptr)) {
        if (meldungen) {
            zeige_meldung(31002);
            edtAKID->setFocus();
            edtAKID->selectAll();
        }
        return false;
    }
    edtAKID->setText(ak);
    QString gk = trim_rechts(edtGEWK->text());
    if (gk.isEmpty() || !pruefen_gewichtsklasse(dm(), wk, ak, gk, meldungen ? &hilfe : nullptr)) {
        if (meldungen) {
            zeige_meldung(31003);
            edtGEWK->setFocus();
            edtGEWK->selectAll();
        }
        return false;
    }
    edtGEWK->setText(gk);
    if (!liste_vorhanden(wk, ak, gk)) {
        if (meldungen)
            zeige_meldung(3004);
        return false;
    }
    akid = ak;
    gewk = gk;
    return true;
}

void TfrmKaempfe::Impl::daten_lesen()
{
    if (akid.isEmpty())
        return;
    const int wk = aktueller_wettkampf_nr();
    // Tabelle is enabled only when the class has a table.
    btnTabelle->setEnabled(tabelle_vorhanden(wk, akid, gewk));
    // The scoreboard sits in a higher layer; it registers its starter by name.
    btnAnzeigetafel->setEnabled(Aktionsregister::instanz().vorhanden(QStringLiteral("Start_Anzeigetafel")));
    // Walk-overs caused elsewhere (withdrawals, results of a scoreboard) are
    // decided before the list is shown.
    auto_kampf(wk, akid, gewk);
    // With nothing kept, the list opens on the first pending bout.
    if (merken == 0)
        merken = erster_anstehender_kampf(wk, akid, gewk);
    // The reader captures the class and the filter by value, so every later reading, including
    // those started by the change notifier, reads the same class and filter.
    modell->setze_leser(
        [wk, ak = akid, gk = gewk, nur = chkAktive->isChecked()] { return kaempfe_lesen(wk, ak, gk, nur); });
    setze_bearbeitet(false);
    // lesen replaces the rows, and the selection handler may overwrite merken meanwhile; ziel
    // keeps the target, and merken is set back to it below.
    const int ziel = merken;
    if (!modell->lesen()) {
        zeige_meldung(19902);
        return;
    }
    // If the kept bout is not in the list, for example because the filter hides it, row 0 is used.
    int zeile = 0;
    for (int i = 0; i < modell->rowCount(); ++i) {
        if (modell->zeile(i).sort == ziel) {
            zeile = i;
            break;
        }
    }
    const bool zeilen = modell->rowCount() > 0;
    grdKaempfe->setVisible(true);
    pnlDetail->setVisible(zeilen);
    // The fast-entry bar shows only when there are rows and "only pending" is ticked.
    pnlFastEdit->setVisible(zeilen && chkAktive->isChecked());
    if (zeilen) {
        grdKaempfe->setCurrentIndex(modell->index(zeile, ksNr));
        grdKaempfe->scrollTo(grdKaempfe->currentIndex());
    }
    merken = ziel;
    fuellen_detail();
    spalten_breiten();
}

// The same flag goes to the list model through zurueckhalten, so the window and the model agree on
// whether an entry is in progress.
void TfrmKaempfe::Impl::setze_bearbeitet(bool an)
{
    bearbeitet = an;
    modell->zurueckhalten(an);
}

// Also clears bearbeitet, so any unsaved typing in the result fields is replaced. Names and clubs
// come from the row, with the club blank on a bye side. The protocol reader is bound to this bout.
// Only a pending bout can be edited and only a decided bout can be reset. Any other status gets
// the title "Keine Bearbeitung möglich" and read-only fields.
void TfrmKaempfe::Impl::fuellen_detail()
{
    const KampfAnzeige *k = aktueller();
    setze_bearbeitet(false);
    if (!k) {
        for (QLabel *l : {lblBlau, lblBlauVerein, lblWeis, lblWeisVerein})
            l->clear();
        rbBlau->setChecked(false);
        rbWeis->setChecked(false);
        for (QLineEdit *f : {edtWRTG, edtZEIT, edtTEXT})
            f->clear();
        chkDel->setChecked(false);
        protokoll->setze_leser({});
        protokoll->setze_zeilen({});
        for (QWidget *w : {static_cast<QWidget *>(btnSave), static_cast<QWidget *>(btnAbbrechen),
                           static_cast<QWidget *>(btnUndo), static_cast<QWidget *>(btnProtokollLoeschen)})
            w->setEnabled(false);
        return;
    }
    lblBlau->setText(kampf_name(*k, true));
    lblBlauVerein->setText(k->blau == kFreilos ? QString() : kampf_verein(*k, true));
    lblWeis->setText(kampf_name(*k, false));
    lblWeisVerein->setText(k->weis == kFreilos ? QString() : kampf_verein(*k, false));
    rbBlau->setChecked(k->sieger_blau());
    rbWeis->setChecked(k->sieger_weiss());
    edtWRTG->setText(k->wrtg);
    edtZEIT->setText(k->zeit);
    edtTEXT->setText(k->text);
    chkDel->setChecked(k->del == 1);

    const int wk = aktueller_wettkampf_nr();
    protokoll->setze_leser([wk, ak = k->akid, gk = k->gewk, pos = k->pos] { return protokoll_lesen(wk, ak, gk, pos); });
    protokoll->lesen();
    btnProtokollLoeschen->setEnabled(true);

    const bool anstehend = k->stat == status_zahl(Kampfstatus::anstehend);
    const bool entschieden = k->stat == status_zahl(Kampfstatus::entschieden);
    grpErgebnis->setTitle(anstehend         ? QStringLiteral("Ergebnis eintragen")
                              : entschieden ? QStringLiteral("Kampf ist bearbeitet")
                                            : QStringLiteral("Keine Bearbeitung möglich"));
    for (QWidget *w : {static_cast<QWidget *>(rbBlau), static_cast<QWidget *>(rbWeis)})
        w->setEnabled(anstehend);
    for (QLineEdit *f : {edtWRTG, edtZEIT, edtTEXT})
        f->setReadOnly(!anstehend);
    chkDel->setEnabled(anstehend);
    btnSave->setEnabled(anstehend);
    btnAbbrechen->setEnabled(anstehend);
    btnUndo->setEnabled(entschieden);
}

// Auto-exclusion is off, so both buttons are set here explicitly and exactly one ends up ticked.
void TfrmKaempfe::Impl::sieger_setzen(bool blau)
{
    rbBlau->setChecked(blau);
    rbWeis->setChecked(!blau);
    setze_bearbeitet(true);
}

// Acts only on a pending bout. pruefe_ergebnis returns a message number, 0 when the entry is
// valid, and 21001 moves the focus to Wertung. When the result is stored, merken becomes 0, so the
// reading goes to the first pending bout.
void TfrmKaempfe::Impl::speichern(bool schnell)
{
    const KampfAnzeige *k = aktueller();
    if (!k || k->stat != status_zahl(Kampfstatus::anstehend))
        return;
    const int m = pruefe_ergebnis(rbBlau->isChecked(), rbWeis->isChecked(), edtWRTG->text(), edtZEIT->text());
    if (m != 0) {
        zeige_meldung(m);
        if (m == 21001)
            edtWRTG->setFocus();
        return;
    }
    const KampfAnzeige bout = *k;
    const bool ok = ergebnis_speichern(aktueller_wettkampf_nr(), bout, rbBlau->isChecked(), edtWRTG->text(),
                                       edtZEIT->text(), edtTEXT->text(), chkDel->isChecked());
    // Refused (someone stored it meanwhile): the message is shown; the window
    // stays on the bout and shows what is stored now.
    merken = ok ? 0 : bout.sort;
    setze_bearbeitet(false);
    daten_lesen();
    if (ok)
        fokus_nach_speichern(schnell);
}

void TfrmKaempfe::Impl::fokus_nach_speichern(bool schnell)
{
    // The list stands on the next pending bout: its first entry field, in
    // the way the last result was entered, so the next one is typed at once.
    const KampfAnzeige *k = aktueller();
    if (!k || k->stat != status_zahl(Kampfstatus::anstehend)) {
        grdKaempfe->setFocus();
        return;
    }
    // The fast-entry path is resumed only while its bar is visible; otherwise the focus goes to
    // the "(1)" button.
    if (schnell && pnlFastEdit->isVisible() && !schnellKnoepfe.isEmpty())
        schnellKnoepfe.first()->setFocus(Qt::TabFocusReason);
    else
        rbBlau->setFocus(Qt::TabFocusReason);
}

// Example: value 7 writes "07" into Wertung and 10 writes "10"; the time is set to "0:00". The
// result then goes through the same check and store as a typed one.
void TfrmKaempfe::Impl::schnell(bool blau, int wert)
{
    const KampfAnzeige *k = aktueller();
    if (!k || k->stat != status_zahl(Kampfstatus::anstehend))
        return;
    sieger_setzen(blau);
    edtWRTG->setText(QStringLiteral("%1").arg(wert, 2, 10, QLatin1Char('0')));
    edtZEIT->setText(QStringLiteral("0:00"));
    speichern(true);
}

// Acts only on a decided bout, after confirmation. The outcome of storno_kampf is not checked; the
// list rereads on this bout either way, so it shows whatever is stored.
void TfrmKaempfe::Impl::annullieren()
{
    const KampfAnzeige *k = aktueller();
    if (!k || k->stat != status_zahl(Kampfstatus::entschieden))
        return;
    const KampfAnzeige bout = *k;
    if (!frage_ok(QStringLiteral("Dieses Kampf anulieren ?")))
        return;
    // Refused when another desk changed the winner meanwhile: a newer result
    // is never taken back unseen.
    storno_kampf(aktueller_wettkampf_nr(), bout.akid, bout.gewk, bout.pos, bout.stnr);
    merken = bout.sort;
    daten_lesen();
}

// Works on the selected bout whatever its status. The protocol is read again even when deleting
// failed.
void TfrmKaempfe::Impl::protokoll_loeschen()
{
    const KampfAnzeige *k = aktueller();
    if (!k || !frage_ok(QStringLiteral("Protokoll löschen")))
        return;
    if (!loeschen_protokoll(aktueller_wettkampf_nr(), k->akid, k->gewk, k->pos))
        zeige_meldung(19902);
    protokoll->lesen();
}

// The editor sits in its own scope, so it is gone before fuellen_detail reads the protocol again.
// That refill also resets the result fields to the stored values.
void TfrmKaempfe::Impl::protokoll_bearbeiten()
{
    const KampfAnzeige *k = aktueller();
    if (!k)
        return;
    {
        TfrmEditProtokoll dlg(q, k->akid, k->gewk, k->pos);
        dlg.exec();
    }
    fuellen_detail();
}

void TfrmKaempfe::Impl::tabelle()
{
    if (akid.isEmpty())
        return;
    {
        TfrmTabelle dlg(q, akid, gewk);
        dlg.exec();
    }
    // After the table dialog closes, the list is read again.
    daten_lesen();
}

// The picked age class replaces the field's text and hides the list; the weight class field is not
// checked.
void TfrmKaempfe::Impl::ak_waehlen()
{
    const auto ak = altersklasse_waehlen(q, trim_rechts(edtAKID->text()));
    if (!ak)
        return;
    edtAKID->setText(*ak);
    verstecken();
}

// A valid age class is needed first; otherwise the list is hidden and message 31002 shown. A
// picked weight class is then checked with messages and read.
void TfrmKaempfe::Impl::gewk_waehlen()
{
    QString ak = trim_rechts(edtAKID->text());
    Klassenwahl hilfe(q);
    if (ak.isEmpty() || !pruefen_altersklasse(dm(), aktueller_wettkampf_nr(), ak, &hilfe)) {
        verstecken();
        zeige_meldung(31002);
        edtAKID->setFocus();
        return;
    }
    edtAKID->setText(ak);
    const auto gk = gewichtsklasse_waehlen(q, ak, trim_rechts(edtGEWK->text()));
    if (!gk)
        return;
    edtGEWK->setText(*gk);
    // Picking a weight class reads its list at once.
    if (pruefen_auswahl(true))
        daten_lesen();
}

void TfrmKaempfe::Impl::spalten_breiten()
{
    kaempfe_spalten_breiten(grdKaempfe);
    // The protocol's time column gets a fifth of the viewport, at least 60 px. Example: 400 px
    // gives 80 and 250 px gives 60.
    grdProtokoll->setColumnWidth(psZeit, std::max(60, grdProtokoll->viewport()->width() / 5));
}

// F4 or a double click in a class field opens its picker and swallows the event. A double click
// anywhere in the protocol viewport opens the editor, even when there are no rows.
bool TfrmKaempfe::Impl::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == edtAKID || obj == edtGEWK) {
        const bool f4 = e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4;
        if (f4 || e->type() == QEvent::MouseButtonDblClick) {
            if (obj == edtAKID)
                ak_waehlen();
            else
                gewk_waehlen();
            return true;
        }
    } else if (obj == grdKaempfe && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) {
        spalten_breiten();
    } else if (obj == grdProtokoll->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        protokoll_bearbeiten();
        return true;
    }
    return QObject::eventFilter(obj, e);
}

} // namespace obi

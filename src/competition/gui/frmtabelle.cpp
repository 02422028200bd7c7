/*
 * Shows the ranking table of one class, and of one pool when the list has two, lets the operator
 * type or compute places and saves them. The class fields feed pruefen_auswahl, which fills info,
 * akid and gewk; daten_lesen then gives the table model a reader built from them, and the grid's
 * current row drives fuellen_kaempfe, which gives the bout model its own reader. Any edit of a
 * class field runs verstecken, which clears info and both readers, so a table never stays visible
 * or savable under a class it was not read for. The bearbeitet flag holds the model still while
 * typed or computed places are unsaved.
 */
#include "frmtabelle.h"

#include "core/gui/bausteine.h"

#include "competition/tabelle.h"
#include "competition/tabelle_daten.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/gui/datengrid.h"
#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"
#include "register/teilnehmer.h"
#include "setup/gui/frmmatchcodeak.h"
#include "setup/gui/frmmatchcodegew.h"
#include "setup/gui/klassenwahl.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>

namespace obi {

namespace {

// Columns of the table grid.
enum Spalte { sName = 0, sVerein, sSiege, sPlus, sMinus, sPlatz, sStnr, sAnzahl };
// Columns of the bout grid.
enum KampfSpalte { ksGegner, ksErgebnis, ksWertung };

// platz_taste appends a key only while the place is shorter than this; at ten characters further
// keys are swallowed.
constexpr int kPlatzLaenge = 10; // STPLTZ holds ten characters

} // namespace

// A QObject so it can serve as event filter for the grids and the class fields; it has no parent
// and is deleted by hand in the destructor.
struct TfrmTabelle::Impl : public QObject {
    TfrmTabelle *q = nullptr;
    QLineEdit *edtAKID = nullptr;
    QLineEdit *edtGEWK = nullptr;
    QPushButton *btnAktualisieren = nullptr;
    QComboBox *cbPool = nullptr;
    QLineEdit *edtINFO = nullptr;
    QWidget *pnlTabelle = nullptr;
    QTableView *grdSTARTER = nullptr;
    // Rows carry their start number as key (setze_schluessel below), and the model follows stored
    // bout and participant changes.
    Tabellenmodell<TabellenZeile> *modell = nullptr;
    QWidget *pnlKaempfe = nullptr;
    // Fills the window's middle while no table is chosen.
    QLabel *lblHinweis = nullptr;
    QLineEdit *edtNAME = nullptr;
    QTableView *grdKaempfe = nullptr;
    Tabellenmodell<KampfZeile> *kaempfe = nullptr;
    QPushButton *btnPlaetze = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnBeenden = nullptr;

    // The class and list of the table shown; set by a passed selection.
    std::optional<TabellenInfo> info;
    // Trimmed class keys, stored only after a passed check; every reader copies them when it is
    // built.
    QString akid, gewk;
    // Places typed or worked out and not saved yet: the table is not re-read
    // under them.
    bool bearbeitet = false;

    void verstecken();
    bool pruefen_auswahl(bool meldungen);
    void auswahl_und_lesen(bool meldungen);
    void daten_lesen();
    void setze_bearbeitet(bool an);
    void zeilen_zeigen(const std::vector<TabellenZeile> &zeilen);
    std::vector<TabellenZeile> zeilen_aus_grid() const;
    bool calc_plaetze(bool meldungen);
    void speichern();
    int get_poolnr() const;
    void fuellen_kaempfe(int zeile);
    void spalten_breiten();
    void ak_waehlen();
    void gewk_waehlen();
    void platz_taste(const QString &text);
    void gehe_zu(int zeile);
    bool eventFilter(QObject *obj, QEvent *e) override;
};

TfrmTabelle::TfrmTabelle(QWidget *parent, const QString &akid, const QString &gewk)
    : QDialog(parent)
    , d(new Impl)
{
    d->q = this;
    setObjectName(QStringLiteral("frmTabelle"));
    setWindowTitle(QStringLiteral("OBITRACK - Tabelle berechnen (Listenführung)"));
    setModal(true);

    // The class fields and their labels come ready-made; only the line edits are kept in Impl, and
    // the destructor removes d as event filter from both.
    const Klassenfelder klasse = klassenfelder_anlegen(this, d);
    d->edtAKID = klasse.altersklasse;
    d->edtGEWK = klasse.gewichtsklasse;
    auto *lblAK = klasse.lblAltersklasse;
    auto *lblGew = klasse.lblGewichtsklasse;
    // Enter belongs to the class fields (check) and the grid (next place).
    d->btnAktualisieren = knopf(this, "btnAktualisieren", QStringLiteral("Aktualisieren"), false);
    d->cbPool = new QComboBox(this);
    d->cbPool->setObjectName(QStringLiteral("cbPool"));
    // Hidden unless the checked list has two pools; get_poolnr turns the current text into the
    // pool number for reading and saving.
    d->cbPool->addItems({QStringLiteral("Pool A"), QStringLiteral("Pool B")});
    d->cbPool->setCurrentIndex(0);
    d->edtINFO = eingabefeld(this, "edtINFO");
    d->edtINFO->setReadOnly(true);
    d->edtINFO->setFocusPolicy(Qt::NoFocus);

    d->pnlTabelle = new QWidget(this);
    d->pnlTabelle->setObjectName(QStringLiteral("pnlTabelle"));
    {
        using Z = TabellenZeile;
        d->modell = new Tabellenmodell<TabellenZeile>({
            {sName, QStringLiteral("Name, Vorname"), &Z::name},
            {sVerein, QStringLiteral("Verein"), &Z::verein},
            {sSiege, QStringLiteral("Siege"), &Z::siege, rechtsbuendig},
            {sPlus, QStringLiteral("Unterbew. (+)"), &Z::plus, rechtsbuendig},
            {sMinus, QStringLiteral("Unterbew. (-)"), &Z::minus, rechtsbuendig},
            {sPlatz, QStringLiteral("Platz"), &Z::platz, rechtsbuendig},
            {sStnr, QStringLiteral("StNr"), &Z::stnr},
        });
        // The start number identifies a row, also across re-reads.
        d->modell->setze_schluessel([](const Z &z) { return z.stnr; });
        // Results stored elsewhere change wins, points and places.
        d->modell->folgen(Aenderung::Kampfliste | Aenderung::Teilnehmer);
    }
    d->grdSTARTER = datengrid_anlegen(d->pnlTabelle, "grdSTARTER", d->modell);
    d->grdSTARTER->horizontalHeader()->setStretchLastSection(false);
    d->grdSTARTER->horizontalHeader()->setMinimumSectionSize(1); // the start number column is one pixel
    // d handles resize/show for column widths and the keys that move rows and type places.
    d->grdSTARTER->installEventFilter(d);
    auto *tabLayout = new QVBoxLayout(d->pnlTabelle);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(d->grdSTARTER);

    d->pnlKaempfe = new QWidget(this);
    d->pnlKaempfe->setObjectName(QStringLiteral("pnlKaempfe"));
    d->edtNAME = new QLineEdit(d->pnlKaempfe);
    d->edtNAME->setObjectName(QStringLiteral("edtNAME"));
    d->edtNAME->setReadOnly(true);
    d->edtNAME->setFocusPolicy(Qt::NoFocus);
    auto *lblName = new QLabel(QStringLiteral("Kämpfe von"), d->pnlKaempfe);
    d->kaempfe = new Tabellenmodell<KampfZeile>({
        {ksGegner, QStringLiteral("Gegner"), &KampfZeile::gegner},
        {ksErgebnis, QStringLiteral("Ergebnis"), &KampfZeile::ergebnis},
        {ksWertung, QStringLiteral("Unterbew."), &KampfZeile::wertung},
    });
    // The bout list follows the same changes as the table, so a result stored elsewhere refreshes
    // both.
    d->kaempfe->folgen(Aenderung::Kampfliste | Aenderung::Teilnehmer);
    d->grdKaempfe = datengrid_anlegen(d->pnlKaempfe, "grdKaempfe", d->kaempfe);
    d->grdKaempfe->installEventFilter(d);
    auto *kopf = new QHBoxLayout;
    kopf->addWidget(lblName);
    kopf->addWidget(d->edtNAME, 1);
    auto *kampfLayout = new QVBoxLayout(d->pnlKaempfe);
    kampfLayout->setContentsMargins(0, 0, 0, 0);
    kampfLayout->addLayout(kopf);
    kampfLayout->addWidget(d->grdKaempfe, 1);

    d->btnPlaetze = knopf(this, "btnPlaetze", QStringLiteral("&Plätze rechnen"), false);
    d->btnSave = knopf(this, "btnSave", QStringLiteral("&Speichern"), false);
    d->btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"), false);
    d->btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);

    auto *oben = new QHBoxLayout;
    oben->addWidget(lblAK);
    oben->addWidget(d->edtAKID, 1);
    oben->addWidget(lblGew);
    oben->addWidget(d->edtGEWK, 1);
    oben->addWidget(d->btnAktualisieren);
    oben->addWidget(d->cbPool);
    auto *unten = knopfleiste({d->btnPlaetze, d->btnSave, d->btnAbbrechen}, {d->btnBeenden});
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(d->edtINFO);
    // The bouts take two fifths of the height below the table.
    haupt->addWidget(d->pnlTabelle, 3);
    haupt->addWidget(d->pnlKaempfe, 2);
    d->lblHinweis = new QLabel(QStringLiteral("Altersklasse und Gewichtsklasse eingeben (F4: Auswahl) und mit Enter "
                                              "bestätigen: die Tabelle der Klasse erscheint hier."),
                               this);
    d->lblHinweis->setObjectName(QStringLiteral("lblHinweis"));
    d->lblHinweis->setAlignment(Qt::AlignCenter);
    d->lblHinweis->setWordWrap(true);
    d->lblHinweis->setEnabled(false);
    // Stretch 5 equals the 3 + 2 of the two hidden panels, so the hint takes their space and the
    // window keeps its layout when they are swapped.
    haupt->addWidget(d->lblHinweis, 5);
    haupt->addLayout(unten);
    resize(800, 600);

    tabfolge({d->edtAKID, d->edtGEWK, d->btnAktualisieren, d->cbPool, d->grdSTARTER, d->btnPlaetze, d->btnSave,
              d->btnAbbrechen, d->grdKaempfe, d->btnBeenden});

    // textEdited fires only for the user's typing, not for setText, so the code's own corrections
    // of the fields hide nothing.
    connect(d->edtAKID, &QLineEdit::textEdited, this, [this] { d->verstecken(); });
    connect(d->edtGEWK, &QLineEdit::textEdited, this, [this] { d->verstecken(); });
    connect(d->edtAKID, &QLineEdit::returnPressed, this, [this] { d->auswahl_und_lesen(true); });
    connect(d->edtGEWK, &QLineEdit::returnPressed, this, [this] { d->auswahl_und_lesen(true); });
    connect(d->btnAktualisieren, &QPushButton::clicked, this, [this] { d->auswahl_und_lesen(true); });
    // Connected after setCurrentIndex(0), so building the window reads nothing; each later switch
    // re-checks the class and reads the other pool.
    connect(d->cbPool, &QComboBox::currentIndexChanged, this, [this] { d->auswahl_und_lesen(true); });
    // A row of -1 (no current row) makes fuellen_kaempfe clear the bout list.
    connect(d->grdSTARTER->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { d->fuellen_kaempfe(i.row()); });
    // Re-read after a result stored elsewhere: the grid stayed on its
    // participant and showed his bouts; an emptied table shows none.
    connect(d->modell, &Tabellenmodellbasis::nachgelesen, this, [this] {
        if (d->info && d->modell->rowCount() == 0)
            d->fuellen_kaempfe(-1);
    });
    connect(d->btnPlaetze, &QPushButton::clicked, this, [this] { d->calc_plaetze(true); });
    connect(d->btnSave, &QPushButton::clicked, this, [this] { d->speichern(); });
    // Re-reading drops typed or computed places, because daten_lesen first clears bearbeitet.
    connect(d->btnAbbrechen, &QPushButton::clicked, this, [this] { d->auswahl_und_lesen(true); });
    connect(d->btnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    // A caller (the bout entry) may preset the class.
    d->edtAKID->setText(akid);
    d->edtGEWK->setText(gewk);
    d->edtAKID->setFocus();
    d->verstecken();
    // A preset class is read silently: with messages off, a wrong class just leaves the hint
    // showing.
    if (!trim_rechts(d->edtAKID->text()).isEmpty() && d->pruefen_auswahl(false))
        d->daten_lesen();
}

TfrmTabelle::~TfrmTabelle()
{
    // The widgets belong to the dialog and outlive d until QDialog's destructor runs, so d leaves
    // their filter lists before it is deleted.
    d->edtAKID->removeEventFilter(d);
    d->edtGEWK->removeEventFilter(d);
    d->grdSTARTER->removeEventFilter(d);
    d->grdKaempfe->removeEventFilter(d);
    delete d;
}

// Nothing of a previous table stays visible or can be saved once the class
// fields no longer match it.
void TfrmTabelle::Impl::verstecken()
{
    // Without info, daten_lesen, calc_plaetze, speichern and fuellen_kaempfe all do nothing.
    info.reset();
    // Nothing hidden is re-read.
    modell->setze_leser({});
    kaempfe->setze_leser({});
    setze_bearbeitet(false);
    pnlTabelle->hide();
    pnlKaempfe->hide();
    lblHinweis->show();
    for (QPushButton *b : {btnSave, btnPlaetze, btnAbbrechen})
        b->setEnabled(false);
    edtINFO->hide();
    cbPool->hide();
}

bool TfrmTabelle::Impl::pruefen_auswahl(bool meldungen)
{
    // Hiding first means a failed check leaves no table of an earlier class behind.
    verstecken();
    const int wk = aktueller_wettkampf_nr();
    Klassenwahl hilfe(q);
    QString ak = trim_rechts(edtAKID->text());
    // The help dialog is offered only with messages on; a silent check just fails.
    if (ak.isEmpty() || !obi::pruefen_altersklasse(dm(), wk, ak, meldungen ? &hilfe : nullptr)) {
        if (meldungen) {
            zeige_meldung(31002);
            edtAKID->setFocus();
            edtAKID->selectAll();
        }
        return false;
    }
    // The field gets the trimmed key back; setText does not emit textEdited, so this does not hide
    // the table again.
    edtAKID->setText(ak);
    QString gk = trim_rechts(edtGEWK->text());
    if (gk.isEmpty() || !obi::pruefen_gewichtsklasse(dm(), wk, ak, gk, meldungen ? &hilfe : nullptr)) {
        if (meldungen) {
            zeige_meldung(31003);
            edtGEWK->setFocus();
            edtGEWK->selectAll();
        }
        return false;
    }
    edtGEWK->setText(gk);
    // Reads the list data of the class; a failed read returns nothing and leaves info empty.
    const auto gelesen = obi::pruefen_auswahl(wk, ak, gk, meldungen);
    if (!gelesen)
        return false;
    info = gelesen;
    akid = ak;
    gewk = gk;
    edtINFO->setText(info->lbez);
    edtINFO->show();
    cbPool->setVisible(info->zwei_pools());
    return true;
}

void TfrmTabelle::Impl::auswahl_und_lesen(bool meldungen)
{
    if (pruefen_auswahl(meldungen))
        daten_lesen();
}

int TfrmTabelle::Impl::get_poolnr() const
{
    return pool_nummer(cbPool->currentText());
}

void TfrmTabelle::Impl::setze_bearbeitet(bool an)
{
    bearbeitet = an;
    // While on, the model holds back re-reads caused by stored changes, so unsaved places are not
    // overwritten.
    modell->zurueckhalten(an);
}

void TfrmTabelle::Impl::daten_lesen()
{
    if (!info)
        return;
    // The reader copies competition, class, info and pool now; later re-reads triggered by folgen
    // use the same class even if the fields change meanwhile.
    modell->setze_leser([wk = aktueller_wettkampf_nr(), ak = akid, gk = gewk, i = *info,
                         pool = get_poolnr()]() -> std::optional<QVector<TabellenZeile>> {
        bool ok = true;
        const auto zeilen = tabelle_lesen(wk, ak, gk, i, pool, &ok);
        // nullopt tells the model the read failed, which makes lesen return false below.
        if (!ok)
            return std::nullopt;
        return QVector<TabellenZeile>(zeilen.begin(), zeilen.end());
    });
    // Released before reading, so the fresh rows replace any unsaved places.
    setze_bearbeitet(false);
    if (!modell->lesen()) {
        zeige_meldung(19902);
        verstecken();
        return;
    }
    lblHinweis->hide();
    pnlTabelle->show();
    // The three editing buttons follow listedit_ok; the table itself is shown either way.
    const bool bearbeitbar = listedit_ok(aktueller_wettkampf_nr(), akid, gewk, info->tabk, true);
    for (QPushButton *b : {btnSave, btnPlaetze, btnAbbrechen})
        b->setEnabled(bearbeitbar);
    pnlKaempfe->show();
    spalten_breiten();
    // Setting the first row as current emits currentRowChanged, which fills the bouts; an empty
    // table emits nothing, so the bouts are cleared by hand.
    if (modell->rowCount() > 0)
        grdSTARTER->setCurrentIndex(modell->index(0, sPlatz));
    else
        fuellen_kaempfe(-1);
}

void TfrmTabelle::Impl::zeilen_zeigen(const std::vector<TabellenZeile> &zeilen)
{
    modell->setze_zeilen(QVector<TabellenZeile>(zeilen.begin(), zeilen.end()));
}

std::vector<TabellenZeile> TfrmTabelle::Impl::zeilen_aus_grid() const
{
    // Copies the rows as the grid holds them, with typed places.
    return {modell->zeilen().begin(), modell->zeilen().end()};
}

bool TfrmTabelle::Impl::calc_plaetze(bool meldungen)
{
    if (!info)
        return false;
    std::vector<TabellenZeile> zeilen = zeilen_aus_grid();
    const TabellenOptionen o = tabellen_optionen(*info);
    // Ranks the copied rows and fills their places; the result says whether the ranking was
    // unique.
    const bool eindeutig = obi::calc_plaetze(zeilen, o.platz32, o.platz52);
    // The grid shows the ranking order, not saved yet.
    setze_bearbeitet(true);
    zeilen_zeigen(zeilen);
    if (modell->rowCount() > 0)
        grdSTARTER->setCurrentIndex(modell->index(0, sPlatz));
    // Message 3011 reports a tie; the rows are shown anyway so the operator can settle it by
    // typing.
    if (!eindeutig && meldungen)
        zeige_meldung(3011);
    return eindeutig;
}

void TfrmTabelle::Impl::speichern()
{
    if (!info)
        return;
    const int wk = aktueller_wettkampf_nr();
    // Another copy may have decided a later bout since the table was read.
    if (!listedit_ok(wk, akid, gewk, info->tabk, true)) {
        daten_lesen();
        return;
    }
    const std::vector<TabellenZeile> zeilen = zeilen_aus_grid();
    // A two-pool list writes pool place rows for the chosen pool, any other list the final places
    // of its starters.
    const bool ok = info->zwei_pools() ? write_plaetze_pool(wk, akid, gewk, info->ltyp, get_poolnr(), zeilen)
                                       : write_plaetze_starter(wk, akid, gewk, zeilen);
    // After a failure the operator's corrections stay in the grid.
    if (ok)
        daten_lesen();
}

void TfrmTabelle::Impl::fuellen_kaempfe(int zeile)
{
    // No class, no row or a row past the end clears reader, rows and name, so no bouts of an
    // earlier participant remain.
    if (!info || zeile < 0 || zeile >= modell->rowCount()) {
        kaempfe->setze_leser({});
        kaempfe->setze_zeilen({});
        edtNAME->clear();
        return;
    }
    edtNAME->setText(modell->zeile(zeile).name);
    // The reader keeps the participant's start number, so re-reads stay on the same participant.
    kaempfe->setze_leser([wk = aktueller_wettkampf_nr(), ak = akid, gk = gewk, stnr = modell->zeile(zeile).stnr,
                          tabk = info->tabk]() -> std::optional<QVector<KampfZeile>> {
        const std::vector<KampfZeile> k = kaempfe_von(wk, ak, gk, stnr, tabk);
        return QVector<KampfZeile>(k.begin(), k.end());
    });
    kaempfe->lesen();
}

void TfrmTabelle::Impl::spalten_breiten()
{
    // An eighth of the width is the unit; the start number stays out of sight.
    const double einheit = grdSTARTER->viewport()->width() / 8.0;
    const int breiten[sAnzahl]
        = {int(2 * einheit), int(2 * einheit), int(einheit), int(einheit), int(einheit), int(0.8 * einheit), 1};
    for (int s = 0; s < sAnzahl; ++s)
        grdSTARTER->setColumnWidth(s, breiten[s]);
    // A 600-pixel bout grid gives opponent 300 and result 100; the third column keeps the width
    // the grid gives it.
    const double sechstel = grdKaempfe->viewport()->width() / 6.0;
    grdKaempfe->setColumnWidth(0, int(3 * sechstel));
    grdKaempfe->setColumnWidth(1, int(sechstel));
}

void TfrmTabelle::Impl::ak_waehlen()
{
    const auto ak = altersklasse_waehlen(q, trim_rechts(edtAKID->text()));
    if (!ak)
        return;
    edtAKID->setText(*ak);
    // setText emits no textEdited, so the old table is hidden here; the new class is read only
    // after Enter or Aktualisieren.
    verstecken();
}

void TfrmTabelle::Impl::gewk_waehlen()
{
    // The picker lists the weight classes of one age class: it must resolve.
    QString ak = trim_rechts(edtAKID->text());
    Klassenwahl hilfe(q);
    if (ak.isEmpty() || !obi::pruefen_altersklasse(dm(), aktueller_wettkampf_nr(), ak, &hilfe)) {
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
    // A picked weight class completes the selection, so it is checked and read at once.
    auswahl_und_lesen(true);
}

// Typed corrections always go to the place of the current line: the other
// columns come from the bouts and are not the operator's to change.
void TfrmTabelle::Impl::platz_taste(const QString &text)
{
    const QModelIndex i = grdSTARTER->currentIndex();
    if (!i.isValid() || i.row() >= modell->rowCount())
        return;
    TabellenZeile z = modell->zeile(i.row());
    // A space empties the place; any other allowed key is appended, e.g. "1" then "." gives "1.".
    if (text == QStringLiteral(" "))
        z.platz.clear();
    else if (z.platz.size() < kPlatzLaenge)
        z.platz += text;
    else
        return;
    setze_bearbeitet(true);
    modell->setze_zeile(i.row(), z);
}

void TfrmTabelle::Impl::gehe_zu(int zeile)
{
    const int n = modell->rowCount();
    if (n == 0)
        return;
    // Wraps both ways: with 5 rows, row 5 goes to 0 and row -1 goes to 4.
    zeile = (zeile % n + n) % n;
    grdSTARTER->setCurrentIndex(modell->index(zeile, sPlatz));
}

bool TfrmTabelle::Impl::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == edtAKID || obj == edtGEWK) {
        const bool f4 = e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4;
        // F4 or a double click opens the matching picker and is consumed, so the field itself
        // never sees it.
        if (f4 || e->type() == QEvent::MouseButtonDblClick) {
            if (obj == edtAKID)
                ak_waehlen();
            else
                gewk_waehlen();
            return true;
        }
    } else if (obj == grdSTARTER || obj == grdKaempfe) {
        // Widths are recomputed on each resize and show but the event is passed on, so the grid
        // still handles it.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            spalten_breiten();
        if (obj == grdSTARTER && e->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(e);
            // With no current row the index is -1: Enter or Right then goes to row 0, and Left
            // also goes to row 0.
            const int zeile = grdSTARTER->currentIndex().isValid() ? grdSTARTER->currentIndex().row() : -1;
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Right:
                gehe_zu(zeile + 1);
                return true;
            case Qt::Key_Left:
                gehe_zu(zeile < 0 ? 0 : zeile - 1);
                return true;
            default:
                break;
            }
            const QString t = k->text();
            // Only single ASCII digits, the dot and the space edit places; the ASCII test keeps
            // out other digits that isDigit accepts. Every other key reaches the grid.
            if (t.size() == 1 && (t.at(0).isDigit() || t == QStringLiteral(".") || t == QStringLiteral(" "))
                && t.at(0).unicode() < 128) {
                platz_taste(t);
                return true;
            }
        }
    }
    return QObject::eventFilter(obj, e);
}

} // namespace obi

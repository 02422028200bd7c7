/*
 * Divides the participants of one age class into weight classes by hand. Two class boxes each
 * drive a participant grid, and each grid's model reads einteilung_starter for the current
 * tournament, the age class and that box's class. Changing the age class refills both boxes
 * through klassen_fuellen and then re-reads both grids. Moving, creating and discarding all write
 * through the einteilung functions and then refresh boxes and grids the same way. Boxes are
 * refilled with their signals blocked, so a refill causes no intermediate grid reads; every caller
 * re-reads the grids itself afterwards.
 */
#include "frmeinteilung.h"

#include "core/basis.h"
#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"
#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"
#include "setup/einteilung.h"
#include "setup/gui/frmeinteilungneu.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace obi {

namespace {

// The values match the positions in the column list that neuesGrid builds, and setColumnWidth uses
// them directly as view column numbers.
enum StarterSpalte { ssGewicht, ssName, ssVorname, ssJahrgang, ssVerein, ssVerband, ssStnr };

using Startermodell = Tabellenmodell<EinteilungStarter>;

// The selected rows of one grid: their start numbers in grid order and the heaviest weight among
// them. Both stay empty or 0 when nothing is selected.
struct Auswahl {
    QVector<int> stnrs;
    double schwerstes = 0;
};

} // namespace

struct TfrmEinteilung::Impl {
    TfrmEinteilung *q = nullptr;
    // The age class to preselect. It is used only when altersklassen_fuellen fills the box; if it
    // is not found, the first entry is taken instead.
    QString vorwahl;
    QComboBox *cbAKID = nullptr;
    QComboBox *cbGEW1 = nullptr;
    QComboBox *cbGEW2 = nullptr;
    QTableView *grdSFL1 = nullptr;
    QTableView *grdSFL2 = nullptr;
    Startermodell *modell1 = nullptr;
    Startermodell *modell2 = nullptr;
    QPushButton *btnCreateNach2 = nullptr;
    QPushButton *btnNach2 = nullptr;
    QPushButton *btnNach1 = nullptr;
    QPushButton *btnNeueGewk = nullptr;
    QPushButton *btnVerwerfen = nullptr;
    QPushButton *btnVerlassen = nullptr;

    QTableView *neuesGrid(const char *name, Startermodell *&modell);
    QString altersklasse() const { return cbAKID->currentText(); }
    void altersklassen_fuellen();
    void klassen_fuellen();
    void grid_lesen(QComboBox *box, Startermodell *modell);
    void grids_lesen();
    Auswahl auswahl(QTableView *grid, Startermodell *modell) const;
    void umsetzen(QTableView *grid, Startermodell *modell, QComboBox *von, QComboBox *nach);
    void neue_klasse();
    void klasse_aus_auswahl();
    void verwerfen();
};

// Builds one participant grid and hands its model back through the reference, so both halves share
// one setup. The model gets no reader here; grid_lesen sets it.
QTableView *TfrmEinteilung::Impl::neuesGrid(const char *name, Startermodell *&modell)
{
    using S = EinteilungStarter;
    const auto gewicht = [](const S &s) {
        return dezimal_text(1, s.gewicht);
    };
    // A birth year of 0 or below shows as an empty cell rather than a number.
    const auto jahrgang = [](const S &s) {
        return s.jahrgang > 0 ? QString::number(s.jahrgang) : QString();
    };
    modell = new Startermodell({
        {ssGewicht, QStringLiteral("Gewicht"), gewicht, rechtsbuendig},
        {ssName, QStringLiteral("Name"), &S::name},
        {ssVorname, QStringLiteral("Vorname"), &S::vorname},
        {ssJahrgang, QStringLiteral("Jahrg."), jahrgang},
        {ssVerein, QStringLiteral("Verein"), &S::verein},
        {ssVerband, QStringLiteral("Verband"), &S::verband},
        {ssStnr, QStringLiteral("Start-Nr."), &S::stnr},
    });
    // Rows are keyed by start number, the same value that moves and selections pass on.
    modell->setze_schluessel([](const S &s) { return s.stnr; });
    // Moves, new classes and weights done elsewhere show at once.
    modell->folgen(Aenderung::Teilnehmer | Aenderung::Vereine);
    QTableView *grid = datengrid_anlegen(q, name, modell);
    // Two grids side by side: names and clubs get room to be read, the
    // remaining columns scroll sideways.
    datengrid_dehnen(grid, {}); // the short columns as wide as their captions
    grid->horizontalHeader()->setStretchLastSection(true);
    // Widths are measured from sample strings in the grid's own font, so these columns scale with
    // the font instead of using fixed pixels.
    const QFontMetrics fm(grid->font());
    grid->setColumnWidth(ssName, fm.horizontalAdvance(QStringLiteral("Mustermann-Schulz")));
    grid->setColumnWidth(ssVorname, fm.horizontalAdvance(QStringLiteral("Maximilian")));
    grid->setColumnWidth(ssVerein, fm.horizontalAdvance(QStringLiteral("Judoteam Ludwigsburg")));
    // Several participants move at once.
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return grid;
}

TfrmEinteilung::TfrmEinteilung(QWidget *parent, const QString &altersklasse)
    : QDialog(parent)
    , d(new Impl)
{
    d->q = this;
    d->vorwahl = altersklasse;
    setObjectName(QStringLiteral("frmEinteilung"));
    setWindowTitle(QStringLiteral("OBITRACK - Einteilung Gewichtsklassen"));
    setModal(true);

    d->cbAKID = new QComboBox(this);
    d->cbAKID->setObjectName(QStringLiteral("cbAKID"));
    auto *lblAK = new QLabel(QStringLiteral("&Altersklasse"), this);
    lblAK->setBuddy(d->cbAKID);
    d->cbGEW1 = new QComboBox(this);
    d->cbGEW1->setObjectName(QStringLiteral("cbGEW1"));
    d->cbGEW2 = new QComboBox(this);
    d->cbGEW2->setObjectName(QStringLiteral("cbGEW2"));
    d->grdSFL1 = d->neuesGrid("grdSFL1", d->modell1);
    d->grdSFL2 = d->neuesGrid("grdSFL2", d->modell2);

    // Icon-only buttons have no text, so the tooltip also serves as their accessible name. Turning
    // autoDefault off keeps them from becoming the default button when they get focus.
    const auto bildknopf = [this](const QString &name, QStyle::StandardPixmap bild, const QString &hinweis) {
        auto *b = new QPushButton(this);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(bild));
        b->setToolTip(hinweis);
        b->setAccessibleName(hinweis);
        b->setAutoDefault(false);
        return b;
    };
    d->btnCreateNach2 = bildknopf(QStringLiteral("btnCreateNach2"), QStyle::SP_FileDialogNewFolder,
                                  QStringLiteral("Neue Gewichtsklasse aus Auswahl"));
    d->btnNach2 = bildknopf(QStringLiteral("btnNach2"), QStyle::SP_ArrowRight, QStringLiteral("Nach rechts umsetzen"));
    d->btnNach1 = bildknopf(QStringLiteral("btnNach1"), QStyle::SP_ArrowLeft, QStringLiteral("Nach links umsetzen"));

    d->btnNeueGewk = knopf(this, "btnNeueGewk", QStringLiteral("Neue Gew.-Klasse"));
    d->btnVerwerfen = knopf(this, "btnVerwerfen", QStringLiteral("Einteilung verwerfen"));
    d->btnVerlassen = knopf(this, "btnVerlassen", QStringLiteral("&Verlassen"));
    // Same for the text buttons, so Enter does not press the one that last had focus.
    for (QPushButton *b : {d->btnNeueGewk, d->btnVerwerfen, d->btnVerlassen})
        b->setAutoDefault(false);

    auto *oben = new QHBoxLayout;
    oben->addWidget(lblAK);
    oben->addWidget(d->cbAKID, 1);
    oben->addStretch(1);
    auto *links = new QVBoxLayout;
    links->addWidget(d->cbGEW1);
    links->addWidget(d->grdSFL1, 1);
    auto *mitte = new QVBoxLayout;
    mitte->addStretch(1);
    mitte->addWidget(d->btnCreateNach2);
    mitte->addWidget(d->btnNach2);
    mitte->addWidget(d->btnNach1);
    mitte->addStretch(1);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(d->cbGEW2);
    rechts->addWidget(d->grdSFL2, 1);
    // Both halves share the width the middle button column leaves.
    auto *halbe = new QHBoxLayout;
    halbe->addLayout(links, 1);
    halbe->addLayout(mitte, 0);
    halbe->addLayout(rechts, 1);
    auto *unten = knopfleiste({d->btnNeueGewk, d->btnVerwerfen}, {d->btnVerlassen});
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addLayout(halbe, 1);
    haupt->addLayout(unten);
    resize(980, 560);

    // Focus runs left box, left grid, the three move buttons, right box, right grid, then the
    // bottom row.
    tabfolge({d->cbAKID, d->cbGEW1, d->grdSFL1, d->btnCreateNach2, d->btnNach2, d->btnNach1, d->cbGEW2, d->grdSFL2,
              d->btnNeueGewk, d->btnVerwerfen, d->btnVerlassen});

    // This runs before any connection below exists, so the first fill runs klassen_fuellen and
    // grids_lesen once each and no change handler fires.
    d->altersklassen_fuellen();

    // The cleared left box has text "" and index -1. klassen_fuellen finds no match for "" and
    // clamps -1 to 0, which gives the first class. Signals are blocked so that clear() does not
    // also empty the left grid.
    connect(d->cbAKID, &QComboBox::currentIndexChanged, this, [this] {
        d->cbGEW1->blockSignals(true);
        d->cbGEW1->clear(); // a new age class starts with its first class on the left
        d->cbGEW1->blockSignals(false);
        d->klassen_fuellen();
        d->grids_lesen();
    });
    // Each box re-reads only its own grid.
    connect(d->cbGEW1, &QComboBox::currentIndexChanged, this, [this] { d->grid_lesen(d->cbGEW1, d->modell1); });
    connect(d->cbGEW2, &QComboBox::currentIndexChanged, this, [this] { d->grid_lesen(d->cbGEW2, d->modell2); });
    // Moves the left grid's selection into the right box's class; the next connection does the
    // reverse with the arguments swapped.
    connect(d->btnNach2, &QPushButton::clicked, this,
            [this] { d->umsetzen(d->grdSFL1, d->modell1, d->cbGEW1, d->cbGEW2); });
    connect(d->btnNach1, &QPushButton::clicked, this,
            [this] { d->umsetzen(d->grdSFL2, d->modell2, d->cbGEW2, d->cbGEW1); });
    connect(d->btnCreateNach2, &QPushButton::clicked, this, [this] { d->klasse_aus_auswahl(); });
    connect(d->btnNeueGewk, &QPushButton::clicked, this, [this] { d->neue_klasse(); });
    connect(d->btnVerwerfen, &QPushButton::clicked, this, [this] { d->verwerfen(); });
    // Leaving only accepts; every move was already written when it was made.
    connect(d->btnVerlassen, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmEinteilung::~TfrmEinteilung()
{
    delete d;
}

// Reads the age classes offered for manual division and preselects vorwahl, or else the first
// entry (-1 when the list is empty). The class boxes and grids are then filled explicitly, because
// the box's signals were blocked.
void TfrmEinteilung::Impl::altersklassen_fuellen()
{
    const auto liste = einteilung_altersklassen(aktueller_wettkampf_nr());
    // On a failed read the message is shown and the box stays empty; the dialog carries on.
    if (!liste)
        zeige_meldung(19902);
    cbAKID->blockSignals(true);
    cbAKID->clear();
    cbAKID->addItems(liste.value_or(QStringList {}));
    const int i = cbAKID->findText(vorwahl);
    cbAKID->setCurrentIndex(i >= 0 ? i : (cbAKID->count() > 0 ? 0 : -1));
    cbAKID->blockSignals(false);
    klassen_fuellen();
    grids_lesen();
}

// Fills both class boxes; the left keeps its class (its position when the
// class is gone), the right shows the last class.
void TfrmEinteilung::Impl::klassen_fuellen()
{
    // The left selection is remembered before the clear so it can be restored. It is found by name
    // first, otherwise by its old position clamped into the new list: for example, position 4 in a
    // list that now holds 3 classes becomes 2.
    const QString linksAlt = cbGEW1->currentText();
    const int linksPos = cbGEW1->currentIndex();
    QStringList klassen;
    // Without an age class both boxes end up empty with index -1.
    if (!altersklasse().isEmpty()) {
        const auto liste = einteilung_gewichtsklassen(aktueller_wettkampf_nr(), altersklasse());
        if (!liste)
            zeige_meldung(19902);
        klassen = liste.value_or(QStringList {});
    }
    // Signals stay blocked until both indexes are set. Every caller re-reads the grids afterwards.
    for (QComboBox *box : {cbGEW1, cbGEW2}) {
        box->blockSignals(true);
        box->clear();
        box->addItems(klassen);
    }
    int links = cbGEW1->findText(linksAlt);
    if (links < 0 && !klassen.isEmpty())
        links = std::clamp(linksPos, 0, int(klassen.size()) - 1);
    cbGEW1->setCurrentIndex(links);
    // The right box shows the last class. With a single class both boxes show the same one; with
    // none the index is -1.
    cbGEW2->setCurrentIndex(int(klassen.size()) - 1);
    cbGEW1->blockSignals(false);
    cbGEW2->blockSignals(false);
}

// For an empty box, both the reader and the rows are cleared, so the grid shows nothing and keeps
// no reader for the old class.
void TfrmEinteilung::Impl::grid_lesen(QComboBox *box, Startermodell *modell)
{
    if (box->currentIndex() < 0) {
        modell->setze_leser({});
        modell->setze_zeilen({});
        return;
    }
    // The reader captures tournament, age class and class name by value now, so each later read
    // through it reads this same class until grid_lesen replaces it.
    modell->setze_leser([wk = aktueller_wettkampf_nr(), ak = altersklasse(), gewk = box->currentText()] {
        return einteilung_starter(wk, ak, gewk);
    });
    if (!modell->lesen())
        zeige_meldung(19902);
}

void TfrmEinteilung::Impl::grids_lesen()
{
    grid_lesen(cbGEW1, modell1);
    grid_lesen(cbGEW2, modell2);
}

// Sorting by row puts the start numbers in grid order regardless of click order: rows picked as 5
// then 2 give the start number of row 2 first.
Auswahl TfrmEinteilung::Impl::auswahl(QTableView *grid, Startermodell *modell) const
{
    Auswahl a;
    QModelIndexList zeilen = grid->selectionModel()->selectedRows(0);
    std::sort(zeilen.begin(), zeilen.end(),
              [](const QModelIndex &x, const QModelIndex &y) { return x.row() < y.row(); });
    for (const QModelIndex &i : zeilen) {
        const EinteilungStarter &s = modell->zeile(i.row());
        a.stnrs << s.stnr;
        // For example, weights 61.2 and 64.8 give 64.8. klasse_aus_auswahl passes this value to
        // gewichtsvorschlag.
        a.schwerstes = std::max(a.schwerstes, s.gewicht);
    }
    return a;
}

// An empty selection does nothing and shows no message. Otherwise the start numbers move from
// von's class to nach's class, and both grids are re-read because both changed.
void TfrmEinteilung::Impl::umsetzen(QTableView *grid, Startermodell *modell, QComboBox *von, QComboBox *nach)
{
    const Auswahl a = auswahl(grid, modell);
    if (a.stnrs.isEmpty())
        return;
    starter_umsetzen(aktueller_wettkampf_nr(), altersklasse(), von->currentText(), nach->currentText(), a.stnrs);
    grids_lesen();
}

// Does nothing without an age class or when einteilung_moeglich refuses. After the dialog closes,
// whatever its result, the boxes and grids are refilled; the left box keeps its class and a
// created class shows up.
void TfrmEinteilung::Impl::neue_klasse()
{
    if (altersklasse().isEmpty() || !einteilung_moeglich(aktueller_wettkampf_nr(), altersklasse()))
        return;
    TfrmEinteilungNeu neu(q);
    neu.setze_altersklasse(altersklasse());
    neu.exec();
    klassen_fuellen();
    grids_lesen();
}

// Creates a class from the left grid's selection. The proposed name comes from the heaviest
// weight, the selected participants move in with the creation, and on success the right box
// switches to the new class.
void TfrmEinteilung::Impl::klasse_aus_auswahl()
{
    if (altersklasse().isEmpty() || !einteilung_moeglich(aktueller_wettkampf_nr(), altersklasse()))
        return;
    const Auswahl a = auswahl(grdSFL1, modell1);
    if (a.stnrs.isEmpty()) {
        // An empty selection shows message 2004 instead of opening the dialog.
        zeige_meldung(2004);
        return;
    }
    TfrmEinteilungNeu neu(q);
    neu.setze_altersklasse(altersklasse());
    neu.setze_vorschlag(gewichtsvorschlag(a.schwerstes));
    // The class and its participants are written together, so a failed move
    // leaves no empty class behind.
    neu.setze_mitnehmen(cbGEW1->currentText(), a.stnrs);
    // A cancelled dialog created nothing, so nothing needs refreshing.
    if (neu.exec() != QDialog::Accepted)
        return;
    const QString name = neu.name();
    klassen_fuellen();
    const int i = cbGEW2->findText(name);
    // If the dialog was accepted but the name is empty or missing from the refreshed list, the
    // grids are still re-read before message 2003 is shown.
    if (name.isEmpty() || i < 0) {
        grids_lesen();
        zeige_meldung(2003);
        return;
    }
    // Signals are blocked so that setting the index does not read the right grid here and then
    // again in grids_lesen.
    cbGEW2->blockSignals(true);
    cbGEW2->setCurrentIndex(i);
    cbGEW2->blockSignals(false);
    grids_lesen();
}

// Boxes and grids are refreshed only when einteilung_verwerfen returns true; a false result leaves
// them untouched.
void TfrmEinteilung::Impl::verwerfen()
{
    if (!einteilung_verwerfen(aktueller_wettkampf_nr(), altersklasse()))
        return;
    klassen_fuellen();
    grids_lesen();
}

} // namespace obi

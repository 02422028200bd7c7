/*
 * Maintains clubs and also serves as a club picker. The search panel filters the grid, the current
 * row is shown in the edit fields, and saving, copying and deleting go through the vereine
 * functions. On show, the stored request decides whether the window works as maintenance,
 * selection, quick entry with a given lot number, or entry from the weigh-in. Outside maintenance,
 * a save or a chosen row sets gewaehlt() and closes. modus 'I' means a new row and 'U' an existing
 * one, and geaendert locks the grid, the search and the other buttons until the user saves or
 * cancels.
 */
#include "frmvereine.h"

#include "core/gui/auswahlfeld.h"
#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"

#include "core/basis.h"
#include "core/gui/matchcode.h"
#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"
#include "setup/vereine.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace obi {

namespace {

enum class Anfrage { Pflege, Auswahl, Schnell, Waage };

// The request in auswahl_wert: any number counts as a lot number (positive)
// or as the selection, "W" is the weigh-in, everything else maintenance.
Anfrage anfrage_lesen(const QString &wert, int &los)
{
    // Trailing and then outer whitespace is removed. For example, "12" gives Schnell with los 12,
    // "0" and "-3" give Auswahl, and any other text besides "W" is passed to ist_zahl.
    const QString t = trim_rechts(wert).trimmed();
    los = 0;
    if (t == QStringLiteral("W"))
        return Anfrage::Waage;
    if (ist_ganzzahl(t)) {
        los = t.toInt();
        return los > 0 ? Anfrage::Schnell : Anfrage::Auswahl;
    }
    return ist_zahl(t) ? Anfrage::Auswahl : Anfrage::Pflege;
}

enum VereinSpalte { vsLos, vsName, vsVerband, vsPunkte, vsAnwesend, vsGemeldet, vsText };

} // namespace

// A QObject so it can serve as the event filter for the dialog, the search fields, the grid and
// every edit field, and as the context of the connections. It is created without a parent and
// deleted in the destructor.
struct TfrmVereine::Impl : public QObject {
    explicit Impl(TfrmVereine *fenster)
        : q(fenster)
    {
    }

    TfrmVereine *q;

    QGroupBox *pnlSuch = nullptr;
    QLineEdit *edtAuswName = nullptr;
    QLineEdit *edtAuswVerb = nullptr;
    QPushButton *btnSuchen = nullptr;
    QPushButton *btnNeueSuche = nullptr;
    QTableView *grdSFL = nullptr;
    Tabellenmodell<Verein> *modell = nullptr;
    QGroupBox *box = nullptr;
    QLineEdit *edtLOS = nullptr;
    QLineEdit *edtNAME = nullptr;
    QLineEdit *edtVERB = nullptr;
    QLineEdit *edtMLDG = nullptr;
    QLineEdit *edtANZA = nullptr;
    QLineEdit *edtSGLD = nullptr;
    QLineEdit *edtPKTE = nullptr;
    QLineEdit *edtTEXT = nullptr;
    QList<QLineEdit *> felder;
    QPushButton *btnSpeichern = nullptr;
    QPushButton *btnNeu = nullptr;
    QPushButton *btnKopieren = nullptr;
    QPushButton *btnLoeschen = nullptr;
    QPushButton *btnQuittung = nullptr;
    QPushButton *btnWiegelisten = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnBeenden = nullptr;

    // 'I' means a new row whose lot number can be typed; 'U' means an existing row with its lot
    // number locked.
    QChar modus = u'U';
    bool geaendert = false;
    bool pruefeGerade = false; // no leave-check while a check shows its message or moves the focus
    bool liestGerade = false; // the grid is refilled: its row changes are no user moves
    // Derived from wunsch in oeffnen; every show re-reads it.
    Anfrage anfrage = Anfrage::Pflege;
    Vereinsanfrage wunsch;
    // Stays empty until a save succeeds or a row is chosen; oeffnen resets it.
    std::optional<GewaehlterVerein> ergebnis;

    const QVector<Verein> &liste() const { return modell->zeilen(); }
    void aufbauen();
    void oeffnen();
    void leere_liste();
    void daten_lesen(int los);
    void felder_zeigen(const VereinEingabe &e);
    VereinEingabe felder_holen() const;
    void zustand_zeigen();
    void zeile_zeigen(int zeile);
    int aktuelle_zeile() const;
    QLineEdit *feld_zu_code(const QString &code) const;
    bool pruefen(const QString &code);
    void fehler_zeigen(const VereinErgebnis &r);

    void speichern();
    void neuer_satz();
    void kopieren();
    void loeschen();
    void abbrechen();
    void auswaehlen();
    void verband_waehlen();

    bool eventFilter(QObject *obj, QEvent *e) override;
};

TfrmVereine::TfrmVereine(QWidget *parent, Vereinsanfrage anfrage)
    : QDialog(parent)
    , d(new Impl(this))
{
    // The request is only stored here. It is evaluated when the dialog's Show event reaches
    // oeffnen.
    d->wunsch = std::move(anfrage);
    setObjectName(QStringLiteral("frmVereine"));
    setWindowTitle(QStringLiteral("OBITRACK - Vereine (Los-Nummern)"));
    setModal(true);
    d->aufbauen();
    // The filter on the dialog itself catches its Show event.
    installEventFilter(d);
}

TfrmVereine::~TfrmVereine()
{
    // The filter is removed before d is deleted so no event reaches a deleted filter.
    removeEventFilter(d);
    delete d;
}

const Vereinsanfrage &TfrmVereine::anfrage() const
{
    return d->wunsch;
}

const std::optional<GewaehlterVerein> &TfrmVereine::gewaehlt() const
{
    return d->ergebnis;
}

// Returns the last club saved or chosen, or nullopt if there was none, regardless of how the
// dialog was closed.
std::optional<GewaehlterVerein> verein_waehlen(QWidget *eltern, const Vereinsanfrage &anfrage)
{
    TfrmVereine dlg(eltern, anfrage);
    dlg.exec();
    return dlg.gewaehlt();
}

void TfrmVereine::Impl::aufbauen()
{
    // Each edit field gets the filter and joins felder, which focus-out checks, Enter swallowing
    // and feld_zu_code use. The first user edit switches to the changed state once. textEdited
    // fires only on user input, so felder_zeigen marks nothing as changed.
    auto feld = [this](const char *name, int laenge) {
        QLineEdit *f = eingabefeld(q, name, laenge);
        f->installEventFilter(this);
        connect(f, &QLineEdit::textEdited, this, [this] {
            if (!geaendert) {
                geaendert = true;
                zustand_zeigen();
            }
        });
        felder << f;
        return f;
    };

    // Search panel
    pnlSuch = new QGroupBox(QStringLiteral("Suchen nach ..."), q);
    pnlSuch->setObjectName(QStringLiteral("pnlSuch"));
    edtAuswName = eingabefeld(pnlSuch, "edtAuswName");
    edtAuswVerb = eingabefeld(pnlSuch, "edtAuswVerb");
    // The search fields are not in felder: they get no field checks, and Enter in them starts the
    // search.
    edtAuswName->installEventFilter(this);
    edtAuswVerb->installEventFilter(this);
    btnSuchen = knopf(q, "btnSuchen", QStringLiteral("Suche s&tarten"));
    btnNeueSuche = knopf(q, "btnNeueSuche", QStringLiteral("Neue Suche"));
    auto *such = new QHBoxLayout(pnlSuch);
    such->addWidget(beschriftung(pnlSuch, QStringLiteral("Verein"), edtAuswName));
    such->addWidget(edtAuswName, 2);
    such->addWidget(beschriftung(pnlSuch, QStringLiteral("Verband"), edtAuswVerb));
    such->addWidget(edtAuswVerb, 1);
    such->addWidget(btnSuchen);
    such->addWidget(btnNeueSuche);

    // Grid
    modell = new Tabellenmodell<Verein>({
        {vsLos, QStringLiteral("Los-Nr."), &Verein::los, rechtsbuendig},
        {vsName, QStringLiteral("Verein"), &Verein::name},
        {vsVerband, QStringLiteral("Verband"), &Verein::verband},
        {vsPunkte, QStringLiteral("Punkte"), &Verein::punkte, rechtsbuendig},
        {vsAnwesend, QStringLiteral("Anzahl"), &Verein::anwesend, rechtsbuendig},
        {vsGemeldet, QStringLiteral("Gemeldet"), &Verein::gemeldet, rechtsbuendig},
        {vsText, QStringLiteral("Bemerkung"), &Verein::text},
    });
    // The lot number is the row key.
    modell->setze_schluessel([](const Verein &v) { return v.los; });
    modell->folgen(Aenderung::Vereine);
    grdSFL = datengrid_anlegen(q, "grdSFL", modell);
    datengrid_dehnen(grdSFL, {vsName, vsText}); // club names and remarks are the long texts
    grdSFL->installEventFilter(this);
    connect(grdSFL->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aktuell) {
                // A row change is shown only when no edit is pending and the grid is not being
                // refilled.
                if (!geaendert && !liestGerade && aktuell.isValid())
                    zeile_zeigen(aktuell.row());
            });
    // In maintenance mode, or while an edit is pending, a double click does nothing (see
    // auswaehlen).
    connect(grdSFL, &QAbstractItemView::doubleClicked, this, [this] { auswaehlen(); });
    // Re-read after a change elsewhere: the grid stayed on its club and showed
    // it; a list that became empty opens a new row as reading it here does.
    connect(modell, &Tabellenmodellbasis::nachgelesen, this, [this] {
        if (liste().isEmpty() && !geaendert)
            leere_liste();
    });

    // Edit fields
    box = new QGroupBox(q);
    box->setObjectName(QStringLiteral("box"));
    edtLOS = feld("edtLOS", 20);
    edtNAME = feld("edtNAME", 30);
    edtVERB = feld("edtVERB", 20);
    edtMLDG = feld("edtMLDG", 11);
    edtANZA = feld("edtANZA", 11);
    edtSGLD = feld("edtSGLD", 14);
    edtPKTE = feld("edtPKTE", 11);
    edtTEXT = feld("edtTEXT", 60);
    // The attendance count can only be shown, never typed.
    edtANZA->setReadOnly(true);
    // The federation is a key of the lookup table "VERBAND": F4 or a double click picks it.
    auswahlfeld_einrichten(edtVERB);
    edtVERB->setToolTip(QStringLiteral("F4 oder Doppelklick: Auswahl Verband"));
    auto *raster = new QGridLayout(box);
    const auto zeile = [raster](int r, const QString &text, QWidget *w, QWidget *w2 = nullptr) {
        rasterzeile(raster, r, text, w, w2);
    };
    zeile(0, QStringLiteral("Los-Nummer"), edtLOS);
    zeile(1, QStringLiteral("Verein, Verband"), edtNAME, edtVERB);
    zeile(2, QStringLiteral("Teilnehmer gemeldet"), edtMLDG);
    zeile(3, QStringLiteral("Teilnehmer (anwesend)"), edtANZA);
    zeile(4, QStringLiteral("Startgeld (Euro)"), edtSGLD);
    zeile(5, QStringLiteral("Team-Wertung (Punkte)"), edtPKTE);
    zeile(6, QStringLiteral("Bemerkung"), edtTEXT);
    // The club-name column gets twice the stretch of the federation column.
    raster->setColumnStretch(1, 2);
    raster->setColumnStretch(2, 1);

    // Buttons
    btnSpeichern = knopf(q, "btnSpeichern", QStringLiteral("&Speichern"));
    btnNeu = knopf(q, "btnNeu", QStringLiteral("&Neuer Satz"));
    btnKopieren = knopf(q, "btnKopieren", QStringLiteral("&Kopieren"));
    btnLoeschen = knopf(q, "btnLoeschen", QStringLiteral("&Löschen"));
    btnQuittung = knopf(q, "btnQuittung", QStringLiteral("&Quittung"));
    btnWiegelisten = knopf(q, "btnWiegelisten", QStringLiteral("&Wiegelisten"));
    btnAbbrechen = knopf(q, "btnAbbrechen", QStringLiteral("&Abbrechen"));
    btnBeenden = knopf(q, "btnBeenden", QStringLiteral("&Beenden"));
    // The fee receipt and the club's weigh-in lists are printed by reports
    // that this program does not have yet.
    btnQuittung->setEnabled(false);
    btnWiegelisten->setEnabled(false);
    auto *knoepfe = new QHBoxLayout;
    for (QPushButton *b :
         {btnSpeichern, btnNeu, btnKopieren, btnLoeschen, btnQuittung, btnWiegelisten, btnAbbrechen, btnBeenden})
        knoepfe->addWidget(b);

    auto *haupt = new QVBoxLayout(q);
    haupt->addWidget(pnlSuch);
    haupt->addWidget(grdSFL, 1);
    haupt->addWidget(box);
    haupt->addLayout(knoepfe);
    q->resize(760, 600);

    tabfolge({edtAuswName, edtAuswVerb, btnSuchen,   btnNeueSuche, grdSFL,         edtLOS,       edtNAME,
              edtVERB,     edtMLDG,     edtANZA,     edtSGLD,      edtPKTE,        edtTEXT,      btnSpeichern,
              btnNeu,      btnKopieren, btnLoeschen, btnQuittung,  btnWiegelisten, btnAbbrechen, btnBeenden});

    // The search keeps the position at the club whose lot number is in the lot field.
    connect(btnSuchen, &QPushButton::clicked, this, [this] { daten_lesen(edtLOS->text().toInt()); });
    connect(btnNeueSuche, &QPushButton::clicked, this, [this] {
        edtAuswName->clear();
        edtAuswVerb->clear();
    });
    connect(btnSpeichern, &QPushButton::clicked, this, [this] { speichern(); });
    connect(btnNeu, &QPushButton::clicked, this, [this] { neuer_satz(); });
    connect(btnKopieren, &QPushButton::clicked, this, [this] { kopieren(); });
    connect(btnLoeschen, &QPushButton::clicked, this, [this] { loeschen(); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { abbrechen(); });
    // Beenden rejects the dialog, but gewaehlt() still returns whatever was saved earlier.
    connect(btnBeenden, &QPushButton::clicked, q, &QDialog::reject);
}

// Opening: clear the search, read the list, then apply the request.
void TfrmVereine::Impl::oeffnen()
{
    edtAuswName->clear();
    edtAuswVerb->clear();
    int los = 0;
    anfrage = anfrage_lesen(wunsch.modus, los);
    ergebnis.reset();
    geaendert = false;
    // Reading with lot number 0 positions the grid on the first row.
    daten_lesen(0);
    switch (anfrage) {
    case Anfrage::Pflege:
    case Anfrage::Auswahl:
        // An empty list has already switched to entering a new row, with the focus on the lot
        // field.
        if (!geaendert)
            grdSFL->setFocus();
        break;
    case Anfrage::Schnell:
        neuer_satz();
        edtLOS->setText(QString::number(los));
        edtNAME->setFocus();
        break;
    // Name and federation come from the request, and the lot number comes from neues_los for that
    // federation. The focus goes to Speichern so the entry can be confirmed right away.
    case Anfrage::Waage: {
        neuer_satz();
        VereinEingabe e = felder_holen();
        e.name = wunsch.name;
        e.verband = trim_rechts(wunsch.verband);
        e.los = QString::number(neues_los(aktueller_wettkampf_nr(), e.verband));
        felder_zeigen(e);
        btnSpeichern->setFocus();
        break;
    }
    }
}

// Normalises both search texts through verein_suchtext, reads with a reader that captures them,
// and positions on the first row whose lot number is at least los, or else on the last row. For
// example, with lots 3, 7 and 12, los 8 gives 12, los 20 gives 12, and los 0 gives 3.
void TfrmVereine::Impl::daten_lesen(int los)
{
    edtAuswName->setText(verein_suchtext(edtAuswName->text()));
    edtAuswVerb->setText(verein_suchtext(edtAuswVerb->text()));
    modell->setze_leser([wk = aktueller_wettkampf_nr(), name = edtAuswName->text(), verband = edtAuswVerb->text()] {
        return vereine_lesen(wk, name, verband);
    });
    liestGerade = true;
    const bool ok = modell->lesen();
    liestGerade = false;
    if (!ok)
        zeige_meldung(19902);

    if (liste().isEmpty()) {
        leere_liste();
        return;
    }
    // Back to the club shown before, or the next one after it.
    int zeile = int(liste().size()) - 1;
    for (int i = 0; i < liste().size(); ++i)
        if (liste().at(i).los >= los) {
            zeile = i;
            break;
        }
    // The current index is set under liestGerade so the row-change handler does not show the row;
    // zeile_zeigen below shows it once.
    liestGerade = true;
    grdSFL->setCurrentIndex(modell->index(zeile, 0));
    liestGerade = false;
    zeile_zeigen(zeile);
}

// No club to show: a new one is entered.
void TfrmVereine::Impl::leere_liste()
{
    // geaendert is set so the grid locks, but zustand_zeigen keeps the search enabled because the
    // list is empty.
    modus = u'I';
    felder_zeigen(verein_neu_eingabe());
    geaendert = true;
    zustand_zeigen();
    edtLOS->setFocus();
}

void TfrmVereine::Impl::zeile_zeigen(int zeile)
{
    // Rows outside the list are ignored and the fields stay as they are.
    if (zeile < 0 || zeile >= liste().size())
        return;
    modus = u'U';
    felder_zeigen(verein_eingabe(liste().at(zeile)));
    geaendert = false;
    zustand_zeigen();
}

int TfrmVereine::Impl::aktuelle_zeile() const
{
    const QModelIndex i = grdSFL->currentIndex();
    // Returns -1 when there is no current index or the index lies past the list.
    return i.isValid() && i.row() < liste().size() ? i.row() : -1;
}

void TfrmVereine::Impl::felder_zeigen(const VereinEingabe &e)
{
    const auto setze = text_setzen;
    setze(edtLOS, e.los);
    setze(edtNAME, e.name);
    setze(edtVERB, e.verband);
    setze(edtMLDG, e.gemeldet);
    setze(edtANZA, e.anwesend);
    setze(edtSGLD, e.startgeld);
    setze(edtPKTE, e.punkte);
    setze(edtTEXT, e.text);
}

VereinEingabe TfrmVereine::Impl::felder_holen() const
{
    VereinEingabe e;
    e.los = edtLOS->text();
    e.name = edtNAME->text();
    e.verband = edtVERB->text();
    e.gemeldet = edtMLDG->text();
    e.anwesend = edtANZA->text();
    e.startgeld = edtSGLD->text();
    e.punkte = edtPKTE->text();
    e.text = edtTEXT->text();
    return e;
}

void TfrmVereine::Impl::zustand_zeigen()
{
    modell->zurueckhalten(geaendert); // a change elsewhere waits for the edit
    btnSpeichern->setEnabled(geaendert);
    btnAbbrechen->setEnabled(geaendert);
    // While an edit is pending, only Speichern, Abbrechen and the fields can be used.
    for (QWidget *w : std::initializer_list<QWidget *> {btnBeenden, btnLoeschen, btnNeu, btnKopieren, grdSFL})
        w->setEnabled(!geaendert);
    // A search that found nothing opens a new row; the search must stay
    // usable then, or the window could not leave that empty list again.
    const bool suchen = !geaendert || liste().isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *> {pnlSuch, btnSuchen, btnNeueSuche})
        w->setEnabled(suchen);
    // The lot number is the key, so it can be typed only for a new row.
    edtLOS->setReadOnly(modus != u'I');
    box->setTitle(modus == u'I' ? QStringLiteral("Neuer Datensatz") : QStringLiteral("Datensatz ändern"));
}

QLineEdit *TfrmVereine::Impl::feld_zu_code(const QString &code) const
{
    // Fields are matched by objectName through verein_feldcode. With no match, nullptr is returned
    // and fehler_zeigen only shows the message.
    for (QLineEdit *f : felder)
        if (verein_feldcode(f->objectName()) == code)
            return f;
    return nullptr;
}

void TfrmVereine::Impl::fehler_zeigen(const VereinErgebnis &r)
{
    // Set so that the focus moves caused by the message box and by setFocus start no further field
    // check.
    pruefeGerade = true;
    zeige_meldung(r.meldung);
    if (QLineEdit *f = feld_zu_code(r.feld))
        f->setFocus();
    pruefeGerade = false;
}

bool TfrmVereine::Impl::pruefen(const QString &code)
{
    VereinEingabe e = felder_holen();
    const VereinErgebnis r = verein_pruefen(e, code, modus == u'I', aktueller_wettkampf_nr());
    // The fields are shown again from e after the check, whether or not it passed.
    felder_zeigen(e);
    if (!r.ok())
        fehler_zeigen(r);
    return r.ok();
}

void TfrmVereine::Impl::speichern()
{
    VereinEingabe e = felder_holen();
    const VereinErgebnis r = verein_speichern(e, modus == u'I', aktueller_wettkampf_nr());
    felder_zeigen(e);
    if (!r.ok()) {
        // The typed values stay, also in the selection modes, so nothing is lost.
        fehler_zeigen(r);
        return;
    }
    // The result is built from the typed values. The re-read positions on the saved lot number,
    // and outside maintenance the dialog closes.
    ergebnis = GewaehlterVerein {e.los, e.name, e.verband};
    modus = u'U';
    daten_lesen(e.los.toInt());
    if (anfrage != Anfrage::Pflege)
        q->accept();
}

void TfrmVereine::Impl::neuer_satz()
{
    modus = u'I';
    felder_zeigen(verein_neu_eingabe());
    geaendert = true;
    zustand_zeigen();
    // The lot field gets the focus and is writable because modus is 'I'.
    edtLOS->setFocus();
}

void TfrmVereine::Impl::kopieren()
{
    const int zeile = aktuelle_zeile();
    if (zeile < 0) {
        zeige_meldung(9901);
        return;
    }
    VereinEingabe e = verein_eingabe(liste().at(zeile));
    // The lot number is set to "0"; all other values come from the current row.
    e.los = QStringLiteral("0");
    modus = u'I';
    felder_zeigen(e);
    geaendert = true;
    zustand_zeigen();
    edtLOS->setFocus();
}

void TfrmVereine::Impl::loeschen()
{
    const int zeile = aktuelle_zeile();
    if (zeile < 0) {
        zeige_meldung(9901);
        return;
    }
    const int wk = aktueller_wettkampf_nr();
    const int los = liste().at(zeile).los;
    // An empty optional means the check failed, which gets its own message. A club with
    // participants is never deleted.
    const std::optional<bool> teilnehmer = verein_hat_teilnehmer(wk, los);
    if (!teilnehmer) {
        zeige_meldung(19902);
        return;
    }
    if (*teilnehmer) {
        zeige_meldung(18002);
        return;
    }
    if (!frage_ok(QStringLiteral("Diesen Datensatz löschen ?")))
        return;
    const VereinErgebnis r = verein_loeschen(wk, los);
    if (!r.ok()) {
        zeige_meldung(r.meldung);
        return;
    }
    // The re-read positions on the deleted lot number, so the next club after it becomes current,
    // or the last club when it was the last.
    daten_lesen(los);
}

void TfrmVereine::Impl::abbrechen()
{
    // The row is read before the reset. The grid still marks the club shown before editing, so the
    // re-read returns to it, and with no current row it returns to the first club.
    const int zeile = aktuelle_zeile();
    modus = u'U';
    geaendert = false;
    daten_lesen(zeile >= 0 ? liste().at(zeile).los : 0);
    // geaendert is true again only if the list came back empty and a new row was opened.
    if (!geaendert)
        grdSFL->setFocus();
}

// Selection and quick-entry modes: hand back the current club and close.
void TfrmVereine::Impl::auswaehlen()
{
    // Ignored in maintenance mode and while an edit is pending.
    if (anfrage == Anfrage::Pflege || geaendert)
        return;
    const int zeile = aktuelle_zeile();
    if (zeile < 0)
        return;
    const Verein &v = liste().at(zeile);
    ergebnis = GewaehlterVerein {QString::number(v.los), v.name, v.verband};
    q->accept();
}

void TfrmVereine::Impl::verband_waehlen()
{
    if (edtVERB->isReadOnly())
        return;
    // pruefeGerade is set while the lookup window is open, so the lookup taking the focus from the
    // federation field starts no check.
    pruefeGerade = true;
    const QString schluessel = get_matchcode(QStringLiteral("VERBAND"), q).value_or(QString());
    pruefeGerade = false;
    edtVERB->setFocus();
    // A cancelled lookup, or one that returns the current key, changes nothing and does not mark
    // the row as changed.
    if (schluessel.isEmpty() || schluessel == edtVERB->text())
        return;
    edtVERB->setText(schluessel);
    if (!geaendert) {
        geaendert = true;
        zustand_zeigen();
    }
}

bool TfrmVereine::Impl::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == q) {
        // The Show event of the dialog runs oeffnen and is never consumed.
        if (e->type() == QEvent::Show)
            oeffnen();
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (obj == grdSFL && enter) {
            auswaehlen();
            return true; // never the dialog's default button
        }
        if ((obj == edtAuswName || obj == edtAuswVerb) && enter) {
            daten_lesen(edtLOS->text().toInt());
            return true;
        }
        if (obj == edtVERB && k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier) {
            verband_waehlen();
            return true;
        }
        // Enter in an edit field is swallowed so it does not press the dialog's default button.
        if (enter && felder.contains(qobject_cast<QLineEdit *>(obj)))
            return true;
    } else if (e->type() == QEvent::MouseButtonDblClick && obj == edtVERB) {
        verband_waehlen();
        return true;
    } else if (e->type() == QEvent::FocusOut) {
        auto *f = qobject_cast<QLineEdit *>(obj);
        // The check runs only for edit fields and not while another check is running. It also
        // needs verlassen_im_fenster to accept the event, a new focus target other than Abbrechen
        // or Beenden, and a visible dialog.
        if (!f || !felder.contains(f) || pruefeGerade)
            return false;
        if (!verlassen_im_fenster(static_cast<QFocusEvent *>(e)))
            return false;
        QWidget *neu = QApplication::focusWidget();
        if (neu == btnAbbrechen || neu == btnBeenden || !q->isVisible())
            return false;
        // The check runs right away inside the filter. pruefeGerade keeps the focus moves it
        // causes from starting another check.
        pruefeGerade = true;
        pruefen(verein_feldcode(f->objectName()));
        pruefeGerade = false;
    }
    return false;
}

} // namespace obi

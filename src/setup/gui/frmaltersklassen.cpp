/*
 * A modal dialog for the age classes of the current tournament: a grid lists them above a box of
 * edit fields, with buttons to save, create, copy, delete and cancel. The private Impl owns the
 * widget pointers and the edit state, and it is the event filter for the dialog and its edit
 * fields. The first Show reads the list; a row change in the grid fills the fields; the first user
 * edit locks the grid and the navigation buttons until save or cancel, which re-read the list and
 * return to the row named in wiederZeigen. Leaving an edit field checks that field by its code,
 * and a successful save may open the weight-class repair window for the saved age class.
 */
#include "frmaltersklassen.h"

#include "core/gui/auswahlfeld.h"
#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"

#include "core/basis.h"
#include "core/gui/matchcode.h"
#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"
#include "setup/altersklassen.h"
#include "setup/einteilung.h"
#include "setup/gui/frmtestgew.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

// Column ids of the grid, in the same order as the column list given to the model in aufbauen.
enum AltersklasseSpalte { asName, asGewichtstabelle, asAeltester, asJuengster, asMW, asText };

} // namespace

// Derives from QObject so it can be the event filter and the context object of every connection;
// the dialog deletes it after removing the filter.
struct TfrmAltersklassen::Impl : public QObject {
    explicit Impl(TfrmAltersklassen *fenster)
        : q(fenster)
    {
    }

    TfrmAltersklassen *q;

    QTableView *grdSFL = nullptr;
    Tabellenmodell<Altersklasse> *modell = nullptr;
    QGroupBox *box = nullptr;
    QLineEdit *edtAKID = nullptr;
    QComboBox *cbMW = nullptr;
    QLineEdit *edtGEWT = nullptr;
    QLineEdit *edtGEWTBez = nullptr;
    QLineEdit *edtJGMI = nullptr;
    QLineEdit *edtJGMA = nullptr;
    QLineEdit *edtKATI = nullptr;
    QLineEdit *edtGSTI = nullptr;
    QLineEdit *edtMSHD = nullptr;
    QLineEdit *edtRSTR = nullptr;
    QLineEdit *edtRSTRBez = nullptr;
    QLineEdit *edtHGTM = nullptr;
    QLineEdit *edtHTG2 = nullptr;
    QLineEdit *edtTEXT = nullptr;
    QCheckBox *chkWAZA = nullptr;
    QCheckBox *chkYUKO = nullptr;
    QCheckBox *chk2WAZ = nullptr;
    QList<QLineEdit *> felder; // the edit fields checked when left
    QPushButton *btnSpeichern = nullptr;
    QPushButton *btnNeu = nullptr;
    QPushButton *btnKopieren = nullptr;
    QPushButton *btnLoeschen = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnBeenden = nullptr;

    // 'U' edits the shown age class, 'I' inserts a new one; it is passed to the check and save as
    // the insert flag and decides whether the name field is read-only.
    QChar modus = u'U';
    // Set by the first edit, by a new record or copy, and for an empty list; while it is true,
    // zustand_zeigen disables the grid and the navigation buttons and holds back the model's
    // re-reads.
    bool geaendert = false;
    QString wiederZeigen; // name of the row to show after the list is re-read
    // Makes the list be read on the first Show only, not each time the dialog is shown again.
    bool geoeffnet = false;
    bool pruefeGerade = false; // no leave-check while a check shows its message or moves the focus
    bool liestGerade = false; // the grid is refilled: its row changes are no user moves

    const QVector<Altersklasse> &liste() const { return modell->zeilen(); }
    void aufbauen();
    void daten_lesen();
    void leere_liste();
    void felder_zeigen(const AltersklasseEingabe &e);
    AltersklasseEingabe felder_holen() const;
    void init_editfelder(AltersklasseEingabe e);
    void zustand_zeigen();
    void aendern();
    void zeile_zeigen(int zeile);
    int aktuelle_zeile() const;
    QWidget *feld_zu_code(const QString &code) const;
    void fokus(const AkErgebnis &r);
    bool pruefen(const QString &code);

    void speichern();
    void neuer_satz();
    void kopieren();
    void loeschen();
    void abbrechen();
    void tabelle_waehlen(QLineEdit *feld, const QString &tabelle);

    bool eventFilter(QObject *obj, QEvent *e) override;
};

// The filter on the dialog itself lets Impl catch the first Show event and read the data there.
TfrmAltersklassen::TfrmAltersklassen(QWidget *parent)
    : QDialog(parent)
    , d(new Impl(this))
{
    setObjectName(QStringLiteral("frmAltersklassen"));
    setWindowTitle(QStringLiteral("OBITRACK - Altersklassen"));
    setModal(true);
    d->aufbauen();
    installEventFilter(d);
}

TfrmAltersklassen::~TfrmAltersklassen()
{
    // Removed before the delete so no event reaches an Impl that is being destroyed.
    removeEventFilter(d);
    delete d;
}

void TfrmAltersklassen::Impl::aufbauen()
{
    // Each edit field gets the filter (F4, Enter, leave check) and is added to felder; textEdited
    // comes only from typing, not from setText, so filling the fields never counts as a change.
    auto feld = [this](const char *name, int laenge) {
        QLineEdit *f = eingabefeld(q, name, laenge);
        f->installEventFilter(this);
        connect(f, &QLineEdit::textEdited, this, [this] { aendern(); });
        felder << f;
        return f;
    };
    auto schalter = [this](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, q);
        c->setObjectName(QLatin1String(name));
        // clicked comes from the user only, never from filling the fields.
        connect(c, &QCheckBox::clicked, this, [this] { aendern(); });
        return c;
    };

    // Grid
    modell = new Tabellenmodell<Altersklasse>({
        {asName, QStringLiteral("Altersklasse"), &Altersklasse::akid},
        {asGewichtstabelle, QStringLiteral("Gewichtstabelle"), &Altersklasse::gewt},
        {asAeltester, QStringLiteral("ältester Jg."), &Altersklasse::jgmi, rechtsbuendig},
        {asJuengster, QStringLiteral("jüngster Jg."), &Altersklasse::jgma, rechtsbuendig},
        {asMW, QStringLiteral("M/W"), &Altersklasse::mw},
        {asText, QStringLiteral("Bemerkung"), &Altersklasse::text},
    });
    // Rows are keyed by the upper-cased name, the same case-insensitive comparison daten_lesen
    // uses to find the row to show again.
    modell->setze_schluessel([](const Altersklasse &a) { return gross_schreiben(a.akid); });
    modell->setze_leser([] { return altersklassen_lesen(aktueller_wettkampf_nr()); });
    modell->folgen(Aenderung::Altersklassen);
    grdSFL = datengrid_anlegen(q, "grdSFL", modell);
    connect(grdSFL->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aktuell) {
                // Refilling the grid and a pending edit must not replace the field contents;
                // daten_lesen shows its row itself afterwards.
                if (!geaendert && !liestGerade && aktuell.isValid())
                    zeile_zeigen(aktuell.row());
            });
    // Re-read after a change elsewhere: the grid stayed on its age class and
    // showed it; a list that became empty opens a new row.
    connect(modell, &Tabellenmodellbasis::nachgelesen, this, [this] {
        // With an edit pending the typed values stay; only an idle window switches to entering a
        // new age class.
        if (liste().isEmpty() && !geaendert)
            leere_liste();
    });

    // Edit fields
    box = new QGroupBox(q);
    box->setObjectName(QStringLiteral("box"));
    edtAKID = feld("edtAKID", 20);
    cbMW = new QComboBox(q);
    cbMW->setObjectName(QStringLiteral("cbMW"));
    cbMW->addItems({QStringLiteral("M"), QStringLiteral("W")});
    connect(cbMW, &QComboBox::activated, this, [this] { aendern(); });
    edtGEWT = feld("edtGEWT", 10);
    edtGEWTBez = anzeigefeld(q, "edtGEWTBez");
    edtJGMI = feld("edtJGMI", 11);
    edtJGMA = feld("edtJGMA", 11);
    edtKATI = feld("edtKATI", 11);
    edtGSTI = feld("edtGSTI", 11);
    // Shown, not edited.
    edtGSTI->setEnabled(false);
    // Being out of felder, this field gets neither the Enter block nor the leave check and is
    // never picked by feld_zu_code, yet felder_holen still reads it.
    felder.removeOne(edtGSTI);
    edtMSHD = feld("edtMSHD", 11);
    edtRSTR = feld("edtRSTR", 10);
    edtRSTRBez = anzeigefeld(q, "edtRSTRBez");
    edtHGTM = feld("edtHGTM", 11);
    edtHTG2 = feld("edtHTG2", 11);
    chkWAZA = schalter("chkWAZA", QStringLiteral("ohne Waza"));
    chkYUKO = schalter("chkYUKO", QStringLiteral("ohne Yuko"));
    chk2WAZ = schalter("chk2WAZ", QStringLiteral("Waza-Ari zu Ippon addieren"));
    edtTEXT = feld("edtTEXT", 255);
    // Keys of lookup tables: F4 or a double click picks them.
    for (QLineEdit *f : {edtGEWT, edtRSTR})
        auswahlfeld_einrichten(f);

    auto *raster = new QGridLayout(box);
    int reihe = 0;
    // Captures reihe by reference, so each call fills the next grid row of the box.
    auto zeile = [&](const QString &text, QWidget *w, QWidget *w2 = nullptr) {
        rasterzeile(raster, reihe++, text, w, w2);
    };
    auto hinweis = [this](const QString &text) {
        return new QLabel(text, box);
    };
    zeile(QStringLiteral("Altersklasse"), edtAKID);
    zeile(QStringLiteral("männlich/weiblich"), cbMW);
    zeile(QStringLiteral("Gewichtstabelle"), edtGEWT, edtGEWTBez);
    zeile(QStringLiteral("Ältester Jahrgang"), edtJGMI);
    zeile(QStringLiteral("Jüngster Jahrgang"), edtJGMA, hinweis(QStringLiteral("(bitte 4stellig eingeben)")));
    zeile(QStringLiteral("Kampfzeit (Sec.)"), edtKATI);
    zeile(QStringLiteral("Zeit Golden Score"), edtGSTI, hinweis(QStringLiteral("(Zeiten in Sekunden)")));
    zeile(QStringLiteral("max. Anzahl Shidos"), edtMSHD, hinweis(QStringLiteral("( = Han. Make)")));
    zeile(QStringLiteral("Relevanz Strafen"), edtRSTR, edtRSTRBez);
    zeile(QStringLiteral("Haltegriff"), edtHGTM);
    zeile(QStringLiteral("mit Waza."), edtHTG2);
    // Both switches share one row, in columns 1 and 2; the third switch then spans both columns of
    // the next row.
    raster->addWidget(chkWAZA, reihe, 1);
    raster->addWidget(chkYUKO, reihe++, 2);
    raster->addWidget(chk2WAZ, reihe++, 1, 1, 2);
    zeile(QStringLiteral("Bemerkung"), edtTEXT);
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(2, 2);

    // Buttons
    btnSpeichern = knopf(q, "btnSpeichern", QStringLiteral("&Speichern"), false);
    btnNeu = knopf(q, "btnNeu", QStringLiteral("&Neuer Satz"), false);
    btnKopieren = knopf(q, "btnKopieren", QStringLiteral("&Kopieren"), false);
    btnLoeschen = knopf(q, "btnLoeschen", QStringLiteral("&Löschen"), false);
    btnAbbrechen = knopf(q, "btnAbbrechen", QStringLiteral("&Abbrechen"), false);
    btnBeenden = knopf(q, "btnBeenden", QStringLiteral("&Beenden"), false);
    auto *knoepfe = new QHBoxLayout;
    for (QPushButton *b : {btnSpeichern, btnNeu, btnKopieren, btnLoeschen, btnAbbrechen, btnBeenden})
        knoepfe->addWidget(b);

    auto *haupt = new QVBoxLayout(q);
    haupt->addWidget(grdSFL, 1);
    haupt->addWidget(box);
    haupt->addLayout(knoepfe);
    q->resize(720, 720);

    // The display-only fields and the disabled golden-score field are left out, so Tab passes over
    // them.
    tabfolge({grdSFL,  edtAKID,      cbMW,    edtGEWT,     edtJGMI,     edtJGMA,      edtKATI,
              edtMSHD, edtRSTR,      edtHGTM, edtHTG2,     chkWAZA,     chkYUKO,      chk2WAZ,
              edtTEXT, btnSpeichern, btnNeu,  btnKopieren, btnLoeschen, btnAbbrechen, btnBeenden});

    connect(btnSpeichern, &QPushButton::clicked, this, [this] { speichern(); });
    connect(btnNeu, &QPushButton::clicked, this, [this] { neuer_satz(); });
    connect(btnKopieren, &QPushButton::clicked, this, [this] { kopieren(); });
    connect(btnLoeschen, &QPushButton::clicked, this, [this] { loeschen(); });
    connect(btnAbbrechen, &QPushButton::clicked, this, [this] { abbrechen(); });
    // Beenden is disabled while an edit is pending, so the dialog cannot be closed this way with
    // unsaved values.
    connect(btnBeenden, &QPushButton::clicked, q, &QDialog::reject);
}

void TfrmAltersklassen::Impl::daten_lesen()
{
    // Row changes caused by refilling must not call zeile_zeigen; the flag is dropped before the
    // read result is checked.
    liestGerade = true;
    const bool ok = modell->lesen();
    liestGerade = false;
    if (!ok)
        zeige_meldung(19902);

    if (liste().isEmpty()) {
        leere_liste();
        return;
    }
    // The row shown before: the same name, else the first that begins with it.
    int zeile = 0;
    if (!wiederZeigen.isEmpty()) {
        const QString gesucht = gross_schreiben(wiederZeigen);
        int praefix = -1;
        // Example: wiederZeigen "u1" over U10, U12, U1 gives gesucht "U1"; U10 starts with it, so
        // praefix is 0, U12 is skipped because praefix is set, and U1 matches exactly, making the
        // row 2.
        for (int i = 0; i < liste().size(); ++i) {
            const QString name = gross_schreiben(liste().at(i).akid);
            if (name == gesucht) {
                praefix = i;
                break;
            }
            if (praefix < 0 && name.startsWith(gesucht))
                praefix = i;
        }
        // With no exact or prefix match the first row is shown.
        zeile = std::max(praefix, 0);
        wiederZeigen.clear();
    }
    liestGerade = true;
    grdSFL->setCurrentIndex(modell->index(zeile, 0));
    liestGerade = false;
    zeile_zeigen(zeile);
}

// No age class to show: a new one is entered.
void TfrmAltersklassen::Impl::leere_liste()
{
    wiederZeigen.clear();
    modus = u'I';
    init_editfelder(altersklasse_neu_eingabe());
    geaendert = true;
    zustand_zeigen();
    edtAKID->setFocus();
}

void TfrmAltersklassen::Impl::zeile_zeigen(int zeile)
{
    // An index outside the list is ignored, leaving the fields as they are.
    if (zeile < 0 || zeile >= liste().size())
        return;
    modus = u'U';
    init_editfelder(altersklasse_eingabe(liste().at(zeile)));
    geaendert = false;
    zustand_zeigen();
}

// Takes the input by value so the defaults and field-text steps can adjust it before it is shown.
void TfrmAltersklassen::Impl::init_editfelder(AltersklasseEingabe e)
{
    altersklasse_vorgaben(e);
    altersklasse_feldtexte(e);
    felder_zeigen(e);
}

int TfrmAltersklassen::Impl::aktuelle_zeile() const
{
    const QModelIndex i = grdSFL->currentIndex();
    // -1 when the grid has no current row or that row lies beyond the list.
    return i.isValid() && i.row() < liste().size() ? i.row() : -1;
}

void TfrmAltersklassen::Impl::felder_zeigen(const AltersklasseEingabe &e)
{
    const auto setze = text_setzen;
    setze(edtAKID, e.akid);
    const int mw = cbMW->findText(e.mw);
    // A value the combo box does not hold falls back to its first entry, "M".
    if (mw >= 0)
        cbMW->setCurrentIndex(mw);
    else
        cbMW->setCurrentIndex(0);
    setze(edtGEWT, e.gewt);
    setze(edtGEWTBez, e.gewtBez);
    setze(edtJGMI, e.jgmi);
    setze(edtJGMA, e.jgma);
    setze(edtKATI, e.kati);
    setze(edtGSTI, e.gsti);
    setze(edtMSHD, e.mshd);
    setze(edtRSTR, e.rstr);
    setze(edtRSTRBez, e.rstrBez);
    setze(edtHGTM, e.hgtm);
    setze(edtHTG2, e.htg2);
    setze(edtTEXT, e.text);
    chkWAZA->setChecked(e.ohneWaza);
    chkYUKO->setChecked(e.ohneYuko);
    chk2WAZ->setChecked(e.wazaZuIppon);
}

AltersklasseEingabe TfrmAltersklassen::Impl::felder_holen() const
{
    AltersklasseEingabe e;
    e.akid = edtAKID->text();
    e.mw = cbMW->currentText();
    e.gewt = edtGEWT->text();
    e.gewtBez = edtGEWTBez->text();
    e.jgmi = edtJGMI->text();
    e.jgma = edtJGMA->text();
    e.kati = edtKATI->text();
    e.gsti = edtGSTI->text();
    e.mshd = edtMSHD->text();
    e.rstr = edtRSTR->text();
    e.rstrBez = edtRSTRBez->text();
    e.hgtm = edtHGTM->text();
    e.htg2 = edtHTG2->text();
    e.text = edtTEXT->text();
    e.ohneWaza = chkWAZA->isChecked();
    e.ohneYuko = chkYUKO->isChecked();
    e.wazaZuIppon = chk2WAZ->isChecked();
    return e;
}

void TfrmAltersklassen::Impl::zustand_zeigen()
{
    // Also called after every mode switch, so buttons, grid, name lock and box title always follow
    // modus and geaendert together.
    modell->zurueckhalten(geaendert); // a change elsewhere waits for the edit
    btnSpeichern->setEnabled(geaendert);
    btnAbbrechen->setEnabled(geaendert);
    for (QWidget *w : std::initializer_list<QWidget *> {btnBeenden, btnLoeschen, btnNeu, grdSFL})
        w->setEnabled(!geaendert);
    // The name is the key: an existing age class is changed, never renamed.
    edtAKID->setReadOnly(modus != u'I');
    box->setTitle(modus == u'I' ? QStringLiteral("Neuer Datensatz") : QStringLiteral("Datensatz ändern"));
}

// Only the first change acts: it remembers the name in the field so save or cancel return to that
// age class.
void TfrmAltersklassen::Impl::aendern()
{
    if (geaendert)
        return;
    geaendert = true;
    wiederZeigen = edtAKID->text();
    zustand_zeigen();
}

// The sex code maps to the combo box; other codes are matched through each edit field's object
// name, so a field outside felder is never found and gets no focus.
QWidget *TfrmAltersklassen::Impl::feld_zu_code(const QString &code) const
{
    if (code == QStringLiteral("MW"))
        return cbMW;
    for (QLineEdit *f : felder)
        if (altersklasse_feldcode(f->objectName()) == code)
            return f;
    return nullptr;
}

void TfrmAltersklassen::Impl::fokus(const AkErgebnis &r)
{
    if (QWidget *f = feld_zu_code(r.feld)) {
        // The flag stops the focus move from triggering the leave check of the field being left.
        pruefeGerade = true;
        f->setFocus();
        pruefeGerade = false;
    }
}

// Checks one field by its code; the fields are shown again afterwards so any text the check puts
// into the input appears, and the flag keeps its message from starting another leave check.
bool TfrmAltersklassen::Impl::pruefen(const QString &code)
{
    AltersklasseEingabe e = felder_holen();
    pruefeGerade = true;
    const AkErgebnis r = altersklasse_pruefen(e, code, modus == u'I', aktueller_wettkampf_nr());
    felder_zeigen(e);
    pruefeGerade = false;
    if (!r.ok())
        fokus(r);
    return r.ok();
}

void TfrmAltersklassen::Impl::speichern()
{
    AltersklasseEingabe e = felder_holen();
    const int wk = aktueller_wettkampf_nr();
    pruefeGerade = true;
    // The same flag guards the save, whose messages and focus moves must not start leave checks.
    const AkErgebnis r = altersklasse_speichern(e, modus == u'I', wk);
    felder_zeigen(e);
    pruefeGerade = false;
    if (!r.ok()) {
        // The typed values stay, so nothing is lost.
        fokus(r);
        return;
    }
    wiederZeigen = e.akid;
    // Participants whose weight class the new table no longer has are moved
    // there; the window is only shown when there is something to repair.
    const std::optional<QStringList> ungueltig = ungueltige_gewichtsklassen(wk, e.akid);
    // The repair window opens when participants carry classes the age class lacks, and also when
    // that list could not be read.
    if (!e.akid.isEmpty() && (!ungueltig || !ungueltig->isEmpty())) {
        TfrmTestGew reparatur(q);
        reparatur.setze_altersklasse(e.akid);
        reparatur.exec();
    }
    // Leaves edit mode, re-reads the list and shows the saved age class through wiederZeigen.
    abbrechen();
}

// geaendert is set directly, so a later edit does not overwrite wiederZeigen through aendern.
void TfrmAltersklassen::Impl::neuer_satz()
{
    // Back to this row when the new one is cancelled.
    const int zeile = aktuelle_zeile();
    wiederZeigen = zeile >= 0 ? liste().at(zeile).akid : QString();
    modus = u'I';
    init_editfelder(altersklasse_neu_eingabe());
    geaendert = true;
    zustand_zeigen();
    edtAKID->setFocus();
}

void TfrmAltersklassen::Impl::kopieren()
{
    const int zeile = aktuelle_zeile();
    // With no current row there is nothing to copy; 9901 is shown and the mode stays.
    if (zeile < 0 || liste().isEmpty()) {
        zeige_meldung(9901);
        return;
    }
    // Back to this row when the copy is cancelled.
    wiederZeigen = liste().at(zeile).akid;
    modus = u'I';
    AltersklasseEingabe e = altersklasse_eingabe(liste().at(zeile));
    // The name is the key and must be new; all other values are taken from the copied row.
    e.akid.clear();
    init_editfelder(e);
    geaendert = true;
    zustand_zeigen();
    edtAKID->setFocus();
}

void TfrmAltersklassen::Impl::loeschen()
{
    const int zeile = aktuelle_zeile();
    if (zeile < 0) {
        zeige_meldung(9901);
        return;
    }
    const int wk = aktueller_wettkampf_nr();
    const QString akid = liste().at(zeile).akid;
    // The refusal message is left to altersklasse_loeschen_moeglich; nothing is asked when it
    // refuses.
    if (!altersklasse_loeschen_moeglich(wk, akid))
        return;
    if (!frage_ok(QStringLiteral("Diesen Datensatz löschen ?")))
        return;
    altersklasse_loeschen(wk, akid); // shows what went wrong
    // The next row takes the place of the deleted one.
    wiederZeigen = zeile + 1 < liste().size() ? liste().at(zeile + 1).akid : QString();
    geaendert = false;
    daten_lesen();
}

void TfrmAltersklassen::Impl::abbrechen()
{
    modus = u'U';
    geaendert = false;
    daten_lesen();
    // daten_lesen may have opened a new record for an empty list; the focus then stays on the name
    // field.
    if (!geaendert)
        grdSFL->setFocus();
}

void TfrmAltersklassen::Impl::tabelle_waehlen(QLineEdit *feld, const QString &tabelle)
{
    // The picker dialog takes the focus from the field; the flag stops that from running the leave
    // check.
    pruefeGerade = true;
    const QString schluessel = get_matchcode(tabelle, q).value_or(QString());
    pruefeGerade = false;
    feld->setFocus();
    // A cancelled pick or the same key changes nothing, so no change is marked.
    if (schluessel.isEmpty() || schluessel == feld->text())
        return;
    feld->setText(schluessel);
    aendern();
    pruefen(altersklasse_feldcode(feld->objectName())); // fills the description
}

bool TfrmAltersklassen::Impl::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == q) {
        // Only the first Show reads the data; later Show events pass through unchanged.
        if (e->type() == QEvent::Show && !geoeffnet) {
            geoeffnet = true;
            daten_lesen();
            if (!geaendert)
                grdSFL->setFocus();
        }
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // F4 counts only without modifiers, so combinations keep their usual meaning in the field.
        if ((obj == edtGEWT || obj == edtRSTR) && k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier) {
            tabelle_waehlen(static_cast<QLineEdit *>(obj),
                            obj == edtGEWT ? QStringLiteral("Gewichtsklassen") : QStringLiteral("Strafen"));
            return true;
        }
        // Enter in a field must not press a button.
        if (enter && felder.contains(qobject_cast<QLineEdit *>(obj)))
            return true;
    } else if (e->type() == QEvent::MouseButtonDblClick && (obj == edtGEWT || obj == edtRSTR)) {
        tabelle_waehlen(static_cast<QLineEdit *>(obj),
                        obj == edtGEWT ? QStringLiteral("Gewichtsklassen") : QStringLiteral("Strafen"));
        return true;
    } else if (e->type() == QEvent::FocusOut) {
        auto *f = qobject_cast<QLineEdit *>(obj);
        // No check for widgets outside felder, while a check or pick is running, or for the
        // read-only name of an existing age class.
        if (!f || !felder.contains(f) || pruefeGerade || f->isReadOnly())
            return false;
        // When verlassen_im_fenster refuses the event, the field is left unchecked.
        if (!verlassen_im_fenster(static_cast<QFocusEvent *>(e)))
            return false;
        QWidget *neu = QApplication::focusWidget();
        // Moving to Abbrechen or Beenden, or hiding the window, skips the check so a failing field
        // cannot block cancelling or closing.
        if (neu == btnAbbrechen || neu == btnBeenden || !q->isVisible())
            return false;
        pruefen(altersklasse_feldcode(f->objectName()));
    }
    return false;
}

} // namespace obi

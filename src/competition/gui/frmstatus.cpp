/*
 * Shows the weight classes of the current competition in a filterable grid, read through
 * uebersicht_aktualisieren, next to an edit box that mirrors the current row. daten_lesen
 * remembers the current row's key, reloads the model and selects that row again. fuellen copies
 * the row into the box unless edits are pending. Typing into status, mat or remark switches
 * setze_geaendert on. That holds back model updates and locks the grid, the filter and the other
 * buttons until speichern or Abbrechen. Impl also acts as event filter: F4 or double click opens
 * pick lists, plain keys in the grid go to uebersicht_taste, and leaving status or mat checks the
 * field.
 */
#include "frmstatus.h"

#include "competition/gui/frmkaempfe.h"
#include "competition/gui/frmwklisten.h"
#include "competition/uebersicht.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/gui/auswahlfeld.h"
#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"
#include "core/gui/druckausgabe.h"
#include "core/gui/frmtabedit.h"
#include "core/gui/frmtabmatchcode.h"
#include "core/meldungen.h"
#include "core/tabellen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"
#include "setup/gui/klassenwahl.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace obi {

namespace {

// Model column numbers. sAK is also the column used when a row is made current.
enum Spalte { sAK, sGK, sAnzahl, sStatus, sStatusText, sMatte, sOffen, sBemerkung };

} // namespace

struct TfrmStatus::Impl : public QObject {
    TfrmStatus *q = nullptr;
    // May be empty; doppelklick then does nothing.
    Registerfilter register_filtern;
    QWidget *pnlFilter = nullptr;
    QLineEdit *edtAuswAKID = nullptr;
    QTableView *grdSFL = nullptr;
    Tabellenmodell<UebersichtZeile> *modell = nullptr;
    QLineEdit *edtAKID = nullptr, *edtGEWK = nullptr, *edtANZA = nullptr, *edtSTTX = nullptr;
    QLineEdit *edtSTAT = nullptr, *edtMATT = nullptr, *edtTEXT = nullptr;
    QProgressBar *pbStatus = nullptr;
    QPushButton *btnListeDrucken = nullptr, *btnListenfuehrung = nullptr;
    QPushButton *btnSave = nullptr, *btnAktualisieren = nullptr, *btnHinweis = nullptr, *btnDrucken = nullptr,
                *btnAbbrechen = nullptr, *btnBeenden = nullptr;

    QString gemerkt; // PKEY of the row to show after the next reading
    // True while the box holds unsaved edits. fuellen then skips, and reactivating the window does
    // not reload.
    bool geaendert = false;
    // Set while fuellen runs. Disabling a focused field there causes a FocusOut that must not
    // start a check.
    bool fuellt = false;
    // Guards against re-entry: a message shown by feld_pruefen takes focus and would cause another
    // FocusOut.
    bool prueft = false;

    // Callers treat a null result as "no row selected", for example when the filter matches
    // nothing.
    const UebersichtZeile *aktuelle() const { return modell->zeile_bei(grdSFL->currentIndex()); }
    void daten_lesen();
    void fuellen();
    void setze_geaendert(bool an);
    bool feld_pruefen(QLineEdit *feld);
    void speichern();
    void taste(QKeyEvent *k);
    void status_waehlen();
    void matte_waehlen();
    void filter_waehlen();
    void listenfuehrung();
    void liste_drucken();
    void hinweistexte();
    void drucken();
    void doppelklick();
    bool eventFilter(QObject *obj, QEvent *e) override;
};

TfrmStatus::TfrmStatus(QWidget *parent, const QString &filter, Registerfilter register_filtern)
    : QDialog(parent)
    , d(new Impl)
{
    d->q = this;
    d->register_filtern = std::move(register_filtern);
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("OBITRACK - Übersicht Wettkampf"));
    setModal(true);

    d->pnlFilter = new QWidget(this);
    d->pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    d->edtAuswAKID = auswahlfeld_einrichten(eingabefeld(d->pnlFilter, "edtAuswAKID", 20));
    // Lets F4 or a double click on the filter field open the age-class picker.
    d->edtAuswAKID->installEventFilter(d);
    d->edtAuswAKID->setMaximumWidth(160);
    {
        auto *h = new QHBoxLayout(d->pnlFilter);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(beschriftung(d->pnlFilter, QStringLiteral("Alters&klasse"), d->edtAuswAKID));
        h->addWidget(d->edtAuswAKID);
        h->addStretch();
    }

    using Z = UebersichtZeile;
    d->modell = new Tabellenmodell<UebersichtZeile>({
        {sAK, QStringLiteral("Alterskl."), &Z::akid},
        {sGK, QStringLiteral("Gew.-Kl."), &Z::gewk},
        {sAnzahl, QStringLiteral("Anzahl"), &Z::anza, rechtsbuendig},
        {sStatus, QStringLiteral("Status"), &Z::stat, rechtsbuendig},
        {sStatusText, QStringLiteral("Status - Bezeichnung"), &Z::sttx},
        {sMatte, QStringLiteral("Matte"), &Z::matt},
        {sOffen, QStringLiteral("Kämpfe offen"), &Z::offn, rechtsbuendig},
        {sBemerkung, QStringLiteral("Bemerkung"), &Z::text},
    });
    // The key has the same form as gemerkt (akid, '|', gewk), so zeile_mit can find the row again
    // after a reload.
    d->modell->setze_schluessel([](const Z &z) { return QVariant(z.akid + u'|' + z.gewk); });
    // Results, new lists and participants of this copy change the counts.
    d->modell->folgen(Aenderung::Gewichtsklassen | Aenderung::Kampfliste | Aenderung::Teilnehmer
                      | Aenderung::Nachschlagetabellen);
    d->grdSFL = datengrid_anlegen(this, "grdSFL", d->modell);
    d->grdSFL->setToolTip(QStringLiteral("F1 ... F12: Matte zuordnen, Ziffer: Status setzen, "
                                         "Doppelklick: Teilnehmer dieser Klasse anzeigen"));
    // The grid's keys go through the filter so that single keys act as mat or status commands.
    d->grdSFL->installEventFilter(d);
    {
        // Numbers narrow, the texts wide; the remark takes the rest.
        const int breiten[] = {90, 70, 60, 55, 170, 70, 100};
        for (int s = 0; s < int(std::size(breiten)); ++s)
            d->grdSFL->setColumnWidth(s, breiten[s]);
    }

    auto *box = new QGroupBox(QStringLiteral("Gewichtsklasse"), this);
    d->edtAKID = anzeigefeld(box, "edtAKID");
    d->edtGEWK = anzeigefeld(box, "edtGEWK");
    d->edtANZA = anzeigefeld(box, "edtANZA");
    d->edtSTTX = anzeigefeld(box, "edtSTTX");
    d->edtSTAT = auswahlfeld_einrichten(eingabefeld(box, "edtSTAT", 6));
    d->edtSTAT->setMaximumWidth(60);
    d->edtMATT = auswahlfeld_einrichten(eingabefeld(box, "edtMATT", 20));
    d->edtTEXT = eingabefeld(box, "edtTEXT");
    spaltenlaenge_setzen(d->edtTEXT, "gew_klassen", "GKTEXT");
    d->pbStatus = new QProgressBar(box);
    d->pbStatus->setObjectName(QStringLiteral("pbStatus"));
    // The same range 0..20 is used by the clamp in fuellen.
    d->pbStatus->setRange(0, 20);
    d->pbStatus->setTextVisible(false);
    d->btnListeDrucken = knopf(box, "btnListeDrucken", QStringLiteral("Liste &drucken"), false);
    d->btnListenfuehrung = knopf(box, "btnListenfuehrung", QStringLiteral("Listenführung"), false);
    {
        auto *g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("Altersklasse"), box), 0, 0);
        g->addWidget(d->edtAKID, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Gewichtsklasse"), box), 1, 0);
        g->addWidget(d->edtGEWK, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Teilnehmer"), box), 2, 0);
        g->addWidget(d->edtANZA, 2, 1);
        g->addWidget(beschriftung(box, QStringLiteral("S&tatus"), d->edtSTAT), 3, 0);
        auto *st = new QHBoxLayout;
        st->addWidget(d->edtSTAT);
        st->addWidget(d->edtSTTX, 1);
        g->addLayout(st, 3, 1);
        g->addWidget(d->pbStatus, 4, 1);
        g->addWidget(beschriftung(box, QStringLiteral("&Matte"), d->edtMATT), 5, 0);
        g->addWidget(d->edtMATT, 5, 1);
        g->addWidget(beschriftung(box, QStringLiteral("Bemer&kung"), d->edtTEXT), 6, 0);
        g->addWidget(d->edtTEXT, 6, 1);
        g->setRowStretch(7, 1);
        auto *kn = new QVBoxLayout;
        kn->addWidget(d->btnListeDrucken);
        kn->addWidget(d->btnListenfuehrung);
        g->addLayout(kn, 8, 0, 1, 2);
    }

    d->btnSave = knopf(this, "btnSave", QStringLiteral("&Speichern"), false);
    d->btnAktualisieren = knopf(this, "btnAktualisieren", QStringLiteral("Aktualisieren"), false);
    d->btnAktualisieren->setToolTip(QStringLiteral("Aktualisiert die Ansicht  "));
    d->btnHinweis = knopf(this, "btnHinweis", QStringLiteral("Hinweistexte"), false);
    d->btnHinweis->setToolTip(QStringLiteral("Bearbeiten Texte für Anzeige Mattenbelegung"));
    d->btnDrucken = knopf(this, "btnDrucken", QStringLiteral("Drucken"), false);
    d->btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"), false);
    d->btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);

    box->setMinimumWidth(320);
    auto *mitte = new QHBoxLayout;
    mitte->addWidget(d->grdSFL, 1);
    mitte->addWidget(box);
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(d->pnlFilter);
    haupt->addLayout(mitte, 1);
    haupt->addLayout(
        knopfleiste({d->btnSave, d->btnAktualisieren, d->btnHinweis, d->btnDrucken}, {d->btnAbbrechen, d->btnBeenden}));
    resize(1100, 620);

    tabfolge({d->edtAuswAKID, d->grdSFL, d->edtSTAT, d->edtMATT, d->edtTEXT, d->btnListeDrucken, d->btnListenfuehrung,
              d->btnSave, d->btnAktualisieren, d->btnHinweis, d->btnDrucken, d->btnAbbrechen, d->btnBeenden});

    // textEdited fires only on user typing, not on setText, so fuellen filling the fields does not
    // mark them changed.
    for (QLineEdit *f : {d->edtSTAT, d->edtMATT, d->edtTEXT}) {
        f->installEventFilter(d);
        connect(f, &QLineEdit::textEdited, this, [this] { d->setze_geaendert(true); });
    }
    connect(d->edtAuswAKID, &QLineEdit::returnPressed, this, [this] { d->daten_lesen(); });
    // Both a row change and a model reload refill the box; fuellen itself ignores them while edits
    // are pending.
    connect(d->grdSFL->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { d->fuellen(); });
    connect(d->modell, &Tabellenmodellbasis::nachgelesen, this, [this] { d->fuellen(); });
    connect(d->grdSFL, &QTableView::doubleClicked, this, [this] { d->doppelklick(); });
    connect(d->btnSave, &QPushButton::clicked, this, [this] { d->speichern(); });
    connect(d->btnAktualisieren, &QPushButton::clicked, this, [this] { d->daten_lesen(); });
    // geaendert is cleared first so that fuellen, called at the end of daten_lesen, overwrites the
    // discarded edits.
    connect(d->btnAbbrechen, &QPushButton::clicked, this, [this] {
        d->setze_geaendert(false);
        d->daten_lesen();
    });
    // Beenden is disabled while edits are pending, so accept is reached only with nothing unsaved.
    connect(d->btnBeenden, &QPushButton::clicked, this, &QDialog::accept);
    connect(d->btnListenfuehrung, &QPushButton::clicked, this, [this] { d->listenfuehrung(); });
    connect(d->btnListeDrucken, &QPushButton::clicked, this, [this] { d->liste_drucken(); });
    connect(d->btnHinweis, &QPushButton::clicked, this, [this] { d->hinweistexte(); });
    connect(d->btnDrucken, &QPushButton::clicked, this, [this] { d->drucken(); });

    d->edtAuswAKID->setText(trim_rechts(filter));
    // Brings the buttons into the unchanged state before the first read.
    d->setze_geaendert(false);
    d->daten_lesen();
    d->grdSFL->setFocus();
}

TfrmStatus::~TfrmStatus()
{
    // The watched widgets are children of the dialog and live until the QDialog destructor runs
    // after this body. Without removing the filters, events in between would reach the deleted
    // Impl.
    for (QWidget *w :
         {static_cast<QWidget *>(d->edtAuswAKID), static_cast<QWidget *>(d->grdSFL), static_cast<QWidget *>(d->edtSTAT),
          static_cast<QWidget *>(d->edtMATT), static_cast<QWidget *>(d->edtTEXT)})
        w->removeEventFilter(d);
    delete d;
}

bool TfrmStatus::event(QEvent *e)
{
    // Back at the overview: other desks may have finished bouts meanwhile.
    if (e->type() == QEvent::WindowActivate && !d->geaendert && isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Queued so that the reload runs after activation has finished. geaendert is
                // checked again because edits may have started in between.
                if (!d->geaendert)
                    d->daten_lesen();
            },
            Qt::QueuedConnection);
    return QDialog::event(e);
}

void TfrmStatus::Impl::daten_lesen()
{
    // With no current row, the previous gemerkt (for example the one set by speichern) stays in
    // effect.
    if (const UebersichtZeile *z = aktuelle())
        gemerkt = z->akid + u'|' + z->gewk;
    const int wk = aktueller_wettkampf_nr();
    const QString filter = trim_rechts(edtAuswAKID->text());
    // The reader keeps wk and filter by value, so every later read through it repeats this query
    // until daten_lesen sets a new one.
    modell->setze_leser([wk, filter] { return uebersicht_aktualisieren(wk, filter); });
    // Clears geaendert before reading so that zurueckhalten(false) lets the model take the new
    // rows.
    setze_geaendert(false);
    if (!modell->lesen())
        zeige_meldung(19902);
    // If the remembered key is not among the rows, the first row is selected. For example, a
    // filter change that hides the class gives row 0.
    const int zeile = modell->zeile_mit(gemerkt);
    if (modell->rowCount() > 0)
        grdSFL->setCurrentIndex(modell->index(std::max(0, zeile), sAK));
    // Called explicitly because setCurrentIndex emits currentRowChanged only when the row actually
    // changes.
    fuellen();
}

void TfrmStatus::Impl::fuellen()
{
    // Pending edits win over fresh data.
    if (geaendert)
        return;
    fuellt = true;
    const UebersichtZeile *z = aktuelle();
    if (!z) {
        for (QLineEdit *f : {edtAKID, edtGEWK, edtSTTX, edtMATT, edtTEXT})
            f->clear();
        edtANZA->setText(QStringLiteral("0"));
        edtSTAT->setText(QStringLiteral("0"));
        pbStatus->setValue(0);
    } else {
        edtAKID->setText(z->akid);
        edtGEWK->setText(z->gewk);
        edtANZA->setText(QString::number(z->anza));
        edtSTAT->setText(QString::number(z->stat));
        edtSTTX->setText(z->sttx);
        // stba is clamped to the bar's range, so 25 shows 20 and -1 shows 0.
        pbStatus->setValue(std::clamp(z->stba, 0, 20));
        edtMATT->setText(z->matt);
        edtTEXT->setText(z->text);
    }
    // Without a row, the editable fields and the per-row buttons are disabled.
    const bool zeile = z != nullptr;
    for (QWidget *w :
         {static_cast<QWidget *>(edtSTAT), static_cast<QWidget *>(edtMATT), static_cast<QWidget *>(edtTEXT),
          static_cast<QWidget *>(btnListeDrucken), static_cast<QWidget *>(btnListenfuehrung)})
        w->setEnabled(zeile);
    fuellt = false;
}

void TfrmStatus::Impl::setze_geaendert(bool an)
{
    geaendert = an;
    // While on, the model holds back updates and the grid and filter are locked, so the row under
    // edit cannot change. Only Speichern and Abbrechen lead out.
    modell->zurueckhalten(an);
    btnSave->setEnabled(an);
    btnAbbrechen->setEnabled(an);
    btnBeenden->setEnabled(!an);
    grdSFL->setEnabled(!an);
    pnlFilter->setEnabled(!an);
    for (QWidget *w : {static_cast<QWidget *>(btnAktualisieren), static_cast<QWidget *>(btnHinweis),
                       static_cast<QWidget *>(btnDrucken), static_cast<QWidget *>(btnListeDrucken),
                       static_cast<QWidget *>(btnListenfuehrung)})
        w->setEnabled(!an);
}

bool TfrmStatus::Impl::feld_pruefen(QLineEdit *feld)
{
    if (feld == edtSTAT) {
        QString s = edtSTAT->text();
        QString text;
        int balken = 0;
        // pruefe_status may rewrite s, and it fills the description and bar value. s is written
        // back even when the check fails.
        const int m = pruefe_status(s, &text, &balken);
        edtSTAT->setText(s);
        // For message 31011 the old description is cleared; other failures leave it as it was.
        if (m == 31011)
            edtSTTX->clear();
        if (m != 0) {
            zeige_meldung(m);
            edtSTAT->setFocus();
            // A failed check puts focus back in the field, and speichern stops on false.
            return false;
        }
        edtSTTX->setText(text);
        pbStatus->setValue(balken);
    } else if (feld == edtMATT) {
        QString m = edtMATT->text();
        const int fehler = pruefe_matte(m);
        if (fehler != 0) {
            zeige_meldung(fehler);
            edtMATT->setFocus();
            return false;
        }
        // The form returned by pruefe_matte is written back only when the check passes. The remark
        // field is not checked and yields true.
        edtMATT->setText(m);
    }
    return true;
}

void TfrmStatus::Impl::speichern()
{
    const UebersichtZeile *z = aktuelle();
    // Status is checked before mat; if status fails, mat is not checked.
    if (!z || !feld_pruefen(edtSTAT) || !feld_pruefen(edtMATT))
        return;
    const int m = uebersicht_speichern(aktueller_wettkampf_nr(), z->akid, z->gewk, edtSTAT->text(), edtMATT->text(),
                                       edtTEXT->text());
    // On a save error the edits and geaendert stay as they are, so the user can correct them and
    // save again.
    if (m != 0) {
        zeige_meldung(m);
        return;
    }
    // Remembers the saved row so the reload selects it again.
    gemerkt = z->akid + u'|' + z->gewk;
    setze_geaendert(false);
    daten_lesen();
}

void TfrmStatus::Impl::taste(QKeyEvent *k)
{
    const UebersichtZeile *z = aktuelle();
    if (!z)
        return;
    const QString text = tastentext(k->key(), k->text());
    int meldung = 0;
    // uebersicht_taste returns true when the key changed data, which is then reloaded. Otherwise
    // it may report a message number.
    if (uebersicht_taste(aktueller_wettkampf_nr(), *z, text, &meldung)) {
        daten_lesen();
    } else if (meldung != 0) {
        zeige_meldung(meldung);
    }
}

void TfrmStatus::Impl::status_waehlen()
{
    TfrmTabMatchcode dlg(QStringLiteral("Status"), q);
    if (dlg.exec() != QDialog::Accepted || !dlg.gewaehlt())
        return;
    edtSTAT->setText(*dlg.gewaehlt());
    // setText does not emit textEdited, so the changed state is set here before checking the
    // picked value.
    setze_geaendert(true);
    feld_pruefen(edtSTAT);
}

void TfrmStatus::Impl::matte_waehlen()
{
    TfrmTabMatchcode dlg(QStringLiteral("Matten"), q);
    if (dlg.exec() != QDialog::Accepted || !dlg.gewaehlt())
        return;
    edtMATT->setText(*dlg.gewaehlt());
    setze_geaendert(true);
    feld_pruefen(edtMATT);
}

void TfrmStatus::Impl::filter_waehlen()
{
    const auto ak = altersklasse_waehlen(q, trim_rechts(edtAuswAKID->text()));
    if (!ak)
        return;
    edtAuswAKID->setText(*ak);
    daten_lesen();
}

void TfrmStatus::Impl::listenfuehrung()
{
    const UebersichtZeile *z = aktuelle();
    if (!z)
        return;
    {
        // The inner scope destroys the dialog before the reload, which picks up counts or status
        // changed there.
        TfrmKaempfe dlg(q, z->akid, z->gewk);
        dlg.exec();
    }
    daten_lesen();
}

void TfrmStatus::Impl::liste_drucken()
{
    const UebersichtZeile *z = aktuelle();
    if (!z)
        return;
    {
        TfrmWKListen dlg(q, z->akid, z->gewk);
        dlg.exec();
    }
    daten_lesen();
}

void TfrmStatus::Impl::hinweistexte()
{
    const SqlTeil tab = tabname_gleich(dm(), QStringLiteral("TKTAB"), QStringLiteral("Infotexte"));
    // Editing goes ahead only if exactly one table header matches Infotexte; otherwise a message
    // is shown.
    if (dm().anzahl_Saetze(QStringLiteral("select TKTAB from tabkopf where ") + tab.text, tab.werte) != 1) {
        zeige_meldung(3017);
        return;
    }
    TfrmTabEdit dlg(QStringLiteral("Infotexte"), q);
    dlg.exec();
}

void TfrmStatus::Impl::drucken()
{
    // Static, so the chosen target and options carry over to the next print in the same run.
    static Ausgabeziel ziel = Ausgabeziel::Vorschau;
    static Druckoptionen optionen;
    if (!ausgabe_waehlen(q, QStringLiteral("Übersicht"), ziel, optionen))
        return;
    const int wk = aktueller_wettkampf_nr();
    // A copy of the rows as shown is printed; the print callback takes it by reference while
    // drucke_bericht runs.
    const QVector<UebersichtZeile> zeilen = modell->zeilen();
    drucke_bericht(q, ziel, optionen, {QStringLiteral("Uebersicht"), false, 0},
                   [&](Druckauftrag &auftrag, Fortschritt *) { return drucke_statusliste(auftrag, wk, zeilen); });
}

void TfrmStatus::Impl::doppelklick()
{
    const UebersichtZeile *z = aktuelle();
    if (!z || !register_filtern)
        return;
    register_filtern(z->akid, z->gewk);
    // After handing age class and weight class to the callback, the overview closes as accepted.
    q->accept();
}

bool TfrmStatus::Impl::eventFilter(QObject *obj, QEvent *e)
{
    // F4 counts with any modifier here.
    const bool f4 = e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4;
    const bool auswahl = f4 || e->type() == QEvent::MouseButtonDblClick;
    if (obj == edtAuswAKID && auswahl) {
        filter_waehlen();
        return true;
    }
    if (obj == edtSTAT && auswahl) {
        status_waehlen();
        return true;
    }
    if (obj == edtMATT && auswahl) {
        matte_waehlen();
        return true;
    }
    if (obj == grdSFL && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool bewegung = k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_PageUp
            || k->key() == Qt::Key_PageDown || k->key() == Qt::Key_Home || k->key() == Qt::Key_End
            || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape
            || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Navigation keys, and any key with a modifier other than the keypad flag, go on to the
        // view. Every other key is a command and is consumed. For example, 5 goes to taste while
        // Shift+5 does not.
        if (!bewegung && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            taste(k);
            return true;
        }
    }
    if ((obj == edtSTAT || obj == edtMATT) && e->type() == QEvent::FocusOut && !prueft && !fuellt) {
        // A check runs only when edits are pending and verlassen_im_fenster holds for the focus
        // event.
        if (!verlassen_im_fenster(static_cast<QFocusEvent *>(e)) || !geaendert)
            return false;
        QWidget *neu = QApplication::focusWidget();
        // Moving to Abbrechen or Beenden, or a hidden window, skips the check so the field can be
        // left without a message.
        if (neu == btnAbbrechen || neu == btnBeenden || !q->isVisible())
            return false;
        prueft = true;
        // The result is not used: a failure has already shown its message and put focus back in
        // the field.
        feld_pruefen(static_cast<QLineEdit *>(obj));
        prueft = false;
    }
    // The base filter returns false here, so the event continues to its target.
    return QObject::eventFilter(obj, e);
}

} // namespace obi

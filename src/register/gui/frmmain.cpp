/*
 * Builds the register's main window: a search bar, a participant grid backed by TeilnehmerModell,
 * an edit panel beside the field-activation boxes, a button row, and a menu bar built from a fixed
 * skeleton. daten_lesen carries the search texts into the model. The current row reaches the panel
 * through panel_fuellen. setze_geaendert marks an edit and locks the search, grid and row buttons
 * until speichern or abbrechen ends it. m_modus ("U" or "I") tells speichern whether the panel
 * changes a participant or adds one. Handlers registered by other subsystems receive the window
 * itself and use the methods of the handler section.
 */
#include "frmmain.h"

#include "core/gui/aktionen.h"
#include "core/gui/auswahlfeld.h"
#include "core/gui/bausteine.h"

#include "core/aenderungsmelder.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/gui/datengrid.h"
#include "core/gui/fensterregeln.h"
#include "core/gui/frminfo.h"
#include "core/gui/frmwait.h"
#include "core/gui/frmwarten.h"
#include "core/gui/gridrad.h"
#include "core/konfig.h"
#include "core/meldungen.h"
#include "core/tabellen.h"
#include "core/tabellenmodell.h"
#include "core/verbindung.h"
#include "core/version.h"
#include "core/zustand.h"
#include "register/gui/frmeingabestnr.h"

#include "core/gui/frmdbconvert.h"
#include "register/gui/frmgetdate.h"
#include "register/gui/frmwkladen.h"
#include "setup/gui/klassenwahl.h"
#include "setup/gui/vereinswahl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <vector>

namespace obi {

// ---- Grid model ----------------------------------------------------------------

namespace {

// The values also serve as view column positions in aufbauen (setColumnWidth(tsVorname, …)
// addresses column 1), so they follow the order in which spalten() lists the columns.
enum TeilnehmerSpalte {
    tsName,
    tsVorname,
    tsAltersklasse,
    tsGewichtsklasse,
    tsLos,
    tsVerein,
    tsVerband,
    tsJahrgang,
    tsListenplatz,
    tsPlatz
};

} // namespace

// The register's grid: the selected participants, kept current when
// participants or their clubs change anywhere in the program.
class TeilnehmerModell : public Tabellenmodell<Teilnehmer>
{
public:
    // Rows are keyed by start number, so after a re-read the model can find a participant again
    // (zeile_mit in speichern relies on this). Club changes are followed because each row shows
    // the club name and federation.
    explicit TeilnehmerModell(QObject *eltern)
        : Tabellenmodell<Teilnehmer>(spalten(), eltern)
    {
        setze_schluessel([](const Teilnehmer &t) { return t.stnr; });
        folgen(Aenderung::Teilnehmer | Aenderung::Vereine);
    }

private:
    // Each entry pairs a column id and its header text with the Teilnehmer member the column
    // displays.
    static QVector<Spalte> spalten()
    {
        using T = Teilnehmer;
        return {
            {tsName, QStringLiteral("Name"), &T::name},
            {tsVorname, QStringLiteral("Vorname"), &T::vnam},
            {tsAltersklasse, QStringLiteral("Altersklasse"), &T::akid},
            {tsGewichtsklasse, QStringLiteral("Gewichtsklasse"), &T::gewk},
            {tsLos, QStringLiteral("LosNr"), &T::los},
            {tsVerein, QStringLiteral("Verein"), &T::vename},
            {tsVerband, QStringLiteral("Verband"), &T::veverb},
            {tsJahrgang, QStringLiteral("Jahrgang"), &T::jg},
            {tsListenplatz, QStringLiteral("Listenplatz"), &T::setz},
            {tsPlatz, QStringLiteral("Platz"), &T::pltz},
        };
    }
};

namespace {

// A function-local static holds the main-window pointer. Returning a reference lets the
// constructor set it and the destructor clear it. instanz() reads it and gets null before any
// window exists or after it is gone.
TfrmMain *&hauptfenster()
{
    static TfrmMain *f = nullptr;
    return f;
}

// The class pickers, plus the club window for a lot number without club.
class FensterAuswahl final : public Klassenwahl
{
public:
    using Klassenwahl::Klassenwahl;

    // Opens the club window preset with the given lot number. A cancelled window, or a club whose
    // lot number is blank after trimming right, gives nullopt. Otherwise the trimmed lot number is
    // returned, e.g. "12  " becomes "12".
    std::optional<QString> verein_anlegen(const QString &los) override
    {
        const auto verein = verein_waehlen(eltern(), {los, {}, {}});
        if (!verein || trim_rechts(verein->los).isEmpty())
            return std::nullopt;
        return trim_rechts(verein->los);
    }
};

} // namespace

// ---- Construction ------------------------------------------------------------------

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("OBITRACK"));
    // Set first, so instanz() finds this window from here on. The destructor clears the pointer
    // only if it still points here.
    hauptfenster() = this;
    aufbauen();
    menue_aufbauen();
    // The wheel moves a grid's current row, in every window of the program.
    GridRadFilter::installieren();
    // Enter on buttons, Escape on unsaved edits, windows on the screen.
    Fensterregeln::installieren();
    // Must follow aufbauen, since it switches widgets built there. It leaves the search bar, grid
    // and row buttons enabled, and Save and Cancel disabled.
    setze_geaendert(false);
    // The title follows the tournament's master data (renamed in its window,
    // replaced by an import); read in the next turn, after the writer.
    connect(&aenderungsmelder(), &Aenderungsmelder::geaendert, this, [this](Aenderungen arten) {
        // m_titelFaellig merges a burst of notifications into one deferred title update. While a
        // timer is pending, further tournament changes are ignored. Other kinds of change never
        // touch the title.
        if (!arten.testFlag(Aenderung::Wettkaempfe) || m_titelFaellig)
            return;
        m_titelFaellig = true;
        QTimer::singleShot(0, this, [this] {
            m_titelFaellig = false;
            titel_setzen();
        });
    });
}

// Only a pointer that still names this window is cleared, so instanz() never returns a destroyed
// window and never wipes another TfrmMain's entry.
TfrmMain::~TfrmMain()
{
    if (hauptfenster() == this)
        hauptfenster() = nullptr;
}

TfrmMain *TfrmMain::instanz()
{
    return hauptfenster();
}

// Hands over windows created before the main window. The ones used here may be missing:
// flash_screen returns without an info window, warten creates its own wait window, and
// wettkampf_laden falls back to a local load dialog.
void TfrmMain::setze_startfenster(QDialog *wkLaden, TfrmInfo *info, TfrmWarten *warten, TfrmWait *wait)
{
    m_frmWKLaden = wkLaden;
    m_frmInfo = info;
    m_frmWarten = warten;
    m_frmWait = wait;
}

// Builds the widgets from top to bottom: search bar, grid, panel beside the activations, button
// row, then tab order and status bar. The model must exist before the grid is bound to it and its
// selection model is connected.
void TfrmMain::aufbauen()
{
    auto *zentral = new QWidget(this);
    auto *haupt = new QVBoxLayout(zentral);

    // Search bar
    auto *such = new QGroupBox(QStringLiteral("Suchen nach ..."), zentral);
    such->setObjectName(QStringLiteral("grpSuche"));
    m_suchleiste = such;
    auto *suchLayout = new QHBoxLayout(such);
    // eventFilter opens a picker on F4 or double-click for the age-class, weight-class and lot
    // search fields. The name search is typed only.
    m_edtSuchAK = auswahlfeld_einrichten(eingabefeld(such, "edtSuchAK"));
    m_edtSuchName = eingabefeld(such, "edtSuchName");
    m_edtSuchGewk = auswahlfeld_einrichten(eingabefeld(such, "edtSuchGewk"));
    m_edtSuchLos = auswahlfeld_einrichten(eingabefeld(such, "edtSuchLos"));
    const std::pair<const char *, QLineEdit *> suchfelder[] = {
        {"Altersklasse", m_edtSuchAK}, {"Name", m_edtSuchName}, {"Gew.-Kl.", m_edtSuchGewk}, {"LosNr", m_edtSuchLos}};
    for (const auto &[text, e] : suchfelder) {
        auto *l = new QLabel(QString::fromUtf8(text), such);
        l->setBuddy(e);
        suchLayout->addWidget(l);
        suchLayout->addWidget(e);
        // The window filters these fields for the picker keys. FocusOut also reaches
        // feld_verlassen, which lets them pass because no check key belongs to a search field.
        e->installEventFilter(this);
        connect(e, &QLineEdit::returnPressed, this, &TfrmMain::daten_lesen);
    }
    m_btnSuchen = knopf(such, "btnSuchen", QStringLiteral("Suche s&tarten"), false);
    m_btnNeueSuche = knopf(such, "btnNeueSuche", QStringLiteral("Neue Suche"), false);
    m_btnReconnect = knopf(such, "btnReconnect", QStringLiteral("Verbindung neu"), false);
    m_btnReconnect->setToolTip(QStringLiteral("Datenbankverbindung neu aufbauen"));
    suchLayout->addWidget(m_btnSuchen);
    suchLayout->addWidget(m_btnNeueSuche);
    suchLayout->addWidget(m_btnReconnect);
    connect(m_btnSuchen, &QPushButton::clicked, this, &TfrmMain::daten_lesen);
    connect(m_btnNeueSuche, &QPushButton::clicked, this, &TfrmMain::neue_suche);
    connect(m_btnReconnect, &QPushButton::clicked, this, &TfrmMain::btnReconnectClick);
    haupt->addWidget(such);

    // Grid
    m_modell = new TeilnehmerModell(this);
    m_grdStarter = new QTableView(zentral);
    m_grdStarter->setObjectName(QStringLiteral("grdStarter"));
    datengrid_modell_setzen(m_grdStarter, m_modell);
    // A single-row, read-only grid: all editing goes through the panel below, which follows the
    // current row.
    m_grdStarter->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdStarter->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdStarter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdStarter->verticalHeader()->setDefaultSectionSize(m_grdStarter->fontMetrics().height() + 6);
    // Names and clubs share the width; the "Platz" column stays in view.
    datengrid_dehnen(m_grdStarter, {tsName, tsVerein});
    // The first-name column is sized to a long sample first name plus two average character widths
    // for the cell margins.
    m_grdStarter->setColumnWidth(tsVorname,
                                 m_grdStarter->fontMetrics().horizontalAdvance(QStringLiteral("Maximilian"))
                                     + 2 * m_grdStarter->fontMetrics().averageCharWidth()); // cell margins
    // A row change refills the panel, but zeile_gewechselt ignores it while an edit is pending.
    // daten_lesen blocks this signal and fills the panel itself.
    connect(m_grdStarter->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmMain::zeile_gewechselt);
    // Re-read after a change elsewhere: the grid stayed on its participant and
    // refilled the panel through zeile_gewechselt; only an emptied list and
    // the count are left.
    connect(m_modell, &Tabellenmodellbasis::nachgelesen, this, [this] {
        if (m_modell->rowCount() == 0 && !m_geaendert)
            panel_fuellen();
        // The count replaces whatever panel 1 showed, including the tournament text set by
        // set_statusbar.
        m_lblPanel1->setText(QStringLiteral(" Ausgewählte Datensätze: ") + QString::number(m_modell->rowCount()));
    });
    haupt->addWidget(m_grdStarter, 1);

    // Edit panel and field activations side by side
    auto *unten = new QHBoxLayout;
    m_grpEingabe = new QGroupBox(QStringLiteral("Datensatz ändern"), zentral);
    m_grpEingabe->setObjectName(QStringLiteral("grpEingabe"));
    auto *g = new QGridLayout(m_grpEingabe);
    m_edtAKID = auswahlfeld_einrichten(eingabefeld(m_grpEingabe, "edtAKID"));
    m_edtNAME = eingabefeld(m_grpEingabe, "edtNAME");
    m_edtVNAM = eingabefeld(m_grpEingabe, "edtVNAM");
    m_edtGEWK = auswahlfeld_einrichten(eingabefeld(m_grpEingabe, "edtGEWK"));
    m_edtLOS = auswahlfeld_einrichten(eingabefeld(m_grpEingabe, "edtLOS"));
    m_edtSETZ = eingabefeld(m_grpEingabe, "edtSETZ");
    m_edtVEREIN = eingabefeld(m_grpEingabe, "edtVEREIN");
    m_edtVERBAND = eingabefeld(m_grpEingabe, "edtVERBAND");
    m_edtTEXT = eingabefeld(m_grpEingabe, "edtTEXT");
    m_edtSTNR = eingabefeld(m_grpEingabe, "edtSTNR");
    m_edtJG = eingabefeld(m_grpEingabe, "edtJG");
    m_edtGEWN = auswahlfeld_einrichten(eingabefeld(m_grpEingabe, "edtGEWN"));
    m_edtPLTZ = eingabefeld(m_grpEingabe, "edtPLTZ");
    const std::pair<QLineEdit *, const char *> laengen[]
        = {{m_edtAKID, "STAKID"}, {m_edtNAME, "STNAME"}, {m_edtVNAM, "STVNAM"},
           {m_edtGEWK, "STGEWK"}, {m_edtPLTZ, "STPLTZ"}, {m_edtTEXT, "STTEXT"}};
    for (const auto &[feld, spalte] : laengen)
        spaltenlaenge_setzen(feld, "starter", spalte);
    // Club, federation and start number are filled by the lot check and the save, not typed.
    // ClickFocus keeps them out of the Tab chain, while a click can still select their text.
    for (QLineEdit *ro : {m_edtVEREIN, m_edtVERBAND, m_edtSTNR}) {
        ro->setReadOnly(true);
        ro->setFocusPolicy(Qt::ClickFocus);
    }
    // Shows in bold red the description of a participant's stat code, as looked up in
    // panel_fuellen.
    m_lblStatus = new QLabel(m_grpEingabe);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    {
        QFont f = m_lblStatus->font();
        f.setBold(true);
        m_lblStatus->setFont(f);
        QPalette p = m_lblStatus->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        m_lblStatus->setPalette(p);
    }
    m_btnKaempfe = knopf(m_grpEingabe, "btnKaempfe", QStringLiteral("Kämpfe"), false);
    m_btnKaempfe->setToolTip(QStringLiteral("Anzeige Kämpfe (bei Listenführung)"));
    // The bout windows register the participant view under the button's name.
    if (Aktionsregister::instanz().vorhanden(QStringLiteral("btnKaempfe")))
        connect(m_btnKaempfe, &QPushButton::clicked, this,
                [this] { Aktionsregister::instanz().ausloesen(QStringLiteral("btnKaempfe"), *this); });
    else
        m_btnKaempfe->setEnabled(false);

    // Six rows of label and field pairs. Age class, weight class and remark span several columns.
    // Name and first name, lot and list place, and club and federation each share one label.
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Altersklasse"), m_edtAKID), 0, 0);
    g->addWidget(m_edtAKID, 0, 1, 1, 2);
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Start-Nr."), m_edtSTNR), 0, 3);
    g->addWidget(m_edtSTNR, 0, 4);
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Name, Vorname"), m_edtNAME), 1, 0);
    g->addWidget(m_edtNAME, 1, 1);
    g->addWidget(m_edtVNAM, 1, 2);
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Jahrgang"), m_edtJG), 1, 3);
    g->addWidget(m_edtJG, 1, 4);
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Gewichtsklasse"), m_edtGEWK), 2, 0);
    g->addWidget(m_edtGEWK, 2, 1, 1, 2);
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Gewicht"), m_edtGEWN), 2, 3);
    g->addWidget(m_edtGEWN, 2, 4);
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Los-Nr./Liste"), m_edtLOS), 3, 0);
    g->addWidget(m_edtLOS, 3, 1);
    g->addWidget(m_edtSETZ, 3, 2);
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Platz "), m_edtPLTZ), 3, 3);
    g->addWidget(m_edtPLTZ, 3, 4);
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Verein, Verband"), m_edtVEREIN), 4, 0);
    g->addWidget(m_edtVEREIN, 4, 1);
    g->addWidget(m_edtVERBAND, 4, 2);
    g->addWidget(m_lblStatus, 4, 3);
    g->addWidget(m_btnKaempfe, 4, 4);
    g->addWidget(beschriftung(m_grpEingabe, QStringLiteral("Bemerkung"), m_edtTEXT), 5, 0);
    g->addWidget(m_edtTEXT, 5, 1, 1, 4);
    unten->addWidget(m_grpEingabe, 1);

    m_grpAktivierung = new QGroupBox(QStringLiteral("Aktivierung Eingabefelder"), zentral);
    m_grpAktivierung->setObjectName(QStringLiteral("grpAktivierung"));
    auto *a = new QVBoxLayout(m_grpAktivierung);
    // clicked, not toggled, is connected, so setChecked in feldaktivierung_anwenden does not write
    // the activations back to the database.
    auto box = [this, a](const char *text, const char *name) {
        auto *c = new QCheckBox(QString::fromUtf8(text), m_grpAktivierung);
        c->setObjectName(QString::fromLatin1(name));
        a->addWidget(c);
        connect(c, &QCheckBox::clicked, this, &TfrmMain::feldaktivierung_geklickt);
        return c;
    };
    m_chkJG = box("Jahrgang", "chkJG");
    m_chkGEWN = box("Körpergewicht", "chkGEWN");
    m_chkPLTZ = box("Platz (Ergebnis)", "chkPLTZ");
    m_chkTEXT = box("Bemerkung (Text)", "chkTEXT");
    m_chkSETZ = box("Fester Listenplatz", "chkSETZ");
    a->addStretch();
    unten->addWidget(m_grpAktivierung);
    haupt->addLayout(unten);

    // Button row
    auto *knoepfe = new QHBoxLayout;
    m_btnSpeichern = knopf(zentral, "btnSpeichern", QStringLiteral("&Speichern"), false);
    m_btnNeu = knopf(zentral, "btnNeu", QStringLiteral("&Neuer Satz"), false);
    m_btnKopieren = knopf(zentral, "btnKopieren", QStringLiteral("&Kopieren"), false);
    m_btnLoeschen = knopf(zentral, "btnLoeschen", QStringLiteral("&Löschen"), false);
    m_btnAbbrechen = knopf(zentral, "btnAbbrechen", QStringLiteral("&Abbrechen"), false);
    for (QPushButton *b : {m_btnSpeichern, m_btnNeu, m_btnKopieren, m_btnLoeschen, m_btnAbbrechen})
        knoepfe->addWidget(b);
    knoepfe->addStretch();
    haupt->addLayout(knoepfe);
    connect(m_btnSpeichern, &QPushButton::clicked, this, &TfrmMain::speichern);
    connect(m_btnNeu, &QPushButton::clicked, this, &TfrmMain::neuer_satz);
    connect(m_btnKopieren, &QPushButton::clicked, this, &TfrmMain::kopieren);
    connect(m_btnLoeschen, &QPushButton::clicked, this, &TfrmMain::loeschen);
    connect(m_btnAbbrechen, &QPushButton::clicked, this, &TfrmMain::abbrechen);

    setCentralWidget(zentral);

    // Typing into the panel starts an edit; leaving some fields checks them.
    for (QLineEdit *e :
         {m_edtAKID, m_edtNAME, m_edtVNAM, m_edtGEWK, m_edtLOS, m_edtSETZ, m_edtTEXT, m_edtJG, m_edtGEWN, m_edtPLTZ}) {
        // textEdited fires only on user input. setText in panel_schreiben and in the pickers
        // therefore never starts an edit by itself, and the pickers call setze_geaendert
        // explicitly.
        connect(e, &QLineEdit::textEdited, this, [this] { setze_geaendert(true); });
        e->installEventFilter(this);
    }
    // Enter moves on; in the place and weight fields it completes and saves.
    for (QLineEdit *e : {m_edtAKID, m_edtNAME, m_edtVNAM, m_edtGEWK, m_edtLOS, m_edtSETZ, m_edtTEXT, m_edtJG})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    for (QLineEdit *e : {m_edtPLTZ, m_edtGEWN})
        connect(e, &QLineEdit::returnPressed, this, [this] {
            // The place text is completed even when Enter was pressed in the weight field, just as
            // feld_verlassen treats both fields alike.
            m_edtPLTZ->setText(platz_ergaenzen(m_edtPLTZ->text()));
            speichern();
        });
    // A right-click on the weight class runs gewk_rechtsklick instead of showing the line edit's
    // own menu.
    m_edtGEWK->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_edtGEWK, &QWidget::customContextMenuRequested, this, &TfrmMain::gewk_rechtsklick);

    // Keyboard order: search, grid, panel, buttons, activations.
    const QList<QWidget *> reihenfolge
        = {m_edtSuchAK,   m_edtSuchName,  m_edtSuchGewk, m_edtSuchLos, m_btnSuchen,    m_btnNeueSuche, m_btnReconnect,
           m_grdStarter,  m_edtAKID,      m_edtNAME,     m_edtVNAM,    m_edtGEWK,      m_edtLOS,       m_edtSETZ,
           m_edtTEXT,     m_edtJG,        m_edtGEWN,     m_edtPLTZ,    m_btnSpeichern, m_btnNeu,       m_btnKopieren,
           m_btnLoeschen, m_btnAbbrechen, m_chkJG,       m_chkGEWN,    m_chkPLTZ,      m_chkTEXT,      m_chkSETZ};
    // Each widget is linked to the next, starting with the first pair at i = 1. The read-only
    // fields and the Kämpfe button are not in the chain.
    for (qsizetype i = 1; i < reihenfolge.size(); ++i)
        setTabOrder(reihenfolge.at(i - 1), reihenfolge.at(i));

    // Status bar: tournament or selection count, user.
    m_lblPanel1 = new QLabel(this);
    m_lblPanel1->setObjectName(QStringLiteral("lblPanel1"));
    m_lblPanel1->setFixedWidth(220);
    m_lblPanel2 = new QLabel(this);
    m_lblPanel2->setObjectName(QStringLiteral("lblPanel2"));
    m_lblPanel2->setFixedWidth(150);
    // Notes on the last action (a participant saved outside the search).
    m_lblHinweis = new QLabel(this);
    m_lblHinweis->setObjectName(QStringLiteral("lblHinweis"));
    // A long name never widens the window; the tip shows the whole note.
    m_lblHinweis->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(m_lblPanel1);
    statusBar()->addWidget(m_lblPanel2);
    statusBar()->addWidget(m_lblHinweis, 1);

    // One start-number dialog is kept for the window's life. Its showEvent clears it on every
    // exec, so auffinden can reuse it.
    m_frmStnr = new TfrmEingabe_STNR(this);
    resize(1000, 700);
}

namespace {

// The menu skeleton. An entry with a name is connected to the handler its
// subsystem registered under that name (or to one of the main window's own);
// without a handler it is present but disabled. An entry without text is a
// separator; "> Text" opens a submenu of the current menu, "<" closes it.
struct Eintrag {
    // UTF-8 caption. "> " opens a submenu, and its first two characters are dropped from the
    // submenu's title.
    const char *text;
    // Object name of the action and the key into the window's own handlers and the registry. It
    // stays null for separators and submenu markers, which never read it.
    const char *name = nullptr;
    // Empty by default, and then no shortcut is set.
    QKeySequence taste = {};
};

struct Menue {
    const char *text;
    const char *name;
    std::vector<Eintrag> eintraege;
};

// Returned by value. Submenus nest only one level deep, because each "> " submenu is added to the
// top menu and "<" returns there.
std::vector<Menue> menuegeruest()
{
    return {
        {"&Datei",
         "mnuDatei",
         {{"Wettkampf laden", "mnuWettkampfLaden", QKeySequence(Qt::SHIFT | Qt::Key_F2)},
          {"&Bearbeiten", "mnuWettkampfBearbeiten"},
          {"Wettkampf &löschen", "mnuWettkampfLoeschen"},
          {""},
          {"Datensicherung", "mnuDatensicherung"},
          {""},
          {"&Programm beenden", "mnuBeenden"}}},
        {"&Bearbeiten",
         "mnuBearbeiten",
         {{"&Auffinden", "mnuAuffinden", QKeySequence(Qt::Key_F2)},
          {"&Übersicht", "mnuUebersicht", QKeySequence(Qt::Key_F5)},
          {"Wiegen", "mnuWiegen", QKeySequence(Qt::Key_F8)},
          {"&Vereine", "mnuVereine"},
          {"Teilnehmer zählen", "mnuTeilnehmerZaehlen"},
          {"Losen", "mnuLosen"},
          {"Einteilung Gewichtsklassen", "mnuEinteilung"},
          {"Altersklassen", "mnuAltersklassen"},
          {"&Tabellen", "mnuTabellen"},
          {""},
          {"Löschen (Auswahl)", "mnuLoeschenAuswahl"}}},
        {"D&rucken",
         "mnuDrucken",
         {{"Wettkampflisten", "mnuWettkampflisten", QKeySequence(Qt::Key_F6)},
          {"> Teilnehmerlisten"},
          {"Name und Gewicht", "mnuListeNameGewicht"},
          {"Liste pro Gew.-Klasse", "mnuListeProGewk"},
          {"<"},
          {"> Listen Endkämpfe"},
          {"Liste Finalkämpfe", "mnuListeFinale"},
          {"Liste Kampf um Platz3", "mnuListePlatz3"},
          {"<"},
          {""},
          {"Startkarte einzeln", "mnuStartkarte", QKeySequence(Qt::SHIFT | Qt::Key_F12)},
          {"Startkarte nach Auswahl", "mnuStartkarteAuswahl"},
          {"Startkarte nach Auswahl A4", "mnuStartkarteAuswahlA4"},
          {""},
          {"Wiegelisten (komplett)", "mnuWiegelisten"},
          {"Wiegeliste (blanko)", "mnuWiegelisteBlanko"},
          {""},
          {"Startgeldbelege (komplett)", "mnuStartgeldbelege"},
          {"Startgeldbeleg (blanko)", "mnuStartgeldbelegBlanko"},
          {"Meldeliste Vereine", "mnuMeldelisteVereine"},
          {""},
          {"Urkunde (einzeln)", "mnuUrkunde"},
          {"Urkunde (Auswahl)", "mnuUrkundeAuswahl"},
          {""},
          {"Drucker wählen", "mnuDruckerWaehlen"},
          {"Barcode-Label", "mnuBarcodeLabel"},
          {"Umsetzung Sonderzeichen", "mnuSonderzeichen"}}},
        {"&Wettkampf",
         "mnuWettkampf",
         {{"&Listenführung", "mnuListenfuehrung"},
          {"&Tabelle berechnen", "mnuTabelleBerechnen"},
          {"&Anzeigetafel", "mnuAnzeigetafel"},
          {"&Vorschau", "mnuVorschau"},
          {"Vorschau &einrichten", "mnuVorschauEinrichten"},
          {"&Mattenbelegung", "mnuMattenbelegung"},
          {"&Streichung (aktueller Starter)", "mnuStreichung"}}},
        {"A&uswertung",
         "mnuAuswertung",
         {{"Ergebnisliste", "mnuErgebnisliste"},
          {"Teamwertung", "mnuTeamwertung"},
          {"Medaillenspiegel LV", "mnuMedaillenspiegel"},
          {"Export Los-Liste", "mnuExportLosliste"}}},
        {"&Extras",
         "mnuExtras",
         {{"Export Wettkampf", "mnuExportWettkampf"},
          {"Export Altersklasse", "mnuExportAltersklasse"},
          {"Export Judokas (lt. Auswahl)", "mnuExportJudokas"},
          {"Export WK-Listen", "mnuExportWKListen"},
          {""},
          {"Import Wettkampf (neu)", "mnuImportWettkampfNeu"},
          {"Import Wettkampf (Mischen)", "mnuImportWettkampfMischen"},
          {""},
          {"Download DAZ-Vereine", "mnuDownloadVereine"},
          {""},
          {"Import Meldungen (univ.)", "mnuImportUniv"},
          {"Import Meldungen  (Struktur)", "mnuImportStruktur"},
          {"Import Meldungen (DEM)", "mnuImportDEM"}}},
        {"&Hilfe", "mnuHilfe", {{"Info", "mnuInfo"}}},
    };
}

} // namespace

// Handler precedence: the window's own map first, then the registry, otherwise the action is
// disabled. A name found in both is therefore served by the window.
void TfrmMain::menue_aufbauen()
{
    // The main window's own entries; everything else comes from the registry.
    const std::map<QString, std::function<void()>> eigene = {
        {QStringLiteral("mnuWettkampfLaden"),
         [this] {
             wettkampf_laden();
         }},
        {QStringLiteral("mnuWettkampfLoeschen"),
         [this] {
             wettkampf_loeschen();
         }},
        {QStringLiteral("mnuBeenden"),
         [this] {
             programm_ende();
         }},
        {QStringLiteral("mnuAuffinden"),
         [this] {
             auffinden();
         }},
        {QStringLiteral("mnuTeilnehmerZaehlen"),
         [this] {
             teilnehmer_zaehlen_menue();
         }},
        {QStringLiteral("mnuLoeschenAuswahl"),
         [this] {
             auswahl_loeschen_menue();
         }},
    };
    const Aktionsregister &register_ = Aktionsregister::instanz();
    for (const Menue &m : menuegeruest()) {
        QMenu *menue = menuBar()->addMenu(QString::fromUtf8(m.text));
        menue->setObjectName(QString::fromLatin1(m.name));
        QMenu *ziel = menue;
        for (const Eintrag &e : m.eintraege) {
            const QString text = QString::fromUtf8(e.text);
            if (text.isEmpty()) {
                ziel->addSeparator();
            } else if (text.startsWith(u'>')) {
                // The new submenu becomes the target of the following entries until "<" or the end
                // of the menu.
                ziel = menue->addMenu(text.mid(2));
            } else if (text == u"<") {
                ziel = menue;
            } else {
                QAction *a = ziel->addAction(text);
                const QString name = QString::fromLatin1(e.name);
                a->setObjectName(name);
                if (!e.taste.isEmpty())
                    a->setShortcut(e.taste);
                if (const auto it = eigene.find(name); it != eigene.end()) {
                    connect(a, &QAction::triggered, this, it->second);
                } else if (register_.vorhanden(name)) {
                    // The name is captured by value and passed to the registry when the action
                    // fires, together with the window as the handler's context.
                    connect(a, &QAction::triggered, this,
                            [this, name] { Aktionsregister::instanz().ausloesen(name, *this); });
                } else {
                    a->setEnabled(false);
                }
            }
        }
    }
    // Looked up by object name after the loop. starten disables both actions through these
    // pointers, so the skeleton must keep both entries.
    m_mnuBarcode = findChild<QAction *>(QStringLiteral("mnuBarcodeLabel"));
    m_mnuSonderzeichen = findChild<QAction *>(QStringLiteral("mnuSonderzeichen"));
}

// The dialog lives in its own block, so it is destroyed before the follow-up. With no current
// tournament afterwards, the load dialog runs again, and it ends the program if there is still
// none. A different current tournament is taken over.
void TfrmMain::wettkampf_loeschen()
{
    const QString vorher = zustand().aktueller_wettkampf;
    {
        TfrmWKLaden dlg(this, true);
        dlg.exec();
    }
    if (aktueller_wettkampf_nr() <= 0)
        wettkampf_laden();
    else if (zustand().aktueller_wettkampf != vorher)
        wettkampf_uebernehmen(); // a double-click chose another tournament
}

// ---- What menu handlers see of the main window ---------------------------------------

QWidget *TfrmMain::eltern()
{
    return this;
}

Registerstand TfrmMain::registerstand() const
{
    // A snapshot for handlers: the four search texts, the panel's start number as converted by
    // nur_ziffern, and the panel's age class.
    return {m_edtSuchAK->text(),
            m_edtSuchName->text(),
            m_edtSuchGewk->text(),
            m_edtSuchLos->text(),
            int(nur_ziffern(m_edtSTNR->text())),
            m_edtAKID->text()};
}

void TfrmMain::neu_lesen(int stnr)
{
    // A positive start number is written to the panel and flagged, so daten_lesen places the grid
    // on it. A number of 0 or less just re-reads and lands on the first row.
    if (stnr > 0) {
        m_edtSTNR->setText(QString::number(stnr));
        m_nachSpeichernPositionieren = true;
    }
    daten_lesen();
}

void TfrmMain::suche_setzen(const Registerstand &suche)
{
    // All four fields are set before one single search. daten_lesen normalises them, so the fields
    // may end up showing other texts than the ones passed.
    m_edtSuchAK->setText(suche.altersklasse);
    m_edtSuchName->setText(suche.name);
    m_edtSuchGewk->setText(suche.gewichtsklasse);
    m_edtSuchLos->setText(suche.los);
    daten_lesen();
}

void TfrmMain::wettkampf_gewechselt()
{
    wettkampf_uebernehmen();
}

void TfrmMain::beschaeftigt(bool an)
{
    warten(an);
}

bool TfrmMain::teilnehmer_uebernehmen(const NeuerTeilnehmer &t)
{
    // The weigh-in loop: a new row with what the weigh-in took, saved with
    // the register's own checks. A refused save stays in the panel.
    zustand().auffinden_weiter = false;
    // wiegen_weiter is set before neuer_satz so that neuer_satz leaves the focus alone. speichern
    // clears it again when the save is refused.
    zustand().wiegen_weiter = true;
    neuer_satz();
    m_edtAKID->setText(t.altersklasse);
    m_edtNAME->setText(t.name);
    m_edtVNAM->setText(t.vorname);
    m_edtGEWK->setText(t.gewichtsklasse);
    m_edtGEWN->setText(t.gewicht);
    m_edtJG->setText(t.jahrgang);
    QString los = t.los;
    QString name, verband;
    // The lot check runs on a copy and is used for the club name and federation. The field
    // receives t.los as given.
    pruefen_losnummer(dm(), aktueller_wettkampf_nr(), los, false, nullptr, name, verband);
    m_edtLOS->setText(t.los);
    m_edtVEREIN->setText(name);
    m_edtVERBAND->setText(verband);
    speichern();
    // True when the panel no longer holds an edit: after a store, daten_lesen clears the flag.
    // Refusals other than message 21010 leave it set.
    return !m_geaendert;
}

void TfrmMain::gewicht_uebernehmen(const QString &gewicht, const QString &gewichtsklasse)
{
    // An empty weight keeps the weight class as it is. Either way the panel counts as edited, so
    // the operator must save or cancel.
    m_edtGEWN->setText(gewicht);
    if (!gewicht.isEmpty())
        m_edtGEWK->setText(gewichtsklasse);
    setze_geaendert(true);
}

// ---- Start-up ------------------------------------------------------------------------

void TfrmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Start-up runs only on the first show, and only when m_startablauf is set. Later shows, after
    // hiding or minimising, do nothing.
    if (m_gestartet || !m_startablauf)
        return;
    m_gestartet = true;
    // After the window is on screen, so message boxes have their owner.
    QTimer::singleShot(0, this, &TfrmMain::starten);
}

void TfrmMain::starten()
{
    // The info window is closed and deleted before anything else, so it does not sit over the
    // messages and dialogs that follow.
    flash_screen(false);
    // A failed database check ends the program before any tournament is read.
    if (!check_db()) {
        programm_ende();
        return;
    }
    // Widens the window, if needed, so panel and activations fit side by side with 90 pixels to
    // spare. The height stays.
    resize(std::max(width(), m_grpEingabe->sizeHint().width() + m_grpAktivierung->sizeHint().width() + 90), height());
    zustand().benutzer = windows_benutzer();
    zustand().drucker_index = 4765;
    zustand().aktueller_wettkampf = QStringLiteral("0");
    setWindowTitle(QStringLiteral("OBITRACK"));
    zustand().meldungs_titel = QStringLiteral("OBITRACK");

    wettkampf_laden();
    if (aktueller_wettkampf_nr() <= 0)
        return; // the program is ending (19903)
    m_nachSpeichernPositionieren = false;
    // The focus goes to the name search unless the panel already holds an edit.
    if (!m_geaendert)
        m_edtSuchName->setFocus();

    // Label printing starts switched off, and so do its two menu entries.
    zustand().etiketten_aktiv = false;
    m_mnuBarcode->setEnabled(false);
    m_mnuSonderzeichen->setEnabled(false);

    // An ini value of "1" maximises the window. Otherwise the kept geometry is restored, and when
    // there is none the window goes to 100,100 and is kept on screen.
    if (ini_lesen(QStringLiteral("anzeige"), QStringLiteral("str_prg_max")) == QStringLiteral("1")) {
        move(x(), 0);
        showMaximized();
    } else if (!geometrie_wiederherstellen()) {
        move(100, 100);
        Fensterregeln::auf_bildschirm(this);
    }
    zustand().blau_oben = ini_lesen(QStringLiteral("anzeige"), QStringLiteral("blau_oben")) == QStringLiteral("1");
}

namespace {
// Where the main window keeps its size and position between runs; a file of
// its own, since the program never writes obitrack.ini.
QSettings fenster_einstellungen()
{
    // A fresh QSettings is made on each call. QSettings writes pending values when it is
    // destroyed, so the temporary in closeEvent still stores the geometry.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("obitrack"), QStringLiteral("fenster"));
}
} // namespace

bool TfrmMain::geometrie_wiederherstellen()
{
    // An empty value (nothing kept yet) or a geometry that restoreGeometry rejects returns false,
    // so starten falls back to a fixed position.
    const QByteArray g = fenster_einstellungen().value(QStringLiteral("hauptfenster/geometrie")).toByteArray();
    if (g.isEmpty() || !restoreGeometry(g))
        return false;
    // The screen may be smaller than when the size was kept.
    if (!isMaximized())
        Fensterregeln::auf_bildschirm(this);
    return true;
}

void TfrmMain::closeEvent(QCloseEvent *e)
{
    // Only a window that went through start-up stores its geometry.
    if (m_gestartet)
        fenster_einstellungen().setValue(QStringLiteral("hauptfenster/geometrie"), saveGeometry());
    QMainWindow::closeEvent(e);
}

bool TfrmMain::check_db()
{
    DbPruefung pruefung;
    // The upgrade callback shows the conversion dialog from the current version to the target
    // version. It returns the version the dialog reports as reached.
    pruefung.upgrade = [this](Tdm &, int aktuell, int ziel) {
        TfrmDB_Convert dlg(aktuell, ziel, this);
        dlg.exec();
        return dlg.erreichteVersion();
    };
    return obi::check_db(dm(), pruefung);
}

void TfrmMain::programm_ende()
{
    // Every change is already stored; nothing to ask or save. Closing the
    // main window ends the program.
    close();
}

// With zeigen, the info window is shown and hidden two seconds later; the timer is tied to that
// window. Without zeigen, the window is closed and deleted. A null pointer returns at once either
// way.
void TfrmMain::flash_screen(bool zeigen)
{
    if (!m_frmInfo)
        return;
    if (zeigen) {
        m_frmInfo->show();
        QTimer::singleShot(2000, m_frmInfo.data(), &QWidget::hide);
        return;
    }
    m_frmInfo->close();
    delete m_frmInfo.data();
}

void TfrmMain::wettkampf_laden()
{
    // The dialog handed over at start-up is preferred, and otherwise a local one is used. The
    // outcome is read only from aktueller_wettkampf_nr() afterwards.
    if (m_frmWKLaden) {
        m_frmWKLaden->exec();
    } else {
        TfrmWKLaden dlg(this);
        dlg.exec();
    }
    // Still no tournament after the dialog: the program ends.
    if (aktueller_wettkampf_nr() <= 0) {
        zeige_meldung(19903);
        programm_ende();
        return;
    }
    wettkampf_uebernehmen();
}

void TfrmMain::wettkampf_uebernehmen()
{
    // Order: status bar and title first, then the new tournament's activations, then an empty
    // search and a fresh read placed on the first row.
    set_statusbar();
    feldaktivierung_anwenden();
    suchfelder_leeren();
    m_nachSpeichernPositionieren = false;
    daten_lesen();
}

void TfrmMain::set_statusbar()
{
    m_lblPanel1->setText(QStringLiteral(" Wettkampf: ") + zustand().aktueller_wettkampf);
    m_lblPanel2->setText(QStringLiteral(" Benutzer: ") + zustand().benutzer);
    titel_setzen();
}

void TfrmMain::titel_setzen()
{
    // Example: a version starting with "5" and tournament 12 named "Open" give the title
    // "OBITRACK5 - Nr. 12 - Open". Without a tournament only "OBITRACK5" shows.
    const QString programm = QStringLiteral("OBITRACK") + QString::fromLatin1(programm_version).left(1);
    const int nr = aktueller_wettkampf_nr();
    if (nr <= 0) {
        setWindowTitle(programm);
        return;
    }
    // The name as stored, so a renamed tournament shows its new name; the
    // number tells two of the same name apart.
    const QString name = dm().get_WKName(QString::number(nr));
    // An empty name from the database keeps the name last shown.
    if (!name.isEmpty())
        zustand().aktueller_wettkampfname = name;
    setWindowTitle(programm + QStringLiteral(" - Nr. ") + QString::number(nr) + QStringLiteral(" - ")
                   + zustand().aktueller_wettkampfname);
}

void TfrmMain::btnReconnectClick()
{
    // The grid is re-read only when the new connection succeeds. A failure leaves the grid as it
    // was.
    if (db_neu_verbinden(dm()))
        daten_lesen();
}

void TfrmMain::warten(bool an)
{
    // Created on first use when no wait window was handed over at start-up.
    if (!m_frmWarten)
        m_frmWarten = new TfrmWarten(this);
    if (!an) {
        m_frmWarten->hide();
        return;
    }
    m_frmWarten->show();
    m_frmWarten->raise();
    // Let the window paint before the long work starts.
    QEventLoop schleife;
    QTimer::singleShot(200, &schleife, &QEventLoop::quit);
    // ExcludeUserInputEvents keeps clicks and keys from acting during the 200 ms pause. They stay
    // queued and are handled later.
    schleife.exec(QEventLoop::ExcludeUserInputEvents);
}

QString TfrmMain::getDate(const QString &titel, bool vergangenheitErlaubt)
{
    TfrmGetDate dlg(titel, vergangenheitErlaubt, this);
    dlg.exec();
    // The dialog's date text, empty when the dialog was cancelled.
    return dlg.datum();
}

TfrmEingabe_STNR *TfrmMain::stnrDialog()
{
    return m_frmStnr;
}

// ---- List ------------------------------------------------------------------------------

Suchfelder TfrmMain::suchfelder() const
{
    return {m_edtSuchAK->text(), m_edtSuchName->text(), m_edtSuchGewk->text(), m_edtSuchLos->text()};
}

void TfrmMain::suchfelder_leeren()
{
    for (QLineEdit *e : {m_edtSuchAK, m_edtSuchName, m_edtSuchGewk, m_edtSuchLos})
        e->clear();
}

void TfrmMain::neue_suche()
{
    suchfelder_leeren();
    daten_lesen();
}

int TfrmMain::aktuelle_zeile() const
{
    const QModelIndex i = m_grdStarter->currentIndex();
    // -1 means there is no current row, for example in an empty list.
    return i.isValid() ? i.row() : -1;
}

void TfrmMain::daten_lesen()
{
    // Normalised search texts are written back, so the fields show what was actually searched.
    Suchfelder s = suchfelder();
    suchfelder_normalisieren(s);
    m_edtSuchAK->setText(s.altersklasse);
    m_edtSuchName->setText(s.name);
    m_edtSuchGewk->setText(s.gewichtsklasse);
    m_edtSuchLos->setText(s.los);

    m_lblHinweis->clear();
    m_lblHinweis->setToolTip(QString());
    const int wknr = aktueller_wettkampf_nr();
    // The selection is also kept in the shared auswahl_bedingung(), next to the model's own copy.
    const SqlTeil auswahl = teilnehmer_auswahl(dm(), wknr, s);
    auswahl_bedingung() = auswahl;
    // Read before the re-read, because panel_fuellen below overwrites the start-number field.
    const qint64 gemerkt = nur_ziffern(m_edtSTNR->text());
    // The reader captures the selection by value. Later re-reads by the model, after changes
    // elsewhere, therefore repeat this same search.
    m_modell->setze_leser([auswahl] { return teilnehmer_lesen(dm(), auswahl); });
    if (!m_modell->lesen())
        zeige_meldung(19902);

    // The default is the first row, or -1 when the list is empty. Only with
    // m_nachSpeichernPositionieren is the remembered start number looked for: after saving 57 the
    // grid lands on 57 if the search shows it, and otherwise on row 0.
    int zeile = m_modell->rowCount() > 0 ? 0 : -1;
    if (m_nachSpeichernPositionieren) {
        for (int i = 0; i < m_modell->rowCount(); ++i)
            if (m_modell->zeile(i).stnr == gemerkt) {
                zeile = i;
                break;
            }
    }
    // The flag is one-shot: it is cleared whether or not the row was found.
    m_nachSpeichernPositionieren = false;

    // A re-read always ends in change mode, also after saving a new participant.
    m_modus = QStringLiteral("U");
    {
        // Blocked so that currentRowChanged does not reach zeile_gewechselt. That slot would
        // return early while m_geaendert is still set from the edit just saved. The panel is
        // filled explicitly below instead.
        const QSignalBlocker sperre(m_grdStarter->selectionModel());
        if (zeile >= 0) {
            m_grdStarter->setCurrentIndex(m_modell->index(zeile, 0));
            m_grdStarter->scrollTo(m_modell->index(zeile, 0));
        } else {
            m_grdStarter->setCurrentIndex({});
        }
    }
    // The selection model's signals were blocked, so the view repaints here.
    m_grdStarter->viewport()->update();
    panel_fuellen();
    // After the panel is filled, the edit state is dropped. This re-enables grid, search bar and
    // row buttons and ends the model's hold.
    setze_geaendert(false);
    m_lblPanel1->setText(QStringLiteral(" Ausgewählte Datensätze: ") + QString::number(m_modell->rowCount()));
}

void TfrmMain::zeile_gewechselt()
{
    // During an edit a row change leaves the panel alone, so typed values are never replaced.
    if (m_geaendert)
        return;
    m_modus = QStringLiteral("U");
    panel_fuellen();
    setze_geaendert(false);
}

// ---- Panel ------------------------------------------------------------------------------

void TfrmMain::panel_schreiben(const TeilnehmerEingabe &e)
{
    // Writes all thirteen fields with setText, which emits no textEdited, so filling the panel
    // never starts an edit.
    m_edtAKID->setText(e.akid);
    m_edtSTNR->setText(e.stnr);
    m_edtNAME->setText(e.name);
    m_edtVNAM->setText(e.vnam);
    m_edtJG->setText(e.jg);
    m_edtGEWK->setText(e.gewk);
    m_edtLOS->setText(e.los);
    m_edtGEWN->setText(e.gewn);
    m_edtPLTZ->setText(e.pltz);
    m_edtSETZ->setText(e.setz);
    m_edtTEXT->setText(e.text);
    m_edtVEREIN->setText(e.vename);
    m_edtVERBAND->setText(e.veverb);
}

TeilnehmerEingabe TfrmMain::panel_lesen() const
{
    // The inverse of panel_schreiben. The texts are taken untrimmed, as they stand in the fields.
    TeilnehmerEingabe e;
    e.akid = m_edtAKID->text();
    e.stnr = m_edtSTNR->text();
    e.name = m_edtNAME->text();
    e.vnam = m_edtVNAM->text();
    e.jg = m_edtJG->text();
    e.gewk = m_edtGEWK->text();
    e.los = m_edtLOS->text();
    e.gewn = m_edtGEWN->text();
    e.pltz = m_edtPLTZ->text();
    e.setz = m_edtSETZ->text();
    e.text = m_edtTEXT->text();
    e.vename = m_edtVEREIN->text();
    e.veverb = m_edtVERBAND->text();
    return e;
}

void TfrmMain::panel_fuellen()
{
    const int zeile = aktuelle_zeile();
    // No valid current row, for example an empty list or a cleared index, gives blank fields and
    // no status.
    if (zeile < 0 || zeile >= m_modell->rowCount()) {
        // An empty list: change mode with empty fields.
        panel_schreiben(TeilnehmerEingabe {});
        m_lblStatus->clear();
        return;
    }
    const Teilnehmer &t = m_modell->zeile(zeile);
    TeilnehmerEingabe e = eingabe_aus(t);
    QString los = e.los;
    // The lot check only looks up the club and federation for display. Its copy of the lot is
    // discarded, so the panel shows the stored lot.
    pruefen_losnummer(dm(), aktueller_wettkampf_nr(), los, false, nullptr, e.vename, e.veverb);
    panel_schreiben(e);
    QString status;
    // A stat of 1 or more is shown by its description from the Streichungen table (tabpos rows
    // with TPFIRM '000'). Zero, negative values or a missing row leave the status empty.
    if (t.stat >= 1) {
        const SqlTeil tab = tabname_gleich(dm(), QStringLiteral("TPTAB"), QStringLiteral("Streichungen"));
        // TPKEY is compared with the stat as text, so stat 3 looks for the key '3'.
        auto q = dm().abfrage(QStringLiteral("select TPBEZ from tabpos where TPFIRM = '000' and ") + tab.text
                                  + QStringLiteral(" and TPKEY = ?"),
                              tab.werte + QVariantList {QString::number(t.stat)});
        if (q && q->next())
            status = q->value(0).toString();
    }
    m_lblStatus->setText(status);
}

void TfrmMain::panel_leeren()
{
    // Unlike the empty-list case in panel_fuellen, the fields take leere_eingabe()'s defaults
    // rather than blanks.
    panel_schreiben(leere_eingabe());
    m_lblStatus->clear();
}

void TfrmMain::setze_geaendert(bool an)
{
    // The single switch for the edit state. Save and Cancel follow it, while search bar, grid and
    // row buttons do the opposite, so an edit ends only by saving or cancelling. Callers set
    // m_modus first, because the Kämpfe button and the panel title read it.
    m_geaendert = an;
    m_modell->zurueckhalten(an); // a change elsewhere waits until the edit is saved or dropped
    m_btnSpeichern->setEnabled(an);
    m_btnAbbrechen->setEnabled(an);
    for (QWidget *w :
         std::initializer_list<QWidget *> {m_suchleiste, m_grdStarter, m_btnNeu, m_btnKopieren, m_btnLoeschen})
        w->setEnabled(!an);
    // A participant not saved yet has no bouts to show.
    m_btnKaempfe->setEnabled(Aktionsregister::instanz().vorhanden(QStringLiteral("btnKaempfe"))
                             && !(an && m_modus == QStringLiteral("I")));
    m_grpEingabe->setTitle(m_modus == QStringLiteral("I") ? QStringLiteral("Neuer Datensatz")
                                                          : QStringLiteral("Datensatz ändern"));
}

void TfrmMain::fokus_auf_feld(const QString &feld)
{
    QLineEdit *ziel = nullptr;
    // The keys name panel fields as the checks report them. An unknown key does nothing.
    if (feld == QStringLiteral("AKID"))
        ziel = m_edtAKID;
    else if (feld == QStringLiteral("NAME"))
        ziel = m_edtNAME;
    else if (feld == QStringLiteral("VNAM"))
        ziel = m_edtVNAM;
    else if (feld == QStringLiteral("PLTZ"))
        ziel = m_edtPLTZ;
    else if (feld == QStringLiteral("TEXT"))
        ziel = m_edtTEXT;
    else if (feld == QStringLiteral("JG"))
        ziel = m_edtJG;
    else if (feld == QStringLiteral("GEWK"))
        ziel = m_edtGEWK;
    else if (feld == QStringLiteral("LOS"))
        ziel = m_edtLOS;
    else if (feld == QStringLiteral("SETZ"))
        ziel = m_edtSETZ;
    else if (feld == QStringLiteral("GEWN"))
        ziel = m_edtGEWN;
    if (!ziel)
        return;
    // A refused value in a switched-off field (a year the age class needs)
    // could not be corrected: the field is switched on for it, as the
    // operator would do with its box.
    if (!ziel->isEnabled()) {
        const std::pair<QLineEdit *, QCheckBox *> boxen[] = {{m_edtJG, m_chkJG},
                                                             {m_edtGEWN, m_chkGEWN},
                                                             {m_edtPLTZ, m_chkPLTZ},
                                                             {m_edtTEXT, m_chkTEXT},
                                                             {m_edtSETZ, m_chkSETZ}};
        // Only the five switchable fields can be disabled. Ticking the box and calling
        // feldaktivierung_geklickt stores the activation for the tournament, because setChecked
        // emits no clicked.
        for (const auto &[f, box] : boxen)
            if (f == ziel && !box->isChecked()) {
                box->setChecked(true);
                feldaktivierung_geklickt();
            }
    }
    ziel->setFocus();
    ziel->selectAll();
}

bool TfrmMain::feld_verlassen(QLineEdit *feld)
{
    // Returns whether the focus may leave. Place and weight only complete the place text and never
    // refuse.
    if (feld == m_edtPLTZ || feld == m_edtGEWN) {
        const QString ergaenzt = platz_ergaenzen(m_edtPLTZ->text());
        if (ergaenzt != m_edtPLTZ->text())
            m_edtPLTZ->setText(ergaenzt);
        return true;
    }
    QString schluessel;
    if (feld == m_edtAKID)
        schluessel = QStringLiteral("AKID");
    else if (feld == m_edtNAME)
        schluessel = QStringLiteral("NAME");
    else if (feld == m_edtJG)
        schluessel = QStringLiteral("JGF");
    else if (feld == m_edtGEWK)
        schluessel = QStringLiteral("GEWK");
    else if (feld == m_edtLOS)
        schluessel = QStringLiteral("LOS");
    // Age class, name, year, weight class and lot are checked with their key, and only during an
    // edit. Every other field passes.
    if (schluessel.isEmpty() || !m_geaendert)
        return true;
    FensterAuswahl hilfe(this);
    TeilnehmerEingabe e = panel_lesen();
    // The check may open pickers or the club window through hilfe. The entry is written back
    // whether or not it passed, so the panel shows it as the check left it.
    const Pruefung p = check_zusammen(dm(), aktueller_wettkampf_nr(), e, schluessel, m_modus, &hilfe);
    panel_schreiben(e);
    if (!p.ok) {
        zeige_meldung(p.meldung);
        // Deferred, so the focus moves to the reported field only after the focus change under way
        // has finished.
        QTimer::singleShot(0, this, [this, f = p.feld] { fokus_auf_feld(f); });
    }
    return p.ok;
}

void TfrmMain::speichern()
{
    if (!m_geaendert)
        return;
    // The place is completed before the panel is read, just as on Enter and on leaving the field.
    m_edtPLTZ->setText(platz_ergaenzen(m_edtPLTZ->text()));
    FensterAuswahl hilfe(this);
    TeilnehmerEingabe e = panel_lesen();
    // Stops eventFilter from running field checks on FocusOut while the save may open dialogs or
    // message boxes that take the focus.
    m_pruefeAus = true;
    const Speicherergebnis r = teilnehmer_speichern(dm(), aktueller_wettkampf_nr(), e, m_modus, &hilfe);
    m_pruefeAus = false;
    panel_schreiben(e);
    if (!r.pruefung.ok) {
        zustand().wiegen_weiter = false;
        zeige_meldung(r.pruefung.meldung);
        // Message 21010 drops the edit and moves the focus to New. Every other refused check puts
        // the focus on the named field for correction.
        if (r.pruefung.meldung == 21010) {
            setze_geaendert(false);
            m_btnNeu->setFocus();
        } else {
            fokus_auf_feld(r.pruefung.feld);
        }
        return;
    }
    // The checks passed but the store did not. The message is shown and the edit stays in the
    // panel.
    if (!r.ok) {
        zustand().wiegen_weiter = false;
        zeige_meldung(r.meldung);
        return;
    }
    // The start number, new or kept, places the re-read grid on the saved row.
    m_edtSTNR->setText(QString::number(r.stnr));
    m_nachSpeichernPositionieren = true;
    daten_lesen();
    // Saved, but the search hides it: say so, or the operator thinks it lost.
    if (m_modell->zeile_mit(QVariant(r.stnr)) < 0) {
        m_lblHinweis->setText(QStringLiteral("Start-Nr. %1 (%2, %3) gespeichert - nicht in der aktuellen Suche")
                                  .arg(r.stnr)
                                  .arg(trim_rechts(e.name), trim_rechts(e.vnam)));
        m_lblHinweis->setToolTip(m_lblHinweis->text());
    }
    // In find mode the next start number is asked for at once, after this save's calls have
    // returned.
    if (zustand().auffinden_weiter)
        QTimer::singleShot(0, this, &TfrmMain::auffinden);
}

void TfrmMain::neuer_satz()
{
    // Insert mode is set before setze_geaendert, so the panel title and the Kämpfe button show a
    // new record. Without the weigh-in loop, the focus goes to the name when the age-class search
    // is filled, and otherwise to the age class.
    m_modus = QStringLiteral("I");
    if (!zustand().wiegen_weiter) {
        if (!trim_rechts(m_edtSuchAK->text()).isEmpty())
            m_edtNAME->setFocus();
        else
            m_edtAKID->setFocus();
    }
    panel_leeren();
    setze_geaendert(true);
    // The age class searched for presets the new participant's age class.
    m_edtAKID->setText(m_edtSuchAK->text());
    // An empty search lot keeps "0", which the lot check can read.
    if (!trim_rechts(m_edtSuchLos->text()).isEmpty()) {
        QString los = m_edtSuchLos->text();
        QString name, verband;
        pruefen_losnummer(dm(), aktueller_wettkampf_nr(), los, false, nullptr, name, verband);
        m_edtLOS->setText(los);
        m_edtVEREIN->setText(name);
        m_edtVERBAND->setText(verband);
    }
}

void TfrmMain::kopieren()
{
    // Only a shown participant can be copied; an empty start number or "0" returns. The panel
    // keeps its values and only the mode switches to insert, so saving stores them as a new
    // participant.
    const QString stnr = trim_rechts(m_edtSTNR->text());
    if (stnr.isEmpty() || stnr == QStringLiteral("0"))
        return;
    m_modus = QStringLiteral("I");
    setze_geaendert(true);
    m_edtAKID->setFocus();
}

void TfrmMain::loeschen()
{
    const qint64 stnr = nur_ziffern(m_edtSTNR->text());
    // A start number of 0 or less, or a declined question, deletes nothing.
    if (stnr <= 0 || !frage_ok(QStringLiteral("Den ausgewählten Datensatz löschen ?")))
        return;
    if (!teilnehmer_loeschen(dm(), aktueller_wettkampf_nr(), int(stnr))) {
        zeige_meldung(19902);
        return;
    }
    daten_lesen();
}

void TfrmMain::abbrechen()
{
    // Drops the edit by refilling the panel from the current row. In insert mode that row is the
    // one shown before New or Kopieren.
    m_modus = QStringLiteral("U");
    panel_fuellen();
    setze_geaendert(false);
}

void TfrmMain::auffinden()
{
    // Cleared before the dialog, so cancelling it (start number 0) ends the chain of finds that
    // speichern continues.
    zustand().auffinden_weiter = false;
    m_frmStnr->exec();
    const int stnr = m_frmStnr->stnr();
    if (stnr <= 0)
        return;
    // The search is cleared so an earlier search does not narrow the list. The grid is then placed
    // by start number, with the focus on the weight class.
    suchfelder_leeren();
    zustand().auffinden_weiter = true;
    m_edtSTNR->setText(QString::number(stnr));
    m_nachSpeichernPositionieren = true;
    daten_lesen();
    m_edtGEWK->setFocus();
}

void TfrmMain::teilnehmer_zaehlen_menue()
{
    if (teilnehmer_zaehlen(dm(), aktueller_wettkampf_nr()))
        zeige_meldung(302);
    else
        zeige_meldung(31012);
}

void TfrmMain::auswahl_loeschen_menue()
{
    // Re-read first, so the fields are normalised and the count matches the rows shown.
    daten_lesen();
    const Suchfelder s = suchfelder(); // normalised by daten_lesen
    const int wknr = aktueller_wettkampf_nr();
    const int anzahl = auswahl_loeschen_anzahl(dm(), wknr, s);
    if (anzahl == 0) {
        zeige_meldung(9901);
        return;
    }
    if (!frage_ok(QString::number(anzahl) + QStringLiteral(" angezeigte Datensätze löschen ?")))
        return;
    // The count is passed back so the delete can see whether the selection changed since the
    // question. In that case nothing is deleted and the list is re-read.
    switch (auswahl_loeschen(dm(), wknr, s, anzahl)) {
    case LoeschErgebnis::Geloescht:
        zeige_meldung(308);
        neue_suche();
        break;
    case LoeschErgebnis::Geaendert:
        zeige_text(QStringLiteral("Die Auswahl wurde inzwischen geändert, es wurde nichts gelöscht."),
                   QStringLiteral("W"));
        daten_lesen();
        break;
    case LoeschErgebnis::Fehler:
        zeige_meldung(19902);
        break;
    }
}

// ---- Field activations -----------------------------------------------------------------

void TfrmMain::feldaktivierung_anwenden()
{
    // Activations belong to the tournament. They are read for the current one and applied to boxes
    // and fields alike.
    const Feldaktivierung f = feldaktivierung_lesen(dm(), aktueller_wettkampf_nr());
    const std::pair<QCheckBox *, bool> boxen[] = {{m_chkJG, f.jahrgang},
                                                  {m_chkGEWN, f.gewicht},
                                                  {m_chkPLTZ, f.platz},
                                                  {m_chkTEXT, f.bemerkung},
                                                  {m_chkSETZ, f.setzplatz}};
    for (const auto &[box, an] : boxen)
        box->setChecked(an);
    m_edtJG->setEnabled(f.jahrgang);
    m_edtGEWN->setEnabled(f.gewicht);
    m_edtPLTZ->setEnabled(f.platz);
    m_edtTEXT->setEnabled(f.bemerkung);
    m_edtSETZ->setEnabled(f.setzplatz);
}

void TfrmMain::feldaktivierung_geklickt()
{
    // All five boxes are stored together on each click, then the fields follow them.
    Feldaktivierung f;
    f.jahrgang = m_chkJG->isChecked();
    f.gewicht = m_chkGEWN->isChecked();
    f.platz = m_chkPLTZ->isChecked();
    f.bemerkung = m_chkTEXT->isChecked();
    f.setzplatz = m_chkSETZ->isChecked();
    feldaktivierung_schreiben(dm(), aktueller_wettkampf_nr(), f);
    m_edtJG->setEnabled(f.jahrgang);
    m_edtGEWN->setEnabled(f.gewicht);
    m_edtPLTZ->setEnabled(f.platz);
    m_edtTEXT->setEnabled(f.bemerkung);
    m_edtSETZ->setEnabled(f.setzplatz);
}

// ---- Keys and mouse ----------------------------------------------------------------------

void TfrmMain::picker(QLineEdit *feld)
{
    FensterAuswahl hilfe(this);
    // In the search bar a chosen age class or weight class searches at once; in the panel it
    // starts an edit. The weight-class list always follows the panel's age class, also when
    // picking for the search field.
    if (feld == m_edtAKID || feld == m_edtSuchAK) {
        const auto gewaehlt = hilfe.altersklasse_waehlen(QString());
        if (!gewaehlt)
            return;
        feld->setText(*gewaehlt);
        if (feld == m_edtSuchAK)
            daten_lesen();
        else
            setze_geaendert(true);
    } else if (feld == m_edtGEWK || feld == m_edtSuchGewk) {
        const auto gewaehlt = hilfe.gewichtsklasse_waehlen(trim_rechts(m_edtAKID->text()), QString());
        if (!gewaehlt)
            return;
        feld->setText(*gewaehlt);
        if (feld == m_edtSuchGewk)
            daten_lesen();
        else
            setze_geaendert(true);
    } else if (feld == m_edtLOS) {
        // The lot picker starts from "0" with picking allowed (true and &hilfe). Lot, club and
        // federation are taken only when the check succeeds.
        QString los = QStringLiteral("0");
        QString name, verband;
        if (pruefen_losnummer(dm(), aktueller_wettkampf_nr(), los, true, &hilfe, name, verband)) {
            m_edtLOS->setText(los);
            m_edtVEREIN->setText(name);
            m_edtVERBAND->setText(verband);
            setze_geaendert(true);
        }
    } else if (feld == m_edtSuchLos) {
        // The search lot goes straight to the club window and searches with the chosen lot number.
        if (const auto los = hilfe.verein_anlegen(QStringLiteral("0"))) {
            m_edtSuchLos->setText(*los);
            daten_lesen();
        }
    }
}

void TfrmMain::gewk_rechtsklick()
{
    // Quick reclassification, only for a stored participant in change mode. The chosen class is
    // saved at once.
    if (m_modus != QStringLiteral("U") || nur_ziffern(m_edtSTNR->text()) <= 0)
        return;
    FensterAuswahl hilfe(this);
    const auto gewaehlt = hilfe.gewichtsklasse_waehlen(trim_rechts(m_edtAKID->text()), QString());
    if (!gewaehlt)
        return;
    m_edtGEWK->setText(*gewaehlt);
    setze_geaendert(true);
    speichern();
    if (m_geaendert)
        return; // the save was refused
    // After the save's re-read the current row is the saved participant, if the search still shows
    // it. The grid then moves one row down and stays put on the last row.
    const int zeile = aktuelle_zeile();
    if (zeile >= 0 && zeile + 1 < m_modell->rowCount())
        m_grdStarter->setCurrentIndex(m_modell->index(zeile + 1, 0));
}

bool TfrmMain::eventFilter(QObject *obj, QEvent *e)
{
    auto *feld = qobject_cast<QLineEdit *>(obj);
    if (!feld)
        return QMainWindow::eventFilter(obj, e);
    // The fields where F4 or a double-click open a picker. The weight field's double-click is
    // handled separately below.
    const bool mitPicker = feld == m_edtAKID || feld == m_edtGEWK || feld == m_edtLOS || feld == m_edtSuchAK
        || feld == m_edtSuchGewk || feld == m_edtSuchLos;
    switch (e->type()) {
    case QEvent::KeyPress:
        // F4 on an enabled picker field opens its picker and is consumed.
        if (mitPicker && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4 && feld->isEnabled()) {
            picker(feld);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (mitPicker && feld->isEnabled()) {
            picker(feld);
            return true;
        }
        // The weigh-in reads the scale into the weight field.
        if (feld == m_edtGEWN && feld->isEnabled()) {
            Aktionsregister::instanz().ausloesen(QStringLiteral("waageGewichtLesen"), *this);
            return true;
        }
        break;
    case QEvent::FocusOut: {
        const auto grund = static_cast<QFocusEvent *>(e)->reason();
        // Focus lost to another window or to a popup is not treated as leaving the field. No check
        // runs while a save or another check is in progress.
        if (m_pruefeAus || grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
            break;
        // Cancelling needs no check; every other move does, also towards a button.
        if (QApplication::focusWidget() == m_btnAbbrechen)
            break;
        // Taken before the check, which may move the focus itself. A refused value hands this
        // target widget to klick_verwerfen.
        QWidget *neu = QApplication::focusWidget();
        m_pruefeAus = true;
        const bool ok = feld_verlassen(feld);
        m_pruefeAus = false;
        if (!ok)
            klick_verwerfen(neu);
        break;
    }
    default:
        break;
    }
    // Only F4 and double-clicks on picker fields, and on an enabled weight field, are consumed.
    // Every other event goes on to its target.
    return QMainWindow::eventFilter(obj, e);
}

} // namespace obi

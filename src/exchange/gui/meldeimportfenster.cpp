/*
 * Builds the dialog shared by the registration imports and runs its steps in order: a file is read
 * into a hidden grid, and the grid's rows, edited or not, are then checked or stored. Before every
 * step the header (lot number, age class) is checked again, and only the header that passed is
 * kept in m_gepruefterKopf for verarbeiten to pass on. Reading the file is left to the derived
 * window through datei_einlesen and nach_dem_einlesen. Around each long step the wait indication
 * is on, and it is lifted for every question to the user. Event filters open the pickers on F4 or
 * double click and refit the columns when the grid resizes.
 */
#include "meldeimportfenster.h"

#include "exchange/gui/importwarten.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/gui/auswahlfeld.h"
#include "core/gui/bausteine.h"
#include "core/meldungen.h"
#include "core/zustand.h"
#include "setup/gui/klassenwahl.h"
#include "setup/gui/vereinswahl.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace obi {

namespace {

// Relative widths of grid columns 0 to 10.
constexpr std::array<int, meldespalten + 1> spaltenanteile {1, 2, 2, 4, 3, 2, 1, 4, 2, 2, 4};

// Only a key press counts; the release of F4 passes through unfiltered.
bool taste_f4(QEvent *e)
{
    return e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4;
}

} // namespace

Meldeimportfenster::Meldeimportfenster(QWidget *parent, Meldeart art, const char *name, const QString &titel)
    : QDialog(parent)
    , m_art(art)
    , m_ini(ini_leser())
{
    setObjectName(QLatin1String(name));
    setWindowTitle(titel);
    setModal(true);

    // The three fields with a picker get this filter, so eventFilter sees their F4 presses and
    // double clicks; the destructor removes it again.
    m_edtfn = auswahlfeld_einrichten(eingabefeld(this, "edtfn"));
    m_edtLOS = auswahlfeld_einrichten(eingabefeld(this, "edtLOS", 9));
    m_edtVERN = anzeigefeld(this, "edtVERN");
    m_edtVERB = anzeigefeld(this, "edtVERB");
    m_edtAKID = auswahlfeld_einrichten(eingabefeld(this, "edtAKID"));
    spaltenlaenge_setzen(m_edtAKID, "klassen", "AKAKID");
    // The name and association fields are not filtered; they only show what kopf_pruefen found for
    // the lot number.
    for (QLineEdit *f : {m_edtfn, m_edtLOS, m_edtAKID})
        f->installEventFilter(this);

    m_kopf = new QGridLayout;
    m_kopf->addWidget(beschriftung(this, QStringLiteral("&Dateiname"), m_edtfn), 0, 0);
    m_kopf->addWidget(m_edtfn, 0, 1, 1, 3);
    m_kopf->addWidget(beschriftung(this, QStringLiteral("&Los-Nr./Verein"), m_edtLOS), 1, 0);
    m_kopf->addWidget(m_edtLOS, 1, 1);
    m_kopf->addWidget(m_edtVERN, 1, 2);
    m_kopf->addWidget(m_edtVERB, 1, 3);
    m_kopf->addWidget(beschriftung(this, QStringLiteral("&Altersklasse"), m_edtAKID), 2, 0);
    m_kopf->addWidget(m_edtAKID, 2, 1);
    m_kopf->setColumnStretch(1, 1);
    m_kopf->setColumnStretch(2, 3);
    m_kopf->setColumnStretch(3, 1);

    m_memProtokoll = new QPlainTextEdit(this);
    m_memProtokoll->setObjectName(QStringLiteral("memProtokoll"));
    m_memProtokoll->setReadOnly(true);
    m_memProtokoll->setPlainText(QStringLiteral("Willkommen zum Import ...."));
    auto *lblProtokoll = beschriftung(this, QStringLiteral("&Protokoll "), m_memProtokoll);

    // Column 0 holds the row number, columns 1 to meldespalten the data; grid_lesen and
    // grid_fuellen keep that split.
    m_grdImport = new QTableWidget(0, meldespalten + 1, this);
    m_grdImport->setObjectName(QStringLiteral("grdImport"));
    m_grdImport->setHorizontalHeaderLabels(meldegrid_titel(m_art == Meldeart::Universell));
    m_grdImport->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels, so each row is a single line of text.
    m_grdImport->verticalHeader()->setDefaultSectionSize(m_grdImport->fontMetrics().height() + 6);
    // No horizontal scroll bar, because spalten_breiten fits all columns into the viewport's
    // width.
    m_grdImport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grdImport->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdImport->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    // The filter sits on the viewport, not the table, so the Resize it gets carries the width that
    // spalten_breiten splits up.
    m_grdImport->viewport()->installEventFilter(this);
    // The grid stays hidden until a file has been read; verarbeiten and done treat a hidden grid
    // as one without rows.
    m_grdImport->hide();

    m_btnGO = knopf(this, "btnGO", QStringLiteral("&Import Starten"), false);
    m_btnPruefen = knopf(this, "btnPruefen", QStringLiteral("Daten p&rüfen"), false);
    m_btnSpeichern = knopf(this, "btnSpeichern", QStringLiteral("Daten &speichern"), false);
    m_btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);
    connect(m_btnGO, &QPushButton::clicked, this, &Meldeimportfenster::import_starten);
    connect(m_btnPruefen, &QPushButton::clicked, this, [this] { verarbeiten(false); });
    connect(m_btnSpeichern, &QPushButton::clicked, this, [this] { verarbeiten(true); });
    connect(m_btnBeenden, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_edtLOS, &QLineEdit::returnPressed, this, [this] { kopf_pruefen(); });
    connect(m_edtAKID, &QLineEdit::returnPressed, this, [this] { kopf_pruefen(); });

    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(m_kopf);
    haupt->addWidget(lblProtokoll);
    haupt->addWidget(m_memProtokoll, 1);
    haupt->addWidget(m_grdImport, 4);
    haupt->addLayout(knopfleiste({m_btnGO, m_btnPruefen, m_btnSpeichern}, {m_btnBeenden}));
    resize(1120, 720);
    tabfolge({m_edtfn, m_edtLOS, m_edtAKID, m_grdImport, m_btnGO, m_btnPruefen, m_btnSpeichern, m_btnBeenden});
    m_edtfn->setFocus();
}

Meldeimportfenster::~Meldeimportfenster()
{
    // The filters are removed before the child widgets are destroyed, so no event from them
    // reaches this dialog's eventFilter while it is being torn down.
    for (QObject *o : {static_cast<QObject *>(m_edtfn), static_cast<QObject *>(m_edtLOS),
                       static_cast<QObject *>(m_edtAKID), static_cast<QObject *>(m_grdImport->viewport())})
        o->removeEventFilter(this);
}

QVector<Dateityp> Meldeimportfenster::dateitypen() const
{
    // The default filters offered by datei_waehlen; the empty extension of the last entry lets any
    // file be chosen. A derived window may override the list.
    return {{QStringLiteral("CSV-Dateien"), QStringLiteral("csv")},
            {QStringLiteral("Text-Dateien"), QStringLiteral("txt")},
            {QStringLiteral("Alle Dateien"), {}}};
}

void Meldeimportfenster::protokoll_leeren()
{
    m_memProtokoll->clear();
}

Protokoll Meldeimportfenster::neues_protokoll()
{
    // Every protocol line is appended to the text field; the lambda holds this, so the Protokoll
    // must not be used after the dialog is gone.
    return Protokoll([this](const QString &zeile) { m_memProtokoll->appendPlainText(zeile); });
}

// True when the header passes; false after the message is shown and focus has moved to the field
// at fault.
bool Meldeimportfenster::kopf_pruefen()
{
    Meldekopf kopf;
    kopf.los = m_edtLOS->text();
    kopf.akid = m_edtAKID->text();
    Klassenwahl hilfe(this);
    // The check may rewrite both fields and fills in the club's name and association, so its
    // results are written back to the fields before they are judged.
    const Kopfpruefung p = meldekopf_pruefen(dm(), aktueller_wettkampf_nr(), kopf, &hilfe);
    text_setzen(m_edtLOS, kopf.los);
    text_setzen(m_edtAKID, kopf.akid);
    m_edtVERN->setText(kopf.vename);
    m_edtVERB->setText(kopf.veverb);
    if (p.meldung != 0) {
        zeige_meldung(p.meldung);
        // Any field other than Los is taken to mean the age class field.
        QLineEdit *feld = p.feld == Kopfpruefung::Feld::Los ? m_edtLOS : m_edtAKID;
        feld->setFocus();
        feld->selectAll();
        return false;
    }
    // Only a header that passed is stored; verarbeiten passes this copy, not the raw field texts.
    m_gepruefterKopf = kopf;
    return true;
}

void Meldeimportfenster::import_starten()
{
    // The header is checked first, so a wrong lot number stops the import before any file is asked
    // for.
    if (!kopf_pruefen())
        return;
    // An empty file field opens the picker; if it is cancelled the field stays empty and the
    // import ends without a message.
    if (m_edtfn->text().trimmed().isEmpty())
        datei_waehlen();
    const QString pfad = m_edtfn->text().trimmed();
    if (pfad.isEmpty())
        return;
    protokoll_leeren();
    Protokoll protokoll = neues_protokoll();
    Einlesen ergebnis;
    {
        // The scope ends the wait indication before any message below is shown, so no message
        // waits under a busy cursor.
        Importwarten b(m_warten, true);
        ergebnis = datei_einlesen(pfad, protokoll);
    }
    const std::optional<Meldegrid> &g = ergebnis.grid;
    if (!g) {
        // A numbered message wins over a free warning; with neither, the failure passes without a
        // message.
        if (ergebnis.meldung != 0)
            zeige_meldung(ergebnis.meldung, ergebnis.ursache);
        else if (!ergebnis.warnung.isEmpty())
            zeige_text(ergebnis.warnung, QStringLiteral("W"));
        // Rows of an earlier file must not be saved as if they came from this one.
        m_grdImport->setRowCount(0);
        m_grdImport->hide();
        return;
    }
    grid_fuellen(*g);
    m_grdImport->show();
    // Widths are computed once the grid is shown, from its viewport's width; later resizes
    // recompute them through eventFilter.
    spalten_breiten();
    nach_dem_einlesen(pfad, int(g->size()), protokoll);
}

void Meldeimportfenster::verarbeiten(bool speichern)
{
    if (!kopf_pruefen())
        return;
    // The rows come from the table cells, so edits made in the grid after reading count.
    Meldegrid g = grid_lesen();
    if (m_grdImport->isHidden() || g.isEmpty()) {
        // Message 9901 comes both when no file was read and when the grid has no rows.
        zeige_meldung(9901);
        return;
    }
    protokoll_leeren();
    Protokoll protokoll = neues_protokoll();
    Meldeverarbeitung e;
    {
        Importwarten b(m_warten, true);
        std::function<void(int)> anzahl;
        // The count is reported only for the structured kind; for the other kind anzahl stays
        // empty.
        if (m_art == Meldeart::Struktur)
            anzahl = [&b](int n) {
                // The callbacks switch the wait off for their message box and back on after it;
                // they hold b by reference, which is valid only while meldungen_verarbeiten runs
                // inside this scope.
                b.aus();
                zeige_text(QString::number(n), QStringLiteral("H"));
                b.an();
            };
        const auto doppelte = [&b](int n) {
            b.aus();
            const bool ja = frage_ok(
                QStringLiteral("%1 Zeilen sind bereits gemeldet (Name, Vorname und Jahrgang wie bei einem Teilnehmer "
                               "des Wettkampfs). Trotzdem speichern ?")
                    .arg(n));
            b.an();
            // Its answer is returned to meldungen_verarbeiten, which decides with it what happens
            // to the duplicate rows.
            return ja;
        };
        e = meldungen_verarbeiten(dm(), aktueller_wettkampf_nr(), m_art, m_gepruefterKopf, g, speichern, m_ini,
                                  protokoll, anzahl, doppelte);
    }
    if (!e.ok) {
        // On failure the grid keeps the texts the user had; it is refilled only after a successful
        // run.
        zeige_meldung(19902, e.fehler);
        return;
    }
    // The grid is refilled from g as it stands after the run, with the row numbers rebuilt.
    grid_fuellen(g);
    if (speichern)
        protokoll.zeile(QStringLiteral("%1 Teilnehmer gespeichert, neue Vereine: %2, Zeilen mit Fehlern: %3")
                            .arg(e.gespeichert)
                            .arg(e.vereine_neu)
                            .arg(e.fehlerhaft));
    else
        protokoll.zeile(QStringLiteral("%1 Zeilen geprüft, Zeilen mit Fehlern: %2").arg(e.geprueft).arg(e.fehlerhaft));
}

Meldegrid Meldeimportfenster::grid_lesen() const
{
    Meldegrid g;
    g.reserve(m_grdImport->rowCount());
    for (int r = 0; r < m_grdImport->rowCount(); ++r) {
        Meldezeile z;
        // Column 0 (the row number) is skipped; a cell without an item reads as an empty string.
        for (int c = 1; c <= meldespalten; ++c) {
            const QTableWidgetItem *i = m_grdImport->item(r, c);
            z.spalte(c) = i ? i->text() : QString();
        }
        g << z;
    }
    return g;
}

void Meldeimportfenster::grid_fuellen(const Meldegrid &g)
{
    // Dropping all rows first removes every old item before the new count is set.
    m_grdImport->setRowCount(0);
    m_grdImport->setRowCount(int(g.size()));
    for (int r = 0; r < g.size(); ++r) {
        auto *nr = new QTableWidgetItem(QString::number(r + 1));
        // Only enabled, so the row number can be neither selected nor edited.
        nr->setFlags(Qt::ItemIsEnabled);
        nr->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grdImport->setItem(r, 0, nr);
        for (int c = 1; c <= meldespalten; ++c)
            m_grdImport->setItem(r, c, new QTableWidgetItem(g.at(r).spalte(c)));
    }
}

// Columns share the grid's width in fixed proportions, so all eleven are in
// view whatever the window's size; a column never gets narrower than its
// caption, the others give up the difference in proportion.
void Meldeimportfenster::spalten_breiten()
{
    QHeaderView *kopf = m_grdImport->horizontalHeader();
    // Room beside the caption text: the style's header margin on both sides plus 4 pixels.
    const int rand = 2 * kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf) + 4;
    std::array<int, meldespalten + 1> mindest {};
    for (int c = 0; c <= meldespalten; ++c)
        mindest[std::size_t(c)] = std::max(
            10,
            kopf->fontMetrics().horizontalAdvance(m_grdImport->model()->headerData(c, Qt::Horizontal).toString())
                + rand);
    std::array<bool, meldespalten + 1> fest {};
    std::array<int, meldespalten + 1> breite {};
    const int gesamt = m_grdImport->viewport()->width();
    // Columns whose share falls below their caption are fixed at it; the rest
    // share what remains. At most one round per column.
    for (int runde = 0; runde <= meldespalten; ++runde) {
        int rest = gesamt;
        int anteile = 0;
        for (std::size_t c = 0; c < fest.size(); ++c) {
            if (fest[c])
                rest -= mindest[c];
            else
                anteile += spaltenanteile[c];
        }
        bool neu_fest = false;
        for (std::size_t c = 0; c < fest.size(); ++c) {
            if (fest[c]) {
                breite[c] = mindest[c];
                continue;
            }
            // When the fixed widths exceed the total, rest counts as 0; when every column is fixed
            // (anteile 0), each keeps its minimum.
            breite[c] = anteile > 0 ? std::max(0, rest) * spaltenanteile[c] / anteile : mindest[c];
            if (breite[c] < mindest[c]) {
                fest[c] = true;
                neu_fest = true;
            }
        }
        if (!neu_fest)
            break;
    }
    // What the rounding left goes to the last column.
    int summe = 0;
    for (std::size_t c = 0; c + 1 < breite.size(); ++c)
        summe += breite[c];
    // The integer division loses a few pixels; the last column takes them, never less than its
    // caption needs.
    breite[meldespalten] = std::max(mindest[meldespalten], gesamt - summe);
    for (int c = 0; c <= meldespalten; ++c)
        kopf->resizeSection(c, breite[std::size_t(c)]);
}

void Meldeimportfenster::datei_waehlen()
{
    const QString pfad = oeffnen_dialog(this, QStringLiteral("Dateiname"), dateitypen());
    // A cancelled picker leaves the field as it was and skips datei_gewaehlt.
    if (pfad.isEmpty())
        return;
    m_edtfn->setText(pfad);
    // Hook for the derived window, called only after the field holds the chosen path.
    datei_gewaehlt();
}

void Meldeimportfenster::verein_auswahl()
{
    const auto v = verein_waehlen(this, {QStringLiteral("0"), {}, {}});
    if (!v)
        return;
    m_edtLOS->setText(v->los);
    // The header is checked at once, so the club's name and association show without pressing
    // Enter.
    kopf_pruefen();
}

void Meldeimportfenster::altersklasse_auswahl()
{
    // The picker starts at the current age class, without trailing spaces; unlike the club, the
    // choice is not checked until the next step.
    const auto akid = altersklasse_waehlen(this, trim_rechts(m_edtAKID->text()));
    if (akid)
        m_edtAKID->setText(*akid);
}

void Meldeimportfenster::done(int r)
{
    // A hidden grid counts as empty, so after a failed read the window closes without asking.
    const int offen = m_grdImport->isHidden() ? 0 : m_grdImport->rowCount();
    if (offen > 0
        && !frage_ok(QStringLiteral("%1 Zeilen sind nicht gespeichert. Fenster trotzdem schließen ?").arg(offen)))
        return;
    QDialog::done(r);
}

bool Meldeimportfenster::eventFilter(QObject *obj, QEvent *e)
{
    // The resize is not consumed; it still reaches the table after the widths are set.
    if (obj == m_grdImport->viewport()) {
        if (e->type() == QEvent::Resize)
            spalten_breiten();
    } else if (obj == m_edtfn || obj == m_edtLOS || obj == m_edtAKID) {
        if (taste_f4(e) || e->type() == QEvent::MouseButtonDblClick) {
            if (obj == m_edtfn)
                datei_waehlen();
            else if (obj == m_edtLOS)
                verein_auswahl();
            else
                altersklasse_auswahl();
            // Consumed, so the field does not also act on the key or double click.
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

} // namespace obi

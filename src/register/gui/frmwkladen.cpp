/*
 * Lists every tournament in a grid and lets the user pick the current one, create one through
 * TfrmWettkampf, build a demo tournament, or, in deletion mode, delete one. The mode is fixed at
 * construction; showEvent applies it to the title and buttons and reads the rows anew each time.
 * Picking, creating and the demo write the number and name into zustand() before accepting.
 * Deleting only accepts. done() empties the model, so every show starts from the database. Enter
 * in the grid acts like OK, because the buttons are kept from being the default.
 */
#include "frmwkladen.h"

#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"

#include "frmwettkampf.h"

#include "core/basis.h"
#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"
#include "register/demo.h"
#include "register/wettkampf.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace obi {

namespace {

enum WettkampfSpalte { wsNummer, wsDatum, wsBezeichnung, wsOrt, wsLeitung };

// Compared on every call, so the mark follows the current number as it is when the view asks, not
// when the rows were read.
bool ist_aktuell(const WettkampfZeile &z)
{
    return z.nummer == aktueller_wettkampf_nr();
}

// The tournaments with their numbers (two of the same name and date stay
// apart); the current one is marked and bold.
class WettkampfModell final : public Tabellenmodell<WettkampfZeile>
{
public:
    WettkampfModell()
        : Tabellenmodell<WettkampfZeile>({
            {wsNummer, QStringLiteral("Nr."),
             [](const WettkampfZeile &z) {
                 // For the current tournament, number 3 shows as "► 3"; every other row shows the
                 // bare number.
                 return QVariant((ist_aktuell(z) ? QStringLiteral("\u25BA ") : QString()) + QString::number(z.nummer));
             },
             rechtsbuendig},
            {wsDatum, QStringLiteral("Datum"),
             [](const WettkampfZeile &z) {
                 // The stored date is a number; zahl_zu_datum turns it into display text.
                 return QVariant(zahl_zu_datum(z.datum));
             }},
            {wsBezeichnung, QStringLiteral("Wettkampf"), &WettkampfZeile::bezeichnung},
            {wsOrt, QStringLiteral("Ort"), &WettkampfZeile::ort},
            {wsLeitung, QStringLiteral("Leitung"), &WettkampfZeile::leitung},
        })
    {
    }

    // Only font and tooltip of the current row differ; every other role and every other row goes
    // to the base model.
    QVariant data(const QModelIndex &i, int rolle) const override
    {
        const WettkampfZeile *z = zeile_bei(i);
        if (z && ist_aktuell(*z)) {
            if (rolle == Qt::FontRole) {
                QFont f;
                f.setBold(true);
                return f;
            }
            if (rolle == Qt::ToolTipRole)
                return QStringLiteral("Aktueller Wettkampf");
        }
        return Tabellenmodell<WettkampfZeile>::data(i, rolle);
    }
};

} // namespace

TfrmWKLaden::TfrmWKLaden(QWidget *parent, bool loeschen)
    : QDialog(parent)
    , m_loeschModus(loeschen)
{
    setObjectName(QStringLiteral("frmWKLaden"));

    m_modell = new WettkampfModell;
    m_modell->setze_schluessel([](const WettkampfZeile &z) { return z.nummer; });
    // The reader always returns a filled optional around wettkampf_liste().
    m_modell->setze_leser([] { return std::optional(wettkampf_liste()); });
    m_modell->folgen(Aenderung::Wettkaempfe);
    m_grid = datengrid_anlegen(this, "grdWettkampf", m_modell);
    m_grid->setColumnWidth(wsNummer, 60);
    m_grid->setColumnWidth(wsDatum, 90);
    m_grid->setColumnWidth(wsBezeichnung, 260);
    m_grid->setColumnWidth(wsOrt, 160);
    m_grid->setMinimumSize(740, 300);
    m_grid->installEventFilter(this);

    m_btnOK = knopf(this, "btnOK", QStringLiteral("&OK"));
    m_btnNeu = knopf(this, "btnNeu", QStringLiteral("&Neu"));
    m_btnLoeschen = knopf(this, "btnLoeschen", QStringLiteral("&Löschen"));
    m_btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"));
    // On an empty database a newcomer gets a filled tournament with one click.
    m_btnDemo = knopf(this, "btnDemo", QStringLiteral("&Demo-Turnier anlegen"));
    m_btnDemo->setToolTip(
        QStringLiteral("Legt ein Beispielturnier mit Altersklassen, Vereinen und Teilnehmern zum Ausprobieren an"));
    // With auto-default off, Enter in the grid reaches the event filter instead of triggering a
    // focused button.
    for (QPushButton *b : {m_btnOK, m_btnNeu, m_btnLoeschen, m_btnBeenden, m_btnDemo})
        b->setAutoDefault(false);

    auto *knoepfe = knopfleiste({m_btnOK, m_btnLoeschen, m_btnNeu, m_btnDemo}, {m_btnBeenden});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(knoepfe);

    tabfolge({m_grid, m_btnOK, m_btnLoeschen, m_btnNeu, m_btnDemo, m_btnBeenden});

    connect(m_grid, &QTableView::doubleClicked, this, &TfrmWKLaden::waehlen);
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmWKLaden::waehlen);
    connect(m_btnNeu, &QPushButton::clicked, this, &TfrmWKLaden::neu);
    connect(m_btnLoeschen, &QPushButton::clicked, this, &TfrmWKLaden::loeschen);
    connect(m_btnDemo, &QPushButton::clicked, this, &TfrmWKLaden::demo);
    connect(m_btnBeenden, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmWKLaden::~TfrmWKLaden() = default;

void TfrmWKLaden::showEvent(QShowEvent *e)
{
    // OK and Neu belong to selection mode, Löschen to deletion mode; exactly one of the two sets
    // is visible.
    setWindowTitle(m_loeschModus ? QStringLiteral("OBITRACK - Löschen eines Wettkampfs")
                                 : QStringLiteral("OBITRACK - Auswahl Wettkampf"));
    m_btnOK->setVisible(!m_loeschModus);
    m_btnNeu->setVisible(!m_loeschModus);
    m_btnLoeschen->setVisible(m_loeschModus);
    // Reads before the Demo test, because that test needs the fresh row count.
    laden();
    // Offered only in selection mode and only when no tournament exists at all.
    m_btnDemo->setVisible(!m_loeschModus && m_modell->rowCount() == 0);
    QDialog::showEvent(e);
    // The grid gets the focus first; with the Demo button visible the focus moves on to Neu.
    m_grid->setFocus();
    if (m_btnDemo->isVisible())
        m_btnNeu->setFocus();
}

void TfrmWKLaden::demo()
{
    QString fehler;
    std::optional<int> nummer;
    {
        // The cursor is restored before any message, so an error box appears with the normal
        // cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        nummer = demo_anlegen({}, &fehler);
        QApplication::restoreOverrideCursor();
    }
    if (!nummer) {
        // Without a number and without error text nothing is shown; the list is re-read either
        // way.
        if (!fehler.isEmpty())
            zeige_text(fehler, QStringLiteral("F"));
        laden();
        return;
    }
    zustand().aktueller_wettkampf = QString::number(*nummer);
    // The name is fixed here, not read back from the database.
    zustand().aktueller_wettkampfname = QStringLiteral("Demo-Turnier");
    accept();
}

void TfrmWKLaden::done(int r)
{
    // The rows are read anew on every show.
    m_modell->leeren();
    QDialog::done(r);
}

void TfrmWKLaden::laden()
{
    m_modell->lesen();
    // The first row is selected at once, so OK or Enter works without a click.
    if (m_modell->rowCount() > 0)
        m_grid->selectRow(0);
}

int TfrmWKLaden::aktuelleNummer() const
{
    const QModelIndex i = m_grid->currentIndex();
    // Without a current index row 0 counts. A row outside the model yields 0, which loeschen
    // treats as no choice.
    const int zeile = i.isValid() ? i.row() : 0;
    if (zeile < 0 || zeile >= m_modell->rowCount())
        return 0;
    return m_modell->zeile(zeile).nummer;
}

void TfrmWKLaden::waehlen()
{
    if (m_modell->rowCount() == 0) {
        // A newcomer's empty database: say what to do instead of nothing.
        zeige_text(QStringLiteral("Es ist noch kein Wettkampf angelegt.\nMit \"Neu\" einen Wettkampf anlegen oder "
                                  "mit \"Demo-Turnier anlegen\" ein Beispielturnier zum Ausprobieren."),
                   QStringLiteral("H"));
        (m_btnNeu->isVisible() ? m_btnNeu : m_btnBeenden)->setFocus();
        return;
    }
    const QModelIndex i = m_grid->currentIndex();
    // The same fallback as in aktuelleNummer, so number and name come from one row.
    const int zeile = i.isValid() ? i.row() : 0;
    zustand().aktueller_wettkampf = QString::number(aktuelleNummer());
    zustand().aktueller_wettkampfname = m_modell->zeile(zeile).bezeichnung;
    accept();
}

void TfrmWKLaden::neu()
{
    // "0" makes TfrmWettkampf open in create mode; only its successful speichern replaces it with
    // the new number.
    zustand().aktueller_wettkampf = QStringLiteral("0");
    zustand().aktueller_wettkampfname.clear();
    {
        // The window is destroyed at the end of this block, before the list is re-read.
        TfrmWettkampf fenster(this);
        fenster.exec();
    }
    // After a cancel the value stays "0" and the former current tournament is not put back; the
    // dialog re-reads and stays open.
    if (aktueller_wettkampf_nr() != 0) {
        accept();
        return;
    }
    laden();
    m_grid->setFocus();
}

void TfrmWKLaden::loeschen()
{
    if (m_modell->rowCount() == 0)
        return;
    const int nummer = aktuelleNummer();
    if (nummer <= 0)
        return;
    // Two separate confirmations; declining either one leaves everything untouched.
    if (!frage_ok(QStringLiteral("Möchten Sie diesen Wettkampf mit allen Daten löschen ?")))
        return;
    if (!frage_ok(QStringLiteral("Daten gehen unwiderruflich verloren")))
        return;
    // All or nothing; on failure (11015 shown) the dialog stays open.
    if (!wettkampf_loeschen(nummer))
        return;
    // zustand() is not changed here; in deletion mode the acceptance itself is the result.
    accept();
}

bool TfrmWKLaden::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == m_grid && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        // Both the main Return key and the keypad Enter choose the row, and the event is consumed.
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            waehlen();
            return true;
        }
    }
    return QDialog::eventFilter(obj, e);
}

} // namespace obi

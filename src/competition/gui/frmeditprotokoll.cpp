/*
 * A modal dialog for editing the protocol of one bout, read with protokoll_lesen and written back
 * as a whole with protokoll_ersetzen. The rows sit in a Protokolltabelle where every cell is text
 * and editable; Impl holds the bout key and the widgets, and rebuilds the whole row vector to
 * insert, append or delete a line. Each action first calls editor_uebernehmen, so text still in an
 * open cell editor reaches the model. Plain Tab in the last cell appends a line in two places: in
 * the delegate's filter while an editor is open, and in Impl's filter on the grid while none is.
 * After a successful save the protocol is read again.
 */
#include "frmeditprotokoll.h"

#include "competition/listenfuehrung.h"
#include "core/basis.h"
#include "core/gui/bausteine.h"
#include "core/gui/datengrid.h"
#include "core/meldungen.h"
#include "core/tabellenmodell.h"
#include "core/zustand.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace obi {

namespace {

// Column numbers; they must match the column order given in the Protokolltabelle constructor,
// because setData picks the field by them.
enum Spalte { sZeit, sAktion, sRueckn };

// The editor's copy of the protocol: every cell can be typed into.
class Protokolltabelle : public Tabellenmodell<Protokolleingabe>
{
public:
    // Each column is bound to a text field of Protokolleingabe, so the model holds the protocol as
    // typed strings, not as stored values.
    Protokolltabelle()
        : Tabellenmodell<Protokolleingabe>({
            {sZeit, QStringLiteral("Zeit"), &Protokolleingabe::zeit},
            {sAktion, QStringLiteral("Aktion"), &Protokolleingabe::text},
            {sRueckn, QStringLiteral("Rückn."), &Protokolleingabe::ruecknahme},
        })
    {
    }
    // Adds ItemIsEditable to the base flags, so every cell, the time and the withdrawal mark
    // included, opens an editor.
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        return Tabellenmodell<Protokolleingabe>::flags(i) | Qt::ItemIsEditable;
    }
    // EditRole is answered like DisplayRole, so an editor opens with the text the cell shows.
    QVariant data(const QModelIndex &i, int rolle) const override
    {
        if (rolle == Qt::EditRole)
            rolle = Qt::DisplayRole;
        return Tabellenmodell<Protokolleingabe>::data(i, rolle);
    }
    // Only an edit of an existing row is taken. The row is copied, the one field is changed and
    // the row is written back through setze_zeile.
    bool setData(const QModelIndex &i, const QVariant &wert, int rolle) override
    {
        if (rolle != Qt::EditRole || !i.isValid() || i.row() >= rowCount())
            return false;
        Protokolleingabe z = zeile(i.row());
        // Any column other than Zeit and Aktion lands in ruecknahme.
        QString &feld = i.column() == sZeit ? z.zeit : i.column() == sAktion ? z.text : z.ruecknahme;
        feld = wert.toString();
        setze_zeile(i.row(), z);
        return true;
    }
};

// Tab in the editor of the grid's last cell asks for a new line instead of
// letting the view wrap to the first cell, where typing would overwrite it.
class Protokolldelegat final : public QStyledItemDelegate
{
public:
    // am_ende asks whether the current cell is the grid's last one; anhaengen adds the new line.
    // Both are given by the dialog, which owns the rows.
    Protokolldelegat(QObject *eltern, std::function<bool()> am_ende, std::function<void()> anhaengen)
        : QStyledItemDelegate(eltern)
        , m_am_ende(std::move(am_ende))
        , m_anhaengen(std::move(anhaengen))
    {
    }

protected:
    // The editor's text is committed and the editor closed before anhaengen rebuilds the rows, so
    // what was typed is kept. Returning true swallows the Tab, so the view never moves on by
    // itself.
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        auto *editor = qobject_cast<QWidget *>(obj);
        if (editor && e->type() == QEvent::KeyPress && ist_tab(static_cast<QKeyEvent *>(e)) && m_am_ende()) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            m_anhaengen();
            return true;
        }
        return QStyledItemDelegate::eventFilter(obj, e);
    }

private:
    // Only a bare Tab counts; with Shift, Ctrl or Alt held the key goes to the view as usual.
    static bool ist_tab(const QKeyEvent *k)
    {
        return k->key() == Qt::Key_Tab
            && !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    }

    std::function<bool()> m_am_ende;
    std::function<void()> m_anhaengen;
};

} // namespace

// The dialog's state and logic. It is a QObject so it can filter the grid's events; the destructor
// removes that filter before deleting it.
struct TfrmEditProtokoll::Impl : public QObject {
    TfrmEditProtokoll *q = nullptr;
    QString akid, gewk;
    int pos = 0;
    QTableView *grid = nullptr;
    Protokolltabelle *modell = nullptr;
    QPushButton *btnNeu = nullptr, *btnLoeschen = nullptr, *btnSave = nullptr, *btnAbbrechen = nullptr,
                *btnBeenden = nullptr;
    // Reset to -1 by each reading. While it is -1 or out of range, aktuelle_zeile uses the last
    // row.
    int letzte = -1; // the line last selected

    void lesen();
    int aktuelle_zeile() const;
    void neue_zeile();
    bool in_letzter_zelle() const;
    void zeile_anhaengen();
    void editor_uebernehmen();
    void zeile_loeschen();
    void speichern();
    void breiten();
    // Resize and Show re-split the column widths to the viewport. The Tab case covers a grid with
    // no open editor, which the delegate's filter never sees.
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj == grid && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            breiten();
        // Tab from the last cell without an open editor: a new line, not a wrap.
        if (obj == grid && e->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Tab && k->modifiers() == Qt::NoModifier && in_letzter_zelle()) {
                zeile_anhaengen();
                return true;
            }
        }
        return QObject::eventFilter(obj, e);
    }
};

// Builds the header fields, the grid with its delegate and the buttons, then reads the bout. If
// kampf_lesen finds no bout, message 3012 is shown and every control is disabled, with the header
// left empty.
TfrmEditProtokoll::TfrmEditProtokoll(QWidget *parent, const QString &akid, const QString &gewk, int pos)
    : QDialog(parent)
    , d(new Impl)
{
    d->q = this;
    d->akid = akid;
    d->gewk = gewk;
    d->pos = pos;
    setObjectName(QStringLiteral("frmEditProtokoll"));
    setWindowTitle(QStringLiteral("OBITRACK - Editieren Wettkampfprotokoll"));
    setModal(true);

    auto *edtAK = anzeigefeld(this, "edtAKID");
    auto *edtGK = anzeigefeld(this, "edtGEWK");
    auto *edtNr = anzeigefeld(this, "edtLPOS");
    auto *edtKampf = anzeigefeld(this, "edtKampf");
    auto *kopf = new QGridLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Altersklasse: "), this), 0, 0);
    kopf->addWidget(edtAK, 0, 1);
    kopf->addWidget(new QLabel(QStringLiteral("Gewichtsklasse:"), this), 0, 2);
    kopf->addWidget(edtGK, 0, 3);
    kopf->addWidget(new QLabel(QStringLiteral("Nr."), this), 0, 4);
    kopf->addWidget(edtNr, 0, 5);
    kopf->addWidget(new QLabel(QStringLiteral("Kampf"), this), 1, 0);
    kopf->addWidget(edtKampf, 1, 1, 1, 5);

    d->modell = new Protokolltabelle;
    d->grid = datengrid_anlegen(this, "grdProtokoll", d->modell);
    d->grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key or click in a cell opens its editor.
    d->grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    d->grid->horizontalHeader()->setStretchLastSection(false);
    d->grid->setItemDelegate(new Protokolldelegat(
        d->grid, [this] { return d->in_letzter_zelle(); }, [this] { d->zeile_anhaengen(); }));
    d->grid->installEventFilter(d);

    d->btnNeu = knopf(this, "btnNeu", QStringLiteral("&Neue Zeile"), false);
    d->btnLoeschen = knopf(this, "btnLoeschen", QStringLiteral("Zeile &löschen"), false);
    d->btnSave = knopf(this, "btnSave", QStringLiteral("&Speichern"), false);
    d->btnAbbrechen = knopf(this, "btnAbbrechen", QStringLiteral("&Abbrechen"), false);
    d->btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);

    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(kopf);
    haupt->addWidget(d->grid, 1);
    haupt->addLayout(knopfleiste({d->btnNeu, d->btnLoeschen, d->btnSave, d->btnAbbrechen}, {d->btnBeenden}));
    resize(620, 440);

    connect(d->grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &i) { d->letzte = i.isValid() ? i.row() : -1; });
    connect(d->btnNeu, &QPushButton::clicked, this, [this] { d->neue_zeile(); });
    connect(d->btnLoeschen, &QPushButton::clicked, this, [this] { d->zeile_loeschen(); });
    connect(d->btnSave, &QPushButton::clicked, this, [this] { d->speichern(); });
    // Abbrechen reads the stored protocol again, dropping every unsaved change.
    connect(d->btnAbbrechen, &QPushButton::clicked, this, [this] { d->lesen(); });
    connect(d->btnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    const int wk = aktueller_wettkampf_nr();
    const auto k = kampf_lesen(wk, akid, gewk, pos);
    if (!k) {
        zeige_meldung(3012);
        d->btnSave->setEnabled(false);
        for (QWidget *w : {static_cast<QWidget *>(d->btnNeu), static_cast<QWidget *>(d->btnLoeschen),
                           static_cast<QWidget *>(d->btnAbbrechen), static_cast<QWidget *>(d->grid)})
            w->setEnabled(false);
        return;
    }
    edtAK->setText(akid);
    edtGK->setText(gewk);
    edtNr->setText(QString::number(pos));
    // Shows "name, first name - name, first name", blue side first.
    edtKampf->setText(k->seite_blau.name + QStringLiteral(", ") + k->seite_blau.vnam + QStringLiteral(" - ")
                      + k->seite_weiss.name + QStringLiteral(", ") + k->seite_weiss.vnam);
    d->lesen();
    d->grid->setFocus();
}

// The filter is removed before Impl is deleted, so the grid can no longer call into it.
TfrmEditProtokoll::~TfrmEditProtokoll()
{
    d->grid->removeEventFilter(d);
    delete d;
}

// Turns each stored line into text cells: the time through protokoll_zeit, the withdrawal as "X"
// or empty. One empty line is added at the end. On a failed read, message 19902 is shown and the
// model is left as it was.
void TfrmEditProtokoll::Impl::lesen()
{
    const auto p = protokoll_lesen(aktueller_wettkampf_nr(), akid, gewk, pos);
    if (!p) {
        zeige_meldung(19902);
        return;
    }
    QVector<Protokolleingabe> zeilen;
    for (const Protokollzeile &z : *p)
        zeilen.append({protokoll_zeit(z.zeit), z.text, z.ruecknahme ? QStringLiteral("X") : QString()});
    zeilen.append(Protokolleingabe {}); // room for the next line
    modell->setze_zeilen(zeilen);
    letzte = -1;
    grid->setCurrentIndex(modell->index(0, sZeit));
}

// Example: with 4 rows and letzte -1 it gives 3. It gives -1 only when the model has no rows.
int TfrmEditProtokoll::Impl::aktuelle_zeile() const
{
    return letzte >= 0 && letzte < modell->rowCount() ? letzte : modell->rowCount() - 1;
}

// The empty line goes in at the current row's index, so that row and those after it move down one.
// With an empty model the index is clamped to 0.
void TfrmEditProtokoll::Impl::neue_zeile()
{
    editor_uebernehmen();
    const int z = std::max(0, aktuelle_zeile());
    QVector<Protokolleingabe> zeilen = modell->zeilen();
    zeilen.insert(z, Protokolleingabe {});
    modell->setze_zeilen(zeilen);
    grid->setCurrentIndex(modell->index(z, sZeit));
}

// True only in the last column (Rückn.) of the last row.
bool TfrmEditProtokoll::Impl::in_letzter_zelle() const
{
    const QModelIndex i = grid->currentIndex();
    return i.isValid() && i.row() == modell->rowCount() - 1 && i.column() == modell->columnCount() - 1;
}

// The empty line that lesen keeps at the end is not reused: another one is added after it, and its
// time cell becomes current.
void TfrmEditProtokoll::Impl::zeile_anhaengen()
{
    editor_uebernehmen();
    QVector<Protokolleingabe> zeilen = modell->zeilen();
    zeilen.append(Protokolleingabe {});
    modell->setze_zeilen(zeilen);
    grid->setCurrentIndex(modell->index(int(zeilen.size()) - 1, sZeit));
}

void TfrmEditProtokoll::Impl::editor_uebernehmen()
{
    // "&Speichern" by its shortcut leaves the focus, and so the typed text,
    // in the cell editor: it is taken into the line before anything is read.
    const QModelIndex i = grid->currentIndex();
    // The open editor of the current cell, or null when no cell is being edited; then there is
    // nothing to take over.
    QWidget *editor = i.isValid() ? grid->indexWidget(i) : nullptr;
    if (!editor)
        return;
    QAbstractItemDelegate *delegat = grid->itemDelegateForIndex(i);
    // commitData writes the editor's text through setData. closeEditor removes the editor before
    // the callers replace the rows.
    Q_EMIT delegat->commitData(editor);
    Q_EMIT delegat->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// If the last remaining row is removed, one empty row is put back so there is always a line to
// type into. Example: 3 rows, row 2 deleted: 2 rows remain and row 1 becomes current.
void TfrmEditProtokoll::Impl::zeile_loeschen()
{
    editor_uebernehmen();
    const int z = aktuelle_zeile();
    if (z < 0)
        return;
    QVector<Protokolleingabe> zeilen = modell->zeilen();
    zeilen.removeAt(z);
    if (zeilen.isEmpty())
        zeilen.append(Protokolleingabe {});
    modell->setze_zeilen(zeilen);
    grid->setCurrentIndex(modell->index(std::min(z, int(zeilen.size()) - 1), sZeit));
}

// Only lines with non-blank text are normalised: the time is rounded through seconds and back, and
// any non-blank withdrawal mark becomes "X". Blank lines go to protokoll_ersetzen as they are. The
// model takes the normalised rows before storing, so they stay visible even if storing fails.
void TfrmEditProtokoll::Impl::speichern()
{
    editor_uebernehmen();
    QVector<Protokolleingabe> zeilen = modell->zeilen();
    for (Protokolleingabe &z : zeilen) {
        if (z.text.trimmed().isEmpty())
            continue;
        z.zeit = protokoll_zeit(protokoll_sekunden(z.zeit));
        if (!z.ruecknahme.trimmed().isEmpty())
            z.ruecknahme = QStringLiteral("X");
    }
    modell->setze_zeilen(zeilen);
    if (!protokoll_ersetzen(aktueller_wettkampf_nr(), akid, gewk, pos, zeilen)) {
        zeige_meldung(19902);
        return;
    }
    lesen();
}

// The viewport is split into sixths: 1, 3 and 1 for the columns, leaving a sixth free. Example:
// 600 px gives 100, 300 and 100.
void TfrmEditProtokoll::Impl::breiten()
{
    const int sechstel = grid->viewport()->width() / 6;
    grid->setColumnWidth(sZeit, sechstel);
    grid->setColumnWidth(sAktion, 3 * sechstel);
    grid->setColumnWidth(sRueckn, sechstel);
}

} // namespace obi

/*
 * The weigh-in dialog. The input line takes a start number or the three barcode label lines; a
 * start number loads a registered person through lesen_datensatz, while label lines fill the
 * person fields. Person fields are checked through waage_pruefen, with Wahl opening the club
 * pickers, and the result sets m_ermittelt, the age class the later weight-class lookups use. A
 * passed full check shows pnlWaage, where the weight is typed or read without blocking through
 * Waagenleser. Saving updates an existing start number through update_stnr; for a new person
 * (edtSTNR "0") it hands a NeuerTeilnehmer to the caller and closes with wiegen_weiter set.
 */
#include "frmwaage.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/gui/auswahlfeld.h"
#include "core/gui/bausteine.h"
#include "core/meldungen.h"
#include "core/zustand.h"
#include "setup/gui/frmvereine.h"
#include "setup/gui/klassenwahl.h"
#include "weighin/barcode.h"
#include "weighin/gui/frmmatchcodevereinsliste.h"
#include "weighin/waage.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace obi {

// The windows the club resolution opens: the club window to choose or
// quick-enter a club, and the master club list.
class TfrmWaage::Wahl final : public Vereinswahl
{
public:
    // The parent window the pickers are opened over.
    explicit Wahl(QWidget *eltern)
        : m_eltern(eltern)
    {
    }

    std::optional<Vereinstreffer> verein_auswaehlen(const QString &) override
    {
        // The typed text is not used; the club window opens with code "0" and empty fields. Only
        // verein_anlegen passes the name and federation, with code "W".
        return treffer(verein_waehlen(m_eltern, {QStringLiteral("0"), {}, {}}));
    }
    std::optional<Vereinstreffer> vereinsliste_auswaehlen(const QString &filter) override
    {
        return vereinsliste_waehlen(m_eltern, filter);
    }
    std::optional<Vereinstreffer> verein_anlegen(const QString &name, const QString &verband) override
    {
        return treffer(verein_waehlen(m_eltern, {QStringLiteral("W"), name, verband}));
    }

private:
    static std::optional<Vereinstreffer> treffer(const std::optional<GewaehlterVerein> &v)
    {
        if (!v)
            return std::nullopt;
        // The lot is trimmed; name and federation are passed on as the window returned them.
        return Vereinstreffer {trim_rechts(v->los), v->name, v->verband};
    }

    QWidget *m_eltern;
};

namespace {

QFont gross_fett(QFont f, int punkte)
{
    f.setPointSize(punkte);
    f.setBold(true);
    return f;
}

// The field code of a control: characters 4 to 7 of its name ("edtVERN" -> "VERN").
QString feldcode(const QObject *feld)
{
    // Without padding, a short name gives a short code: "edtJG" gives "JG".
    return trim_rechts(feld->objectName().mid(3, 4));
}

} // namespace

TfrmWaage::TfrmWaage(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWaage"));
    setWindowTitle(QStringLiteral("OBITRACK - Waage"));
    setModal(true);
    // The reader belongs to the dialog. Its fertig signal is the only way a scale result reaches
    // the fields.
    m_leser = new Waagenleser(this);
    connect(m_leser, &Waagenleser::fertig, this, &TfrmWaage::waage_gelesen);
    aufbauen();
}

TfrmWaage::~TfrmWaage() = default;

bool TfrmWaage::liest_waage() const
{
    return m_leser->laeuft();
}

void TfrmWaage::aufbauen()
{
    // Input line and the raw label lines
    auto *grpEingabe = new QGroupBox(QStringLiteral("Start-Nr. oder Barcode"), this);
    edtIN = eingabefeld(grpEingabe, "edtIN");
    edtIN->setFont(gross_fett(edtIN->font(), 12));
    edt_N = anzeigefeld(grpEingabe, "edt_N");
    edt_V = anzeigefeld(grpEingabe, "edt_V");
    edt_G = anzeigefeld(grpEingabe, "edt_G");
    edtLen = anzeigefeld(grpEingabe, "edtLen");
    edtPRFZ = anzeigefeld(grpEingabe, "edtPRFZ");
    edtLen->setMaximumWidth(50);
    edtPRFZ->setMaximumWidth(50);
    auto *e = new QGridLayout(grpEingabe);
    e->addWidget(beschriftung(grpEingabe, QStringLiteral("&Eingabe"), edtIN), 0, 0);
    e->addWidget(edtIN, 0, 1, 1, 5);
    e->addWidget(beschriftung(grpEingabe, QStringLiteral("Zeile1"), edt_N), 1, 0);
    e->addWidget(edt_N, 1, 1);
    e->addWidget(beschriftung(grpEingabe, QStringLiteral("Zeile2"), edt_V), 1, 2);
    e->addWidget(edt_V, 1, 3);
    e->addWidget(beschriftung(grpEingabe, QStringLiteral("Länge "), edtLen), 1, 4);
    e->addWidget(edtLen, 1, 5);
    e->addWidget(beschriftung(grpEingabe, QStringLiteral("Zeile3"), edt_G), 2, 0);
    e->addWidget(edt_G, 2, 1, 1, 3);
    e->addWidget(beschriftung(grpEingabe, QStringLiteral("Prüfziffer"), edtPRFZ), 2, 4);
    e->addWidget(edtPRFZ, 2, 5);
    e->setColumnStretch(1, 1);
    e->setColumnStretch(3, 1);

    // The person
    auto *grpPerson = new QGroupBox(QStringLiteral("Judoka"), this);
    edtAK = auswahlfeld_einrichten(eingabefeld(grpPerson, "edtAK", 20));
    cbMW = new QComboBox(grpPerson);
    cbMW->setObjectName(QStringLiteral("cbMW"));
    cbMW->addItems({QStringLiteral("M"), QStringLiteral("W")});
    edtNAME = eingabefeld(grpPerson, "edtNAME", 30);
    edtVNAM = eingabefeld(grpPerson, "edtVNAM", 30);
    edtJG = eingabefeld(grpPerson, "edtJG", 4);
    edtJG->setMaximumWidth(70);
    edtLOS = eingabefeld(grpPerson, "edtLOS");
    // The lot is never typed: only the club checks and pickers set it, and any edit of the club
    // resets it to "0".
    edtLOS->setEnabled(false);
    edtLOS->setMaximumWidth(70);
    edtLOS->setToolTip(QStringLiteral("Los-Nummer des Vereins"));
    edtVERN = auswahlfeld_einrichten(eingabefeld(grpPerson, "edtVERN", 30));
    edtVERN->setToolTip(QStringLiteral("F4 oder Doppelklick: Vereine des Wettkampfs, Umschalt+F4: Vereinsliste"));
    edtVERB = eingabefeld(grpPerson, "edtVERB", 20);
    edtVERB->setMaximumWidth(110);
    btnWiegen = new QToolButton(grpPerson);
    btnWiegen->setObjectName(QStringLiteral("btnWiegen"));
    btnWiegen->setText(QStringLiteral("Wiegen »"));
    btnWiegen->setToolTip(QStringLiteral("Wiegen"));
    edtGEBD = eingabefeld(grpPerson, "edtGEBD");
    // The hidden fields carry data: the birth date from the G line, and the start number, where
    // "0" marks a new person.
    edtGEBD->hide();
    edtSTNR = eingabefeld(grpPerson, "edtSTNR");
    edtSTNR->hide();
    auto *p = new QGridLayout(grpPerson);
    p->addWidget(beschriftung(grpPerson, QStringLiteral("&Altersklasse, M/W"), edtAK), 0, 0);
    p->addWidget(edtAK, 0, 1);
    p->addWidget(cbMW, 0, 2);
    p->addWidget(beschriftung(grpPerson, QStringLiteral("Los-Nr."), edtLOS), 0, 3);
    p->addWidget(edtLOS, 0, 4);
    p->addWidget(beschriftung(grpPerson, QStringLiteral("&Name, Vorname, Jg."), edtNAME), 1, 0);
    p->addWidget(edtNAME, 1, 1);
    p->addWidget(edtVNAM, 1, 2);
    p->addWidget(edtJG, 1, 3, 1, 2);
    p->addWidget(beschriftung(grpPerson, QStringLiteral("Ve&rein"), edtVERN), 2, 0);
    p->addWidget(edtVERN, 2, 1);
    p->addWidget(edtVERB, 2, 2);
    p->addWidget(btnWiegen, 2, 3, 1, 2);
    p->setColumnStretch(1, 2);
    p->setColumnStretch(2, 1);

    // The weighing panel
    pnlWaage = new QFrame(this);
    pnlWaage->setObjectName(QStringLiteral("pnlWaage"));
    pnlWaage->setFrameShape(QFrame::StyledPanel);
    pnlWaage->setAutoFillBackground(true);
    {
        QPalette pal = pnlWaage->palette();
        pal.setColor(QPalette::Window, QColor(0xe6, 0xf0, 0xfa));
        pnlWaage->setPalette(pal);
    }
    lblAKShow = new QLabel(pnlWaage);
    lblAKShow->setObjectName(QStringLiteral("lblAKShow"));
    lblAKShow->setFont(gross_fett(lblAKShow->font(), 14));
    edtNameShow = anzeigefeld(pnlWaage, "edtNameShow");
    edtVERNShow = anzeigefeld(pnlWaage, "edtVERNShow");
    edtNameShow->setFont(gross_fett(edtNameShow->font(), 12));
    edtGEWN = eingabefeld(pnlWaage, "edtGEWN", 8);
    edtGEWN->setFont(gross_fett(edtGEWN->font(), 16));
    edtGEWN->setAlignment(Qt::AlignRight);
    edtGEWN->setMaximumWidth(130);
    btnGetWeight = knopf(pnlWaage, "btnGetWeight", QStringLiteral("Waage"), false);
    btnGetWeight->setToolTip(QStringLiteral("Gewicht von der Waage lesen"));
    edtGEWK = anzeigefeld(pnlWaage, "edtGEWK");
    edtGEWK->setFont(gross_fett(edtGEWK->font(), 16));
    edtGEWK->setMaximumWidth(130);
    btnOK = knopf(pnlWaage, "btnOK", QStringLiteral("Speichern"), false);
    btnOK->setFont(gross_fett(btnOK->font(), 12));
    btnOK->setMinimumHeight(40);
    auto *w = new QGridLayout(pnlWaage);
    w->addWidget(lblAKShow, 0, 0);
    w->addWidget(edtNameShow, 0, 1, 1, 3);
    w->addWidget(edtVERNShow, 0, 4, 1, 2);
    w->addWidget(beschriftung(pnlWaage, QStringLiteral("&Körpergewicht"), edtGEWN), 1, 0);
    w->addWidget(edtGEWN, 1, 1);
    w->addWidget(btnGetWeight, 1, 2);
    w->addWidget(beschriftung(pnlWaage, QStringLiteral("Gewichtsklasse"), edtGEWK), 1, 3);
    w->addWidget(edtGEWK, 1, 4);
    w->addWidget(btnOK, 1, 5);
    w->setColumnStretch(1, 1);
    w->setColumnStretch(4, 1);
    // The window keeps its size while the panel is hidden.
    QSizePolicy sp = pnlWaage->sizePolicy();
    // The panel's space is kept while it is hidden, so the layout does not jump.
    sp.setRetainSizeWhenHidden(true);
    pnlWaage->setSizePolicy(sp);
    pnlWaage->hide();

    // Bottom
    btnClear = knopf(this, "btnClear", QStringLiteral("Initialisieren"), false);
    BitBtn1 = knopf(this, "BitBtn1", QStringLiteral("manuell (F2)"), false);
    // Labels are not printed by the program, as in the main menu.
    auto *btnLabel = knopf(this, "btnLabel", QStringLiteral("Barcodelabel"), false);
    btnLabel->setEnabled(false);
    btnClose = knopf(this, "btnClose", QStringLiteral("&Verlassen"), false);
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setSizeGripEnabled(false);
    lblStatus = new QLabel(sb);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblOffen = new QLabel(sb);
    lblOffen->setObjectName(QStringLiteral("lblOffen"));
    sb->addWidget(lblStatus, 1);
    sb->addPermanentWidget(lblOffen);

    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(grpEingabe);
    haupt->addWidget(grpPerson);
    haupt->addWidget(pnlWaage);
    haupt->addStretch(1);
    haupt->addLayout(knopfleiste({btnClear, BitBtn1, btnLabel}, {btnClose}));
    haupt->addWidget(sb);
    resize(780, 470);

    tabfolge({edtIN, edtAK, cbMW, edtNAME, edtVNAM, edtJG, edtVERN, edtVERB, btnWiegen, edtGEWN, btnGetWeight, btnOK,
              btnClear, BitBtn1, btnClose});

    // cbMW and edtVERB get no filter, so leaving them starts no check.
    for (QObject *o : std::initializer_list<QObject *> {edtIN, edtAK, edtNAME, edtVNAM, edtJG, edtVERN, edtGEWN, btnOK})
        o->installEventFilter(this);

    // Any change of the person hides the panel; a changed club has no lot yet.
    connect(edtIN, &QLineEdit::textEdited, this, [this] { edtLOS->setText(QStringLiteral("0")); });
    // The gender can be chosen only while the age class is empty.
    connect(edtAK, &QLineEdit::textChanged, this, [this] { cbMW->setEnabled(trim_rechts(edtAK->text()).isEmpty()); });
    // The panel shows a person that has been checked, so any edit hides it until the next full
    // check.
    for (QLineEdit *f : {edtAK, edtNAME, edtVNAM, edtJG, edtVERB})
        connect(f, &QLineEdit::textEdited, this, &TfrmWaage::panel_verbergen);
    connect(edtVERN, &QLineEdit::textEdited, this, [this] {
        panel_verbergen();
        edtLOS->setText(QStringLiteral("0"));
    });
    connect(cbMW, &QComboBox::activated, this, &TfrmWaage::panel_verbergen);

    connect(btnWiegen, &QToolButton::clicked, this, &TfrmWaage::btnWiegenClick);
    connect(btnGetWeight, &QPushButton::clicked, this, &TfrmWaage::btnGetWeightClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmWaage::btnOKClick);
    connect(btnClear, &QPushButton::clicked, this, [this] {
        initialisieren();
        edtIN->setFocus();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { edtNAME->setFocus(); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmWaage::reject);
    auto *f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(f8, &QShortcut::activated, this, &TfrmWaage::reject);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] { edtNAME->setFocus(); });
    // Connected application-wide; fokus_gewechselt ignores widgets outside this dialog.
    connect(qApp, &QApplication::focusChanged, this, &TfrmWaage::fokus_gewechselt);
}

// ---- Fields ---------------------------------------------------------------------

Wiegeperson TfrmWaage::person() const
{
    // Raw field texts; trimming and normalising are left to waage_pruefen.
    Wiegeperson p;
    p.altersklasse = edtAK->text();
    p.geschlecht = cbMW->currentText();
    p.name = edtNAME->text();
    p.vorname = edtVNAM->text();
    p.jahrgang = edtJG->text();
    p.geburtsdatum = edtGEBD->text();
    p.los = edtLOS->text();
    p.verein = edtVERN->text();
    p.verband = edtVERB->text();
    p.stnr = edtSTNR->text();
    return p;
}

void TfrmWaage::person_zeigen(const Wiegeperson &p)
{
    text_setzen(edtAK, p.altersklasse);
    // An unknown gender gives index -1, which clears the selection; check_zusammen remembers a
    // gender only when one is selected.
    cbMW->setCurrentIndex(cbMW->findText(trim_rechts(p.geschlecht)));
    text_setzen(edtNAME, p.name);
    text_setzen(edtVNAM, p.vorname);
    text_setzen(edtJG, p.jahrgang);
    text_setzen(edtGEBD, p.geburtsdatum);
    text_setzen(edtLOS, p.los);
    text_setzen(edtVERN, p.verein);
    text_setzen(edtVERB, p.verband);
    text_setzen(edtSTNR, p.stnr);
}

void TfrmWaage::schreibe_stat(const QString &text)
{
    lblStatus->setText(text);
}

void TfrmWaage::offene_zeigen()
{
    // With no age class typed, the count uses the one the last check found.
    QString ak = trim_rechts(edtAK->text());
    if (ak.isEmpty())
        ak = m_ermittelt;
    const int n = nicht_gewogen_anzahl(dm(), aktueller_wettkampf_nr(), ak);
    // A negative count means the read failed, and the label is emptied rather than showing a wrong
    // number.
    if (n < 0) {
        lblOffen->clear();
        return;
    }
    lblOffen->setText(QStringLiteral("Noch nicht gewogen")
                      + (ak.isEmpty() ? QString() : QStringLiteral(" (") + ak + u')') + QStringLiteral(": ")
                      + QString::number(n));
}

void TfrmWaage::fokus_auf(const QString &feld)
{
    // Codes with no entry here, an empty one included, leave the focus where it is.
    const std::pair<const char *, QWidget *> felder[]
        = {{"AK", edtAK},     {"NAME", edtNAME}, {"VNAM", edtVNAM}, {"JG", edtJG},
           {"VERN", edtVERN}, {"IN", edtIN},     {"GEWN", edtGEWN}, {"OK", btnOK}};
    QWidget *ziel = nullptr;
    for (const auto &[code, w] : felder)
        if (feld == QLatin1String(code))
            ziel = w;
    if (!ziel)
        return;
    // After the current event, so a message box or a focus change in progress
    // does not take it away again; the last request wins.
    const bool geplant = !m_fokus.isNull();
    m_fokus = ziel;
    if (geplant)
        return;
    QTimer::singleShot(0, this, [this] {
        const QPointer<QWidget> jetzt = m_fokus;
        m_fokus = nullptr;
        // QPointer turns a deleted widget into null; a hidden target, such as a field on the
        // closed panel, is skipped.
        if (!jetzt || !jetzt->isVisible())
            return;
        jetzt->setFocus();
        if (auto *f = qobject_cast<QLineEdit *>(jetzt.data()))
            f->selectAll();
    });
}

// ---- Input line ---------------------------------------------------------------------

void TfrmWaage::edtINKeyPress()
{
    panel_verbergen();
    // "123" and "123.9" both get a leading "0", which the branches below take as a start number.
    QString text = trim_rechts(edtIN->text());
    // Start numbers are marked by a leading "0"; the printed form "123.9" counts too.
    static const QRegularExpression startnummer(QStringLiteral("^[0-9]+(\\.[0-9])?$"));
    if (startnummer.match(text).hasMatch())
        text.prepend(u'0');
    // An empty input becomes a blank, so at(0) is valid and the input ends at "Barcode ungültig".
    if (text.isEmpty())
        text = QStringLiteral(" ");

    const QChar art = text.at(0);
    if (art == u'G' || art == u'N' || art == u'V') {
        if (art == u'G')
            scan_rest(text);
        else if (art == u'N')
            scan_name(text);
        else
            scan_verein(text);
        // The input is cleared for the next scan, and the start number "0" marks the scanned
        // person as new.
        edtIN->clear();
        edtSTNR->setText(QStringLiteral("0"));
        schreibe_stat(QString());
        // Weighing starts only after all three lines have arrived and their length check matches.
        if (pruefe_label())
            btnWiegenClick();
    } else if (art == u'0') {
        schreibe_stat(QString());
        // The input is cleared only on success, so a wrong number stays in place to be corrected.
        if (lesen_datensatz(text)) {
            btnWiegenClick();
            edtIN->clear();
        }
    } else {
        schreibe_stat(QStringLiteral("Barcode ungültig"));
    }
    // Unless the panel is open, focus returns to the input line for the next scan.
    if (!pnlWaage->isVisible())
        fokus_auf(QStringLiteral("IN"));
}

void TfrmWaage::scan_name(const QString &roh)
{
    edt_N->setText(roh);
    edtNAME->setText(label_text(convbarc2text(dm(), roh)));
}

void TfrmWaage::scan_verein(const QString &roh)
{
    edt_V->setText(roh);
    edtVERN->setText(label_text(convbarc2text(dm(), roh)));
    // A club from a label has no lot until the club check resolves it.
    edtLOS->setText(QStringLiteral("0"));
}

void TfrmWaage::scan_rest(const QString &roh)
{
    edt_G->setText(roh);
    const LabelRest r = label_rest(convbarc2text(dm(), roh));
    edtJG->setText(r.jahrgang);
    edtGEBD->setText(r.geburtsdatum);
    edtVNAM->setText(r.vorname);
    edtPRFZ->setText(r.pruefung);
}

bool TfrmWaage::pruefe_label()
{
    // A line still missing is not an error: the check waits for the next scan.
    if (edt_N->text().isEmpty() || edt_G->text().isEmpty() || edt_V->text().isEmpty())
        return false;
    edtLen->setText(label_laenge(edt_N->text(), edt_V->text(), edt_G->text()));
    // Compared as text: raw lines of lengths 12, 15 and 18 give "45", which must equal the last
    // two characters of the decoded G line.
    if (edtLen->text() != edtPRFZ->text()) {
        zeige_meldung(31023);
        return false;
    }
    return true;
}

bool TfrmWaage::lesen_datensatz(const QString &eingabe)
{
    Wiegeperson p;
    const int meldung = obi::lesen_datensatz(dm(), aktueller_wettkampf_nr(), eingabe, p);
    if (meldung != 0) {
        // A malformed number is reported the same way as a wrong check digit.
        zeige_meldung(meldung == 21003 ? 31008 : meldung);
        return false;
    }
    person_zeigen(p);
    lblAKShow->setText(p.altersklasse);
    edtNameShow->setText(p.name);
    edtVERNShow->setText(p.verein);
    // The old weight and class are cleared; btnWiegenClick shows the panel afterwards.
    edtGEWN->clear();
    edtGEWK->clear();
    return true;
}

// ---- Checks ---------------------------------------------------------------------------

bool TfrmWaage::check_feld(QLineEdit *feld)
{
    // The year is completed before the check, the same as on Enter.
    if (feld == edtJG)
        text_setzen(edtJG, jahrgang_vervollstaendigen(edtJG->text()));
    return check_zusammen(feldcode(feld));
}

bool TfrmWaage::check_zusammen(const QString &code)
{
    Wahl wahl(this);
    Wiegeperson p = person();
    QString ermittelt = m_ermittelt;
    // While this is set, focus changes caused by pickers that the check opens start no nested
    // check.
    m_pruefeAus = true;
    const Wiegepruefung r = waage_pruefen(dm(), aktueller_wettkampf_nr(), p, code, ermittelt, &wahl);
    m_pruefeAus = false;
    // Fields are written back even on failure, so the user sees what the check changed.
    person_zeigen(p);
    m_ermittelt = ermittelt;
    if (!r.ok) {
        // A failure without a message number only moves the focus to the field that failed.
        if (r.meldung != 0)
            zeige_meldung(r.meldung);
        fokus_auf(r.feld);
        return false;
    }
    // The gender is remembered for the next person; eingabezustand restores it.
    if (cbMW->currentIndex() >= 0)
        zustand().waage_geschlecht = cbMW->currentText();
    if (code == QStringLiteral("AK"))
        offene_zeigen();
    return true;
}

// ---- Weighing panel --------------------------------------------------------------------

void TfrmWaage::btnWiegenClick()
{
    // "*" checks every field, so the panel always shows a person that passed all checks.
    if (check_zusammen(QStringLiteral("*")))
        init_pnlWaage();
    else
        panel_verbergen();
}

void TfrmWaage::init_pnlWaage()
{
    lblAKShow->setText(m_ermittelt);
    edtNameShow->setText(trim_rechts(edtNAME->text()) + QStringLiteral(", ") + edtVNAM->text());
    edtVERNShow->setText(trim_rechts(edtVERN->text()) + u'/' + edtVERB->text());
    edtGEWK->clear();
    // "00,0" in the program's decimal form, the one the weight is typed in.
    edtGEWN->setText(QStringLiteral("0") + dezimal_text(1, 0.0));
    pnlWaage->show();
    fokus_auf(QStringLiteral("GEWN"));
    offene_zeigen();
    // When the scale settings ask for it, a reading starts as soon as the panel opens.
    if (waage_einstellungen().automatisch)
        btnGetWeightClick();
}

void TfrmWaage::panel_verbergen()
{
    // A reading for the person that is no longer shown must not arrive later.
    if (m_leser->laeuft()) {
        // The buttons are enabled again here, since btnGetWeightClick disabled them for the
        // reading.
        m_leser->abbrechen();
        btnGetWeight->setEnabled(true);
        btnOK->setEnabled(true);
        schreibe_stat(QString());
    }
    pnlWaage->hide();
}

void TfrmWaage::btnGetWeightClick()
{
    // Only one reading at a time, and only while a person is on the panel.
    if (m_leser->laeuft() || !pnlWaage->isVisible())
        return;
    btnGetWeight->setEnabled(false);
    btnOK->setEnabled(false);
    schreibe_stat(QStringLiteral("Waage wird gelesen ..."));
    m_leser->starten(waage_einstellungen());
}

void TfrmWaage::waage_gelesen(const Waagenergebnis &e)
{
    btnGetWeight->setEnabled(true);
    btnOK->setEnabled(true);
    schreibe_stat(QString());
    waagenergebnis_melden(e);
    // An empty weight means the reading failed; waagenergebnis_melden has already reported it.
    if (e.gewicht.isEmpty()) {
        edtGEWN->clear();
        edtGEWK->clear();
        fokus_auf(QStringLiteral("GEWN"));
        return;
    }
    edtGEWN->setText(e.gewicht);
    // The weight class is looked up for the age class the checks found, not for the field text.
    edtGEWK->setText(get_gewKlasse(dm(), aktueller_wettkampf_nr(), e.gewicht, m_ermittelt));
    schreibe_stat(QStringLiteral("Gewicht von der Waage: ") + e.gewicht + QStringLiteral(" kg"));
    fokus_auf(QStringLiteral("OK"));
}

void TfrmWaage::gewicht_verlassen()
{
    // While a reading runs, the field is not final, so the class is left alone.
    if (!pnlWaage->isVisible() || m_leser->laeuft())
        return;
    const QString gewk = get_gewKlasse(dm(), aktueller_wettkampf_nr(), edtGEWN->text(), m_ermittelt);
    edtGEWK->setText(gewk);
    // An empty class (no number, or no class fits) keeps the focus on the weight.
    if (!gewk.isEmpty())
        fokus_auf(QStringLiteral("OK"));
}

void TfrmWaage::btnOKClick()
{
    // Saving needs a weight class found for the current panel, and no reading in progress.
    if (trim_rechts(edtGEWK->text()).isEmpty() || m_leser->laeuft() || !pnlWaage->isVisible())
        return;
    const int wk = aktueller_wettkampf_nr();
    const QString stnrText = trim_rechts(edtSTNR->text());
    // A missing or non-numeric start number gives 0, which takes the new-person path.
    const int stnr = ist_ganzzahl(stnrText) ? stnrText.toInt() : 0;
    const auto wert = gewicht_aus_text(edtGEWN->text());
    // get_gewKlasse found a class, so the weight is a number; stored in the register's form.
    const QString gewicht = dezimal_text(1, wert.value_or(0.0));
    const QString gewk = trim_rechts(edtGEWK->text());
    if (stnr > 0) {
        const Wiegeperson p = person();
        std::optional<FremdeListe> fremd;
        // The first call passes false and reports, through fremd, another list the person is in.
        // Only after the user agrees does the second call pass true.
        int meldung = update_stnr(dm(), wk, stnr, p, m_ermittelt, gewk, gewicht, false, &fremd);
        if (meldung == kInFremderListe && fremd) {
            // Already fighting in another class: never moved without a word.
            if (!frage_ok(umsetzen_frage(p, *fremd, m_ermittelt, gewk))) {
                schreibe_stat(QStringLiteral("Nicht gespeichert: ") + trim_rechts(p.name)
                              + QStringLiteral(" steht in der ") + fremde_liste_text(*fremd));
                return;
            }
            meldung = update_stnr(dm(), wk, stnr, p, m_ermittelt, gewk, gewicht, true);
        }
        if (meldung != 0) {
            zeige_meldung(meldung);
            return;
        }
        // zuletzt_gespeichert hands this to the caller, which reads the row again in the register.
        m_zuletzt = stnr;
        // Restores the remembered age class and gender and clears the person for the next scan.
        eingabezustand();
        schreibe_stat(QStringLiteral("Gespeichert: ") + trim_rechts(p.name) + QStringLiteral(", ")
                      + trim_rechts(p.vorname) + QStringLiteral(" (") + gewk + QStringLiteral(", ") + gewicht
                      + QStringLiteral(" kg)"));
        fokus_auf(QStringLiteral("IN"));
        return;
    }
    // A new person is not saved here: the mnuWiegen action saves it through the register and then
    // opens this dialog again.
    NeuerTeilnehmer t;
    t.altersklasse = m_ermittelt;
    t.name = trim_rechts(edtNAME->text());
    t.vorname = trim_rechts(edtVNAM->text());
    t.gewichtsklasse = gewk;
    t.gewicht = gewicht;
    t.los = trim_rechts(edtLOS->text());
    t.jahrgang = trim_rechts(edtJG->text());
    m_uebergabe = t;
    // Set before accept, because the mnuWiegen loop stops unless wiegen_weiter is true after exec.
    zustand().wiegen_weiter = true;
    accept();
}

// ---- Clearing and opening ---------------------------------------------------------------

void TfrmWaage::initialisieren()
{
    // The age class and gender are not cleared; they stay as defaults for the next person.
    for (QLineEdit *f :
         {edtIN, edt_N, edt_V, edt_G, edtLen, edtPRFZ, edtNAME, edtVNAM, edtJG, edtGEBD, edtVERN, edtVERB})
        f->clear();
    edtLOS->setText(QStringLiteral("0"));
    // A person typed after this is a new one, never the one loaded before.
    edtSTNR->setText(QStringLiteral("0"));
    m_ermittelt.clear();
    schreibe_stat(QStringLiteral("Felder initialisiert"));
    panel_verbergen();
    offene_zeigen();
}

void TfrmWaage::eingabezustand()
{
    // The age class and gender come from zustand before the other fields are cleared.
    edtAK->setText(zustand().waage_altersklasse);
    cbMW->setCurrentIndex(cbMW->findText(zustand().waage_geschlecht));
    initialisieren();
}

void TfrmWaage::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    setWindowTitle(QStringLiteral("OBITRACK - Waage"));
    // The same dialog object is run again in the weigh-in loop, so a previous handover must not be
    // returned twice.
    m_uebergabe.reset();
    eingabezustand();
    edtIN->setFocus();
}

void TfrmWaage::reject()
{
    // Stops a running reading before closing; F8 and "Verlassen" both come here.
    m_leser->abbrechen();
    QDialog::reject();
}

// ---- Pickers ---------------------------------------------------------------------------

void TfrmWaage::verein_waehlen_f4()
{
    // The club window returns a club of this tournament with its lot.
    const auto v = obi::verein_waehlen(this, {QStringLiteral("0"), {}, {}});
    if (!v)
        return;
    panel_verbergen();
    edtLOS->setText(trim_rechts(v->los));
    edtVERN->setText(v->name);
    edtVERB->setText(v->verband);
}

void TfrmWaage::vereinsliste_f4()
{
    const auto v = vereinsliste_waehlen(this, edtVERN->text());
    if (!v)
        return;
    panel_verbergen();
    // The master list gives a name and federation but no lot, so the lot stays "0" until the club
    // check resolves it.
    edtLOS->setText(QStringLiteral("0"));
    edtVERN->setText(v->name);
    edtVERB->setText(v->verband);
}

void TfrmWaage::altersklasse_f4()
{
    const auto ak = obi::altersklasse_waehlen(this);
    if (!ak)
        return;
    panel_verbergen();
    // Setting the text does not emit textEdited, so the panel is hidden explicitly above.
    edtAK->setText(*ak);
    offene_zeigen();
}

// ---- Keys and focus ---------------------------------------------------------------------

bool TfrmWaage::eventFilter(QObject *obj, QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        const auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && obj == edtIN) {
            edtINKeyPress();
            return true;
        }
        if (enter && obj == edtJG) {
            text_setzen(edtJG, jahrgang_vervollstaendigen(edtJG->text()));
            // After a successful check, the age class found for the year is shown as a hint.
            if (check_zusammen(QStringLiteral("JG")))
                zeige_text(QStringLiteral("Altersklasse: ") + m_ermittelt, QStringLiteral("H"));
            return true;
        }
        if (enter && obj == edtVERN) {
            // Enter on the club checks it and, when it passes, goes straight on to weighing.
            if (check_feld(edtVERN))
                btnWiegenClick();
            return true;
        }
        if (enter && obj == edtGEWN) {
            gewicht_verlassen();
            return true;
        }
        if (enter && obj == btnOK) {
            btnOK->click();
            return true;
        }
        // Enter moves on from these fields like Tab; their checks run on focus-out.
        if (enter && (obj == edtAK || obj == edtNAME || obj == edtVNAM)) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_F4 && obj == edtVERN) {
            // Shift+F4 opens the master club list, plain F4 the clubs of the tournament.
            if (k->modifiers() & Qt::ShiftModifier)
                vereinsliste_f4();
            else
                verein_waehlen_f4();
            return true;
        }
        if (k->key() == Qt::Key_F4 && obj == edtAK) {
            altersklasse_f4();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (obj == edtVERN) {
            verein_waehlen_f4();
            return true;
        }
        if (obj == edtAK) {
            altersklasse_f4();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        auto *feld = qobject_cast<QLineEdit *>(obj);
        // Nothing is checked for widgets other than line edits, during a running check, when
        // verlassen_im_fenster rejects the event, or while the dialog is hidden.
        if (!feld || m_pruefeAus || !verlassen_im_fenster(static_cast<QFocusEvent *>(e)) || !isVisible())
            break;
        // No check on the way out, to clearing, to manual entry or to a new
        // input line; btnWiegen checks everything itself.
        QWidget *ziel = QApplication::focusWidget();
        if (ziel == btnClose || ziel == btnClear || ziel == BitBtn1 || ziel == edtIN || ziel == btnWiegen)
            break;
        // The weight only updates its class and does not run the person check.
        if (feld == edtGEWN) {
            gewicht_verlassen();
            break;
        }
        // An open panel means the person was checked and not changed since.
        if (feld == edtIN || pnlWaage->isVisible())
            break;
        // Only the club continues to weighing after a passed check; the other fields only check
        // themselves.
        if (check_feld(feld) && feld == edtVERN)
            btnWiegenClick();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(obj, e);
}

void TfrmWaage::fokus_gewechselt(QWidget *alt, QWidget *neu)
{
    // Focus changes outside this dialog are ignored.
    if (!neu || !isAncestorOf(neu))
        return;
    QPalette p = btnOK->palette();
    if (neu == btnOK) {
        // Reaching "Speichern" restores its normal text colour.
        p.setColor(QPalette::ButtonText, palette().color(QPalette::ButtonText));
        btnOK->setPalette(p);
    } else if (alt && pnlWaage->isAncestorOf(alt) && !pnlWaage->isAncestorOf(neu)) {
        // Left the panel without saving: "Speichern" in red as a reminder.
        p.setColor(QPalette::ButtonText, Qt::red);
        btnOK->setPalette(p);
    }
}

} // namespace obi

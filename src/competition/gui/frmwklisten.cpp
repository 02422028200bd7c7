/*
 * Generates and prints the competition lists of one class, or of every weight class of an age
 * class. The class fields are checked by check_zusammen through wklisten_pruefen when Enter is
 * pressed in the weight class, when a field loses focus, after a pick and before printing; the
 * participant count it yields decides which list type buttons are enabled and which is preset.
 * druck_liste asks for a PDF file first, then generates the list through erzeugen and prints
 * through drucke_bericht. The pruefeAus flag is raised around every check so that focus moves
 * caused by its messages start no second check.
 */
#include "frmwklisten.h"

#include "core/gui/auswahlfeld.h"
#include "core/gui/bausteine.h"
#include "core/gui/druckausgabe.h"

#include "competition/druckliste.h"
#include "competition/listengenerierung.h"
#include "competition/wklisten.h"
#include "core/basis.h"
#include "core/meldungen.h"
#include "core/zustand.h"
#include "register/teilnehmer.h"
#include "setup/gui/frmmatchcodeak.h"
#include "setup/gui/frmmatchcodegew.h"
#include "setup/gui/klassenwahl.h"
#include "setup/klassenauswahl.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace obi {

namespace {

// Ties one list type button to its object name and label.
struct Knopfbeschreibung {
    Listenknopf knopf;
    const char *name;
    const char *text;
};

// The entry order is the display and tab order; buttons are stored and given group ids by their
// enum value, not by their position here.
const Knopfbeschreibung knopfliste[listenknopf_anzahl] = {
    {Listenknopf::KO128, "rbKO128", "KO mit dopp. Trostrunde (128 Teiln.)"},
    {Listenknopf::KO64, "rbKO64", "KO mit dopp. Trostrunde (64 Teiln.)"},
    {Listenknopf::KO32, "rbKO32", "KO mit dopp. Trostrunde (32 Teiln.)"},
    {Listenknopf::DoppelKO64, "rbDoppelKO64", "Doppel-KO-System (64 Teiln.)"},
    {Listenknopf::DoppelKO32, "rbDoppelKO32", "Doppel-KO-System (32 Teiln.)"},
    {Listenknopf::DoppelKO16, "rbDoppelKO16", "Doppel-KO-System (16 Teiln.)"},
    {Listenknopf::Pool8, "rbPool8", "Pool-System 2x4 (4-8 Teiln.)"},
    {Listenknopf::Jeder, "rbJeder", "Jeder gegen Jeder (max. 6 Teiln.)"},
    {Listenknopf::Auto, "rbAuto", "Automatische Auswahl"},
};

} // namespace

struct TfrmWKListen::Impl {
    TfrmWKListen *q = nullptr;
    // Optional; erzeugen calls it with true before generating and false after.
    std::function<void(bool)> beschaeftigt;
    QLineEdit *edtAKID = nullptr;
    QLineEdit *edtGEWK = nullptr;
    QLineEdit *edtANZA = nullptr;
    QLabel *lblListe = nullptr;
    QCheckBox *chkNew = nullptr;
    QCheckBox *chkHauptrunde = nullptr;
    QCheckBox *chkTrostrunde = nullptr;
    QCheckBox *chkFinalrunde = nullptr;
    DruckausgabeWahl *ausgabe = nullptr;
    QButtonGroup *gruppe = nullptr;
    std::array<QRadioButton *, listenknopf_anzahl> knoepfe {};
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPrintAll = nullptr;
    QPushButton *btnBeenden = nullptr;
    // Set when opened with a class; the first showEvent clears it and puts the focus on Drucken.
    bool vorbelegt = false;
    // While true, a class field losing focus runs no check.
    bool pruefeAus = false;

    // An empty or non-numeric count reads as 0.
    int anzahl() const { return edtANZA->text().toInt(); }
    QRadioButton *knopf(Listenknopf k) const { return knoepfe[static_cast<size_t>(k)]; }
    // No round ticked means printing only generates the list.
    bool druckauswahl() const
    {
        return chkHauptrunde->isChecked() || chkTrostrunde->isChecked() || chkFinalrunde->isChecked();
    }

    void calc_anzahl(bool vorgeben = false);
    void zeige_anzahl(int n, bool vorgeben = false);
    void enable_radiobuttons();
    void liste_anzeigen();
    QString gewaehlter_typ() const;
    bool check_feld(QLineEdit *feld);
    bool check_zusammen(const QString &schluessel);
    void fokus_auf(const QString &feld);
    void altersklasse_geaendert();
    void picker(QLineEdit *feld);
    bool erzeugen(QString &typ);
    Druckauswahl auswahl() const
    {
        return {chkHauptrunde->isChecked(), chkTrostrunde->isChecked(), chkFinalrunde->isChecked()};
    }
    QString jobtitel() const;
    bool druck_liste();
};

TfrmWKListen::TfrmWKListen(QWidget *parent, const QString &akid, const QString &gewk)
    : QDialog(parent)
    , d(new Impl)
{
    d->q = this;
    setObjectName(QStringLiteral("frmWKListen"));
    setWindowTitle(QStringLiteral("OBITRACK - Drucken Wettkampflisten"));
    setModal(true);

    d->edtAKID = auswahlfeld_einrichten(eingabefeld(this, "edtAKID"));
    d->edtGEWK = auswahlfeld_einrichten(eingabefeld(this, "edtGEWK"));
    // The dialog's own eventFilter handles F4, double click and focus-out on both class fields.
    d->edtAKID->installEventFilter(this);
    d->edtGEWK->installEventFilter(this);
    d->edtANZA = eingabefeld(this, "edtANZA");
    d->edtANZA->setReadOnly(true);
    // Read-only and reached only by click, so Tab skips it.
    d->edtANZA->setFocusPolicy(Qt::ClickFocus);
    d->lblListe = new QLabel(this);
    d->lblListe->setObjectName(QStringLiteral("lblListe"));

    auto box = [this](const char *name, const char *text) {
        auto *c = new QCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    d->chkNew = box("chkNew", "Wettkampflisten neu erstellen");
    d->chkHauptrunde = box("chkHauptrunde", "Hauptrunde drucken");
    d->chkTrostrunde = box("chkTrostrunde", "Trostrunde drucken");
    d->chkFinalrunde = box("chkFinalrunde", "Finalrunde drucken");
    d->ausgabe = new DruckausgabeWahl(this);

    auto *grpSystem = new QGroupBox(QStringLiteral("Auswahl Wettkampfsystem"), this);
    grpSystem->setObjectName(QStringLiteral("grpSystem"));
    auto *systemLayout = new QVBoxLayout(grpSystem);
    d->gruppe = new QButtonGroup(this);
    for (const Knopfbeschreibung &k : knopfliste) {
        auto *rb = new QRadioButton(QString::fromUtf8(k.text), grpSystem);
        rb->setObjectName(QString::fromLatin1(k.name));
        // The group id is the enum value, so checkedId maps back to the type in gewaehlter_typ.
        d->gruppe->addButton(rb, static_cast<int>(k.knopf));
        d->knoepfe[static_cast<size_t>(k.knopf)] = rb;
        systemLayout->addWidget(rb);
    }

    // No default button: Enter in the weight class checks it. Enter on a
    // focused button presses that button (eventFilter).
    d->btnPrint = knopf(this, "btnPrint", QStringLiteral("&Drucken"), false);
    d->btnPrintAll = knopf(this, "btnPrintAll", QStringLiteral("Alle drucken"), false);
    d->btnBeenden = knopf(this, "btnBeenden", QStringLiteral("&Beenden"), false);
    // The filter turns Return or Enter on a focused button into a click.
    for (QPushButton *b : {d->btnPrint, d->btnPrintAll, d->btnBeenden})
        b->installEventFilter(this);

    auto *links = new QGridLayout;
    links->addWidget(beschriftung(this, QStringLiteral("&Altersklasse"), d->edtAKID), 0, 0);
    links->addWidget(d->edtAKID, 0, 1);
    links->addWidget(beschriftung(this, QStringLiteral("&Gewichtsklasse"), d->edtGEWK), 1, 0);
    links->addWidget(d->edtGEWK, 1, 1);
    links->addWidget(beschriftung(this, QStringLiteral("Teilnehmer"), d->edtANZA), 2, 0);
    links->addWidget(d->edtANZA, 2, 1);
    links->addWidget(d->lblListe, 3, 0, 1, 2);
    links->addWidget(d->chkNew, 4, 0, 1, 2);
    links->addWidget(d->chkHauptrunde, 5, 0, 1, 2);
    links->addWidget(d->chkTrostrunde, 6, 0, 1, 2);
    links->addWidget(d->chkFinalrunde, 7, 0, 1, 2);
    links->addWidget(d->ausgabe, 8, 0, 1, 2);
    links->setRowStretch(9, 1);
    auto *oben = new QHBoxLayout;
    oben->addLayout(links, 1);
    oben->addWidget(grpSystem);
    auto *unten = knopfleiste({d->btnPrint, d->btnPrintAll}, {d->btnBeenden});
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben, 1);
    haupt->addLayout(unten);

    tabfolge({d->edtAKID, d->edtGEWK, d->chkNew, d->chkHauptrunde, d->chkTrostrunde, d->chkFinalrunde});
    QWidget *vorher = d->chkFinalrunde;
    // Radio buttons are chained into the tab order after the last check box, in table order.
    for (QRadioButton *rb : d->knoepfe) {
        setTabOrder(vorher, rb);
        vorher = rb;
    }
    tabfolge({vorher, d->btnPrint, d->btnPrintAll, d->btnBeenden});

    // Only the user's typing clears weight class and count and resets the buttons; setText from a
    // check or a pick does not fire this.
    connect(d->edtAKID, &QLineEdit::textEdited, this, [this] { d->altersklasse_geaendert(); });
    // Enter in the age class goes on to the weight class (and so checks it).
    connect(d->edtAKID, &QLineEdit::returnPressed, this, [this] { d->edtGEWK->setFocus(Qt::TabFocusReason); });
    // The check may show a message and move the focus; the flag stops that focus move from
    // checking again.
    connect(d->edtGEWK, &QLineEdit::returnPressed, this, [this] {
        d->pruefeAus = true;
        d->check_feld(d->edtGEWK);
        d->pruefeAus = false;
    });
    connect(d->btnPrint, &QPushButton::clicked, this, &TfrmWKListen::btnPrintClick);
    connect(d->btnPrintAll, &QPushButton::clicked, this, &TfrmWKListen::btnPrintAllClick);
    connect(d->btnBeenden, &QPushButton::clicked, this, &QDialog::accept);

    // Opened for one class (competition overview): count and preset at once.
    if (!trim_rechts(akid).isEmpty() && !trim_rechts(gewk).isEmpty()) {
        d->edtAKID->setText(akid);
        d->edtGEWK->setText(gewk);
        // The fields are filled without a check; the check runs when Drucken is pressed.
        d->calc_anzahl(true); // every class gets the preset type for its count
        d->vorbelegt = true;
    } else {
        // With no count the buttons are set for a count of 0.
        d->enable_radiobuttons();
        d->liste_anzeigen();
    }
}

void TfrmWKListen::setze_beschaeftigt(std::function<void(bool)> anzeige)
{
    d->beschaeftigt = std::move(anzeige);
}

TfrmWKListen::~TfrmWKListen()
{
    delete d;
}

void TfrmWKListen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (d->vorbelegt) {
        d->vorbelegt = false;
        d->btnPrint->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Count and type buttons ------------------------------------------------------

void TfrmWKListen::Impl::calc_anzahl(bool vorgeben)
{
    // The untrimmed field texts go to the count.
    zeige_anzahl(obi::calc_anzahl(aktueller_wettkampf_nr(), edtAKID->text(), edtGEWK->text()), vorgeben);
}

void TfrmWKListen::Impl::zeige_anzahl(int n, bool vorgeben)
{
    const QString text = QString::number(n);
    // Only a new count presets the buttons, so a type the user ticked
    // survives the checks before generation.
    if (vorgeben || text != edtANZA->text()) {
        edtANZA->setText(text);
        enable_radiobuttons();
    }
    liste_anzeigen();
}

void TfrmWKListen::Impl::enable_radiobuttons()
{
    // The count gives which buttons are enabled and, optionally, which one is preset.
    const Listenknoepfe k = listenknoepfe(anzahl());
    // An exclusive group keeps one button ticked; to tick none it lets go first.
    gruppe->setExclusive(false);
    for (size_t i = 0; i < knoepfe.size(); ++i) {
        knoepfe[i]->setChecked(false);
        knoepfe[i]->setEnabled(k.aktiv[i]);
    }
    if (k.vorgabe)
        knopf(*k.vorgabe)->setChecked(true);
    gruppe->setExclusive(true);
}

void TfrmWKListen::Impl::liste_anzeigen()
{
    const QString akid = trim_rechts(edtAKID->text());
    const QString gewk = trim_rechts(edtGEWK->text());
    // Without both classes and a count the label stays empty.
    if (akid.isEmpty() || gewk.isEmpty() || edtANZA->text().isEmpty()) {
        lblListe->clear();
        return;
    }
    const QString typ = vorhandene_liste(aktueller_wettkampf_nr(), edtAKID->text(), edtGEWK->text());
    lblListe->setText(typ.isEmpty() ? QStringLiteral("Keine Liste vorhanden")
                                    : QStringLiteral("Vorhandene Liste: ") + typ);
}

QString TfrmWKListen::Impl::gewaehlter_typ() const
{
    const int id = gruppe->checkedId();
    // No button ticked (more than 128 participants): the proposal decides.
    if (id < 0)
        return {};
    // The same button can stand for different list types depending on the count.
    return listentyp_fuer(static_cast<Listenknopf>(id), anzahl());
}

// ---- Field checks ----------------------------------------------------------------

bool TfrmWKListen::Impl::check_feld(QLineEdit *feld)
{
    // The check key is the control's name without its "edt" prefix.
    return check_zusammen(feld->objectName().mid(3, 4));
}

bool TfrmWKListen::Impl::check_zusammen(const QString &schluessel)
{
    // wklisten_pruefen may correct the class fields in f (for instance through the help dialog);
    // corrections are written back only where text changed.
    WKListenFelder f;
    f.akid = edtAKID->text();
    f.gewk = edtGEWK->text();
    f.anzahl = anzahl();
    // Tells the check whether anything is to be done: a new generation or any round to print.
    f.aktion = chkNew->isChecked() || druckauswahl();
    const QString akidVorher = f.akid;
    Klassenwahl hilfe(q);
    const WKListenPruefung p = wklisten_pruefen(aktueller_wettkampf_nr(), f, schluessel, &hilfe);
    if (f.akid != akidVorher)
        edtAKID->setText(f.akid);
    if (f.gewk != edtGEWK->text())
        edtGEWK->setText(f.gewk);
    // The count was recomputed when the weight class passed.
    if ((schluessel == QStringLiteral("*") || schluessel == QStringLiteral("GEWK")) && p.meldung != 31002
        && p.meldung != 31003) {
        zeige_anzahl(f.anzahl);
    } else if (p.meldung == 31002 || p.meldung == 31003) {
        // No count for a class that does not exist.
        edtANZA->clear();
        enable_radiobuttons();
        liste_anzeigen();
    }
    if (!p.ok) {
        zeige_meldung(p.meldung);
        // p.feld names the field to return to; any other name leaves the focus where it is.
        fokus_auf(p.feld);
    }
    return p.ok;
}

void TfrmWKListen::Impl::fokus_auf(const QString &feld)
{
    QLineEdit *ziel = feld == QStringLiteral("AKID") ? edtAKID : feld == QStringLiteral("GEWK") ? edtGEWK : nullptr;
    if (!ziel)
        return;
    // After the message box has gone, not while the focus is still moving.
    // Going back is no leaving of the other field: no check there.
    QTimer::singleShot(0, ziel, [this, ziel] {
        const bool vorher = pruefeAus;
        pruefeAus = true;
        ziel->setFocus(Qt::OtherFocusReason);
        ziel->selectAll();
        pruefeAus = vorher;
    });
}

void TfrmWKListen::Impl::altersklasse_geaendert()
{
    // A new age class makes the weight class, count and list label invalid.
    edtGEWK->clear();
    edtANZA->clear();
    enable_radiobuttons();
    liste_anzeigen();
}

void TfrmWKListen::Impl::picker(QLineEdit *feld)
{
    if (feld == edtAKID) {
        const auto gewaehlt = altersklasse_waehlen(q);
        if (!gewaehlt)
            return;
        // Picking the same age class keeps the weight class.
        if (*gewaehlt != edtAKID->text()) {
            edtAKID->setText(*gewaehlt);
            altersklasse_geaendert();
        }
    } else {
        const auto gewaehlt = gewichtsklasse_waehlen(q, trim_rechts(edtAKID->text()));
        if (!gewaehlt)
            return;
        edtGEWK->setText(*gewaehlt);
        // A picked weight class is checked at once, with focus-out checks held off.
        pruefeAus = true;
        check_feld(edtGEWK);
        pruefeAus = false;
    }
}

bool TfrmWKListen::eventFilter(QObject *obj, QEvent *e)
{
    if (auto *b = qobject_cast<QPushButton *>(obj); b && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(e)->key();
        // Without this, Enter on a button would do nothing, as the dialog has no default button.
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            b->click();
            return true;
        }
    }
    auto *feld = qobject_cast<QLineEdit *>(obj);
    if (!feld || (feld != d->edtAKID && feld != d->edtGEWK))
        return QDialog::eventFilter(obj, e);
    switch (e->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_F4) {
            d->picker(feld);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        d->picker(feld);
        return true;
    case QEvent::FocusOut: {
        const auto grund = static_cast<QFocusEvent *>(e)->reason();
        // No check while one runs, while the dialog is hidden, when another window takes the focus
        // or a popup opens.
        if (d->pruefeAus || !isVisible() || grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason)
            break;
        // Leaving to quit needs no check; "Alle drucken" takes every weight class
        // itself, so an empty weight class is a whole age class to print, not
        // a class to pick.
        QWidget *neu = QApplication::focusWidget();
        if (neu == d->btnBeenden || (feld == d->edtGEWK && neu == d->btnPrintAll))
            break;
        if (feld == d->edtGEWK && trim_rechts(feld->text()).isEmpty())
            break;
        d->pruefeAus = true;
        // check_feld picks the check key from the field's name.
        d->check_feld(feld);
        d->pruefeAus = false;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(obj, e);
}

// ---- Generation and printing ---------------------------------------------------

bool TfrmWKListen::Impl::erzeugen(QString &typ)
{
    // Whether generation works or fails, the callback gets false again and the label shows the
    // list now stored.
    if (beschaeftigt)
        beschaeftigt(true);
    const bool ok
        = schreiben_liste(aktueller_wettkampf_nr(), edtAKID->text(), edtGEWK->text(), typ, chkNew->isChecked());
    if (beschaeftigt)
        beschaeftigt(false);
    liste_anzeigen();
    return ok;
}

QString TfrmWKListen::Impl::jobtitel() const
{
    QString ak = trim_rechts(edtAKID->text()), gk = trim_rechts(edtGEWK->text());
    // Example: age class "M 1" and weight class "-66" give "Wettkampfliste_M1_-66".
    ak.remove(u' ');
    gk.remove(u' ');
    return QStringLiteral("Wettkampfliste_") + ak + u'_' + gk;
}

bool TfrmWKListen::Impl::druck_liste()
{
    // The PDF file before anything is generated: a cancel changes nothing.
    Druckjob job {jobtitel(), false, 0};
    if (druckauswahl() && ausgabe->ziel() == Ausgabeziel::Pdf) {
        const auto datei = pdf_datei_waehlen(q, job.titel);
        if (!datei)
            return false;
        job.pdf_datei = *datei;
    }
    // Generation (with its questions) first and once: a preview draws again
    // whenever its page setup changes.
    QString typ = gewaehlter_typ();
    if (!erzeugen(typ))
        return false;
    if (!druckauswahl())
        return true; // generation only
    const QString akid = trim_rechts(edtAKID->text()), gewk = trim_rechts(edtGEWK->text());
    const Druckauswahl a = auswahl();
    return drucke_bericht(q, ausgabe->ziel(), ausgabe->optionen(), job, [&](Druckauftrag &auftrag, Fortschritt *) {
        // Each draw starts from the generated type, since druck_liste takes its type by non-const
        // reference.
        QString t = typ;
        return obi::druck_liste(aktueller_wettkampf_nr(), akid, gewk, t, false, a, auftrag) == DruckStatus::Gedruckt;
    });
}

void TfrmWKListen::btnPrintClick()
{
    d->pruefeAus = true;
    // "*" checks both classes together, with the focus-out check held off.
    const bool ok = d->check_zusammen(QStringLiteral("*"));
    d->pruefeAus = false;
    if (ok)
        d->druck_liste();
}

void TfrmWKListen::btnPrintAllClick()
{
    // The weight classes are read under the stored name of the age class.
    d->pruefeAus = true;
    // Only the age class is checked; the weight class field may be empty.
    const bool akOk = d->check_zusammen(QStringLiteral("AKID"));
    d->pruefeAus = false;
    if (!akOk)
        return;
    const auto klassen = gewichtsklassen_auswahl(aktueller_wettkampf_nr(), d->edtAKID->text(), QString());
    // An unreadable class list is reported with message 19902 and nothing is generated.
    if (!klassen) {
        zeige_meldung(19902);
        return;
    }
    // Preview and PDF: all classes in one document, whose file is asked for
    // before any list is generated, so a cancel changes nothing.
    const Druckjob job {QStringLiteral("Wettkampflisten_") + trim_rechts(d->edtAKID->text()), true, 0};
    QString pdf_datei;
    if (d->druckauswahl() && d->ausgabe->ziel() == Ausgabeziel::Pdf) {
        const auto datei = pdf_datei_waehlen(this, job.titel);
        if (!datei)
            return;
        pdf_datei = *datei;
    }
    // Checks and generation class by class, as the window shows them.
    std::vector<Gewichtsklasse> fertig;
    for (const QString &gewk : *klassen) {
        // The window shows each class as it is handled; setText leaves textEdited quiet, so the
        // age class handler does not clear the field.
        d->edtGEWK->setText(gewk);
        d->calc_anzahl(true); // every class gets the preset type for its count
        // A class named OHNE or with no participants is skipped without a check.
        if (gross_schreiben(trim_rechts(gewk)) == QStringLiteral("OHNE") || d->anzahl() == 0)
            continue;
        d->pruefeAus = true;
        const bool ok = d->check_zusammen(QStringLiteral("*"));
        d->pruefeAus = false;
        // The first failed check stops the loop; classes generated before it are still printed.
        if (!ok)
            break;
        QString typ = d->gewaehlter_typ();
        // Only classes whose generation succeeded are printed.
        if (d->erzeugen(typ))
            fertig.push_back({trim_rechts(d->edtAKID->text()), trim_rechts(gewk)});
    }
    // Nothing generated, or no round ticked, ends here.
    if (fertig.empty() || !d->druckauswahl())
        return;
    const Druckauswahl a = d->auswahl();
    const int wk = aktueller_wettkampf_nr();
    const Ausgabeziel ziel = d->ausgabe->ziel();
    if (ziel == Ausgabeziel::Drucker) {
        // One print job per weight class.
        auto f = fortschritt_anzeige(this, QStringLiteral("Wettkampflisten werden gedruckt"));
        for (size_t i = 0; i < fertig.size(); ++i) {
            const Gewichtsklasse &k = fertig[i];
            // Progress per class; cancelling it stops further print jobs.
            if (!f->weiter(static_cast<int>(i), static_cast<int>(fertig.size()), k.akid + u' ' + k.gewk))
                return;
            const bool ok = drucke_bericht(this, ziel, d->ausgabe->optionen(),
                                           {QStringLiteral("Wettkampfliste_") + k.akid + u'_' + k.gewk, false, 0},
                                           [&](Druckauftrag &auftrag, Fortschritt *) {
                                               QString t;
                                               return obi::druck_liste(wk, k.akid, k.gewk, t, false, a, auftrag)
                                                   == DruckStatus::Gedruckt;
                                           });
            // A failed or cancelled job stops the remaining classes.
            if (!ok)
                return;
        }
        // Brings the progress to completion.
        f->weiter(static_cast<int>(fertig.size()), static_cast<int>(fertig.size()), QString());
        return;
    }
    // Preview and PDF get one document holding every generated class, with the PDF file chosen
    // before generation.
    drucke_bericht(this, ziel, d->ausgabe->optionen(),
                   {job.titel, job.lang, static_cast<int>(fertig.size()), pdf_datei},
                   [&](Druckauftrag &auftrag, Fortschritt *f) {
                       const DruckSumme s = drucke_klassen(wk, fertig, a, auftrag, f);
                       // Counts as success only when not cancelled, free of errors and at least
                       // one sheet was printed.
                       return !s.abgebrochen && !s.fehler && s.boegen > 0;
                   });
}

} // namespace obi

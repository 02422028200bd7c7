// What the structured and the universal registration import share: the
// header fields, the protocol, the editable check grid and its buttons.
// A window derived from it only reads its kind of file into the grid.
#pragma once

#include "exchange/gui/dateidialog.h"
#include "exchange/gui/importwarten.h"
#include "exchange/meldungen.h"

#include <QDialog>

#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace obi {

class Meldeimportfenster : public QDialog
{
    Q_OBJECT
public:
    // Shows (true) or hides the main window's wait indication.
    using Wartehinweis = obi::Wartehinweis;
    void setze_wartehinweis(Wartehinweis w) { m_warten = std::move(w); }
    // The configuration the import reads; obitrack.ini unless set.
    void setze_ini(IniLeser ini) { m_ini = std::move(ini); }

    // "Import Starten", "Daten prüfen", "Daten speichern" as the buttons run them.
    void import_starten();
    void verarbeiten(bool speichern);

protected:
    Meldeimportfenster(QWidget *parent, Meldeart art, const char *name, const QString &titel);
    ~Meldeimportfenster() override;

    // What reading a file gave: the rows, or the message that says why not
    // (shown once the wait indication is gone).
    struct Einlesen {
        std::optional<Meldegrid> grid;
        int meldung = 0;
        QString ursache; // below the numbered message
        QString warnung; // a free text instead of a number
    };
    virtual Einlesen datei_einlesen(const QString &pfad, Protokoll &protokoll) = 0;
    // After the rows are in the visible grid.
    virtual void nach_dem_einlesen(const QString &pfad, int zeilen, Protokoll &protokoll) = 0;
    virtual QVector<Dateityp> dateitypen() const;
    // A file was chosen in the dialog.
    virtual void datei_gewaehlt() { }

    const IniLeser &ini() const { return m_ini; }
    QGridLayout *kopfraster() const { return m_kopf; }
    QLineEdit *dateifeld() const { return m_edtfn; }
    void protokoll_leeren();
    Protokoll neues_protokoll();

    bool eventFilter(QObject *obj, QEvent *e) override;
    // Closing ("Beenden", Escape, the window's close box) with rows in the
    // grid that were not saved asks first.
    void done(int r) override;

private:
    bool kopf_pruefen();
    void datei_waehlen();
    void verein_auswahl();
    void altersklasse_auswahl();
    Meldegrid grid_lesen() const;
    void grid_fuellen(const Meldegrid &g);
    void spalten_breiten();

    Meldeart m_art;
    IniLeser m_ini;
    Wartehinweis m_warten;
    Meldekopf m_gepruefterKopf;
    QGridLayout *m_kopf = nullptr;
    QLineEdit *m_edtfn = nullptr;
    QLineEdit *m_edtLOS = nullptr;
    QLineEdit *m_edtVERN = nullptr;
    QLineEdit *m_edtVERB = nullptr;
    QLineEdit *m_edtAKID = nullptr;
    QPlainTextEdit *m_memProtokoll = nullptr;
    QTableWidget *m_grdImport = nullptr;
    QPushButton *m_btnGO = nullptr;
    QPushButton *m_btnPruefen = nullptr;
    QPushButton *m_btnSpeichern = nullptr;
    QPushButton *m_btnBeenden = nullptr;
};

} // namespace obi

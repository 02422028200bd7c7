#pragma once

#include "exchange/gui/importwarten.h"

#include "exchange/meldungen.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace obi {

// The federation's fixed-layout registration file for one age class, written
// directly; a range of lot numbers can be deleted first so a corrected file
// replaces an earlier import.
class TfrmImport_Meldungen_DEM : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImport_Meldungen_DEM(QWidget *parent = nullptr);
    ~TfrmImport_Meldungen_DEM() override;

    using Wartehinweis = obi::Wartehinweis;
    void setze_wartehinweis(Wartehinweis w) { m_warten = std::move(w); }

    // "Import Starten"; true when the file was imported.
    bool import_starten();

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void datei_waehlen();
    void loeschen_umschalten();

    Wartehinweis m_warten;
    QLineEdit *m_edtfn = nullptr;
    QLineEdit *m_edtAKID = nullptr;
    QCheckBox *m_chkLoeschen = nullptr;
    QLineEdit *m_edtLosVon = nullptr;
    QLineEdit *m_edtLosBis = nullptr;
    QPlainTextEdit *m_memProtokoll = nullptr;
    QPushButton *m_btnGO = nullptr;
    QPushButton *m_btnBeenden = nullptr;
};

} // namespace obi

#pragma once

#include "exchange/vereinsdownload.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace obi {

// Downloads the federation's club list as soon as it is shown: the received
// text and the protocol appear while it works, the window stays usable and
// closes itself after the final message. "&Verlassen" stops a running
// request and closes.
class TfrmDownload : public QDialog
{
    Q_OBJECT
public:
    // adresse: the page, vereine_url() when empty.
    explicit TfrmDownload(QWidget *parent, const QString &adresse = {},
                          int zeitlimit_ms = Seitenabruf::standard_zeitlimit_ms);

    bool laeuft() const { return m_abruf->laeuft(); }

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void starten();
    void angekommen(const Seitenantwort &antwort);
    void protokollieren(const QString &zeile);

    QString m_adresse;
    bool m_gestartet = false;
    Seitenabruf *m_abruf = nullptr;
    QLabel *m_lblStatus = nullptr;
    QProgressBar *m_fortschritt = nullptr;
    QPlainTextEdit *m_memEmpfang = nullptr;
    QPlainTextEdit *m_memProtokoll = nullptr;
    QPushButton *m_btnVerlassen = nullptr;
};

} // namespace obi

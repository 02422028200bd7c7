#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace obi {

// Reads a transfer file: into a new tournament (ziel 0), which becomes the
// current one, or into tournament ziel. The file is asked for as soon as the
// window shows; the protocol stays until "&Verlassen".
class TfrmImportWettkampf : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImportWettkampf(QWidget *parent, int ziel);

    // Imports the file; true when it was stored. Also for tests.
    bool importieren(const QString &pfad);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void starten();

    int m_ziel = 0; // 0 = new tournament
    bool m_gestartet = false;
    QListWidget *m_lstProtokoll = nullptr;
    QPushButton *m_btnVerlassen = nullptr;
};

} // namespace obi

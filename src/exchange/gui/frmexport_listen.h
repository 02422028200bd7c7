#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace obi {

// The competition export of the current tournament: federations,
// participants and the bout lists with protocols and medal table into one
// sectioned file (or a CSV file or workbook, by the chosen file type).
class TfrmExport_listen : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmExport_listen(QWidget *parent = nullptr);

    // "Export Starten".
    void starten();

private:
    void protokoll(const QString &zeile);

    QCheckBox *m_chkVerband = nullptr;
    QCheckBox *m_chkStarter = nullptr;
    QCheckBox *m_chkWettkampfliste = nullptr;
    QListWidget *m_lstProtokoll = nullptr;
    QPushButton *m_btnStart = nullptr;
    QPushButton *m_btnBeenden = nullptr;
};

} // namespace obi

#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;

namespace obi {

// The calendar dialog. OK sets datum() to the chosen day (short date format
// dd.mm.yyyy); "&Abbrechen" empties it. Past days are refused unless allowed.
class TfrmGetDate : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGetDate(QWidget *parent = nullptr);
    TfrmGetDate(const QString &titel, bool vergangenheitErlaubt, QWidget *parent = nullptr);

    void setzeTitel(const QString &titel);
    void setzeVergangenheitErlaubt(bool erlaubt) { m_vergangenheit = erlaubt; }
    // Day the calendar shows first (today unless set).
    void setzeDatum(const QDate &datum);
    // The chosen day as text; empty when cancelled.
    const QString &datum() const { return m_datum; }

private:
    void ok();
    void abbrechen();

    bool m_vergangenheit = true;
    QString m_datum;
    QCalendarWidget *m_kalender = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnAbbrechen = nullptr;
};

} // namespace obi

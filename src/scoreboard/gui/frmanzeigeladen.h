// "OBITRACK - Auswahl Kampf": the operator chooses the next fight of the
// scoreboard by age class, weight class and bout number (Ctrl+K).
#pragma once

#include "scoreboard/anzeigetafel.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

namespace obi {

class AnzeigeLaden;

class TfrmAnzeigeLaden : public QDialog
{
    Q_OBJECT
public:
    // ak, gewk: the board's classes, shown as the preset.
    TfrmAnzeigeLaden(AnzeigeLaden &laden, const QString &ak, const QString &gewk, QWidget *parent = nullptr);

    // The fight loaded with "&Speichern"; nothing after "&Abbrechen".
    const std::optional<KampfDaten> &kampf() const { return m_kampf; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void speichern();
    void stumm_pruefen();
    void ak_waehlen();
    void gewk_waehlen();

    AnzeigeLaden &m_laden;
    QLineEdit *m_ak = nullptr;
    QLineEdit *m_gewk = nullptr;
    QLineEdit *m_lpos = nullptr;
    QPushButton *m_speichern = nullptr;
    QPushButton *m_abbrechen = nullptr;
    std::optional<KampfDaten> m_kampf;
};

} // namespace obi

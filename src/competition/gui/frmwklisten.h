#pragma once

#include <QDialog>

#include <functional>

namespace obi {

// Generates (and later prints) the bout lists of one weight class or of every
// weight class of an age class. Opened from the main menu with empty fields;
// a caller that presets a class gets the count, the preset type button and
// the focus on "&Drucken".
class TfrmWKListen : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWKListen(QWidget *parent = nullptr, const QString &akid = {}, const QString &gewk = {});
    ~TfrmWKListen() override;

    // Shows and hides the program's "Bitte warten ...." window around long work.
    void setze_beschaeftigt(std::function<void(bool)> anzeige);

    // "&Drucken" for the shown class: full check, then druck_liste.
    void btnPrintClick();
    // "Alle drucken": every weight class of the age class.
    void btnPrintAllClick();

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    struct Impl;
    Impl *d;
};

} // namespace obi

#pragma once

#include <QDialog>

#include <functional>

namespace obi {

// "Übersicht Wettkampf": every weight class with participants, status, mat
// and open bouts; mats and status set by single keys or in the edit box, the
// status advanced automatically on every reading, the printed status list.
class TfrmStatus : public QDialog
{
    Q_OBJECT
public:
    // filter: the register's age-class filter. register_filtern: what a
    // double click on a row does with the register (age class, weight class).
    using Registerfilter = std::function<void(const QString &, const QString &)>;
    explicit TfrmStatus(QWidget *parent = nullptr, const QString &filter = {}, Registerfilter register_filtern = {});
    ~TfrmStatus() override;

protected:
    bool event(QEvent *e) override;

private:
    struct Impl;
    Impl *d;
};

} // namespace obi

#pragma once

#include <QDialog>

namespace obi {

// "Listenführung": the bouts of one weight class in fighting order, result
// entry (also with the fast-entry panels), annulment, and the protocol of the
// current bout. Opened with empty fields or with a class preset.
class TfrmKaempfe : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmKaempfe(QWidget *parent = nullptr, const QString &akid = {}, const QString &gewk = {});
    ~TfrmKaempfe() override;

protected:
    bool event(QEvent *e) override;

private:
    struct Impl;
    Impl *d;
};

} // namespace obi

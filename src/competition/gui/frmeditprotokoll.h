#pragma once

#include <QDialog>

namespace obi {

// The protocol of one bout as an editable list: lines can be inserted,
// deleted and changed; "&Speichern" replaces the bout's protocol as a whole.
class TfrmEditProtokoll : public QDialog
{
    Q_OBJECT
public:
    TfrmEditProtokoll(QWidget *parent, const QString &akid, const QString &gewk, int pos);
    ~TfrmEditProtokoll() override;

private:
    struct Impl;
    Impl *d;
};

} // namespace obi

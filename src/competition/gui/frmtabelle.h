#pragma once

#include <QDialog>

namespace obi {

// The table of a round robin list or of one pool of a pool list: shows wins
// and points, ranks the participants, lets the operator correct the places
// by typing and saves them (final places for one table, pool place rows for
// a pool). Opened with empty fields, or with a class preset.
class TfrmTabelle : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTabelle(QWidget *parent = nullptr, const QString &akid = {}, const QString &gewk = {});
    ~TfrmTabelle() override;

private:
    struct Impl;
    Impl *d;
};

} // namespace obi

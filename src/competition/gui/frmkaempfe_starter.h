#pragma once

#include <QDialog>

namespace obi {

// All bouts of one participant, read-only, with the outcome of the current
// one ("Sieg", "Niederlage", "Freilos", "noch offen").
class TfrmKaempfe_starter : public QDialog
{
    Q_OBJECT
public:
    TfrmKaempfe_starter(int stnr, QWidget *parent = nullptr);
    ~TfrmKaempfe_starter() override;
    // False when the participant does not exist or has no bout (9901 shown):
    // the caller does not open the window then.
    bool gefunden() const;

private:
    struct Impl;
    Impl *d;
};

} // namespace obi

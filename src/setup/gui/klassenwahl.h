#pragma once

#include "setup/klassenpruefung.h"

class QWidget;

namespace obi {

// The class pickers, opened modally; the chosen class, nothing when cancelled.
std::optional<QString> altersklasse_waehlen(QWidget *eltern, const QString &filter = {});
std::optional<QString> gewichtsklasse_waehlen(QWidget *eltern, const QString &altersklasse, const QString &filter = {});

// The class pickers a window's name resolution opens when a typed text
// matches several classes. Creating a club is not offered here; the main
// window derives and adds it.
class Klassenwahl : public Auswahlhilfe
{
public:
    explicit Klassenwahl(QWidget *eltern)
        : m_eltern(eltern)
    {
    }

    std::optional<QString> altersklasse_waehlen(const QString &filter) override;
    std::optional<QString> gewichtsklasse_waehlen(const QString &akid, const QString &filter) override;
    std::optional<QString> verein_anlegen(const QString &) override { return std::nullopt; }

protected:
    QWidget *eltern() const { return m_eltern; }

private:
    QWidget *m_eltern;
};

} // namespace obi

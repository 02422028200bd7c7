// Helpers of the printing tests: a weight class with a played list, and the
// text of a PDF page by page (pdftotext from poppler-utils).
#pragma once

#include "support/dbtest.h"

#include "competition/kampf.h"
#include "competition/listengenerierung.h"
#include "competition/simulation.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace obi::test {

// The engine reports every completed table (310, 3011); playing lists in a
// test is no reason to show them.
class TabellenStill final : public Melder
{
public:
    TabellenStill()
        : m_weiter(melder())
    {
        setze_melder(this);
    }
    ~TabellenStill() override { setze_melder(&m_weiter); }
    void zeige(const QString &text, QChar art, const QString &titel) override
    {
        if (text != meldungs_anzeige(310) && text != meldungs_anzeige(3011))
            m_weiter.zeige(text, art, titel);
    }
    bool frage(const QString &f) override { return m_weiter.frage(f); }

private:
    Melder &m_weiter;
};

// The pages of a PDF as text ("-layout" keeps the columns of a line together).
inline QStringList pdf_seiten(const QString &datei)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), datei, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext fehlgeschlagen für " << datei.toStdString();
        return {};
    }
    QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!seiten.isEmpty() && seiten.back().trimmed().isEmpty())
        seiten.removeLast();
    return seiten;
}

// A tournament with one age class "U18m", clubs 1..4, and weight classes
// made on demand with n participants named "Name<stnr>".
class DruckTest : public DbTest
{
protected:
    static constexpr int wk = 1;
    const QString ak = QStringLiteral("U18m");

    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into wettkampf (WKWKNR, WKBEZ, WKORT, WKDATU) values (1, 'Bezirksturnier', "
                           "'Musterstadt', 20240316)")));
        for (int los = 1; los <= 4; ++los)
            ASSERT_TRUE(datenmodul().Execute_SQL(
                QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, ?, ?, 'BY')"),
                {los, QStringLiteral("JC %1").arg(los)}));
        ASSERT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKKATI) values (1, ?, 180)"), {ak}));
    }

    // A weight class with n participants (start numbers from the next free
    // one); returns the first start number.
    int klasse(const QString &gk, int n, int gewicht = 0)
    {
        EXPECT_TRUE(datenmodul().Execute_SQL(
            QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKGEWN, GKSORT, GKSTAT) "
                           "values (1, ?, ?, ?, ?, 0)"),
            {ak, gk, gewicht, gewicht}));
        const int ab = m_stnr + 1;
        for (int i = 0; i < n; ++i) {
            ++m_stnr;
            EXPECT_TRUE(datenmodul().Execute_SQL(
                QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, STSETZ, "
                               "STSORT, STPLTZ, STSTAT) values (1, ?, ?, ?, ?, 'V', ?, 0, ?, '', 0)"),
                {m_stnr, ak, gk, QStringLiteral("Name%1").arg(m_stnr), 1 + m_stnr % 4, m_stnr}));
        }
        return ab;
    }

    // Generates the list of the type and plays it to the end.
    void spielen(const QString &gk, const QString &typ, unsigned seed = 7)
    {
        TabellenStill still;
        QString t = typ;
        ASSERT_TRUE(schreiben_liste(wk, ak, gk, t, false));
        ASSERT_EQ(t, typ);
        std::mt19937 zufall(seed);
        simuliere_klasse(wk, ak, gk, zufall);
    }

    QString pdfPfad(const QString &name) const { return tempOrdner() + QLatin1Char('/') + name; }

    int m_stnr = 0;
};

} // namespace obi::test

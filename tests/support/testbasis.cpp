/*
 * TestMelder records what the code under test shows or asks, and ObiTest installs it around each
 * test. SetUp resets process state and the number locale, then installs the melder. TearDown turns
 * every leftover message, unanswered question or unused scripted answer into a failure. The
 * erwarte methods remove the messages they match, so only unexpected ones remain at the end.
 */
#include "testbasis.h"

#include "core/basis.h"
#include "core/konfig.h"
#include "core/zustand.h"

namespace obi::test {

void TestMelder::zeige(const QString &text, QChar art, const QString &titel)
{
    angezeigt.append({text, art, titel});
}

bool TestMelder::frage(const QString &f)
{
    fragen << f;
    // With no scripted answer, the question counts as unanswered and gets false, which TearDown
    // then reports.
    if (antworten.isEmpty()) {
        unbeantwortet << f;
        return false;
    }
    return antworten.takeFirst();
}

void ObiTest::SetUp()
{
    zustand_zuruecksetzen();
    setze_zahlen_locale(QLocale(QLocale::German, QLocale::Germany));
    setze_melder(&m_melder);
}

void ObiTest::TearDown()
{
    // The ini path is also cleared, so a file that a test pointed the program at does not carry
    // into the next test.
    setze_melder(nullptr);
    setze_ini_pfad(QString());
    for (const Anzeige &a : std::as_const(m_melder.angezeigt))
        ADD_FAILURE() << "unerwartete Meldung [" << a.art.toLatin1() << "]: " << a.text.toStdString();
    for (const QString &f : std::as_const(m_melder.unbeantwortet))
        ADD_FAILURE() << "Frage ohne vorgesehene Antwort: " << f.toStdString();
    if (!m_melder.antworten.isEmpty())
        ADD_FAILURE() << m_melder.antworten.size() << " vorgesehene Antwort(en) nicht gebraucht";
}

void ObiTest::erwarteMeldung(int nummer)
{
    // For 42 the suffix is " (42)", and it is matched only at the end of the first line.
    const QString suffix = QStringLiteral(" (") + QString::number(nummer) + u')';
    for (qsizetype i = 0; i < m_melder.angezeigt.size(); ++i) {
        // A cause may follow the numbered line.
        if (m_melder.angezeigt.at(i).text.section(u'\n', 0, 0).endsWith(suffix)) {
            m_melder.angezeigt.removeAt(i);
            return;
        }
    }
    ADD_FAILURE() << "Meldung " << nummer << " wurde nicht angezeigt";
}

void ObiTest::erwarteText(const QString &teil)
{
    for (qsizetype i = 0; i < m_melder.angezeigt.size(); ++i) {
        if (m_melder.angezeigt.at(i).text.contains(teil)) {
            m_melder.angezeigt.removeAt(i);
            return;
        }
    }
    ADD_FAILURE() << "Text nicht angezeigt: " << teil.toStdString();
}

} // namespace obi::test

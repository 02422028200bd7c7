// Test entry for the core suites: a QCoreApplication (Qt SQL drivers and
// plugins want one; report suites get a QGuiApplication) and deterministic
// locale settings.
#include "competition/listenvorlagen.h"

#include <QCoreApplication>
#ifdef OBITRACK_TEST_GUI_APP
#include <QGuiApplication>
#endif
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("TZ", "Europe/Berlin");
#ifdef OBITRACK_TEST_GUI_APP
    // Suites that draw reports need fonts: a QGuiApplication on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    obi::listenvorlagen_anmelden();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

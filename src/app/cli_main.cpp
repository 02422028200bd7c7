#include "app/cli.h"
#include "core/datenbank.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    // Printing and the text of a downloaded web page need fonts and so a
    // QGuiApplication; the tool never shows a window, so without a chosen
    // platform it draws offscreen. The other verbs stay on the plain core
    // application.
    bool drucken = false;
    for (int i = 1; i < argc; ++i)
        drucken = drucken || std::strcmp(argv[i], "print") == 0 || std::strcmp(argv[i], "download") == 0;
    if (drucken && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(drucken ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("obitrack"));
    obi::qt_warnungen_ins_protokoll();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return obi::cli_main(QCoreApplication::arguments().mid(1), out, err);
}

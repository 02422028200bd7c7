#include "uebersetzung.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace obi {

bool qt_uebersetzungen_laden(QCoreApplication &app)
{
    // The installation's folder first, then one beside the program (a
    // deployment without qt.conf).
    const QStringList ordner = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString &o : ordner) {
        auto *uebersetzer = new QTranslator(&app);
        // "qt_de" gathers the modules' catalogues (qtbase_de, qtmultimedia_de ...).
        if (uebersetzer->load(QStringLiteral("qt_de"), o) && QCoreApplication::installTranslator(uebersetzer))
            return true;
        delete uebersetzer;
    }
    return false;
}

} // namespace obi

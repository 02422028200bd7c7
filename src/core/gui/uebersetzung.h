// Qt's own texts in German: file dialogs ("Suchen in", "Dateiname"),
// standard buttons, the print preview. The program's texts are German
// already; these come from the Qt installation's translations (Debian:
// qt6-translations-l10n, Windows: the translations folder the deployment
// puts beside the program).
#pragma once

class QCoreApplication;

namespace obi {

// Installs Qt's German translations on the application. False when none
// were found: Qt's dialogs then stay English, everything else works.
bool qt_uebersetzungen_laden(QCoreApplication &app);

} // namespace obi

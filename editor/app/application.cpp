#include "application.h"

#include "widgets/qt_translation.h"

PardexApplication::PardexApplication(int& argc, char** argv, suite::Dialogs& dialogs)
    : suite::GuardedApplication(argc, argv, dialogs) {
    setApplicationName("RE-Zer");
    // Standard buttons and file dialogs in Polish, like the windows.
    suite::InstallQtTranslator(*this, "pl");
}

/*
 * Reports errors in a critical message box. GuardedApplication catches what escapes an event
 * handler, so one failing handler shows a box and the event loop goes on.
 */
#include "widgets/error_box.h"

#include <exception>

#include "widgets/dialogs.h"

namespace suite {

void ShowErrorBox(Dialogs& dialogs, const QString& message) {
    ShowMessage(dialogs, nullptr, QMessageBox::Critical, QCoreApplication::applicationName(), message);
}

// Call it from inside a catch block: a bare throw with no exception being handled ends the
// program.
void ShowCurrentException(Dialogs& dialogs) {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowErrorBox(dialogs, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(dialogs, QString());
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv, Dialogs& dialogs)
    : QApplication(argc, argv), dialogs_(dialogs) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException(dialogs_);
    }
    return false;
}

}  // namespace suite

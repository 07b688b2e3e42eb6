#include "widgets/error_box.h"

#include <exception>

#include "widgets/dialogs.h"

namespace suite {

void ShowErrorBox(const QString& message) {
    ShowMessage(nullptr, QMessageBox::Critical, QCoreApplication::applicationName(), message);
}

void ShowCurrentException() {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(QString());
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}

}  // namespace suite

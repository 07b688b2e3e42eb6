#include "application.h"

#include <exception>

#include "dialogs.h"

PardexApplication::PardexApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("RE-Zer");
}

bool PardexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}

void PardexApplication::ShowException(const QString& message) {
    ShowMessage(nullptr, QMessageBox::Critical, applicationName(), message);
}

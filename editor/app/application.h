// Pardex's application object: no exception leaves an event handler; each
// one is shown in the error box and the program goes on.
#pragma once

#include <QApplication>

class PardexApplication : public QApplication {
public:
    PardexApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The error box for an exception (message "" when it carries none).
    static void ShowException(const QString& message);
};

// The error box: what the programs show for an exception instead of ending.
#pragma once

#include <QApplication>
#include <QString>

namespace suite {

// A critical box captioned with the application's name that shows the
// exception's message ("" when it carries none).
void ShowErrorBox(const QString& message);

// Inside a catch block: shows the exception being handled in the error box.
void ShowCurrentException();

// An application object that lets no exception leave an event handler: each
// one is shown in the error box and the program goes on.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace suite

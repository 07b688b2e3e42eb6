// The error box: what the programs show for an exception instead of ending.
#pragma once

#include <QApplication>
#include <QString>

namespace suite {

class Dialogs;

// A critical box, asked of `dialogs`, captioned with the application's name
// that shows the exception's message ("" when it carries none).
void ShowErrorBox(Dialogs& dialogs, const QString& message);

// Inside a catch block: shows the exception being handled in the error box.
void ShowCurrentException(Dialogs& dialogs);

// An application object that lets no exception leave an event handler: each
// one is shown in the error box, asked of the dialogs it is given, and the
// program goes on.
class GuardedApplication : public QApplication {
public:
    // `dialogs` (not owned) must outlive the application object.
    GuardedApplication(int& argc, char** argv, Dialogs& dialogs);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Dialogs& dialogs_;
};

}  // namespace suite

// Message boxes and file dialogs behind one interface.
//
// Each window is handed the Dialogs it asks, so that tests can answer in
// place of the user (see testing/widgets/scripted_dialogs.h). The real
// implementation, QtDialogs, shows Qt's boxes and dialogs.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

#include "common/message_icon.h"

class QWidget;

namespace suite {

// Qt's icon for a message kind: Error shows as Critical.
QMessageBox::Icon BoxIcon(MessageIcon icon);

// Runs when a box that does not wait is closed, with the button pressed.
using BoxClosed = std::function<void(QMessageBox::StandardButton)>;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box that waits for the user; returns the button pressed (the
    // escape button when the box is closed otherwise). owner may be nullptr.
    virtual QMessageBox::StandardButton Message(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                                const QString& text, QMessageBox::StandardButtons buttons) = 0;

    // A message box that does not wait: it opens (modal to the owner's
    // window) and the call returns at once, without an event loop of its
    // own. `closed` (may be empty) runs from the event loop once the user
    // closes the box, never inside this call, and not at all when the owner
    // goes away first.
    virtual void OpenMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
                             QMessageBox::StandardButtons buttons, BoxClosed closed) = 0;

    // File dialogs: the chosen path, or "" when cancelled. The save dialog
    // asks nothing about existing files: the caller does. `start` (may be
    // empty) is the folder the open dialog shows first, or a file in it that
    // it proposes.
    virtual QString OpenFileName(QWidget* owner, const QString& caption, const QString& filter,
                                 const QString& start = QString()) = 0;
    virtual QString SaveFileName(QWidget* owner, const QString& caption, const QString& filter,
                                 const QString& defaultSuffix) = 0;
};

class QtDialogs : public Dialogs {
public:
    QMessageBox::StandardButton Message(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons) override;
    void OpenMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
                     QMessageBox::StandardButtons buttons, BoxClosed closed) override;
    QString OpenFileName(QWidget* owner, const QString& caption, const QString& filter,
                         const QString& start = QString()) override;
    QString SaveFileName(QWidget* owner, const QString& caption, const QString& filter,
                         const QString& defaultSuffix) override;
};

// Shorthands for the usual boxes, asked of `dialogs`.
void ShowMessage(Dialogs& dialogs, QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text);
QMessageBox::StandardButton AskYesNo(Dialogs& dialogs, QWidget* owner, const QString& caption, const QString& text);
// A box with an OK button that does not wait; `afterwards` runs once it is
// closed (the follow-up of a device's confirmation).
void ShowMessageThen(Dialogs& dialogs, QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                     const QString& text, std::function<void()> afterwards);

}  // namespace suite

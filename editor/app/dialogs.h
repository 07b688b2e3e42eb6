// Message boxes and file dialogs of Pardex.
//
// Every window asks through AppDialogs() so that tests can answer in place of
// the user (see scripted_dialogs.h). The real implementation shows Qt's
// boxes and dialogs.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box; returns the button pressed (the escape button when the
    // box is closed otherwise). owner may be nullptr.
    virtual QMessageBox::StandardButton Message(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                                const QString& text, QMessageBox::StandardButtons buttons) = 0;

    // File dialogs: the chosen path, or "" when cancelled. The save dialog
    // asks nothing about existing files: the caller does.
    virtual QString OpenFileName(QWidget* owner, const QString& caption, const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* owner, const QString& caption, const QString& filter,
                                 const QString& defaultSuffix) = 0;
};

class QtDialogs : public Dialogs {
public:
    QMessageBox::StandardButton Message(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons) override;
    QString OpenFileName(QWidget* owner, const QString& caption, const QString& filter) override;
    QString SaveFileName(QWidget* owner, const QString& caption, const QString& filter,
                         const QString& defaultSuffix) override;
};

// The dialogs in use: Qt's unless SetAppDialogs installed others.
Dialogs& AppDialogs();
// Installs d (not owned); nullptr goes back to Qt's.
void SetAppDialogs(Dialogs* d);

// Shorthands for the usual boxes.
void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text);
QMessageBox::StandardButton AskYesNo(QWidget* owner, const QString& caption, const QString& text);

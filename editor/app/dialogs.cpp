/*
 * Answers the windows' questions through one process-wide pointer: AppDialogs() looks it up at
 * each call, so a SetAppDialogs takes effect from the next box on, and Qt's own boxes serve while
 * it is null.
 */
#include "dialogs.h"

#include <QFileDialog>

namespace {
// Not owned: whoever installs an object resets this before destroying it.
Dialogs* installed = nullptr;
}

QMessageBox::StandardButton QtDialogs::Message(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                               const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString QtDialogs::OpenFileName(QWidget* owner, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(owner, caption, QString(), filter);
}

QString QtDialogs::SaveFileName(QWidget* owner, const QString& caption, const QString& filter,
                                const QString& defaultSuffix) {
    // Built by hand since the static getSaveFileName takes no default suffix; with "txt", a typed
    // "abc" comes back as "abc.txt".
    QFileDialog dialog(owner, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(defaultSuffix);
    // The emptiness test guards constFirst(), which needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

Dialogs& AppDialogs() {
    static QtDialogs qt;
    return installed ? *installed : qt;
}

void SetAppDialogs(Dialogs* d) { installed = d; }

void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    AppDialogs().Message(owner, icon, caption, text, QMessageBox::Ok);
}

QMessageBox::StandardButton AskYesNo(QWidget* owner, const QString& caption, const QString& text) {
    return AppDialogs().Message(owner, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
}

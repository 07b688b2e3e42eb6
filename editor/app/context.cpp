#include "context.h"

#include <QDir>

#include "widgets/dialogs.h"

PardexContext::PardexContext(const QString& programDir, suite::Dialogs& dialogs, bus::BusLink* link)
    : ProgramDir(programDir), ConfigPath(QDir(programDir).filePath("config.ini")), Dialogs(dialogs), Bus(link) {}

void PardexContext::ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                const QString& text) const {
    Dialogs.Message(owner, icon, caption, text, QMessageBox::Ok);
}

QMessageBox::StandardButton PardexContext::AskYesNo(QWidget* owner, const QString& caption,
                                                    const QString& text) const {
    return Dialogs.Message(owner, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
}

#include "context.h"

#include <QDir>

#include "widgets/dialogs.h"

PardexContext::PardexContext(const QString& programDir, suite::Dialogs& dialogs, bus::BusLink* link)
    : ProgramDir(programDir), ConfigPath(QDir(programDir).filePath("config.ini")), Dialogs(dialogs), Bus(link) {}

void PardexContext::ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                const QString& text) const {
    suite::ShowMessage(Dialogs, owner, icon, caption, text);
}

QMessageBox::StandardButton PardexContext::AskYesNo(QWidget* owner, const QString& caption, const QString& text) const {
    return suite::AskYesNo(Dialogs, owner, caption, text);
}

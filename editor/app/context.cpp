/*
 * Fills the shared context from the program's folder and sends the usual boxes to the Dialogs
 * object it holds by reference, which must therefore outlive it.
 */
#include "context.h"

#include "qtcore/path.h"
#include "widgets/dialogs.h"

PardexContext::PardexContext(const std::filesystem::path& programDir, suite::Dialogs& dialogs, bus::BusLink* link)
    : ProgramDir(programDir), ConfigPath(programDir / "config.ini"), Dialogs(dialogs), Bus(link) {}

PardexContext::PardexContext(const QString& programDir, suite::Dialogs& dialogs, bus::BusLink* link)
    : PardexContext(suite::FsPath(programDir), dialogs, link) {}

void PardexContext::ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                const QString& text) const {
    // The qualifier is needed: the plain name would find this member, not the function of the
    // suite.
    suite::ShowMessage(Dialogs, owner, icon, caption, text);
}

QMessageBox::StandardButton PardexContext::AskYesNo(QWidget* owner, const QString& caption, const QString& text) const {
    return suite::AskYesNo(Dialogs, owner, caption, text);
}

/*
 * Shows message boxes and file dialogs through Qt, and builds the usual questions and notices on
 * top of the Dialogs interface. The free functions go through the interface they are given, so
 * they behave the same with any implementation. Message and the file dialogs return an answer once
 * the user is done, while OpenMessage returns at once and delivers the answer later through a
 * callback.
 */
#include "widgets/dialogs.h"

#include <QFileDialog>

namespace suite {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so that
    // a compiler can warn when a new kind is not handled.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton QtDialogs::Message(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                               const QString& text, QMessageBox::StandardButtons buttons) {
    // The box can live on the stack because exec runs an event loop of its own and returns only
    // when the box is closed. Other events of the program are handled meanwhile.
    QMessageBox box(icon, caption, text, buttons, owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtDialogs::OpenMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
                            QMessageBox::StandardButtons buttons, BoxClosed closed) {
    // The box has to outlive this call, so it is on the heap and is deleted after its answer. An
    // owner that goes away earlier deletes it as its child, and the connection, bound to the box,
    // goes with it: the callback then never runs.
    auto* box = new QMessageBox(icon, caption, text, buttons, owner);
    // Queued: a box closed without a button (window close, Escape) knows its
    // escape button only once its close has run; the answer is then the
    // escape button, as Message says.
    QObject::connect(
        box, &QDialog::finished, box,
        [box, closed = std::move(closed)](int) {
            QAbstractButton* pressed = box->clickedButton();
            // Deletion waits for the event loop, so the box can still be asked for its button on
            // the next line. Scheduling it first means the box is freed even if the callback
            // throws.
            box->deleteLater();
            if (closed) closed(pressed ? box->standardButton(pressed) : QMessageBox::NoButton);
        },
        Qt::QueuedConnection);
    box->open();
}

QString QtDialogs::OpenFileName(QWidget* owner, const QString& caption, const QString& filter, const QString& start) {
    // Qt takes the start folder before the filter, the reverse of this method's own order; both
    // are strings, so a swap would compile.
    return QFileDialog::getOpenFileName(owner, caption, start, filter);
}

QString QtDialogs::SaveFileName(QWidget* owner, const QString& caption, const QString& filter,
                                const QString& defaultSuffix) {
    // A dialog object is used, not Qt's static getSaveFileName, because that one has no parameter
    // for a default suffix.
    QFileDialog dialog(owner, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Added only to a name typed without a suffix: with "txt", "report" becomes "report.txt".
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

void ShowMessage(Dialogs& dialogs, QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                 const QString& text) {
    dialogs.Message(owner, icon, caption, text, QMessageBox::Ok);
}

QMessageBox::StandardButton AskYesNo(Dialogs& dialogs, QWidget* owner, const QString& caption, const QString& text) {
    // Closing the box without a choice counts as No, since Qt takes the single button with the No
    // role as the escape button.
    return dialogs.Message(owner, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
}

void ShowMessageThen(Dialogs& dialogs, QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                     const QString& text, std::function<void()> afterwards) {
    // The button is dropped because OK is the only one, so the follow-up runs however the user
    // closes the box. The inner check allows an empty function.
    dialogs.OpenMessage(owner, icon, caption, text, QMessageBox::Ok,
                        [afterwards = std::move(afterwards)](QMessageBox::StandardButton) {
                            if (afterwards) afterwards();
                        });
}

}  // namespace suite

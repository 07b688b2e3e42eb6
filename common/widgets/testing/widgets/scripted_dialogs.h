// Dialogs answered by a script, for tests (handed to the windows in place of
// QtDialogs): each box or dialog is logged and
// answered from the queues (a box with an empty queue gets NoButton, a file
// dialog ""). OnShow, when set, runs while the box is "open", so tests can
// act as timers and replies do during a modal box.
//
// A box that does not wait (OpenMessage) stays open until the test closes
// it with CloseBox, so a test sees what happens, and what does not, before
// the user answers.
#pragma once

#include <QList>
#include <QQueue>
#include <QStringList>
#include <deque>
#include <functional>

#include "widgets/dialogs.h"

namespace suite {

class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString Kind;  // "message", "async" (does not wait), "open" or "save"
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QString Caption;
        QString Text;
        QMessageBox::StandardButtons Buttons;
        bool Owned = false;
        QString Start;  // where an open dialog starts
    };

    QQueue<QMessageBox::StandardButton> Buttons;
    QQueue<QString> Files;
    QList<Shown> Log;
    std::function<void(const Shown&)> OnShow;

    QStringList Texts() const {
        QStringList out;
        for (const Shown& s : Log) out << s.Text;
        return out;
    }

    // Boxes that do not wait and are not closed yet, oldest first.
    struct OpenBox {
        Shown Box;
        BoxClosed Closed;
    };
    std::deque<OpenBox> OpenBoxes;

    // Closes the oldest open box as if `button` was pressed, running what
    // waits on it. False when no box is open.
    bool CloseBox(QMessageBox::StandardButton button = QMessageBox::Ok) {
        if (OpenBoxes.empty()) return false;
        OpenBox box = std::move(OpenBoxes.front());
        OpenBoxes.pop_front();
        if (box.Closed) box.Closed(button);
        return true;
    }

    QMessageBox::StandardButton Message(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons) override {
        Show({"message", icon, caption, text, buttons, owner != nullptr, {}});
        return Buttons.isEmpty() ? QMessageBox::NoButton : Buttons.dequeue();
    }
    void OpenMessage(QWidget* owner, QMessageBox::Icon icon, const QString& caption, const QString& text,
                     QMessageBox::StandardButtons buttons, BoxClosed closed) override {
        Show({"async", icon, caption, text, buttons, owner != nullptr, {}});
        OpenBoxes.push_back({Log.last(), std::move(closed)});
    }
    QString OpenFileName(QWidget* owner, const QString& caption, const QString&,
                         const QString& start = QString()) override {
        Show({"open", QMessageBox::NoIcon, caption, QString(), {}, owner != nullptr, start});
        return Files.isEmpty() ? QString() : Files.dequeue();
    }
    QString SaveFileName(QWidget* owner, const QString& caption, const QString&, const QString&) override {
        Show({"save", QMessageBox::NoIcon, caption, QString(), {}, owner != nullptr, {}});
        return Files.isEmpty() ? QString() : Files.dequeue();
    }

private:
    void Show(Shown shown) {
        Log.append(std::move(shown));
        if (OnShow) OnShow(Log.last());
    }
};

}  // namespace suite

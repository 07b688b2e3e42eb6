// Dialogs answered by a script, for tests: each box or dialog is logged and
// answered from the queues (a box with an empty queue gets NoButton, a file
// dialog ""). OnShow, when set, runs while the box is "open", so tests can
// act as timers and replies do during a modal box.
#pragma once

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

#include "dialogs.h"

class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString Kind;  // "message", "open" or "save"
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QString Caption;
        QString Text;
        QMessageBox::StandardButtons Buttons;
        bool Owned = false;
    };

    ScriptedDialogs() { SetAppDialogs(this); }
    ~ScriptedDialogs() override { SetAppDialogs(nullptr); }

    QQueue<QMessageBox::StandardButton> Buttons;
    QQueue<QString> Files;
    QList<Shown> Log;
    std::function<void(const Shown&)> OnShow;

    QStringList Texts() const {
        QStringList out;
        for (const Shown& s : Log) out << s.Text;
        return out;
    }

    QMessageBox::StandardButton Message(QWidget* owner, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons) override {
        Log.append({"message", icon, caption, text, buttons, owner != nullptr});
        if (OnShow) OnShow(Log.last());
        return Buttons.isEmpty() ? QMessageBox::NoButton : Buttons.dequeue();
    }
    QString OpenFileName(QWidget* owner, const QString& caption, const QString&) override {
        Log.append({"open", QMessageBox::NoIcon, caption, QString(), {}, owner != nullptr});
        if (OnShow) OnShow(Log.last());
        return Files.isEmpty() ? QString() : Files.dequeue();
    }
    QString SaveFileName(QWidget* owner, const QString& caption, const QString&, const QString&) override {
        Log.append({"save", QMessageBox::NoIcon, caption, QString(), {}, owner != nullptr});
        if (OnShow) OnShow(Log.last());
        return Files.isEmpty() ? QString() : Files.dequeue();
    }
};

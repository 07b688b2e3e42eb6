// What TQV's model asks of its windows: renders, boxes, modal and modeless
// windows, file dialogs, the beep and the start of another program.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>

#include "common/message_icon.h"
#include "tqv/texts/texts.h"

namespace tqv {

using MessageIcon = suite::MessageIcon;

// What the model asks of the windows.
class ConfiguratorView {
public:
    virtual ~ConfiguratorView() = default;
    // The model changed: render the forms again.
    virtual void Changed() {}
    // A box for an action of the user (modal).
    virtual void ShowMessage(MessageIcon /*icon*/, const QString& /*caption*/, const QString& /*text*/) {}
    // A box caused by a reply: it must not run a nested event loop.
    virtual void ShowNotice(MessageIcon icon, const QString& caption, const QString& text) {
        ShowMessage(icon, caption, text);
    }
    // The same box; `afterwards` runs once the user has closed it (later,
    // never inside this call). A view without boxes runs it at once.
    virtual void ShowNoticeThen(MessageIcon icon, const QString& caption, const QString& text,
                                std::function<void()> afterwards) {
        ShowNotice(icon, caption, text);
        if (afterwards) afterwards();
    }
    // Show a small window modally; the model has run its show handler.
    virtual void ShowModal(texts::Window /*window*/) {}
    virtual void CloseWindow(texts::Window /*window*/) {}
    // A question for an action of the user (modal, question icon, OK and
    // Cancel): true for OK.
    virtual bool AskOkCancel(const QString& /*caption*/, const QString& /*text*/) { return false; }

    // ---- program transfer ----
    // Shows a small window without making it modal; the model has run its
    // show handler.
    virtual void ShowModeless(texts::Window window) { ShowModal(window); }
    // File dialogs: the chosen path, or "" when cancelled. The filter is the
    // designed one ("description|*.ext"); the save dialog asks nothing about
    // existing files.
    virtual QString OpenFileName(const QString& /*filter*/, const QString& /*folder*/, const QString& /*proposed*/) {
        return {};
    }
    virtual QString SaveFileName(const QString& /*filter*/) { return {}; }
    // A yes/no question for an action of the user (modal); true for yes.
    virtual bool AskYesNo(const QString& /*caption*/, const QString& /*text*/) { return false; }
    // The default system beep.
    virtual void Beep() {}

    // ---- settings file ----
    // A question for an action of the user (modal, exclamation icon, OK and
    // Cancel): true for OK.
    virtual bool AskWarningOkCancel(const QString& /*caption*/, const QString& /*text*/) { return false; }
    // Starts `program` (an absolute path) on its own, without a shell or
    // arguments; false when it could not be started.
    virtual bool StartDetached(const std::filesystem::path& /*program*/) { return false; }
};

}  // namespace tqv

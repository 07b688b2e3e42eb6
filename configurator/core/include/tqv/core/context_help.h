// The context help: the hint of a control in the help pane MemoHelp when
// the mouse moves over it or the user chooses an entry of its list.
#pragma once

#include <QString>

#include "tqv/core/tab_context.h"

namespace tqv {

class ContextHelp : TabBase {
public:
    explicit ContextHelp(TabContext& context) : TabBase(context) {}

    // The mouse moved over the free area of `control`, or the user chose an
    // entry of the list `control`: its hint in MemoHelp; a control without
    // that binding changes nothing.
    void HelpMouseMove(const QString& control);
    void HelpListClick(const QString& control);

private:
    void ShowHelp(const QString& control, texts::HelpTrigger trigger);
};

}  // namespace tqv

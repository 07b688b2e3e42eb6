// The bus text table: what the window shows for each event of the bus link
// and the module operations, and where (status panel, message pane,
// transmission preview, message box). No Qt: the window and the tests both
// read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bus/events.h"
#include "common/message_icon.h"

namespace bus {

using MessageIcon = suite::MessageIcon;

// Where a text goes.
enum class Place {
    StatusPanel,      // status bar panel `panel`: 0 messages, 2 link state, 3 scan result
    Note,             // a note line of the transmission preview
    ModuleMessage,    // a module's message in the transmission preview
    ClearPane,        // the message pane is emptied (no text)
    PaneLine,         // a new line in the message pane
    ReplacePaneLine,  // the pane's last line (the download progress) rewritten
    Box,              // a message box that waits (a command the user gave)
    Notice,           // a message box that does not wait (caused by a received frame)
};

struct Shown {
    Place place;
    std::string text;
    int panel = 0;             // StatusPanel
    std::string caption = {};  // Box, Notice
    MessageIcon icon = MessageIcon::Information;
    bool operator==(const Shown&) const = default;
};

// What the window shows for `event`, in order; empty for none.
std::vector<Shown> TextsOf(const BusEvent& event);

// "Programowanie osi: " with the number right-aligned in two columns.
std::string ModuleLine(uint8_t module);
// A module's text (UTF-8) with each control character shown as its mark
// from the Control Pictures block (CR as U+240D, ...), so that it stays on
// one line.
std::string VisibleText(std::string_view utf8);

}  // namespace bus

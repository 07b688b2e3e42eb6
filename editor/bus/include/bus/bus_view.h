// What the bus link and the module operations show. The main window
// implements it (status bar, message pane, module check boxes, transmission
// preview, timers); every method has an empty default.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace bus {

enum class MessageIcon { Information, Warning, Error };

class BusView {
public:
    virtual ~BusView() = default;

    // Status bar: panel 0 messages, panel 2 link state, panel 3 scan result.
    virtual void SetStatusPanel(int /*panel*/, const std::string& /*text*/) {}
    // Link state as the window keeps it; the connection settings (baud rate,
    // converter type) are editable only while the link is down.
    virtual void SetLinkUp(bool /*up*/) {}
    // The 1 ms poll timer and the 100 ms retry timer should run or stop.
    virtual void SetPollTimer(bool /*on*/) {}
    virtual void SetRetryTimer(bool /*on*/) {}

    // Transmission preview: a frame written (direction 1) or received
    // (direction 0), a note line, the two frame counters.
    virtual void ShowFrame(int /*direction*/, std::span<const uint8_t> /*frame*/) {}
    virtual void AddNote(const std::string& /*text*/) {}
    virtual void SetTxCount(uint32_t /*count*/) {}
    virtual void SetRxCount(uint32_t /*count*/) {}
    // A message a module sent, as plain text.
    virtual void AddModuleMessage(const std::string& /*text*/) {}

    // Message pane.
    virtual void ClearPane() {}
    virtual void AddPaneLine(const std::string& /*text*/) {}
    virtual void ReplaceLastPaneLine(const std::string& /*text*/) {}

    // A scan ended: the module-found flags; the check boxes follow them.
    virtual void ScanFinished(const std::array<uint8_t, 16>& /*found*/) {}
    // A position report arrived.
    virtual void ShowPosition(float /*value*/) {}
    // The jog distance text is not a number.
    virtual void MarkDistanceInvalid() {}
    // A message box for a command the user gave.
    virtual void ShowMessage(MessageIcon /*icon*/, const std::string& /*caption*/,
                             const std::string& /*text*/) {}
    // A message box caused by a received frame: it must not block the
    // frame path (show it non-modally).
    virtual void ShowNotice(MessageIcon icon, const std::string& caption, const std::string& text)
    {
        ShowMessage(icon, caption, text);
    }
};

}  // namespace bus

// The link to the servo controller over USB HID: finding the controller
// among the computer's HID devices, the connection state, the one way every
// command leaves the program (SendData) and the 200 ms poll.
//
// A change of the device set that leaves the connected controller (same
// device path, same product string, never gone in between) as the one that
// decides keeps the connection as it is: nothing is sent and nothing told,
// so a mouse plugged in loses nothing the user typed. Any other change
// connects afresh: the devices are listed, the window is reset to the
// disconnected state, and each device whose product string is exactly one
// of the known models is taken in list order. One opened for reading and
// writing becomes the current controller and is asked for its identity
// (100) and settings (99); one without access leaves the link disconnected.
// The last match decides. Only the current controller's input reports are
// handed on; a controller superseded by a later match is still asked, but
// its replies are dropped. The current controller unplugged disconnects at
// once.
#pragma once

#include <QObject>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hid/hid.h"
#include "hid/tracker.h"
#include "tqv/proto/commands.h"

namespace tqv {

// Product strings of the known controllers, compared whole and
// case-sensitively.
inline constexpr std::array<std::string_view, 3> kControllerModels = {"TQV962", "TQV952", "KQA-TQV"};

// Tab sheets of the main window's page control.
enum class Tab {
    TabSheet1,  // "Funkcje"
    TabSheet2,  // "RS485"
    TabSheet3,  // "Konfiguracja"
    TabSheet4,  // "Sterowanie"
    TabSheet5,  // "Program"
};

inline constexpr int kDataTimerIntervalMs = 200;

enum class SendResult {
    Sent,
    NotConnected,  // dropped without a word
    TooLong,       // the command and the report id do not fit the device's output report
    WriteFailed,   // the device did not take the report (not repeated)
};

// What the link tells its owner, always on the user-interface thread.
class LinkEvents {
public:
    virtual ~LinkEvents() = default;
    // The link is (or was reset to) disconnected: Connected() is 0 and the
    // poll timer off.
    virtual void LinkDisconnected() = 0;
    // A controller with read and write access became current and was sent
    // 100 and 99; ModelName() is its product string.
    virtual void LinkConnected() = 0;
    // One input report of the current controller: the bytes behind the
    // report id, offset 0 the reply code.
    virtual void LinkReply(std::span<const uint8_t> reply) = 0;
};

class Link : public QObject {
    Q_OBJECT
public:
    Link(hid::Backend& backend, LinkEvents& events, QObject* parent = nullptr);
    ~Link() override;

    // Starts watching the device set; the first device change follows.
    void Start();

    // The device set changed: keep the same controller, or list, reset and
    // connect afresh.
    void DeviceChange();

    // One command: report id 1, the bytes, zeros up to the device's output
    // report length.
    SendResult SendData(std::span<const uint8_t> bytes);
    SendResult Send(const proto::Command& command) { return SendData(command.Bytes()); }

    // One tick of the poll timer, with the page control's active tab: 97 on
    // "Sterowanie", 31 on "Program", nothing elsewhere. At most one report
    // per call; false when the link is not polling (disconnected or the
    // timer off), so the tick does nothing else either.
    bool DataTimerTimer(Tab activeTab);

    uint8_t Connected() const { return connected_; }  // 255 or 0
    bool DataTimerEnabled() const { return timerEnabled_; }
    const std::string& ModelName() const { return modelName_; }
    // The last listing's labels (product string or "Device VID=... PID=...").
    const std::vector<std::string>& DeviceLabels() const { return labels_; }
    // The product string of the known controller that decided the last
    // scan but may not be opened by this user (no udev rule); empty when
    // the link is connected or failed for another reason.
    const std::string& DeniedProduct() const { return denied_; }

private:
    void SetDisconnected();
    // Whether `scan` leaves the connected controller deciding.
    bool KeepsController(const hid::Scan& scan) const;
    void OnInputReport(hid::Device* device, quint8 reportId, const QByteArray& data);
    void OnDeviceGone(hid::Device* device);

    hid::Backend& backend_;
    LinkEvents& events_;
    hid::DeviceTracker tracker_;
    hid::Device* current_ = nullptr;  // owned by the tracker
    uint8_t connected_ = 0;
    bool timerEnabled_ = false;
    std::string modelName_;
    std::string heldPath_;  // the connected controller's path; empty when none
    std::string denied_;
    std::vector<std::string> labels_;
};

}  // namespace tqv

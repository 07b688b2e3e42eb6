/*
 * Keeps the connection to one controller over HID and carries bytes both ways. A device change
 * rescans, picks the controller and sends the identity and settings requests; after that a timer
 * polls for the tab in view, and input reports go to LinkEvents. The handle, the connected flag
 * and the held path must agree, so sending and receiving check them first.
 */
#include "tqv/core/link.h"

#include <algorithm>
#include <exception>

namespace tqv {

namespace {

constexpr uint8_t kReportId = 1;

// One group holds all the known models, and Pick::Last decides between several connected
// controllers.
std::vector<hid::MatchGroup> ControllerRule() {
    return {{{kControllerModels.begin(), kControllerModels.end()}, hid::Pick::Last}};
}

}  // namespace

// The three signals drive everything after Start(): device changes, replies and the loss of the
// open device.
Link::Link(hid::Backend& backend, LinkEvents& events, QObject* parent)
    : QObject(parent), backend_(backend), events_(events), tracker_(backend, ControllerRule()) {
    connect(&backend_, &hid::Backend::DevicesChanged, this, &Link::DeviceChange);
    connect(&tracker_, &hid::DeviceTracker::InputReport, this, &Link::OnInputReport);
    connect(&tracker_, &hid::DeviceTracker::DeviceGone, this, &Link::OnDeviceGone);
}

Link::~Link() { current_ = nullptr; }

void Link::Start() { backend_.Start(); }

// Clears the held path too, so that the next scan cannot take the controller as kept. The handle
// is left to the caller.
void Link::SetDisconnected() {
    connected_ = 0;
    timerEnabled_ = false;
    heldPath_.clear();
    events_.LinkDisconnected();
}

// Path and model must both match: another model plugged into the same port is a new connection.
bool Link::KeepsController(const hid::Scan& scan) const {
    const hid::Match* decides = scan.Selected();
    return connected_ != 0 && !heldPath_.empty() && decides && decides->device && decides->info.path == heldPath_ &&
           decides->info.product == modelName_;
}

void Link::DeviceChange() {
    // No handle of the last scan is used once the tracker rescans.
    current_ = nullptr;
    try {
        const hid::Scan& scan = tracker_.Rescan();
        labels_.clear();
        for (const hid::DeviceInfo& info : scan.devices) labels_.push_back(hid::DeviceLabel(info));
        if (KeepsController(scan)) {
            // The tracker kept the device open: the same handle.
            current_ = scan.Selected()->device;
            // Returning here spares a running transfer and the settings on screen from a reconnect
            // when some other device comes or goes.
            return;
        }
        denied_.clear();
        // Listing any device, or none, leaves the window disconnected.
        SetDisconnected();
        for (const hid::Match& match : scan.matches) {
            current_ = match.device;
            if (!current_) {
                // The model is remembered only when permission was the reason; other errors clear
                // it.
                denied_ = match.error == hid::Error::NoPermission ? match.info.product : std::string();
                SetDisconnected();
                continue;
            }
            denied_.clear();
            modelName_ = match.info.product;
            heldPath_ = match.info.path;
            // The state is complete before the first request goes out, as SendData refuses while
            // connected_ is 0.
            connected_ = 255;
            timerEnabled_ = true;
            Send(proto::IdentityRequest());
            Send(proto::SettingsRequest());
            events_.LinkConnected();
        }
    } catch (const std::exception&) {
        // The state reached so far stays.
    }
}

SendResult Link::SendData(std::span<const uint8_t> bytes) {
    if (connected_ == 0 || !current_) return SendResult::NotConnected;
    const size_t length = current_->OutputReportLength();
    // One byte goes to the report id: with a report length of 65, 64 bytes fit and 65 are too
    // long. The rest stays zero.
    if (bytes.size() + 1 > length) return SendResult::TooLong;
    std::vector<uint8_t> report(length, 0);
    report[0] = kReportId;
    std::copy(bytes.begin(), bytes.end(), report.begin() + 1);
    return current_->Write(report) ? SendResult::Sent : SendResult::WriteFailed;
}

// Returns whether the poll is active, not whether a request was sent: other tabs send nothing and
// still get true.
bool Link::DataTimerTimer(Tab activeTab) {
    if (connected_ == 0 || !timerEnabled_) return false;
    if (activeTab == Tab::TabSheet4)
        Send(proto::StatusRequest());
    else if (activeTab == Tab::TabSheet5)
        Send(proto::ProgramStateRequest());
    return true;
}

void Link::OnInputReport(hid::Device* device, quint8 /*reportId*/, const QByteArray& data) {
    // Drops reports from a device no longer held. The empty check matters because the reply
    // handlers read byte 0.
    if (device != current_ || connected_ == 0 || data.isEmpty()) return;
    events_.LinkReply({reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())});
}

void Link::OnDeviceGone(hid::Device* device) {
    // The handle dies soon. Whatever the device change that follows lists,
    // a controller that was gone is connected afresh.
    if (device != current_) return;
    current_ = nullptr;
    if (connected_ != 0) SetDisconnected();
}

}  // namespace tqv

/*
 * Matches attached devices against an ordered rule and keeps an open handle for each match that
 * could be opened. Rescan lists the devices, reuses or opens handles, selects one match and closes
 * the handles left over. held_ owns the handles while last_ carries plain pointers to them, so
 * OnGone updates both when a device is lost.
 */
#include "hid/tracker.h"

#include <algorithm>

namespace hid {

DeviceTracker::DeviceTracker(Backend& backend, std::vector<MatchGroup> rule, QObject* parent)
    : QObject(parent), backend_(backend), rule_(std::move(rule)) {}

DeviceTracker::~DeviceTracker() = default;

std::optional<size_t> DeviceTracker::GroupOf(const std::string& product) const {
    if (product.empty()) return std::nullopt;
    for (size_t g = 0; g < rule_.size(); ++g)
        if (std::find(rule_[g].products.begin(), rule_[g].products.end(), product) != rule_[g].products.end()) return g;
    return std::nullopt;
}

// The handle kept from before, or a fresh one. The kernel reuses hidraw
// numbers, so a path alone does not say it is the same device.
std::unique_ptr<Device> DeviceTracker::Take(const DeviceInfo& info, Error& error) {
    // Moving the handle out leaves an empty slot, which the device check skips. A reused handle
    // keeps the connections made when it was opened.
    for (Held& h : held_)
        if (h.device && h.path == info.path && h.product == info.product) return std::move(h.device);
    Result<std::unique_ptr<Device>> opened = backend_.Open(info.path);
    if (!opened || !*opened) {
        error = opened.ok() ? Error::Io : opened.error();
        return nullptr;
    }
    Device* raw = opened->get();
    connect(raw, &Device::InputReport, this,
            [this, raw](quint8 id, const QByteArray& data) { emit InputReport(raw, id, data); });
    connect(raw, &Device::Gone, this, [this, raw] { OnGone(raw); });
    return std::move(*opened);
}

const Scan& DeviceTracker::Rescan() {
    Scan scan;
    scan.devices = backend_.Enumerate();
    std::vector<Held> kept;
    for (size_t i = 0; i < scan.devices.size(); ++i) {
        const DeviceInfo& info = scan.devices[i];
        const std::optional<size_t> group = GroupOf(info.product);
        if (!group) continue;
        Match match{i, info, *group};
        std::unique_ptr<Device> device = Take(info, match.error);
        match.device = device.get();
        if (device) kept.push_back({info.path, info.product, std::move(device)});
        scan.matches.push_back(std::move(match));
    }
    for (size_t k = 0; k < scan.matches.size(); ++k) {
        const Match& m = scan.matches[k];
        // A lower group wins; within a group a later match wins only under Pick::Last. Groups 1,
        // 0, 0 select index 1 under First and 2 under Last.
        if (!scan.selected || m.group < scan.matches[*scan.selected].group ||
            (m.group == scan.matches[*scan.selected].group && rule_[m.group].pick == Pick::Last))
            scan.selected = k;
    }
    held_.swap(kept);  // what was not taken again closes here
    kept.clear();
    last_ = std::move(scan);
    return last_;
}

void DeviceTracker::OnGone(Device* device) {
    auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.device.get() == device; });
    if (it != held_.end()) {
        // This runs inside the device's own signal, so deletion waits for the event loop and the
        // pointer stays valid for the DeviceGone slots.
        it->device.release()->deleteLater();
        held_.erase(it);
    }
    for (Match& m : last_.matches)
        if (m.device == device) {
            m.device = nullptr;
            m.error = Error::Gone;
        }
    emit DeviceGone(device);
}

}  // namespace hid

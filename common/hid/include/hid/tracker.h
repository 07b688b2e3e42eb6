// Finding the program's devices among all HID devices of the computer.
//
// A DeviceTracker lists the devices, picks those whose product string is one
// the program knows, opens them and keeps them open across rescans. Which of
// the matches the program uses is the rule given at construction:
//
//   - groups of product strings, in falling rank: a match of an earlier
//     group wins over every match of a later one;
//   - within the winning group, the first or the last match in list order.
//
// For example a bootloader that wins wherever it stands, else the last known
// model: {{{"USB bootloader"}, Pick::First}, {{models...}, Pick::Last}}.
#pragma once

#include "hid/hid.h"

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hid {

enum class Pick { First, Last };

struct MatchGroup {
    std::vector<std::string> products;  // whole product strings, case-sensitive
    Pick pick = Pick::Last;
};

// One matching device of a scan.
struct Match {
    size_t listIndex = 0;  // its place in Scan::devices
    DeviceInfo info;
    size_t group = 0;           // the rule's group its product string is in
    Device* device = nullptr;   // open handle (owned by the tracker); nullptr when the open failed
    Error error = Error::None;  // why the open failed
};

struct Scan {
    std::vector<DeviceInfo> devices;  // every listed device, in list order
    std::vector<Match> matches;       // the matching devices, in list order
    std::optional<size_t> selected;   // the match the rule selects (index into matches)

    const Match* Selected() const { return selected ? &matches[*selected] : nullptr; }
};

class DeviceTracker : public QObject {
    Q_OBJECT
public:
    DeviceTracker(Backend& backend, std::vector<MatchGroup> rule, QObject* parent = nullptr);
    ~DeviceTracker() override;

    // Lists the devices and opens every match. A device open before stays
    // open (no report in flight is lost) when the list shows the same path
    // with the same product string; every other handle is closed. A match
    // that fails to open is tried again on the next rescan. Not to be called
    // from inside a device's own signal.
    const Scan& Rescan();
    const Scan& Last() const { return last_; }

signals:
    // An input report of any open match.
    void InputReport(hid::Device* device, quint8 reportId, const QByteArray& data);
    // An open match was unplugged. Its handle stays valid until control
    // returns to the event loop; the last scan then shows it as gone.
    void DeviceGone(hid::Device* device);

private:
    struct Held {
        std::string path, product;
        std::unique_ptr<Device> device;
    };
    std::optional<size_t> GroupOf(const std::string& product) const;
    std::unique_ptr<Device> Take(const DeviceInfo& info, Error& error);
    void OnGone(Device* device);

    Backend& backend_;
    std::vector<MatchGroup> rule_;
    std::vector<Held> held_;
    Scan last_;
};

}  // namespace hid

// Simulated HID devices for tests and benchmarks.
//
// The simulated backend lists devices in a chosen order and answers writes
// later: every reply, removal and arrival is queued and happens in Pump()
// (called by the test, or from the event loop when autoDeliver is on), never
// inside Device::Write. What a device does with the reports written to it is
// its DeviceModel, which the program's own simulation supplies.
#pragma once

#include "hid/hid.h"

#include <QPointer>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace hid::sim {

struct DeviceSpec {
    std::string product;
    uint16_t vendorId = 0x1209;
    uint16_t productId = 0x0001;
    bool openable = true;
    size_t outputLength = 65;
    Error openError = Error::NoPermission;  // why an unopenable device does not open
};

class SimBackend;

// The behaviour of one simulated device.
class DeviceModel {
public:
    virtual ~DeviceModel() = default;
    // A report of the right length was written to the device at `path`. The
    // model answers only through the backend's queued calls (SendInput,
    // Unplug, Plug, Post), so nothing reaches the program inside the write.
    virtual void Received(SimBackend& sim, const std::string& path, std::span<const uint8_t> report) = 0;
};

class SimBackend : public Backend {
    Q_OBJECT
public:
    using DeviceSpec = sim::DeviceSpec;

    SimBackend();
    ~SimBackend() override;

    void Start() override;
    std::vector<DeviceInfo> Enumerate() override;
    Result<std::unique_ptr<Device>> Open(const std::string& path) override;

    // Adds a device at the end of the list (or at `position`) at once, without
    // a change notice; returns its path.
    std::string AddDevice(const DeviceSpec& spec, std::optional<size_t> position = {},
                          std::shared_ptr<DeviceModel> model = nullptr);

    // Queued: the device is unplugged (its open handles report Gone) and a
    // change notice follows; likewise a plugged-in device.
    void Unplug(const std::string& path);
    void Plug(const DeviceSpec& spec, std::shared_ptr<DeviceModel> model = nullptr,
              std::optional<size_t> position = {});
    void NotifyChange();  // queued change notice only
    // Queued: an input report the device sends on its own.
    void SendInput(const std::string& path, uint8_t reportId, std::vector<uint8_t> data);
    // Queued: anything else a model does later.
    void Post(std::function<void()> action);

    void SetWriteFails(const std::string& path, bool fails);
    // At once and without a notice: the node now belongs to a device with
    // another product string (the kernel reuses node numbers).
    void SetProduct(const std::string& path, const std::string& product);

    // Runs queued events in order, at most `max`; returns how many ran.
    size_t Pump(size_t max = std::numeric_limits<size_t>::max());
    bool Idle() const { return queue_.empty(); }
    bool autoDeliver = true;

    // Everything written, in order: the path and the report as written.
    struct Written {
        std::string path;
        std::vector<uint8_t> report;
    };
    std::vector<Written> writes;
    bool recordWrites = true;
    size_t opens = 0;  // successful Open calls

    std::vector<DeviceInfo> Listed() const;  // what Enumerate gives
    // The listed device's spec, model and place; nullptr/nullopt when it is
    // not listed.
    const DeviceSpec* Spec(const std::string& path) const;
    DeviceModel* Model(const std::string& path) const;
    std::optional<size_t> Position(const std::string& path) const;

private:
    class SimDevice;
    struct Entry {
        std::string path;
        DeviceSpec spec;
        bool writeFails = false;
        std::shared_ptr<DeviceModel> model;
    };

    friend class SimDevice;
    Result<void> OnWrite(const std::string& path, std::span<const uint8_t> report);
    void Schedule();
    void RemoveNow(const std::string& path);
    Entry* Find(const std::string& path);
    const Entry* Find(const std::string& path) const;

    std::vector<Entry> devices_;
    std::set<SimDevice*> handles_;
    std::deque<std::function<void()>> queue_;
    bool scheduled_ = false;
    unsigned nextId_ = 0;
};

}  // namespace hid::sim

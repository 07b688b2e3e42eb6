// USB HID access shared by the suite's programs.
//
// A Backend lists the HID devices of the computer, opens one by its path and
// tells when the set of devices changed. An open Device writes output reports
// and delivers input reports; every signal is raised on the thread that owns
// the object (the user-interface thread), never inside a call into it.
#pragma once

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hid {

// Why an open or a write failed.
enum class Error {
    None,
    NotFound,       // no such device node
    NoPermission,   // the node is there but this user may not open it (no udev rule)
    Busy,           // held by another program, still being set up, or still taking an earlier report
    Gone,           // the device was unplugged
    TimedOut,       // the device took no report within kWriteTimeoutMs
    BadDescriptor,  // the device's report descriptor cannot be read
    BadLength,      // a report that is not the device's output report length
    Io,             // any other failure
};

// A short English name of the reason, for logs and test messages.
std::string_view ErrorName(Error error);

// The longest a write waits for the device to take a report.
inline constexpr int kWriteTimeoutMs = 300;

// A value or the reason there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(error) {}
    bool ok() const { return error_ == Error::None; }
    explicit operator bool() const { return ok(); }
    Error error() const { return error_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }

private:
    T value_{};
    Error error_ = Error::None;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result(Error error = Error::None) : error_(error) {}
    bool ok() const { return error_ == Error::None; }
    explicit operator bool() const { return ok(); }
    Error error() const { return error_; }

private:
    Error error_ = Error::None;
};

struct DeviceInfo {
    std::string path;  // opaque; hands the device to Backend::Open
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string product;  // USB product string as UTF-8; empty when the device has none
};

// The label a device is listed under: its product string, or
// "Device VID=%04X PID=%04X" when it reports none.
std::string DeviceLabel(const DeviceInfo& info);

class Device : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Device() override = default;

    virtual const std::string& Path() const = 0;

    // Size of one output report including the leading report id byte.
    virtual size_t OutputReportLength() const = 0;

    // Writes one whole output report (report id first), waiting at most
    // kWriteTimeoutMs for the device to take it.
    virtual Result<void> Write(std::span<const uint8_t> report) = 0;

signals:
    // One input report: its id (0 for a device without numbered reports) and
    // the bytes behind the id.
    void InputReport(quint8 reportId, const QByteArray& data);
    // The device can no longer be read (unplugged).
    void Gone();
};

class Backend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Backend() override = default;

    // Starts watching for device changes; DevicesChanged follows once soon
    // after, from the event loop.
    virtual void Start() = 0;

    virtual std::vector<DeviceInfo> Enumerate() = 0;

    // Opens the device for reading and writing.
    virtual Result<std::unique_ptr<Device>> Open(const std::string& path) = 0;

signals:
    // The set of HID devices changed (and once after Start).
    void DevicesChanged();
};

// The system's backend: hidapi on hidraw, device changes from udev (or, where
// udevd does not run, from a rescan about once a second).
std::unique_ptr<Backend> CreateSystemBackend();

}  // namespace hid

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
#include <vector>

namespace hid {

struct DeviceInfo {
  std::string path;     // opaque; hands the device to Backend::Open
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

  // Writes one output report (report id first). Returns the number of bytes
  // written, or -1 on failure.
  virtual long Write(std::span<const uint8_t> report) = 0;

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

  // Opens the device for reading and writing; nullptr when that fails.
  virtual std::unique_ptr<Device> Open(const std::string& path) = 0;

 signals:
  // The set of HID devices changed (and once after Start).
  void DevicesChanged();
};

// The system's backend: hidapi on hidraw, device changes from udev.
std::unique_ptr<Backend> CreateSystemBackend();

}  // namespace hid

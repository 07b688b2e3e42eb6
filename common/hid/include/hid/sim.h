// Simulated HID devices for tests and benchmarks.
//
// The simulated backend lists devices in a chosen order and answers writes
// later: every reply, removal and arrival is queued and happens in Pump()
// (called by the test, or from the event loop when autoDeliver is on), never
// inside Device::Write.
#pragma once

#include "hid/hid.h"

#include <QPointer>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hid::sim {

// CRC-16/MODBUS (polynomial 0xA001 reflected, start 0xFFFF), as a number.
uint16_t Crc16Modbus(std::span<const uint8_t> data);

// Ways a simulated bootloader can misbehave. Block numbers count the block
// reports received (0 for the first), not the indices they carry.
struct BootloaderFaults {
  std::optional<uint32_t> errorAtBlock;  // answer error `errorCode` instead of an ack
  uint8_t errorCode = 1;
  std::optional<uint32_t> silentFromBlock;       // no reply to this block or any later
  std::optional<uint32_t> vanishAtBlock;         // unplugged on receiving this block
  std::optional<uint32_t> duplicateAckAtBlock;   // this block is acknowledged twice
  std::optional<uint32_t> outOfOrderAckAtBlock;  // acknowledges the previous index instead
  std::optional<uint32_t> ackFFFFAtBlock;        // acknowledges index 0xFFFF instead
  std::optional<uint32_t> shortReplyAtBlock;     // a 1-byte reply (just 0x64) instead
  std::optional<uint8_t> finishError;            // the finish command answers this error
};

// A simulated bootloader stores each block whose checksum is right (else
// error 1; an index past its flash, error 0) and acknowledges its index. The
// finish command checks the image's information page: magic (else error 2),
// firmware length within the flash (else error 0) and CRC-16 (else error 1).

// What a simulated bootloader received.
struct BootloaderImage {
  std::vector<uint8_t> image;  // flash contents, 0xFF where nothing was written
  uint32_t blocksReceived = 0;
  uint32_t finishReceived = 0;
  bool finished = false;       // answered the finish with success
};

struct DeviceSpec {
  std::string product;
  uint16_t vendorId = 0x1209;
  uint16_t productId = 0x0001;
  bool openable = true;
  size_t outputLength = 65;
};

inline constexpr const char* kBootloaderName = "USB bootloader";
inline constexpr size_t kBootloaderCapacity = 1 << 20;

class SimBackend final : public Backend {
  Q_OBJECT
 public:
  using DeviceSpec = sim::DeviceSpec;

  SimBackend();
  ~SimBackend() override;

  void Start() override;
  std::vector<DeviceInfo> Enumerate() override;
  std::unique_ptr<Device> Open(const std::string& path) override;

  // Adds a device at the end of the list (or at `position`) at once, without
  // a change notice; returns its path.
  std::string AddDevice(const DeviceSpec& spec, std::optional<size_t> position = {});
  std::string AddBootloader(const BootloaderFaults& faults = {}, DeviceSpec spec = {});
  // A known device in normal mode: on command 0xF8 it leaves the list and
  // comes back, at the same place, as a bootloader with these faults.
  std::string AddKnownDevice(const std::string& product, const BootloaderFaults& faults = {},
                             DeviceSpec spec = {});

  // Queued: the device is unplugged (its open handles report Gone) and a
  // change notice follows; likewise a plugged-in device.
  void Unplug(const std::string& path);
  void Plug(const DeviceSpec& spec);
  void NotifyChange();  // queued change notice only
  // Queued: an input report the device sends on its own.
  void SendInput(const std::string& path, uint8_t reportId, std::vector<uint8_t> data);
  void SetWriteFails(const std::string& path, bool fails);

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

  const BootloaderImage* Bootloader(const std::string& path) const;
  // The path of the listed bootloader, empty when none is listed.
  std::string BootloaderPath() const;

 private:
  class SimDevice;
  enum class Kind { Plain, Bootloader, Known };
  struct Entry {
    DeviceInfo info;
    bool openable = true;
    size_t outputLength = 65;
    bool writeFails = false;
    Kind kind = Kind::Plain;
    BootloaderFaults faults;
    BootloaderImage boot;
  };

  friend class SimDevice;
  long OnWrite(const std::string& path, std::span<const uint8_t> report);
  void BootloaderWrite(Entry& entry, std::span<const uint8_t> report);
  void Enqueue(std::function<void()> action);
  void Schedule();
  void Reply(const std::string& path, std::vector<uint8_t> data, bool pad = true);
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

// Fenwoll's simulated devices: the USB bootloader and the known models in
// normal mode, as device models of the shared simulated HID backend.
#pragma once

#include "hid/sim.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fenwoll::sim {

using hid::sim::DeviceSpec;

// Ways a simulated bootloader can misbehave. Block numbers count the block
// reports received (0 for the first), not the indices they carry.
struct BootloaderFaults {
    std::optional<uint32_t> errorAtBlock{};  // answer error `errorCode` instead of an ack
    uint8_t errorCode = 1;
    std::optional<uint32_t> silentFromBlock{};       // no reply to this block or any later
    std::optional<uint32_t> vanishAtBlock{};         // unplugged on receiving this block
    std::optional<uint32_t> duplicateAckAtBlock{};   // this block is acknowledged twice
    std::optional<uint32_t> outOfOrderAckAtBlock{};  // acknowledges the previous index instead
    std::optional<uint32_t> ackFFFFAtBlock{};        // acknowledges index 0xFFFF instead
    std::optional<uint32_t> shortReplyAtBlock{};     // a 1-byte reply (just 0x64) instead
    std::optional<uint8_t> finishError{};            // the finish command answers this error
    bool silentOnFinish = false;                     // no reply to the finish command
};

// What a simulated bootloader received.
struct BootloaderImage {
    std::vector<uint8_t> image;  // flash contents, 0xFF where nothing was written
    uint32_t blocksReceived = 0;
    uint32_t finishReceived = 0;
    bool finished = false;  // answered the finish with success
};

inline constexpr const char* kBootloaderName = "USB bootloader";
inline constexpr size_t kBootloaderCapacity = 1 << 20;

// A bootloader stores each block whose checksum is right (else error 1; an
// index past its flash, error 0) and acknowledges its index. The finish
// command checks the image's information page: magic (else error 2),
// firmware length within the flash (else error 0) and CRC-16 (else error 1).
class BootloaderModel final : public hid::sim::DeviceModel {
public:
    explicit BootloaderModel(const BootloaderFaults& faults = {});
    void Received(hid::sim::SimBackend& sim, const std::string& path, std::span<const uint8_t> report) override;
    const BootloaderImage& Image() const { return boot_; }

private:
    BootloaderFaults faults_;
    BootloaderImage boot_;
};

// A known model in normal mode: on command 0xF8 it leaves the list and comes
// back, at the same place, as a bootloader with these faults.
class KnownDeviceModel final : public hid::sim::DeviceModel {
public:
    explicit KnownDeviceModel(const BootloaderFaults& faults = {}) : faults_(faults) {}
    void Received(hid::sim::SimBackend& sim, const std::string& path, std::span<const uint8_t> report) override;

private:
    BootloaderFaults faults_;
};

// The simulated backend with Fenwoll's devices at hand.
class FenwollSim : public hid::sim::SimBackend {
public:
    std::string AddBootloader(const BootloaderFaults& faults = {}, DeviceSpec spec = {});
    std::string AddKnownDevice(const std::string& product, const BootloaderFaults& faults = {}, DeviceSpec spec = {});

    // What the listed bootloader at `path` received; nullptr when there is none.
    const BootloaderImage* Bootloader(const std::string& path) const;
    // The path of the listed bootloader, empty when none is listed.
    std::string BootloaderPath() const;
};

}  // namespace fenwoll::sim

// The simulated servo controller: a device model of the shared simulated
// HID backend that keeps the controller's state and answers every command
// the way the controller does, later (from the backend's queue), never
// inside the write.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "compiler/program_record.h"
#include "hid/sim.h"
#include "tqv/proto/replies.h"

namespace tqv::sim {

using hid::sim::DeviceSpec;

// Ways the simulated controller can misbehave.
struct ControllerFaults {
    bool silent = false;                           // answers nothing
    std::optional<size_t> cutRepliesTo = {};       // every reply cut to this many bytes, unpadded
    std::optional<size_t> padRepliesTo = {};       // every reply padded to this many bytes (beyond 64: oversized)
    std::optional<uint8_t> unknownCode = {};       // each answer is followed by a reply with this code
    bool identityWithoutZero = false;              // the text of reply 100 runs to the report's end, no zero byte
    std::optional<uint16_t> readBackStopsAt = {};  // no reply 104 from this index on
};

// What the controller holds.
struct ControllerState {
    float firmwareVersion = 2.04f;
    std::string firmwareInfo = "SIM";
    proto::SettingsReport settings = FactorySettings();
    proto::StatusReport status{};
    uint8_t programState = 0;  // 0 off, 1 running, 3 paused
    std::vector<compiler::ProgramCommand> program;
    uint16_t uploadCount = 0;  // commands announced by 229
    // Next index of the read-back: 0 to the program's size - 1, then one
    // reply at the size (zero bytes), then nothing.
    uint16_t readBackIndex = 0;
    std::array<uint32_t, 25> registers{};  // pairs 50 to 98, 32-bit patterns
    uint8_t previewMode = 0;
    int32_t encoderPulses = 4000;  // what the encoder test measures
    uint8_t encoderResult = 0;     // 0 measured, 1 A and B swapped, 2 no signal

    static proto::SettingsReport FactorySettings();
};

class Controller final : public hid::sim::DeviceModel {
public:
    static constexpr uint8_t kReportId = 1;
    static constexpr size_t kInputLength = 64;  // reply bytes behind the report id

    explicit Controller(const ControllerFaults& faults = {}) : faults_(faults) {}

    void Received(hid::sim::SimBackend& sim, const std::string& path, std::span<const uint8_t> report) override;

    // Sends a reply shaped by the faults (padded to kInputLength unless
    // told otherwise); also for replies the controller sends on its own.
    void SendReply(hid::sim::SimBackend& sim, const std::string& path, std::vector<uint8_t> reply) const;

    ControllerState state;
    ControllerFaults faults_;
    // Every command received: the bytes behind the report id.
    std::vector<std::vector<uint8_t>> received;

private:
    void Answer(hid::sim::SimBackend& sim, const std::string& path, const proto::Reply& reply) const;
};

// The simulated backend with controllers at hand.
class TqvSim : public hid::sim::SimBackend {
public:
    // A controller listed now (at the end or at `position`); its path.
    std::string AddController(const std::string& product = "TQV962", const ControllerFaults& faults = {},
                              DeviceSpec spec = {}, std::optional<size_t> position = {});
    // A controller plugged in later (queued, with a change notice).
    void PlugController(const std::string& product = "TQV962", const ControllerFaults& faults = {},
                        DeviceSpec spec = {});
    // The controller at `path`; nullptr when none is listed there.
    Controller* ControllerAt(const std::string& path) const;
    // The command codes written to `path` (all devices when empty), in order.
    std::vector<uint8_t> Commands(const std::string& path = {}) const;
};

}  // namespace tqv::sim

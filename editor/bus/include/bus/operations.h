// Module operations on the bus: connect and disconnect commands, scan,
// download of the compiled program, run/pause/end, address change, manual
// moves, module messages and position reports.
//
// One operation runs at a time; a reply is accepted only in the state that
// awaits it and only from the module addressed. Run, pause and end are
// broadcasts and may be sent at any time.
//
// The frames carry no sequence number, so a late acknowledgement of a frame
// that was resent cannot be told from the acknowledgement of the next one.
// After a resent start or record is acknowledged the download drops that
// module's further acknowledgements of it, as many as it was resent, until
// all have come or CFtdi::kLateReplyBoundMs have passed since its last send
// (AwaitLateAck), and only then sends on. A scan reply from any module 0..15 marks it present, but only
// the reply of the address asked moves the scan on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bus/bus_view.h"
#include "bus/ftdi.h"
#include "compiler/program_record.h"

namespace bus {

using ModuleSelection = std::array<bool, kModuleCount>;

// The records to download, per module (a copy taken when the download starts).
struct ProgramImage {
    std::array<std::vector<compiler::ProgramRecord>, kModuleCount> modules;
};

// Lowest checked module at or after `start`; 255 when none.
uint8_t NextSelectedModule(const ModuleSelection& sel, int start);
// The only checked module; 254 when none is checked, 255 when several are.
uint8_t SelectedModule(const ModuleSelection& sel);
// Run/pause/end mask: byte 0 bit i = module i, byte 1 bit i = module 8 + i.
std::array<uint8_t, 2> ModuleMask(const ModuleSelection& sel);
// Data of a record frame: the index (4 bytes) and the 11 record bytes.
Bytes RecordPayload(uint32_t index, const compiler::ProgramRecord& record);

class BusOperations : public FrameSink {
public:
    enum class State { Idle, Scanning, AwaitStart, AwaitRecord, AwaitLateAck, ChangingAddress, AwaitPosition };

    BusOperations(CFtdi& link, BusView& view);
    ~BusOperations() override;

    // Connect and disconnect commands.
    void ConnectCommand(const ConnectionSettings& settings);
    void DisconnectCommand();
    // True while the link is up; else tells the user and returns false.
    bool RequireLink();
    // An operation other than run/pause/end is running.
    bool Busy() const { return state_ != State::Idle; }
    // While busy, tells the user so and returns true.
    bool RefuseWhenBusy();

    void Scan();
    // Downloads `image` into the checked modules. `startedAt` is the date and
    // time text of the first pane line. The caller compiled without errors.
    void Program(const ProgramImage& image, const ModuleSelection& sel, const std::string& startedAt);
    void Run(const ModuleSelection& sel) { Broadcast(FnRun, sel); }
    void Pause(const ModuleSelection& sel) { Broadcast(FnPause, sel); }
    void End(const ModuleSelection& sel) { Broadcast(FnEnd, sel); }
    // Asks module `oldAddress` to take `newAddress` (the two differ).
    void ChangeAddress(uint8_t oldAddress, uint8_t newAddress);
    // Move left (FnJogLeft) or right (FnJogRight) by `distance`; no value
    // means the distance text was not a number.
    void Jog(BusFunction direction, std::optional<float> distance, const ModuleSelection& sel);
    void Home(const ModuleSelection& sel);

    State GetState() const { return state_; }
    uint8_t ProgModule() const { return progModule_; }
    uint32_t ProgIndex() const { return progIndex_; }
    const std::array<uint8_t, kModuleCount>& ModuleFound() const { return found_; }

    // FrameSink
    void OnFrame(std::span<const uint8_t> frame) override;
    void OnGiveUp(uint8_t address) override;
    void OnLinkDown() override;
    void OnWaitOver() override;

private:
    bool Request(State state, uint8_t function, uint8_t address, std::span<const uint8_t> data);
    void Broadcast(BusFunction function, const ModuleSelection& sel);
    void WalkModules(uint8_t start, bool afterModule);
    void SendNextRecord();
    // A start (FnProgramStart) or record (FnProgramRecord) acknowledgement
    // from `address`.
    void OnAcknowledgement(uint8_t function, uint8_t address);
    // The frame of `function` is acknowledged, its late answers are in: on.
    void Acknowledged(uint8_t function);
    // The record sent last was acknowledged: the next record or module.
    void RecordDone();
    bool Programming() const;
    void FailProgramming();
    void AdvanceScan();
    void FinishScan();
    void OnPosition(std::span<const uint8_t> frame);
    uint8_t ControlTarget(const ModuleSelection& sel, event::Control control);

    CFtdi& link_;
    BusView& view_;
    State state_ = State::Idle;

    ProgramImage image_;
    ModuleSelection selection_{};
    uint8_t progModule_ = 255;
    uint32_t progIndex_ = 0;
    // In AwaitLateAck: the function of the frame acknowledged and how many
    // late acknowledgements of it may still come.
    uint8_t lateFunction_ = 0;
    uint8_t lateAcks_ = 0;

    uint8_t scanAddress_ = 0;
    std::array<uint8_t, kModuleCount> found_{};

    uint8_t oldAddress_ = 0;
    uint8_t positionModule_ = 0;
};

}  // namespace bus

/*
 * Carries out the operations on the modules, such as scan, program download and address change, on
 * top of CFtdi. Request sets state_ to the reply being waited for and sends the frame; the link
 * then calls back with a frame, a give-up, the end of a wait or a lost link, and that callback
 * sends the next request or ends the operation in Idle. A download walks the checked modules and
 * sends each its record count, then its records one by one, each after the acknowledgement of the
 * frame before. Broadcasts, jog and home expect no reply and leave state_ as it is.
 */
#include "bus/operations.h"

#include "common/cp1250.h"

namespace bus {

using compiler::ProgramRecord;

uint8_t NextSelectedModule(const ModuleSelection& sel, int start) {
    for (int i = start < 0 ? 0 : start; i < kModuleCount; ++i)
        if (sel[static_cast<std::size_t>(i)]) return static_cast<uint8_t>(i);
    return 255;
}

// Returns 254 for no module and 255 for more than one: module 3 alone gives 3, modules 3 and 7
// give 255.
uint8_t SelectedModule(const ModuleSelection& sel) {
    uint8_t found = 254;
    for (int i = 0; i < kModuleCount; ++i) {
        if (!sel[static_cast<std::size_t>(i)]) continue;
        if (found != 254) return 255;
        found = static_cast<uint8_t>(i);
    }
    return found;
}

// One bit per module, lowest bit first: modules 0, 3 and 9 give the bytes 0x09 and 0x02.
std::array<uint8_t, 2> ModuleMask(const ModuleSelection& sel) {
    std::array<uint8_t, 2> mask{};
    for (int i = 0; i < kModuleCount; ++i)
        if (sel[static_cast<std::size_t>(i)])
            mask[static_cast<std::size_t>(i / 8)] |= static_cast<uint8_t>(1u << (i % 8));
    return mask;
}

// The index goes first, little-endian: 258 is sent as 02 01 00 00.
Bytes RecordPayload(uint32_t index, const ProgramRecord& record) {
    Bytes data;
    PutU32(data, index);
    data.insert(data.end(), record.begin(), record.end());
    return data;
}

BusOperations::BusOperations(CFtdi& link, BusView& view) : link_(link), view_(view) { link_.SetSink(this); }

BusOperations::~BusOperations() { link_.SetSink(nullptr); }

void BusOperations::ConnectCommand(const ConnectionSettings& settings) {
    if (link_.Connected()) return;
    link_.Connect(settings);
    view_.Report(event::Connecting{});
}

void BusOperations::DisconnectCommand() {
    link_.Disconnect();
    view_.Report(event::Disconnecting{});
}

bool BusOperations::RequireLink() {
    if (link_.Connected()) return true;
    view_.Report(event::NoLink{});
    return false;
}

bool BusOperations::RefuseWhenBusy() {
    if (!Busy()) return false;
    view_.Report(event::Busy{});
    return true;
}

bool BusOperations::Request(State state, uint8_t function, uint8_t address, std::span<const uint8_t> data) {
    // Set before sending, because a failed write calls OnLinkDown from inside SendFrame, and that
    // needs the state to end the right operation.
    state_ = state;
    if (link_.SendFrame(function, address, data)) return true;
    // A lost link has already ended the operation; a link that was down
    // sent nothing and leaves it here.
    if (state_ == state) OnLinkDown();
    return false;
}

// Does not check for a running operation: a broadcast is not retried and leaves the request being
// waited for untouched.
void BusOperations::Broadcast(BusFunction function, const ModuleSelection& sel) {
    if (!RequireLink()) return;
    const auto mask = ModuleMask(sel);
    link_.SendFrame(function, kBroadcastAddress, mask);
}

// --- scan -------------------------------------------------------------------

void BusOperations::Scan() {
    if (!RequireLink() || RefuseWhenBusy()) return;
    found_.fill(0);
    scanAddress_ = 0;
    Request(State::Scanning, FnScan, 0, {});
}

void BusOperations::AdvanceScan() {
    if (scanAddress_ < 15) {
        ++scanAddress_;
        Request(State::Scanning, FnScan, scanAddress_, {});
    } else {
        FinishScan();
    }
}

void BusOperations::FinishScan() {
    state_ = State::Idle;
    link_.StopRetry();
    view_.Report(event::ScanDone{found_});
}

// --- programming ------------------------------------------------------------

void BusOperations::Program(const ProgramImage& image, const ModuleSelection& sel, const std::string& startedAt) {
    if (!RequireLink() || RefuseWhenBusy()) return;
    image_ = image;
    selection_ = sel;
    view_.Report(event::ProgrammingStarted{startedAt});
    WalkModules(0, false);
}

// Finds the next checked module with records from `start` on and sends it
// the start of programming; lists checked modules without records on the way.
void BusOperations::WalkModules(uint8_t start, bool afterModule) {
    // With modules 1 and 4 checked and 1 without records, 1 is reported as skipped, start becomes
    // 2, and 4 is sent its record count. After module 15 start is 16, which finds nothing and ends
    // the run.
    for (;;) {
        const uint8_t m = NextSelectedModule(selection_, start);
        if (m == 255) {
            state_ = State::Idle;
            progModule_ = 255;
            view_.Report(event::ProgrammingFinished{afterModule});
            return;
        }
        const auto& records = image_.modules[m];
        if (records.empty()) {
            view_.Report(event::ModuleSkipped{m});
            start = static_cast<uint8_t>(m + 1);
            continue;
        }
        view_.Report(event::ModuleWaiting{m});
        progModule_ = m;
        progIndex_ = 0;
        Bytes count;
        PutU32(count, static_cast<uint32_t>(records.size()));
        // The result needs no check: on failure Request has already ended the operation and
        // reported it.
        Request(State::AwaitStart, FnProgramStart, m, count);
        return;
    }
}

// progIndex_ must lie inside records: WalkModules passes over empty modules, and RecordDone
// compares it with the size.
void BusOperations::SendNextRecord() {
    const auto& records = image_.modules[progModule_];
    const Bytes payload = RecordPayload(progIndex_, records[progIndex_]);
    const uint32_t sent = progIndex_ + 1;
    // On failure progModule_ is already 255 and must not be used as an index again.
    if (!Request(State::AwaitRecord, FnProgramRecord, progModule_, payload)) return;
    // From here progIndex_ is the number of records sent: for 3 records the frames carry 0, 1 and
    // 2, and the events 1, 2 and 3.
    progIndex_ = sent;
    view_.Report(event::RecordSent{progModule_, progIndex_, static_cast<uint32_t>(records.size())});
}

void BusOperations::RecordDone() {
    if (progIndex_ < image_.modules[progModule_].size())
        SendNextRecord();
    else
        WalkModules(static_cast<uint8_t>(progModule_ + 1), true);
}

bool BusOperations::Programming() const {
    return state_ == State::AwaitStart || state_ == State::AwaitRecord || state_ == State::AwaitLateAck;
}

void BusOperations::FailProgramming() {
    state_ = State::Idle;
    progModule_ = 255;
    view_.Report(event::ProgrammingFinished{false});
}

// --- replies ------------------------------------------------------------------

void BusOperations::OnFrame(std::span<const uint8_t> frame) {
    const uint8_t address = FrameAddress(frame);
    const auto data = FrameData(frame);
    switch (FrameFunction(frame)) {
    case FnScan:
        if (state_ != State::Scanning || address >= kModuleCount) return;
        // A late reply still marks its module; only the address asked moves the scan on.
        found_[address] = 1;
        // When 5 is asked and a reply from 4 comes in, 4 is marked and the scan keeps waiting for
        // 5.
        if (address != scanAddress_) return;
        link_.StopRetry();
        AdvanceScan();
        return;
    case FnProgramStart:
    case FnProgramRecord:
        OnAcknowledgement(FrameFunction(frame), address);
        return;
    case FnMessage:
        view_.Report(event::ModuleMessage{address, cp1250::ToUtf8(std::string(data.begin(), data.end()))});
        return;
    case FnSetAddress:
        // The reply comes from the old address, and its first data byte is the address shown, so a
        // reply without data is ignored.
        if (state_ != State::ChangingAddress || address != oldAddress_ || data.empty()) return;
        link_.StopRetry();
        state_ = State::Idle;
        view_.Report(event::AddressChanged{address, data[0]});
        return;
    case FnPosition:
        OnPosition(frame);
        return;
    default:
        return;
    }
}

void BusOperations::OnAcknowledgement(uint8_t function, uint8_t address) {
    if (address != progModule_) return;
    if (state_ == State::AwaitLateAck) {
        // A late answer to an earlier send of the frame acknowledged.
        if (function != lateFunction_) return;
        if (--lateAcks_ > 0) return;
        link_.StopRetry();
        Acknowledged(function);
        return;
    }
    if (state_ != (function == FnProgramStart ? State::AwaitStart : State::AwaitRecord)) return;
    // Each send may be answered on its own, and an acknowledgement is matched only by address and
    // function. After 2 resends, 2 more answers may follow the first; taken for answers to the
    // next record, they would move the download on too early. So it waits for both, or until
    // OnWaitOver.
    const uint8_t resends = link_.RetryCount();
    if (resends > 0) {
        state_ = State::AwaitLateAck;
        lateFunction_ = function;
        lateAcks_ = resends;
        link_.AwaitLateReplies();
        return;
    }
    link_.StopRetry();
    Acknowledged(function);
}

void BusOperations::Acknowledged(uint8_t function) {
    if (function == FnProgramStart)
        SendNextRecord();
    else
        RecordDone();
}

void BusOperations::OnPosition(std::span<const uint8_t> frame) {
    const auto data = FrameData(frame);
    if (data.size() < 5) return;
    const uint8_t address = FrameAddress(frame);
    view_.ShowPosition(GetF32(data));
    const bool last = data[4] == 255;
    if (state_ == State::AwaitPosition && address == positionModule_) {
        link_.StopRetry();
        state_ = State::Idle;
    } else if (state_ != State::Idle || address >= kModuleCount) {
        return;  // shown, but it must not disturb the running operation
    }
    // Any flag but 255 asks for the next report: a series of three, with 255 in the last, causes
    // two requests.
    if (!last) {
        positionModule_ = address;
        Request(State::AwaitPosition, FnPosition, address, {});
    }
}

void BusOperations::OnGiveUp(uint8_t address) {
    switch (state_) {
    case State::Scanning:
        // A silent address is normal in a scan, so it is passed over without a report.
        AdvanceScan();
        return;
    case State::AwaitStart:
    case State::AwaitRecord:
        view_.Report(event::NotAnswering{address});
        // One silent module ends the whole run; the checked modules after it are sent nothing.
        FailProgramming();
        return;
    default:
        state_ = State::Idle;
        view_.Report(event::NotAnswering{address});
        return;
    }
}

void BusOperations::OnWaitOver() {
    // The first acknowledgement has already come, so answers still missing now do not hold up the
    // download.
    if (state_ == State::AwaitLateAck) Acknowledged(lateFunction_);
}

void BusOperations::OnLinkDown() {
    // Comes before state_ is cleared, since Programming reads it.
    if (Programming()) FailProgramming();
    state_ = State::Idle;
}

// --- address change and manual controls ---------------------------------------

void BusOperations::ChangeAddress(uint8_t oldAddress, uint8_t newAddress) {
    if (RefuseWhenBusy()) return;
    oldAddress_ = oldAddress;
    const uint8_t data[1] = {newAddress};
    // With the link down, SendFrame reports that and Request goes back to Idle, so no separate
    // link check is made here.
    Request(State::ChangingAddress, FnSetAddress, oldAddress, data);
}

// The module a manual control goes to: the link must be up, exactly one
// module checked and no other operation running; 255 when not.
uint8_t BusOperations::ControlTarget(const ModuleSelection& sel, event::Control control) {
    const uint8_t m = SelectedModule(sel);
    if (!RequireLink()) return 255;
    if (m == 255 || m == 254) {
        // The second value is true for several modules checked and false for none.
        view_.Report(event::NoSingleTarget{control, m == 255});
        return 255;
    }
    return RefuseWhenBusy() ? 255 : m;
}

void BusOperations::Jog(BusFunction direction, std::optional<float> distance, const ModuleSelection& sel) {
    // Tested before the link and the selection, so a missing distance is marked even while
    // disconnected.
    if (!distance) {
        view_.MarkDistanceInvalid();
        return;
    }
    const uint8_t m = ControlTarget(sel, event::Control::Jog);
    if (m == 255) return;
    Bytes data;
    PutF32(data, *distance);
    // A move is not repeated: a resend would move the axis again.
    link_.SendFrame(direction, m, data, false);
}

void BusOperations::Home(const ModuleSelection& sel) {
    const uint8_t m = ControlTarget(sel, event::Control::Home);
    if (m == 255) return;
    link_.SendFrame(FnHome, m, {}, false);
}

}  // namespace bus

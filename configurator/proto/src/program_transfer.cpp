/*
 * Picks one module's commands out of a program file and carries programs to and from the
 * controller. Upload and ReadBack are small state machines that do no input or output themselves:
 * the caller passes in each decoded reply and acts on the step or command handed back. Both must
 * begin with Start, and replies that come outside an open transfer leave their state alone.
 */
#include "tqv/proto/program_transfer.h"

#include <algorithm>

namespace tqv::proto {

namespace {
constexpr size_t kCapacity = kMaxProgramCommands;
}  // namespace

ModuleProgram TakeModule(std::span<const uint8_t> file, uint8_t module) {
    ModuleProgram taken;
    if (file.size() > kMaxProgramFileBytes) {
        taken.verdict = ModuleProgram::Verdict::TooLong;
        return taken;
    }
    // An incomplete record at the end of the file is ignored.
    for (size_t at = 0; at + compiler::kRecordSize <= file.size(); at += compiler::kRecordSize) {
        if (file[at] != module) continue;
        if (taken.count == kCapacity) {
            taken.verdict = ModuleProgram::Verdict::TooLong;
            taken.count = 0;
            return taken;
        }
        std::copy_n(&file[at + 1], compiler::kCommandSize, taken.commands[taken.count++].begin());
    }
    return taken;
}

std::string SaveBytes(std::span<const ProgramCommand> commands) {
    std::string bytes;
    bytes.reserve(commands.size() * compiler::kRecordSize);
    for (const ProgramCommand& command : commands) {
        const compiler::ProgramRecord record = compiler::MakeRecord(0, command);
        bytes.append(record.begin(), record.end());
    }
    return bytes;
}

std::string ListingLine(const ProgramCommand& command) {
    std::string line;
    for (uint8_t byte : command) {
        line += std::to_string(byte);
        line += "  ";
    }
    return line;
}

Command Upload::Start(std::span<const ProgramCommand> commands) {
    // The count announced is the one after the cut to capacity, so it matches the commands held
    // for answering.
    count_ = static_cast<uint16_t>(std::min(commands.size(), kCapacity));
    std::copy_n(commands.begin(), count_, commands_.begin());
    open_ = true;
    return UploadStart(count_);
}

Upload::Step Upload::Request(uint16_t index) {
    Step step;
    step.index = index;
    if (!open_ || index > kCapacity) return step;
    if (index < count_) {
        step.kind = Step::Kind::Answer;
        step.answer = UploadCommand(index, commands_[index]);
    } else {
        // The first index past the end means that the controller has everything: with 11 commands,
        // 0 to 10 are answered and 11 closes the upload.
        step.kind = Step::Kind::Complete;
        open_ = false;
    }
    return step;
}

Command ReadBack::Start() {
    phase_ = Phase::Asked;
    count_ = 0;
    received_ = {};
    return ReadBackStart();
}

ReadBack::Step ReadBack::Length(uint16_t count) {
    Step step;
    if (phase_ != Phase::Asked) return step;
    if (count < kReadBackMinimumLength) {
        phase_ = Phase::Idle;
        step.kind = Step::Kind::TooShort;
        return step;
    }
    step.cut = count > kCapacity;
    count_ = static_cast<uint16_t>(std::min<size_t>(count, kCapacity));
    phase_ = Phase::Receiving;
    step.kind = Step::Kind::Next;
    return step;
}

ReadBack::Step ReadBack::Received(uint16_t index, const ProgramCommand& command) {
    Step step;
    step.index = index;
    if (phase_ != Phase::Receiving) return step;
    // With a count of 11, indexes 0 to 10 ask for the next command, while 11 is still stored here
    // and then completes the transfer. An index at capacity or above is not stored but completes
    // it too.
    if (index < kCapacity) received_[index] = command;
    if (index < count_) {
        step.kind = Step::Kind::Next;
    } else {
        step.kind = Step::Kind::Complete;
        phase_ = Phase::Idle;
    }
    return step;
}

}  // namespace tqv::proto

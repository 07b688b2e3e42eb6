// Moving one motion program between a compiled-program file, the host's
// program buffer and the controller's program memory, without widgets: the
// records of one module taken out of a compiled file, the bytes a program is
// saved as, its listing line, and the upload and read-back as state machines
// that say which command answers which reply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "compiler/program_record.h"
#include "tqv/proto/commands.h"

namespace tqv::proto {

// The most a compiled-program file holds as Pardex writes it: 16 modules of
// 1,000 records. A reader reads at most one byte more and judges by that.
inline constexpr size_t kMaxProgramFileBytes = 16 * 1000 * compiler::kRecordSize;

using ProgramCommand = compiler::ProgramCommand;
using ProgramMemory = std::array<ProgramCommand, kMaxProgramCommands>;

// The commands of one module taken out of a compiled-program file.
struct ModuleProgram {
    enum class Verdict {
        Taken,    // `count` commands (0 when the module has no record)
        TooLong,  // the file is longer than kMaxProgramFileBytes, or the
                  // module has more records than the controller holds
    };
    Verdict verdict = Verdict::Taken;
    ProgramMemory commands{};
    size_t count = 0;
};

// Walks the file in records of 11 bytes (a trailing partial record is
// ignored) and takes, in file order, bytes 1..10 of each record whose byte 0
// is `module`.
ModuleProgram TakeModule(std::span<const uint8_t> file, uint8_t module);

// A compiled-program file of the commands, all as module 0: exactly
// 11 bytes per command.
std::string SaveBytes(std::span<const ProgramCommand> commands);

// One line of the listing: each byte in decimal followed by two blanks.
std::string ListingLine(const ProgramCommand& command);

// A read-back of fewer commands is not fetched: the controller holds no
// program worth reading.
inline constexpr uint16_t kReadBackMinimumLength = 3;

// The share of the program memory `count` commands take, in whole percent.
inline int MemoryPercent(uint32_t count) { return static_cast<int>(count * 100u / kMaxProgramCommands); }

// The upload: 229 with the count opens it; the controller then asks for each
// command by index (reply 230) and every request below the count is answered
// with that command (a repeated request again); a request from the count up
// to 300 ends it. The commands are copied at the start, so what the host
// loads later does not reach the controller in the middle of an upload.
class Upload {
public:
    // Opens an upload of 1 to 300 commands (more are cut to 300), replacing
    // any upload still open; the command 229 to send.
    Command Start(std::span<const ProgramCommand> commands);

    struct Step {
        enum class Kind {
            Ignored,   // no upload open, or an index above 300
            Answer,    // send `answer`
            Complete,  // the controller has asked for everything
        };
        Kind kind = Kind::Ignored;
        uint16_t index = 0;
        Command answer{};
    };
    Step Request(uint16_t index);
    // Ends the upload as failed: later requests are stray.
    void Cancel() { open_ = false; }

    bool Open() const { return open_; }
    uint16_t Count() const { return count_; }

private:
    ProgramMemory commands_{};
    uint16_t count_ = 0;
    bool open_ = false;
};

// The read-back: 103 asks for the length; reply 103 gives it and the host
// asks with 104 for one command after another; each reply 104 below the
// length asks for the next, one at or above it completes the read-back.
// The commands arrive in a buffer of their own and count as the program
// only once complete; replies outside a read-back are ignored.
class ReadBack {
public:
    // Asks again from the start; the command 103 to send.
    Command Start();

    struct Step {
        enum class Kind {
            Ignored,   // nothing asked, or not in this phase
            TooShort,  // below kReadBackMinimumLength: the read-back stops, nothing taken
            Next,      // send 104
            Complete,  // Program() holds Count() commands
        };
        Kind kind = Kind::Ignored;
        uint16_t index = 0;  // the reply's index (104)
        bool cut = false;    // the length was above 300 and was cut (103)
    };
    Step Length(uint16_t count);
    Step Received(uint16_t index, const ProgramCommand& command);
    // Ends the read-back as failed: later replies are stray.
    void Cancel() { phase_ = Phase::Idle; }

    bool Running() const { return phase_ != Phase::Idle; }
    uint16_t Count() const { return count_; }
    // The commands received; whole once a step said Complete.
    std::span<const ProgramCommand> Program() const { return {received_.data(), count_}; }

private:
    enum class Phase { Idle, Asked, Receiving };
    Phase phase_ = Phase::Idle;
    uint16_t count_ = 0;
    ProgramMemory received_{};
};

}  // namespace tqv::proto

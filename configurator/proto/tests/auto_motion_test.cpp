// The back-and-forth program of the tab "Funkcje": exact commands for a table
// of inputs, and the same records as the compiler gives for the program
// written in the motion language.
#include "tqv/proto/auto_motion.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "compiler/comp.h"

namespace tqv::proto {
namespace {

using compiler::ProgramCommand;

// "04 00 ..." as ten bytes.
ProgramCommand Hex(const char* text) {
    ProgramCommand command{};
    std::istringstream in(text);
    for (uint8_t& byte : command) {
        // Read as a number, because extracting into a uint8_t would take a single character
        // instead of a hex value. The zero also stands when the text runs out, so a short line
        // ends in zero bytes.
        unsigned value = 0;
        in >> std::hex >> value;
        byte = static_cast<uint8_t>(value);
    }
    return command;
}

// The order of the lines is kept, because labels and jumps refer to a command by its place in the
// program.
std::vector<ProgramCommand> Hex(std::initializer_list<const char*> lines) {
    std::vector<ProgramCommand> out;
    for (const char* line : lines) out.push_back(Hex(line));
    return out;
}

TEST(AutoMotion, ProgramsForATableOfInputs) {
    struct Case {
        const char* name;
        AutoMotion settings;
        std::vector<ProgramCommand> program;
    };
    // Numbers travel low byte first: 1.0f is 3F800000 and appears as 00 00 80 3F, 500 ms is 01F4
    // and appears as F4 01, 1,000,000 ms is 0F4240 and appears as 40 42 0F. Byte 6 of a jump is
    // the index it goes to. In the first two cases that is 1, the 0F record behind the leading 04.
    // The analog program has a second target at index 7, used by the jump that waits on input 3,
    // and its two 06 records differ in the last byte: FE on the way out, FD on the return leg.
    const Case cases[] = {
        {"fixed speed 1, waits 500 and 700",
         {1.0f, 500, 700, false},
         Hex({"04 00 00 00 00 00 00 00 00 00", "0F 01 00 00 00 00 00 00 00 00", "06 00 00 80 3F 00 00 00 00 00",
              "15 04 01 00 00 00 00 00 00 00", "0A 00 00 00 00 00 00 00 00 00", "13 F4 01 00 00 00 00 00 00 00",
              "06 00 00 80 BF 00 00 00 00 00", "15 03 01 00 00 00 00 00 00 00", "0A 00 00 00 00 00 00 00 00 00",
              "13 BC 02 00 00 00 00 00 00 00", "10 00 00 00 00 00 01 00 00 00"})},
        {"fixed speed at both limits of the waits",
         {1000.0f, 0, 1'000'000, false},
         Hex({"04 00 00 00 00 00 00 00 00 00", "0F 01 00 00 00 00 00 00 00 00", "06 00 00 7A 44 00 00 00 00 00",
              "15 04 01 00 00 00 00 00 00 00", "0A 00 00 00 00 00 00 00 00 00", "13 00 00 00 00 00 00 00 00 00",
              "06 00 00 7A C4 00 00 00 00 00", "15 03 01 00 00 00 00 00 00 00", "0A 00 00 00 00 00 00 00 00 00",
              "13 40 42 0F 00 00 00 00 00 00", "10 00 00 00 00 00 01 00 00 00"})},
        {"analog input, waits 500 and 700 (the speed is not used)",
         {123.0f, 500, 700, true},
         Hex({"04 00 00 00 00 00 00 00 00 00", "0F 01 00 00 00 00 00 00 00 00", "06 00 00 00 00 00 00 00 00 FE",
              "13 14 00 00 00 00 00 00 00 00", "11 04 02 00 00 00 01 00 00 00", "0A 00 00 00 00 00 00 00 00 00",
              "13 F4 01 00 00 00 00 00 00 00", "0F 07 00 00 00 00 00 00 00 00", "06 00 00 00 00 00 00 00 00 FD",
              "13 14 00 00 00 00 00 00 00 00", "11 03 02 00 00 00 07 00 00 00", "0A 00 00 00 00 00 00 00 00 00",
              "13 BC 02 00 00 00 00 00 00 00", "10 00 00 00 00 00 01 00 00 00"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole programs are compared, so a missing, extra or moved command fails as well as a
        // wrong byte.
        EXPECT_EQ(AutoMotionProgram(c.settings), c.program);
    }
}

// The program as motion-language text for module 0.
std::vector<std::string> SourceOf(const AutoMotion& s, const char* speed, const char* reverse) {
    // Both forms keep the first SetVdest at index 2, which the trace of the test below relies on.
    // The speeds come in as text and are unused in the analog form, while the waits are formatted
    // from the settings. The fixed form waits for its input with one command; the analog form
    // loops instead, setting the speed again after each 20 ms until the input is on.
    if (!s.analog)
        return {"MotorEnable(0)",
                "Label(0, A)",
                std::string("SetVdest(0, ") + speed + ")",
                "WaitInput(0, 4, on)",
                "Stop(0)",
                "WaitTime(0, " + std::to_string(s.wait1) + ")",
                std::string("SetVdest(0, ") + reverse + ")",
                "WaitInput(0, 3, on)",
                "Stop(0)",
                "WaitTime(0, " + std::to_string(s.wait2) + ")",
                "Jump(0, A)"};
    // The return leg is written with "ain" too: the compiler has no other form.
    return {"MotorEnable(0)",
            "Label(0, A)",
            "SetVdest(0, ain)",
            "WaitTime(0, 20)",
            "JumpInput(0, A, 4, off)",
            "Stop(0)",
            "WaitTime(0, " + std::to_string(s.wait1) + ")",
            "Label(0, B)",
            "SetVdest(0, ain)",
            "WaitTime(0, 20)",
            "JumpInput(0, B, 3, off)",
            "Stop(0)",
            "WaitTime(0, " + std::to_string(s.wait2) + ")",
            "Jump(0, A)"};
}

std::vector<ProgramCommand> Compiled(const std::vector<std::string>& lines) {
    auto comp = std::make_unique<compiler::CComp>();
    compiler::SilentCompileHost host;
    // Records are cleared before the compile, and the count that bounds the loop below is the
    // compiler's own for module 0, the module named in each source line.
    comp->ZeroRecords();
    comp->Compile(lines, host);
    // An error is reported but does not end the helper, so the caller still gets the records that
    // were made and its size check can fail too.
    EXPECT_EQ(comp->ErrorCount, 0u);
    std::vector<ProgramCommand> commands;
    for (uint32_t i = 0; i < comp->RecordsPerModule[0]; ++i)
        commands.push_back(compiler::CommandOf(comp->Records[0][i]));
    return commands;
}

// The compiler's encoders are the reference layout of every command the
// program uses; the compiler takes the waits only up to 999,999 ms.
TEST(AutoMotion, SameRecordsAsTheCompiler) {
    struct Case {
        AutoMotion settings;
        const char* speed;    // the speed as the language writes it
        const char* reverse;  // and its negative
    };
    // The waits include 0, the compiler's upper limit, and 65536, which is 010000 in hex and so
    // needs a third byte. The analog cases leave both speed texts empty because their source never
    // uses them.
    const Case cases[] = {
        {{1.0f, 500, 700, false}, "1", "-1"},
        {{0.001f, 0, 999'999, false}, "0.001", "-0.001"},
        {{12.34567f, 65536, 1, false}, "12.34567", "-12.34567"},
        {{1000.0f, 20, 20, false}, "1000", "-1000"},
        {{1.0f, 500, 700, true}, "", ""},
        {{1.0f, 999'999, 0, true}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SourceOf(c.settings, c.speed, c.reverse)[2] + " " + std::to_string(c.settings.wait1));
        // Not const, because one byte is replaced below before the comparison.
        std::vector<ProgramCommand> built = AutoMotionProgram(c.settings);
        const std::vector<ProgramCommand> compiled = Compiled(SourceOf(c.settings, c.speed, c.reverse));
        // Must stop the test on a mismatch: the analog branch indexes record 8, which exists only
        // if the program has its full 14 commands.
        ASSERT_EQ(built.size(), compiled.size());
        if (c.settings.analog) {
            // The one byte the compiler cannot write: the return leg's source.
            EXPECT_EQ(built[8][9], static_cast<uint8_t>(compiler::ParamSource::AnalogInReturnLeg));
            // Replaced only after its value has been checked, so that the final comparison can
            // cover the remaining bytes of the program.
            built[8][9] = static_cast<uint8_t>(compiler::ParamSource::AnalogIn);
        }
        EXPECT_EQ(built, compiled);
    }
}

}  // namespace
}  // namespace tqv::proto

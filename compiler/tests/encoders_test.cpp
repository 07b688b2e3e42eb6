// The command encoders, driven by program lines: each row is parsed,
// dispatched and compared with its result code and, where given, the exact
// 11 bytes of the record it leaves (also for rejected commands, which keep
// their record with the bytes written before the failing test).
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <sstream>
#include <vector>

#include "compiler/comp.h"
#include "line_feed.h"

namespace compiler {
namespace {

using testing_support::FeedLine;
using testing_support::NewProgram;

ProgramRecord Hex(const std::string& text) {
    ProgramRecord rec{};
    std::istringstream in(text);
    for (auto& b : rec) {
        // Read through an unsigned, since extracting into a uint8_t would take one character
        // instead of a number. When the text runs out, v stays 0 and the remaining bytes are zero.
        unsigned v = 0;
        in >> std::hex >> v;
        b = static_cast<uint8_t>(v);
    }
    return rec;
}

uint32_t AllRecords(const CComp& comp) {
    // Summed over all modules, so RunRows can see whether a line left a record without knowing
    // which module it went to.
    return std::accumulate(comp.RecordsPerModule.begin(), comp.RecordsPerModule.end(), 0u);
}

// One table entry of a test. An empty bytes field skips the byte comparison, but the result code
// and the number of new records are still checked.
struct Row {
    std::vector<std::string> before;  // lines above, all accepted
    std::string line;
    // 55 means accepted; the other codes in the tables name the reason for the refusal.
    uint8_t code;
    std::string bytes;  // the record, when given; its first byte names the module
};

void RunRows(const std::vector<Row>& rows) {
    auto comp = std::make_unique<CComp>();
    for (const Row& r : rows) {
        // The compiler object is shared by all rows, so each one starts a new program. Otherwise
        // label A, which many rows define, would be a duplicate, and record indexes would run on
        // from the row before.
        NewProgram(*comp);
        SCommadn cmd;
        for (const std::string& l : r.before) {
            const uint8_t c = FeedLine(*comp, cmd, l);
            // 55 is an accepted command. 36 and 38 are allowed as well because the setup lines
            // include constant declarations such as "#N = 7". A failure here leaves RunRows, so
            // the later rows are not run.
            ASSERT_TRUE(c == 55 || c == 36 || c == 38) << l;
        }
        // Taken after the setup lines, so only the record of the tested line shows up in the
        // difference.
        const uint32_t recordsBefore = AllRecords(*comp);
        EXPECT_EQ(FeedLine(*comp, cmd, r.line), r.code) << r.line;
        // A bad module or a bad call is refused before a record is taken. Any other result, error
        // or not, must add exactly one record, because rejected commands keep theirs.
        if (r.code == code::BadModule || r.code == code::BadCall) {
            EXPECT_EQ(AllRecords(*comp), recordsBefore) << r.line << ": no record for a refused command";
        } else {
            EXPECT_EQ(AllRecords(*comp), recordsBefore + 1) << r.line;
        }
        if (!r.bytes.empty()) {
            const ProgramRecord expected = Hex(r.bytes);
            // The expected first byte selects the module, and the record compared is the newest
            // one there.
            const int m = expected[0];
            // Must come before the next line: the count is unsigned, and 0 - 1 would wrap to a
            // huge index.
            ASSERT_GT(comp->RecordsPerModule[m], 0u) << r.line;
            EXPECT_EQ(comp->Records[m][comp->RecordsPerModule[m] - 1], expected) << r.line;
        }
    }
}

TEST(Encoders, MotionValues) {
    // Motion values are floats in bytes 2 to 5, low byte first: 100 is 42C80000, stored as 00 00
    // C8 42. The last byte tells the source: 00 for a literal, FF for a register and FE for ain.
    // "$50" gives 32, hexadecimal for 50, and "$$32" names the same register. WaitTime holds an
    // integer instead, so 1000 becomes E8 03 00 00 and 1.5 is a bad call that leaves no record.
    // Out of range values give 57 and keep only module and opcode.
    RunRows({
        {{}, "SetXdest(1, 100)", 55, "01 07 00 00 C8 42 00 00 00 00 00"},
        {{}, "SetXmove(0, -999999)", 55, "00 1C F0 23 74 C9 00 00 00 00 00"},
        {{}, "SetXmove(0, -999999.5)", 57, "00 1C 00 00 00 00 00 00 00 00 00"},
        {{"#P = 2.5"}, "SetXdest(0, P)", 55, "00 07 00 00 20 40 00 00 00 00 00"},
        {{}, "SetVmin(0, 0.002)", 55, ""},
        {{}, "SetVmin(0, 0.001)", 57, ""},
        {{}, "SetVmin(0, 0)", 57, ""},
        {{}, "SetVmax(0, 9999)", 55, ""},
        {{}, "SetAmax(0, 9999.5)", 57, ""},
        {{}, "SetVdest(0, 0)", 55, ""},
        {{}, "SetVdest(0, -9999)", 55, ""},
        {{}, "GoHome(0, -1000)", 55, ""},
        {{}, "GoHome(0, 1000.5)", 57, ""},
        {{}, "SetVmin(0, $50)", 55, "00 01 32 00 00 00 00 00 00 00 FF"},
        {{}, "SetVmin(0, $100)", 55, "00 01 64 00 00 00 00 00 00 00 FF"},
        {{}, "SetVmin(0, $51)", 57, ""},
        {{}, "SetVmin(0, $48)", 57, ""},
        {{}, "SetVmin(0, $102)", 57, ""},
        {{}, "SetAmax(0, $$32)", 55, "00 03 32 00 00 00 00 00 00 00 FF"},  // hexadecimal register
        {{}, "SetVmin(0, ain)", 55, "00 01 00 00 00 00 00 00 00 00 FE"},
        {{}, "GoHome(3, ain)", 55, "03 08 00 00 00 00 00 00 00 00 FE"},
        {{}, "WaitTime(2, 1000)", 55, "02 13 E8 03 00 00 00 00 00 00 00"},
        {{}, "WaitTime(2, $52)", 55, "02 13 34 00 00 00 00 00 00 00 FF"},
        {{}, "WaitTime(2, $51)", 57, "02 13 00 00 00 00 00 00 00 00 00"},
        {{}, "WaitTime(2, $102)", 57, ""},
        {{}, "WaitTime(2, 999999)", 55, "02 13 3F 42 0F 00 00 00 00 00 00"},
        {{}, "WaitTime(2, 1000000)", 57, ""},
        {{}, "WaitTime(2, -1)", 57, ""},
        {{}, "WaitTime(2, 1.5)", 68, ""},
        {{}, "CfgDriver(0, 4)", 58, "00 00 00 00 00 00 00 00 00 00 00"},
        {{}, "CfgDriver(0, 40)", 55, "00 00 28 00 00 00 00 00 00 00 00"},
        {{}, "CfgDriver(0, 64)", 55, "00 00 40 00 00 00 00 00 00 00 00"},
        {{}, "CfgPower(0, 100)", 55, "00 19 64 00 00 00 00 00 00 00 00"},
        {{}, "CfgPower(0, 9)", 57, ""},
        {{}, "MotorEnable(15)", 55, "0F 04 00 00 00 00 00 00 00 00 00"},
        {{}, "ResetX(16)", 56, ""},
        {{}, "SetVmin(-1, 5)", 56, ""},
        {{}, "setvmin(0, 5)", 68, ""},
    });
}

TEST(Encoders, OutputsInputsAndVariables) {
    // Byte 2 holds the output, input or variable number, so output 16 is 10 in hexadecimal. The
    // number is tested before the state: SetOut(0, 17, On) has both wrong and gives 59, while
    // SetOut(0, 3, On) gives 60 with the 03 already written. State words and mem names are
    // case-sensitive. SetVal puts its value in bytes 3 to 6, so 999999 becomes 3F 42 0F 00.
    RunRows({
        {{}, "SetOut(0, 16, off)", 55, "00 0B 10 02 00 00 00 00 00 00 00"},
        {{}, "SetOut(0, 3, On)", 60, "00 0B 03 00 00 00 00 00 00 00 00"},
        {{}, "SetOut(0, 0, on)", 59, "00 0B 00 00 00 00 00 00 00 00 00"},
        {{}, "SetOut(0, 17, On)", 59, ""},
        {{}, "SetOut(0, 1, $50)", 60, ""},
        {{}, "WaitInput(0, 1, on)", 55, "00 15 01 01 00 00 00 00 00 00 00"},
        {{}, "WaitInput(0, 0, on)", 65, ""},
        {{}, "IntEnable(0, 16)", 55, "00 1E 10 00 00 00 00 00 00 00 00"},
        {{}, "IntDisable(0, 17)", 65, ""},
        {{}, "SetVal(0, mem_3, 999999)", 55, "00 0C 03 3F 42 0F 00 00 00 00 00"},
        {{}, "SetVal(0, $101, 5)", 55, "00 0C 65 05 00 00 00 00 00 00 00"},
        {{}, "SetVal(0, $49, 5)", 57, ""},
        {{}, "SetVal(0, mem_1, 1000000)", 57, "00 0C 01 00 00 00 00 00 00 00 00"},
        {{}, "SetVal(0, mem_1, -1)", 57, ""},
        {{}, "SetVal(0, mem_10, 5)", 61, ""},
        {{}, "SetVal(0, MEM_1, 5)", 61, ""},
        {{}, "SetVal(0, ain, 5)", 61, ""},
        {{}, "SetVal(0, mem_1, $50)", 68, ""},
        {{"#V = mem_2", "#N = 7"}, "SetVal(0, V, N)", 55, "00 0C 02 07 00 00 00 00 00 00 00"},
        {{}, "IncVal(0, mem_9)", 55, "00 0D 09 00 00 00 00 00 00 00 00"},
        {{}, "DecVal(0, $50)", 55, "00 0E 32 00 00 00 00 00 00 00 00"},
        {{}, "IncVal(0, modbus_status)", 61, ""},
    });
}

TEST(Encoders, JumpsLabelsAndMessages) {
    // Jumps keep operands in bytes 2 to 6 and the label name in bytes 7 to 10. In JumpVal byte 2
    // is the variable, bytes 3 to 5 a literal and byte 6 a register, so $70 gives 46 there. A
    // Label stores its own record index: after two Stops that is 2. Messages store their length
    // before their characters. The order of tests shows in rejected records: JumpVal with ABCDE
    // keeps its operands but no name, while JumpMsg with MSG12 has its name but no message.
    RunRows({
        {{}, "JumpVal(0, AB, mem_1, 999999)", 55, "00 12 01 3F 42 0F 00 41 42 00 00"},
        {{}, "JumpVal(0, AB, $60, $70)", 55, "00 12 3C 00 00 00 46 41 42 00 00"},
        {{}, "JumpNotVal(0, ABCD, modbus_status, 0)", 55, "00 17 0A 00 00 00 00 41 42 43 44"},
        {{}, "JumpNotVal(0, A, ain, $101)", 55, "00 17 0B 00 00 00 65 41 00 00 00"},
        {{}, "JumpVal(0, A, ain, $102)", 57, "00 12 0B 00 00 00 00 00 00 00 00"},
        {{}, "JumpVal(0, A, mem_1, 1000000)", 57, ""},
        {{}, "JumpVal(0, A, mem_x, 1)", 61, ""},
        {{}, "JumpVal(0, ABCDE, mem_1, 1)", 64, "00 12 01 01 00 00 00 00 00 00 00"},
        {{}, "JumpInput(0, A, 5, on)", 55, "00 11 05 01 00 00 00 41 00 00 00"},
        {{}, "JumpInput(0, A, 17, on)", 65, ""},
        {{}, "JumpInput(0, A, 5, ON)", 60, "00 11 05 00 00 00 00 00 00 00 00"},
        {{}, "Interrupt(0, IRQ, 3, falling_rising)", 55, "00 18 03 03 00 00 00 49 52 51 00"},
        {{}, "Interrupt(0, I, 3, falling)", 55, "00 18 03 01 00 00 00 49 00 00 00"},
        {{}, "Interrupt(0, I, 3, Rising)", 67, ""},
        {{}, "Jump(0, AB)", 55, "00 10 00 00 00 00 00 41 42 00 00"},
        {{}, "Jump(0, ABCDE)", 64, "00 10 00 00 00 00 00 00 00 00 00"},
        {{}, "Label(0, A)", 55, "00 0F 00 00 00 00 00 00 00 00 00"},
        {{"Stop(0)", "Stop(0)"}, "Label(0, L)", 55, "00 0F 02 00 00 00 00 00 00 00 00"},
        {{}, "Label(0, ABCDE)", 64, "00 0F 00 00 00 00 00 00 00 00 00"},
        {{"Label(0, A)"}, "Label(0, A)", 63, "00 0F 01 00 00 00 00 00 00 00 00"},
        {{"Label(0, A)"}, "Label(1, A)", 55, ""},
        {{"Label(0, A)"}, "Label(0, a)", 55, ""},
        {{}, "SendMsg(0, AB)", 55, "00 16 02 41 42 00 00 00 00 00 00"},
        {{}, "SendMsg(0, ABCDE)", 66, ""},
        {{}, "SendMsg(0, $50)", 55, "00 16 00 00 00 00 00 00 00 00 00"},
        {{}, "WaitMsg(0, ABCD)", 55, "00 14 04 41 42 43 44 00 00 00 00"},
        {{}, "JumpMsg(0, L, MSG)", 55, "00 1B 03 4D 53 47 00 4C 00 00 00"},
        {{}, "JumpMsg(0, L, MSG12)", 66, "00 1B 00 00 00 00 00 4C 00 00 00"},
        {{}, "JumpMsg(0, LABEL, M)", 64, ""},
        // A $N reference where a label is expected leaves no name; it must
        // not define or reach the "empty" label.
        {{}, "Label(0, $50)", 64, ""},
        {{}, "Jump(0, $60)", 64, "00 10 00 00 00 00 00 00 00 00 00"},
        {{}, "JumpInput(0, $60, 5, on)", 64, ""},
        {{}, "JumpVal(0, $60, mem_1, 1)", 64, ""},
        {{}, "JumpNotVal(0, $60, mem_1, 1)", 64, ""},
        {{}, "Interrupt(0, $60, 1, rising)", 64, ""},
        {{}, "JumpMsg(0, $60, M)", 64, ""},
    });
}

TEST(Encoders, ModbusWrites) {
    // Coil and register numbers are stored high byte first, unlike other values: 40001 is 9C 41.
    // In WriteMCoil byte 5 is FF for set and 00 for reset. In WriteMReg2 byte 5 tells the type of
    // the low-byte-first value after it: 5 gives 00 and 05 00 00 00, but 5.0 gives FF and 00 00 A0
    // 40. A constant keeps its type, so R is written as a float. The device address may go up to
    // 247.
    RunRows({
        {{}, "WriteMCoil(0, 248, 1, set)", 57, ""},
        {{}, "WriteMCoil(0, 1, 1, reset)", 55, "00 20 01 00 01 00 00 00 00 00 00"},
        {{}, "WriteMCoil(0, 247, 65535, set)", 55, "00 20 F7 FF FF FF 00 00 00 00 00"},
        {{}, "WriteMCoil(0, 1, 65536, set)", 57, "00 20 01 00 00 00 00 00 00 00 00"},
        {{}, "WriteMCoil(0, 1, 2, Set)", 69, "00 20 01 00 02 00 00 00 00 00 00"},
        {{}, "WriteMReg1(0, 1, 40001, 65535)", 55, "00 21 01 9C 41 FF FF 00 00 00 00"},
        {{}, "WriteMReg1(0, 1, 1, 65536)", 57, ""},
        {{}, "WriteMReg1(0, 1, -1, 0)", 57, ""},
        {{}, "WriteMReg2(0, 1, 100, 5)", 55, "00 22 01 00 64 00 05 00 00 00 00"},
        {{}, "WriteMReg2(0, 1, 100, 5.0)", 55, "00 22 01 00 64 FF 00 00 A0 40 00"},
        {{}, "WriteMReg2(0, 1, 100, -1)", 55, "00 22 01 00 64 00 FF FF FF FF 00"},
        {{"#R = 5.0"}, "WriteMReg2(0, 1, 100, R)", 55, "00 22 01 00 64 FF 00 00 A0 40 00"},
        {{}, "WriteMReg2(0, 248, 100, 5)", 57, ""},
    });
}

TEST(Encoders, RejectedCommandsKeepTheirRecord) {
    auto comp = std::make_unique<CComp>();
    SCommadn cmd;
    // All three lines go into one program without a reset in between, since the test is about how
    // their records add up.
    EXPECT_EQ(FeedLine(*comp, cmd, "SetOut(0, 17, on)"), 59);
    EXPECT_EQ(FeedLine(*comp, cmd, "Label(0, TOOLONG)"), 64);
    EXPECT_EQ(FeedLine(*comp, cmd, "Stop(0)"), 55);
    EXPECT_EQ(comp->RecordsPerModule[0], 3u);
    // Stop lands at index 2 because the two rejected commands hold 0 and 1. Label indexes and jump
    // targets count such records too.
    EXPECT_EQ(comp->Records[0][2], Hex("00 0A 00 00 00 00 00 00 00 00 00"));
    // The rejected label stays in the label table with its record index.
    ASSERT_EQ(comp->LabelCount, 1u);
    // The table keeps the whole name, although a record has room for only four characters.
    EXPECT_EQ(comp->LabelTable[0].Name, "TOOLONG");
    EXPECT_EQ(comp->LabelTable[0].RecordIndex, 1);
    EXPECT_EQ(comp->LabelTable[0].Module, 0);
}

TEST(Encoders, ValueOperandIsLeftAsAFloatForTheListings) {
    auto comp = std::make_unique<CComp>();
    SCommadn cmd;
    ASSERT_EQ(FeedLine(*comp, cmd, "SetVmax(0, 5)"), 55);
    // The literal 5 is written as an integer, but after encoding the parameter is marked and
    // stored as a float.
    EXPECT_EQ(cmd.ParamType[1], 'f');
    EXPECT_EQ(cmd.FloatValue[1], 5.0f);
    ASSERT_EQ(FeedLine(*comp, cmd, "SetVmax(0, $60)"), 55);
    EXPECT_EQ(cmd.ParamType[1], 'f');
    // For a register the float is its number, not a value read from it.
    EXPECT_EQ(cmd.FloatValue[1], 60.0f);
    ASSERT_EQ(FeedLine(*comp, cmd, "Label(0, HERE)"), 55);
    // The two SetVmax commands took records 0 and 1 of module 0.
    EXPECT_EQ(cmd.LabelIndex, 2);
}

}  // namespace

}  // namespace compiler

// Label pass, error filing and the compile report, on hand-filled state.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/byte_order.h"
#include "compiler/comp.h"
#include "compiler/output.h"
#include "test_host.h"

namespace compiler {
namespace {

// The report's separator line is compared whole, so its length counts: one dash more or less fails
// both report tests.
const std::string kDashes69(69, '-');

std::unique_ptr<CComp> NewComp() { return std::make_unique<CComp>(); }

// Appends a record to module m and returns it.
ProgramRecord& Append(CComp& c, int m, uint8_t opcode) {
    // The old count is the index and then grows, so a record's index equals the number of records
    // appended to that module before it. Tests keep the returned references across later appends,
    // which needs storage that does not move.
    ProgramRecord& rec = c.Records[m][c.RecordsPerModule[m]++];
    rec[0] = static_cast<uint8_t>(m);
    rec[1] = opcode;
    return rec;
}

ProgramRecord& AppendJump(CComp& c, int m, uint8_t opcode, const std::string& name) {
    ProgramRecord& rec = Append(c, m, opcode);
    // A name sits in bytes 7 to 10: "AB" puts 41 42 (hex) in bytes 7 and 8. An empty name writes
    // nothing.
    for (std::size_t i = 0; i < name.size() && i < 4; ++i) rec[7 + i] = static_cast<uint8_t>(name[i]);
    return rec;
}

void AddLabel(CComp& c, int m, int index, const std::string& name) {
    // Entries are added with no check for duplicates or length, so a test can also file labels
    // that the encoder would have rejected. Their order matters, as the last match wins.
    c.LabelTable[c.LabelCount++] = SLabels{m, index, name};
}

// Meaningful only after ResolveLabels, which replaces the name in bytes 7 to 10 with the label's
// record index, low byte first. Before that these bytes still hold characters.
uint32_t Target(const ProgramRecord& rec) { return byte_order::LoadU32Le(&rec[7]); }

TEST(LabelPass, ResolvesPerModuleLastEntryWins) {
    auto c = NewComp();
    Append(*c, 0, OpLabel);
    AddLabel(*c, 0, 0, "AB");
    Append(*c, 0, OpLabel);
    AddLabel(*c, 0, 1, "A");
    ProgramRecord& toAb = AppendJump(*c, 0, OpJump, "AB");
    ProgramRecord& toA = AppendJump(*c, 0, OpJumpMsg, "A");
    // A rejected second definition of A stays in the table and wins.
    Append(*c, 0, OpLabel);
    // Index 4, because two labels and two jumps already take records 0 to 3 of module 0.
    AddLabel(*c, 0, 4, "A");
    // Label of the same name in another module does not interfere.
    Append(*c, 2, OpLabel);
    AddLabel(*c, 2, 0, "AB");
    ProgramRecord& inTwo = AppendJump(*c, 2, OpInterrupt, "AB");

    c->ResolveLabels();
    EXPECT_EQ(c->ErrorCount, 0u);
    EXPECT_EQ(Target(toAb), 0u);
    EXPECT_EQ(Target(toA), 4u);
    EXPECT_EQ(Target(inTwo), 0u);
    // Bytes before the target are left alone.
    EXPECT_EQ(toA[1], OpJumpMsg);
}

TEST(LabelPass, FourCharacterNameIsReadUpToByteTen) {
    auto c = NewComp();
    AddLabel(*c, 0, 7, "ABCDE");  // a rejected long label never matches
    AddLabel(*c, 0, 3, "ABCD");
    // Four characters fill the record up to its last byte, so no zero byte ends this name.
    ProgramRecord& jump = AppendJump(*c, 0, OpJumpVal, "ABCD");
    c->ResolveLabels();
    EXPECT_EQ(c->ErrorCount, 0u);
    EXPECT_EQ(Target(jump), 3u);
}

TEST(LabelPass, UnresolvedLabelsFollowLineErrorsInModuleAndRecordOrder) {
    auto c = NewComp();
    // Filed before the label pass, so it keeps slot 0 and the pass appends behind it.
    c->FileError(5, 57);
    AddLabel(*c, 0, 0, "X");
    AppendJump(*c, 3, OpJump, "X");                               // only module 0 defines X
    AppendJump(*c, 1, OpJumpInput, "ABC");                        // nothing defines ABC
    ProgramRecord& noName = AppendJump(*c, 1, OpJumpNotVal, "");  // a jump rejected for a long name
    AppendJump(*c, 1, OpJump, "X");
    c->ResolveLabels();

    // One filed error plus four unresolved jumps, three in module 1 and one in module 3. The empty
    // name counts as unresolved too.
    ASSERT_EQ(c->ErrorCount, 5u);
    EXPECT_EQ(c->CompileErrors[0].Line, 5);
    EXPECT_EQ(c->CompileErrors[0].Code, 57);
    for (int e = 1; e < 5; ++e) {
        EXPECT_EQ(c->CompileErrors[e].Line, 0);
        EXPECT_EQ(c->CompileErrors[e].Code, code::UnresolvedLabel);
    }
    EXPECT_EQ(Target(noName), 0u);  // name bytes stay as they were
}

TEST(CompileErrors, OnlyTheFirstTenAreHeld) {
    auto c = NewComp();
    for (int line = 1; line <= 12; ++line) c->FileError(line, static_cast<uint8_t>(line));
    ASSERT_EQ(c->ErrorCount, 10u);
    EXPECT_EQ(c->CompileErrors[9].Line, 10);
}

TEST(CompileReport, FailedCompileListsErrorsAndTallies) {
    auto c = NewComp();
    c->FileError(3, 57);
    c->FileError(7, 18);  // a code without text
    c->FileError(0, 54);
    // Set by hand and printed as it stands: the report shows 2 although the CommandsSeen values
    // add up to 1002.
    c->TotalCommands = 2;
    c->CommandTable[0].IntValue[0] = 0;
    // IntValue[0] is the command's module. Report tallies the table into CommandsPerModule, which
    // is why module 2 ends with 1 there while its printed line shows the 1001 from CommandsSeen.
    c->CommandTable[1].IntValue[0] = 2;
    c->CommandsSeen[0] = 1;
    c->CommandsSeen[2] = 1001;  // counted before the per-module limit
    c->CommandsSeen[15] = 0;

    RecordingHost host;
    c->Report(12, host);
    const std::vector<std::string> expected = {
        "Kompilacja rozpoczęta: 2026-12-17 o 12:34:56",
        kDashes69,
        "[Błąd - linia: 3][57]  Przekroczony zakres parametru",
        "[Błąd - linia: 7][18]  ",
        "[Błąd - linia: 0][54]  Nieznana etykieta (brak zdefiniowanej etykiety)",
        "Pliki program_data.kqp i program.txt nie zostały zapisane z powodu błędów kompilacji",
        kDashes69,
        "Kompilacja:",
        "    Linii programu:         12",
        "    Komend ogólnie:         2",
        "       Moduł 0:             1",
        "       Moduł 2:             1001",
        "    Modułów programowanych: 2",
        "    Blędów kompilacji:      3",
        kDashes69,
        "Kompilacja zakończona - PORAŻKA",
    };
    EXPECT_EQ(host.Utf8(), expected);
    // Modules 0 and 2 have commands. Module 15 has a count of zero and gets neither a line nor a
    // place in this number.
    EXPECT_EQ(host.ModuleCount, 2);
    EXPECT_EQ(c->CommandsPerModule[2], 1u);
    // The pane gets code page 1250 bytes.
    EXPECT_EQ(host.Lines[13].substr(0, 10),
              "    Bl\xEA"
              "d\xF3w");
}

TEST(CompileReport, EmptyProgramSucceeds) {
    auto c = NewComp();
    c->ZeroRecords();
    RecordingHost host;
    // Blank lines count as program lines but give no command, so the report says 3 lines, 0
    // commands and lists no module.
    c->Compile({"", "", ""}, host);
    const std::vector<std::string> expected = {
        "Kompilacja rozpoczęta: 2026-12-17 o 12:34:56",
        kDashes69,
        kDashes69,
        "Kompilacja:",
        "    Linii programu:         3",
        "    Komend ogólnie:         0",
        "    Modułów programowanych: 0",
        "    Blędów kompilacji:      0",
        kDashes69,
        "Kompilacja zakończona -  SUKCES",
    };
    EXPECT_EQ(host.Utf8(), expected);
    EXPECT_EQ(host.ProgressMax, 3);
    // One initial 0, then the zero-based number of each of the three lines.
    EXPECT_EQ(host.Progress, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(host.ModuleCount, 0);
}

TEST(CompileErrorText, CodesWithAndWithoutText) {
    EXPECT_EQ(cp1250::ToUtf8(CompileErrorText(12)), "Brak nawiasu \"(\"");
    EXPECT_EQ(cp1250::ToUtf8(CompileErrorText(39)), "Błąd formuły matematycznej");
    // Codes 39 and 50 share one text, so only the number in the report tells them apart.
    EXPECT_EQ(cp1250::ToUtf8(CompileErrorText(50)), "Błąd formuły matematycznej");
    EXPECT_EQ(cp1250::ToUtf8(CompileErrorText(69)), "Niepoprawna dafinicja stanu");
    for (uint8_t silent : {6, 7, 18, 19, 24, 25, 27, 28, 29, 30, 62}) {
        // The cast prints the code as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(CompileErrorText(silent), "") << int(silent);
    }
}

}  // namespace

namespace {

std::unique_ptr<CComp> CompileText(const std::vector<std::string>& lines) {
    auto c = NewComp();
    // Records are cleared before Compile, as in the other tests that compile whole programs.
    c->ZeroRecords();
    RecordingHost host;
    c->Compile(lines, host);
    return c;
}

TEST(Compile, SecondDefinitionOfALabelIsTheTarget) {
    auto c = CompileText({"Label(0, A)", "Jump(0, A)", "Label(0, A)"});
    ASSERT_EQ(c->ErrorCount, 1u);
    EXPECT_EQ(c->CompileErrors[0].Line, 3);
    EXPECT_EQ(c->CompileErrors[0].Code, 63);
    // The second Label is refused with 63 but still takes record 2 and a table entry, and as the
    // last entry it wins over record 0.
    EXPECT_EQ(Target(c->Records[0][1]), 2u);
}

TEST(Compile, LabelNamesAreExactPerModuleAndNewInEachCompile) {
    // Module 0 gets A at 0, a at 1 and its jumps at 2 and 3; module 1 gets A at 0 and its jump at
    // 1. Only AB has no label.
    auto c = CompileText({"Label(0, A)", "Label(0, a)", "Label(1, A)", "Jump(0, a)", "Jump(1, A)", "Jump(0, AB)"});
    ASSERT_EQ(c->ErrorCount, 1u);
    EXPECT_EQ(c->CompileErrors[0].Line, 0);
    EXPECT_EQ(c->CompileErrors[0].Code, code::UnresolvedLabel);
    EXPECT_EQ(Target(c->Records[0][2]), 1u);
    EXPECT_EQ(Target(c->Records[1][1]), 0u);

    // The next compile on the same compiler knows none of these labels.
    c->ZeroRecords();
    RecordingHost host;
    // Module 1 defined A in the first program but not here, so an entry left over from it would
    // wrongly resolve this jump. The single error also shows that the error count starts again.
    c->Compile({"Label(0, A)", "Jump(1, A)"}, host);
    ASSERT_EQ(c->ErrorCount, 1u);
    EXPECT_EQ(c->CompileErrors[0].Line, 0);
    EXPECT_EQ(c->CompileErrors[0].Code, code::UnresolvedLabel);
}

TEST(Compile, AJumpWithARefusedNameMatchesNoRefusedLabel) {
    auto c = CompileText({"Label(0, $50)", "Jump(0, $60)"});
    ASSERT_EQ(c->ErrorCount, 3u);
    EXPECT_EQ(c->CompileErrors[0].Code, code::BadLabel);
    EXPECT_EQ(c->CompileErrors[1].Code, code::BadLabel);
    EXPECT_EQ(c->CompileErrors[2].Line, 0);
    EXPECT_EQ(c->CompileErrors[2].Code, code::UnresolvedLabel);
}

TEST(Compile, StringConstantsChainOnlyForward) {
    // C becomes the word A, and A stands above C: no integer for SetVal.
    auto forward = CompileText({"#A=B", "#B=7", "#C=A", "SetVal(0, mem_1, A)", "SetVal(0, mem_2, C)"});
    // A becomes B, and B, declared further down, then becomes 7. IntValue[2] is the third
    // parameter.
    EXPECT_EQ(forward->CommandTable[0].IntValue[2], 7);
    ASSERT_EQ(forward->ErrorCount, 1u);
    EXPECT_EQ(forward->CompileErrors[0].Line, 5);
    EXPECT_EQ(forward->CompileErrors[0].Code, code::BadCall);

    // With B above A, its turn is over when A turns into the word B, so no integer is left and the
    // call is refused.
    auto backward = CompileText({"#B=7", "#A=B", "SetVal(0, mem_1, A)"});
    ASSERT_EQ(backward->ErrorCount, 1u);
    EXPECT_EQ(backward->CompileErrors[0].Code, code::BadCall);
}

TEST(Compile, CommandsBeyondTheModuleLimitAreSeenButNotStored) {
    std::vector<std::string> lines(1001, "MotorEnable(2)");
    // The limit is per module, so a command for module 4 is still stored after module 2 is full.
    lines.push_back("End(4)");
    auto c = CompileText(lines);
    EXPECT_EQ(c->CommandsSeen[2], 1001u);
    EXPECT_EQ(c->CommandsPerModule[2], 1000u);
    EXPECT_EQ(c->CommandsPerModule[4], 1u);
    // 1000 stored for module 2 plus one for module 4; the refused command is not in the total.
    EXPECT_EQ(c->TotalCommands, 1001u);
    // An upper bound only: the test leaves open whether the refused command keeps a record.
    EXPECT_LE(c->RecordsPerModule[2], 1001u);
    ASSERT_EQ(c->ErrorCount, 1u);
    EXPECT_EQ(c->CompileErrors[0].Line, 1001);
    EXPECT_EQ(c->CompileErrors[0].Code, code::TooManyCommands);
}

TEST(Compile, ConstantIsKnownFromTheLineAfterItsDeclaration) {
    auto c = CompileText({"MotorEnable(AX)", "#AX=3", "#AX=4", "MotorEnable(AX)"});
    ASSERT_EQ(c->ErrorCount, 2u);
    EXPECT_EQ(c->CompileErrors[0].Code, code::BadCall);
    EXPECT_EQ(c->CompileErrors[1].Line, 3);
    EXPECT_EQ(c->CompileErrors[1].Code, code::DuplicateConstant);
    EXPECT_EQ(c->ConstantCount, 1u);
    EXPECT_EQ(c->CommandsPerModule[3], 1u);  // the first value stays
}

}  // namespace

}  // namespace compiler

// Program transfer without widgets: a module's records out of a compiled
// file, the saved bytes, the listing line, and the upload and read-back
// state machines.
#include "tqv/proto/program_transfer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tqv::proto {
namespace {

using Verdict = ModuleProgram::Verdict;

ProgramCommand Cmd(uint8_t opcode, uint8_t tag) { return ProgramCommand{opcode, tag, 0, 0, 0, 0, 0, 0, 0, tag}; }

// Records of the given modules, the i-th tagged i.
std::vector<uint8_t> File(const std::vector<uint8_t>& modules) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < modules.size(); ++i) {
        const auto record = compiler::MakeRecord(modules[i], Cmd(10, static_cast<uint8_t>(i)));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

TEST(TakeModule, TakesTheModulesRecordsInFileOrder) {
    std::vector<uint8_t> file = File({0, 5, 3, 5, 5});
    file.insert(file.end(), {5, 1, 2});  // a trailing partial record of module 5
    const ModuleProgram five = TakeModule(file, 5);
    ASSERT_EQ(five.verdict, Verdict::Taken);
    ASSERT_EQ(five.count, 3u);
    EXPECT_EQ(five.commands[0], Cmd(10, 1));
    EXPECT_EQ(five.commands[1], Cmd(10, 3));
    EXPECT_EQ(five.commands[2], Cmd(10, 4));
    EXPECT_EQ(TakeModule(file, 7).count, 0u);
    EXPECT_EQ(TakeModule({}, 0).count, 0u);
}

TEST(TakeModule, JudgesTheChosenModuleAndTheFileSize) {
    // 300 records of module 5 beside 700 of module 2: module 5 fits.
    std::vector<uint8_t> modules(300, 5);
    modules.insert(modules.end(), 700, 2);
    const std::vector<uint8_t> file = File(modules);
    EXPECT_EQ(TakeModule(file, 5).verdict, Verdict::Taken);
    EXPECT_EQ(TakeModule(file, 5).count, 300u);
    EXPECT_EQ(TakeModule(file, 2).verdict, Verdict::TooLong);

    // Pardex's largest file is read; one byte more is too long.
    std::vector<uint8_t> largest(kMaxProgramFileBytes, 0);
    for (size_t at = 0; at < largest.size(); at += 11) largest[at] = static_cast<uint8_t>(at / 11 / 1000);
    EXPECT_EQ(TakeModule(largest, 15).verdict, Verdict::TooLong);  // 1,000 records
    largest.assign(kMaxProgramFileBytes, 9);
    largest[0] = 4;
    EXPECT_EQ(TakeModule(largest, 4).count, 1u);
    largest.push_back(0);
    EXPECT_EQ(TakeModule(largest, 4).verdict, Verdict::TooLong);
}

TEST(SaveBytes, WritesElevenBytesPerCommandAsModuleZero) {
    const std::vector<ProgramCommand> commands = {Cmd(10, 10), Cmd(26, 13)};  // line feeds and returns inside
    const std::string bytes = SaveBytes(commands);
    ASSERT_EQ(bytes.size(), 22u);
    const std::vector<uint8_t> file(bytes.begin(), bytes.end());
    EXPECT_EQ(file[0], 0);
    EXPECT_EQ(file[11], 0);
    const ModuleProgram again = TakeModule(file, 0);
    ASSERT_EQ(again.count, 2u);
    EXPECT_EQ(again.commands[0], commands[0]);
    EXPECT_EQ(again.commands[1], commands[1]);
    EXPECT_TRUE(SaveBytes({}).empty());
}

TEST(ListingLine, DecimalsEachFollowedByTwoBlanks) {
    EXPECT_EQ(ListingLine(ProgramCommand{4, 255, 0, 0, 0, 0, 0, 0, 12, 100}), "4  255  0  0  0  0  0  0  12  100  ");
    EXPECT_EQ(MemoryPercent(0), 0);
    EXPECT_EQ(MemoryPercent(11), 3);
    EXPECT_EQ(MemoryPercent(300), 100);
}

TEST(Upload, AnswersEachRequestByItsIndexUntilOneAtTheCount) {
    Upload upload;
    EXPECT_EQ(upload.Request(0).kind, Upload::Step::Kind::Ignored);  // nothing open

    std::vector<ProgramCommand> program;
    for (uint8_t i = 0; i < 11; ++i) program.push_back(Cmd(i, i));
    const Command start = upload.Start(program);
    EXPECT_EQ(std::vector<uint8_t>(start.Bytes().begin(), start.Bytes().end()), (std::vector<uint8_t>{229, 0, 11}));
    program[3] = Cmd(35, 99);  // the host loads something else meanwhile

    for (uint16_t index : {0, 3, 3, 10}) {
        const Upload::Step step = upload.Request(index);
        ASSERT_EQ(step.kind, Upload::Step::Kind::Answer) << index;
        EXPECT_EQ(step.answer, UploadCommand(index, Cmd(static_cast<uint8_t>(index), static_cast<uint8_t>(index))));
    }
    EXPECT_EQ(upload.Request(301).kind, Upload::Step::Kind::Ignored);
    EXPECT_TRUE(upload.Open());
    EXPECT_EQ(upload.Request(11).kind, Upload::Step::Kind::Complete);
    EXPECT_FALSE(upload.Open());
    EXPECT_EQ(upload.Request(5).kind, Upload::Step::Kind::Ignored);  // after the end

    // A request anywhere from the count up to 300 ends it; a new start
    // replaces an open upload.
    upload.Start(program);
    upload.Start(std::span(program).first(2));
    EXPECT_EQ(upload.Request(2).kind, Upload::Step::Kind::Complete);
    upload.Start(program);
    EXPECT_EQ(upload.Request(300).kind, Upload::Step::Kind::Complete);

    // A cancelled upload answers nothing more.
    upload.Start(program);
    upload.Cancel();
    EXPECT_FALSE(upload.Open());
    EXPECT_EQ(upload.Request(0).kind, Upload::Step::Kind::Ignored);
}

TEST(ReadBack, TakesTheProgramOnlyWhenComplete) {
    using Kind = ReadBack::Step::Kind;
    ReadBack read;
    EXPECT_EQ(read.Length(5).kind, Kind::Ignored);  // nothing asked
    EXPECT_EQ(read.Received(0, Cmd(1, 1)).kind, Kind::Ignored);

    EXPECT_EQ(read.Start().Code(), 103);
    EXPECT_EQ(read.Received(0, Cmd(1, 1)).kind, Kind::Ignored);  // before the length
    EXPECT_EQ(read.Length(kReadBackMinimumLength - 1).kind, Kind::TooShort);
    EXPECT_FALSE(read.Running());

    // A cancelled read-back takes nothing more.
    read.Start();
    EXPECT_EQ(read.Length(5).kind, Kind::Next);
    read.Cancel();
    EXPECT_FALSE(read.Running());
    EXPECT_EQ(read.Received(0, Cmd(1, 0)).kind, Kind::Ignored);

    read.Start();
    EXPECT_EQ(read.Length(3).kind, Kind::Next);
    EXPECT_EQ(read.Length(3).kind, Kind::Ignored);
    EXPECT_EQ(read.Received(0, Cmd(1, 0)).kind, Kind::Next);
    EXPECT_EQ(read.Received(1, Cmd(1, 1)).kind, Kind::Next);
    EXPECT_EQ(read.Received(2, Cmd(1, 2)).kind, Kind::Next);
    EXPECT_EQ(read.Received(3, Cmd(0, 0)).kind, Kind::Complete);
    ASSERT_EQ(read.Program().size(), 3u);
    EXPECT_EQ(read.Program()[2], Cmd(1, 2));
    EXPECT_EQ(read.Received(4, Cmd(1, 4)).kind, Kind::Ignored);

    // A length above the memory is cut; indices past it are not stored.
    read.Start();
    const ReadBack::Step cut = read.Length(65535);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(read.Count(), 300);
    EXPECT_EQ(read.Received(299, Cmd(1, 9)).kind, Kind::Next);
    EXPECT_EQ(read.Received(300, Cmd(1, 9)).kind, Kind::Complete);
    EXPECT_EQ(read.Program().size(), 300u);

    // Asking again starts from an empty buffer.
    read.Start();
    read.Length(3);
    read.Received(0, Cmd(7, 7));
    read.Start();
    read.Length(3);
    EXPECT_EQ(read.Received(5, Cmd(0, 0)).kind, Kind::Complete);
    EXPECT_EQ(read.Program()[0], ProgramCommand{});
}

}  // namespace
}  // namespace tqv::proto

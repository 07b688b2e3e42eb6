// The record header stands alone (it is included first here, with nothing
// before it) and splits a record into its module and its command.
#include "compiler/program_record.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

TEST(ProgramRecord, CommandIsBytesOneToTenAndBuildsTheRecordBack) {
    const ProgramRecord record{7, OpSetXdest, 0x00, 0x00, 0xC8, 0x42, 0, 0, 0, 0, 0xFF};
    const ProgramCommand command = CommandOf(record);
    EXPECT_EQ(command, (ProgramCommand{OpSetXdest, 0x00, 0x00, 0xC8, 0x42, 0, 0, 0, 0, 0xFF}));
    EXPECT_EQ(MakeRecord(7, command), record);
    EXPECT_EQ(MakeRecord(2, command)[0], 2);
}

}  // namespace
}  // namespace compiler

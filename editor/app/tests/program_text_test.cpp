/*
 * Checks that the used line count runs to the last non-empty line, inner blanks included.
 */
#include "program_text.h"

#include <gtest/gtest.h>

using progtext::UsedLineCount;

TEST(ProgramText, UsedLineCountIgnoresTrailingEmptyLinesOnly) {
    EXPECT_EQ(UsedLineCount({}), 0);
    EXPECT_EQ(UsedLineCount({"", "", ""}), 0);
    EXPECT_EQ(UsedLineCount({"a", "", "b", "", ""}), 3);
    EXPECT_EQ(UsedLineCount({"", "  "}), 2);
}

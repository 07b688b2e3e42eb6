/*
 * Checks that dates and times pad single digits with a zero and that tm's year and month offsets
 * are added back.
 */
#include "compiler/formats.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

TEST(FormatDateTime, ShortDateAndLongTime) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    EXPECT_EQ(FormatDate(when), "2026-12-07");
    EXPECT_EQ(FormatTime(when), "09:05:03");
}

}  // namespace
}  // namespace compiler

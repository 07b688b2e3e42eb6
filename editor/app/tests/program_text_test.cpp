#include "program_text.h"

#include <gtest/gtest.h>

using progtext::JoinLines;
using progtext::LineBreak;
using progtext::SplitLines;
using progtext::UsedLineCount;

TEST(ProgramText, SplitAndJoinRoundTripEachKindOfBreak) {
    struct Case { std::string text; std::vector<std::string> lines; LineBreak brk; };
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}, LineBreak::CrLf},
        {"a\nb\n", {"a", "b", ""}, LineBreak::Lf},
        {"a\r\rb", {"a", "", "b"}, LineBreak::Cr},
        {"one line", {"one line"}, LineBreak::CrLf},
        {"\r\n", {"", ""}, LineBreak::CrLf},
        {"\xB9\xE6\t; x\n", {"\xB9\xE6\t; x", ""}, LineBreak::Lf},
    };
    for (const Case& c : cases) {
        auto split = SplitLines(c.text);
        EXPECT_EQ(split.Lines, c.lines) << c.text;
        EXPECT_EQ(split.Break, c.brk) << c.text;
        EXPECT_EQ(JoinLines(split.Lines, split.Break), c.text);
    }
    EXPECT_TRUE(SplitLines("").Lines.empty());
}

TEST(ProgramText, MixedBreaksSplitEverywhereAndSaveWithTheFirstKind) {
    auto split = SplitLines("a\nb\r\nc\rd");
    EXPECT_EQ(split.Lines, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(JoinLines(split.Lines, split.Break), "a\nb\nc\nd");
}

TEST(ProgramText, UsedLineCountIgnoresTrailingEmptyLinesOnly) {
    EXPECT_EQ(UsedLineCount({}), 0);
    EXPECT_EQ(UsedLineCount({"", "", ""}), 0);
    EXPECT_EQ(UsedLineCount({"a", "", "b", "", ""}), 3);
    EXPECT_EQ(UsedLineCount({"", "  "}), 2);
}

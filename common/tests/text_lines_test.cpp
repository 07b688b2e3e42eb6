/*
 * Tests splitting text into lines and joining them again with the kind of break that was found.
 * Text with one kind of break must come back byte for byte, while text with mixed breaks is made
 * uniform by the join.
 */
#include "common/text_lines.h"

#include <gtest/gtest.h>

using textlines::JoinLines;
using textlines::LineBreak;
using textlines::SplitLines;

TEST(TextLines, SplitAndJoinRoundTripEachKindOfBreak) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        LineBreak brk;
    };
    // A break at the end yields a last empty line, which is what lets the join restore it. Text
    // without a break reports CrLf.
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}, LineBreak::CrLf},   {"a\nb\n", {"a", "b", ""}, LineBreak::Lf},
        {"a\r\rb", {"a", "", "b"}, LineBreak::Cr}, {"one line", {"one line"}, LineBreak::CrLf},
        {"\r\n", {"", ""}, LineBreak::CrLf},       {"\xB9\xE6\t; x\n", {"\xB9\xE6\t; x", ""}, LineBreak::Lf},
    };
    for (const Case& c : cases) {
        auto split = SplitLines(c.text);
        EXPECT_EQ(split.Lines, c.lines) << c.text;
        EXPECT_EQ(split.Break, c.brk) << c.text;
        EXPECT_EQ(JoinLines(split.Lines, split.Break), c.text);
    }
    // Empty text has no lines at all, not one empty line.
    EXPECT_TRUE(SplitLines("").Lines.empty());
}

TEST(TextLines, MixedBreaksSplitEverywhereAndSaveWithTheFirstKind) {
    // The \r\n counts as one break; taken as two it would put an empty line between b and c. The
    // first break is \n, so the join uses it throughout.
    auto split = SplitLines("a\nb\r\nc\rd");
    EXPECT_EQ(split.Lines, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(JoinLines(split.Lines, split.Break), "a\nb\nc\nd");
}

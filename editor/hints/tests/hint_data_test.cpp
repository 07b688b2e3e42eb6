/*
 * Checks the data and text functions behind the hint window without creating a window. The tests
 * cover how hint texts split into lines, how button names map to command indices, which call text
 * an insert mode gives, and which picture, width and frame colour a command has. Most run a table
 * of inputs and expected results and print the input on failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hints/hint_data.h"

using compiler::kFunctionCount;
using enum compiler::Opcode;
using hints::SplitHintLines;
using Lines = std::vector<std::string>;

// Tabs and trailing spaces are part of the expected lines, because the split must not trim them.
// The samples include short and long texts and both tables, descriptions and parameter help.
TEST(HintTexts, LinesKeepTabsAndBlanks) {
    struct Case {
        std::string_view text;
        Lines lines;
    };
    const Case cases[] = {
        {hints::CommandDescriptions[OpMotorEnable],
         {"Ustawienie sygnału ENABLE\t\t\t\t\t", "",
          "Funkcja umożliwia włączenie stopnia mocy wbudowanego w sterownik."}},
        {hints::CommandDescriptions[OpIntDisable],
         {"Zablokuj przerwanie\t                    ", "", "Funkcja umożliwia zablokowanie danego przerwania."}},
        {hints::CommandDescriptions[OpWriteMReg1],
         {"Ustaw 1 rejestr przez MODBUS\t    \t\t", "",
          "Funkcja umożliwia zapisanie liczby typu WORD do rejestru X (funkcja 6 Modbus). W momencie "
          "wysyłania komendy sterownik staje się urządzeniem nadrzędnym na magistrali"}},
        {hints::CommandDescriptions[OpInterrupt],
         {"Konfiguruj przerwanie\t\t\t\t\t\t", "",
          "Funkcja umożliwia konfgurację skoku do danej etykiety w przypadku, gdy na określonym "
          "wejściu pojawi się ustalony stan. ",
          "Skok ten jest wykonywany niezależnie od realizowanego programu. ",
          "Funkcja ta powinna być umieszczona na początku programu."}},
        {hints::CommandParameterHelp[OpMotorEnable], {"(A)         ", "", "A - Adres sterownika ", "    [0:15] "}},
        {hints::CommandParameterHelp[OpWaitInput],
         {"(A)         ", "", "A - Adres sterownika ", "    [0:15] ", "B - Adres wejścia                           ",
          "    [1:16]                     ", "C - Stan wejścia           ", "    [on, off]"}},
        {hints::CommandParameterHelp[OpCfgDriver],
         {"(A,B)       ", "", "A - Adres sterownika ", "    [0:15] ", "B - Podział kroku                           ",
          "    [2,8,16,32,64,10,20,40]"}},
        {hints::CommandParameterHelp[OpWriteMReg2],
         {"(A,B,C,D)   ", "", "A - Adres sterownika ", "    [0:15] ", "B - Adres urządzenia SLAVE                  ",
          "    [0:247]                    ", "C - Adres rejestru         ", "    [0:65535]                ",
          "D - Wartość do zapisania   ", "    [brak]"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitHintLines(c.text), c.lines) << c.text;
}

// Holds for both texts of a command: a title, an empty second line and at least one line of body.
TEST(HintTexts, EveryCommandHasTitleBlankLineAndBody) {
    for (int k = 0; k < kFunctionCount; ++k) {
        for (std::string_view text : {hints::CommandDescriptions[k], hints::CommandParameterHelp[k]}) {
            const Lines lines = SplitHintLines(text);
            ASSERT_GE(lines.size(), 3u) << k;
            EXPECT_FALSE(lines[0].empty()) << k;
            EXPECT_EQ(lines[1], "") << k;
        }
    }
}

// A separator ends a line and doesn't open a new one: "A@" is one line and "@@" is two empty ones.
// What follows the last separator counts only if it isn't empty, so "A@B@ " ends with a line
// holding one space, and an empty text has no lines.
TEST(HintTexts, SplitAtSeparators) {
    const std::pair<std::string_view, Lines> cases[] = {
        {"A@@B", {"A", "", "B"}},   {"A@", {"A"}},  {"@", {""}}, {"", {}}, {"@@", {"", ""}},
        {"A@B@ ", {"A", "B", " "}}, {"ab", {"ab"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(SplitHintLines(text), lines) << text;
}

// Both prefixes and the short form "b18" are accepted. The valid indices end at 35, so "bn36" and
// "ba99" give -1, as do names with no digits or with other characters among them.
TEST(HintButtons, IndexFromName) {
    const std::pair<std::string_view, int> cases[] = {
        {"bn00", 0},  {"bn07", 7}, {"ba35", 35}, {"b18", 18},  {"bn35", 35}, {"bn36", -1},
        {"ba99", -1}, {"b", -1},   {"", -1},     {"bnx7", -1}, {"bn7-", -1},
    };
    for (const auto& [name, k] : cases) EXPECT_EQ(hints::CommandIndexFromButtonName(name), k) << name;
}

// Empty mode gives bare brackets. Comma mode puts one comma fewer than the command has parameters:
// four for JumpVal give "(,,,)", while the single one of MotorEnable gives none. Both end in a
// space, which separates the call from the text it is put in front of.
TEST(HintInsert, QuickCalls) {
    struct Case {
        int mode;
        int k;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {hints::InsertEmpty, OpCfgDriver, "CfgDriver() "},
        {hints::InsertEmpty, OpJumpVal, "JumpVal() "},
        {hints::InsertCommas, OpMotorEnable, "MotorEnable() "},
        {hints::InsertCommas, OpJumpVal, "JumpVal(,,,) "},
        {hints::InsertCommas, OpSetOut, "SetOut(,,) "},
        {hints::InsertFilled, OpCfgDriver, std::nullopt},
        {-1, OpCfgDriver, std::nullopt},
        {3, OpCfgDriver, std::nullopt},
        {hints::InsertEmpty, -1, std::nullopt},
        {hints::InsertCommas, kFunctionCount, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(hints::QuickCallText(c.mode, c.k), c.text) << c.mode << " " << c.k;
}

// Field texts are joined by commas exactly as typed, so " 1" and "on " keep their spaces and empty
// fields still get their comma. Unlike the quick calls, nothing follows the closing bracket.
TEST(HintInsert, DialogCalls) {
    EXPECT_EQ(hints::DialogCallText("CfgDriver", {"", ""}), "CfgDriver(,)");
    EXPECT_EQ(hints::DialogCallText("MotorEnable", {"3"}), "MotorEnable(3)");
    EXPECT_EQ(hints::DialogCallText("SetOut", {"0", " 1", "on "}), "SetOut(0, 1,on )");
}

// The limits OpStop and OpEnd compare opcode values, so the test depends on the order of the
// opcodes. A new command placed among them changes which colour, picture and width are expected.
TEST(HintPictures, PictureAndFrameOfEachCommand) {
    for (int k = 0; k < kFunctionCount; ++k) {
        const bool motion = k <= OpStop || k == OpCfgPower || k == OpSetXmove;
        // In hexadecimal the two colours are 0x00CCFF for motion commands and 0x663300 for the
        // rest.
        EXPECT_EQ(hints::FrameColourOfCommand(k), motion ? 52479u : 6697728u) << k;
        int picture = k <= OpEnd ? k : -1;
        // SetXmove has no drawing of its own and borrows the one of SetXdest.
        if (k == OpSetXmove) picture = OpSetXdest;
        EXPECT_EQ(hints::PictureOfCommand(k), picture) << k;
    }
    // The drawings place many shapes at fixed pixel positions, so a change of these widths can cut
    // them off.
    for (int p = 0; p < hints::kPictureCount; ++p)
        EXPECT_EQ(hints::PictureWidth(p), p <= OpStop || p == OpCfgPower ? 265 : 200) << p;
}

// The line parser, constant declarations and the formula evaluator.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compiler/comp.h"
#include "line_feed.h"

namespace compiler {
namespace {

using testing_support::FeedLine;
using testing_support::FloatText;
using testing_support::NewProgram;
using testing_support::TypedValue;

// The parameters of a parsed call, e.g. "i0 f15.5 s$50".
std::string Params(const SCommadn& cmd) {
    std::string out;
    for (int k = 0; k < cmd.ParamCount; ++k) {
        if (k) out += ' ';
        out += TypedValue(cmd.ParamType[k], cmd.IntValue[k], cmd.FloatValue[k], cmd.TextValue[k]);
    }
    return out;
}

// The value of a parsed constant declaration.
std::string ConstantValue(const SCommadn& cmd) {
    return TypedValue(cmd.ParamType[1], cmd.IntValue[0], cmd.FloatValue[0], cmd.TextValue[0]);
}

const std::string kTooBig(40, '9');  // far beyond the float32 range

TEST(StripLine, KeepsOnlyPrintableAsciiBytes) {
    EXPECT_EQ(CComp::StripLine(" Set Vmax ( 0 ,\t1 5 . 5 )\r"), "SetVmax(0,15.5)");
    // National letters of code page 1250 (here 0xB3 and 0xF3) vanish silently.
    EXPECT_EQ(CComp::StripLine("Mo\xF3tor\xB3"
                               "Enable(0)"),
              "MotorEnable(0)");
    EXPECT_EQ(CComp::StripLine(std::string("a\0b\x7F\x80", 5)), "ab\x7F");
    EXPECT_EQ(CComp::StripLine(" \t "), "");
}

TEST(ParseLine, CommandCalls) {
    struct Row {
        std::string line;
        uint8_t code;
        std::string params;  // checked when the code is 35
    };
    const std::vector<Row> rows = {
        {"Set Vmax ( 0 , 1 5 . 5 )", 35, "i0 f15.5"},
        {"MotorEnable(0)%start", 35, "i0"},
        {"MotorEnable(0)%", 35, "i0"},
        {"MotorEnable(0) x", 17, ""},
        {"MotorEnable(0))", 17, ""},
        {"Foo", 12, ""},
        {"Foo%", 12, ""},  // a "%" as the last character is not inside the name
        {"(0)", 13, ""},
        {"Fo%o(1)", 11, ""},
        {"Foo(1%)", 14, ""},
        {"Foo(1", 16, ""},
        {"1Foo(1)", 19, ""},
        {"Fo-o(1)", 18, ""},
        {"Foo(1,2,3,4,5,6,7,8,9)", 35, "i1 i2 i3 i4 i5 i6 i7 i8 i9"},
        {"Foo(1,2,3,4,5,6,7,8,9,10)", 15, ""},
        {"1Foo(1,2,3,4,5,6,7,8,9,)", 15, ""},  // the count is tested before the name
        {"Foo(1,)", 21, ""},
        {"Foo()", 35, ""},
        {"Foo(-5)", 35, "i-5"},
        {"Foo(+5)", 35, "i5"},
        {"Foo(1.5)", 35, "f1.5"},
        {"Foo(-.5)", 35, "f-0.5"},
        {"Foo(1-2)", 21, ""},
        {"Foo(1.2.3)", 20, ""},
        {"Foo(" + kTooBig + ".0)", 20, ""},
        {"Foo(2147483647,-2147483648)", 35, "i2147483647 i-2147483648"},
        {"Foo(2147483648)", 21, ""},
        {"Foo($50)", 35, "s$50"},
        {"Foo(1abc)", 23, ""},
        {"Foo(a.b)", 22, ""},
        {"Foo(-abc)", 22, ""},
        {"Foo(mem_1)", 35, "smem_1"},
        {"Foo((1)", 35, "i1"},  // "(" inside the list is dropped
        {"Foo((1))", 17, ""},
        {"Foo(()", 35, ""},  // a "(" before the ")" closes no parameter
        {"Foo(1,()", 35, "i1"},
        {"Foo(0,on)%x,y", 35, "i0 son"},
    };
    auto comp = std::make_unique<CComp>();
    for (const Row& r : rows) {
        SCommadn cmd;
        const uint8_t got = comp->ParseLine(CComp::StripLine(r.line), cmd);
        EXPECT_EQ(got, r.code) << r.line;
        if (got == 35 && r.code == 35) {
            EXPECT_EQ(Params(cmd), r.params) << r.line;
            EXPECT_EQ(cmd.IntCount + cmd.FloatCount + cmd.TextCount, cmd.ParamCount) << r.line;
        }
    }
}

TEST(ParseLine, CallNameAndCounts) {
    auto comp = std::make_unique<CComp>();
    SCommadn cmd;
    cmd.ParamType.fill('x');
    ASSERT_EQ(comp->ParseLine("SetOut(0,1.5,on)", cmd), 35);
    EXPECT_EQ(cmd.Name, "SetOut");
    EXPECT_EQ(cmd.ParamCount, 3);
    EXPECT_EQ(cmd.IntCount, 1);
    EXPECT_EQ(cmd.FloatCount, 1);
    EXPECT_EQ(cmd.TextCount, 1);
    EXPECT_EQ(cmd.ParamType[3], '*');  // unused slots are marked empty
    EXPECT_EQ(comp->TempParamTable[2].Text, "on");
    EXPECT_EQ(comp->TempParamTable[2].Position, 3);
}

TEST(ParseLine, EmptyAndCommentLines) {
    auto comp = std::make_unique<CComp>();
    SCommadn cmd;
    EXPECT_EQ(comp->ParseLine("", cmd), 37);
    EXPECT_EQ(comp->ParseLine("%MotorEnable(0)", cmd), 34);
}

// Each row runs its earlier lines first, as lines above it in a program.
struct ConstantRow {
    std::vector<std::string> before;
    std::string line;
    uint8_t code;
    std::string value;  // checked when the code is 36 or 38
};

void RunConstantRows(const std::vector<ConstantRow>& rows) {
    auto comp = std::make_unique<CComp>();
    for (const ConstantRow& r : rows) {
        NewProgram(*comp);
        SCommadn cmd;
        for (const std::string& l : r.before) {
            const uint8_t c = FeedLine(*comp, cmd, l);
            ASSERT_TRUE(c == 36 || c == 38) << l;
        }
        const uint8_t got = FeedLine(*comp, cmd, r.line);
        EXPECT_EQ(got, r.code) << r.line;
        if ((got == 36 || got == 38) && got == r.code) {
            EXPECT_EQ(ConstantValue(cmd), r.value) << r.line;
        }
    }
}

TEST(Constants, Declarations) {
    RunConstantRows({
        {{}, "#A=5", 36, "i5"},
        {{}, "#A = -5.5", 36, "f-5.5"},
        {{}, "#A=+5", 36, "i5"},
        {{}, "#A=5.", 29, ""},
        {{}, "#A=abc", 36, "sabc"},
        {{}, "#A", 31, ""},
        {{}, "#A%=5", 31, ""},
        {{}, "#A=", 32, ""},
        {{}, "#=5", 33, ""},
        {{}, "#", 33, ""},
        {{}, "#A=ab!c", 33, ""},
        {{}, "#A=1ab", 33, ""},
        {{}, "#1A=5", 26, ""},
        {{}, "#A-B=5", 25, ""},
        {{}, "#A=5%note", 36, "i5"},
        {{}, "#A=1,5", 28, ""},  // a comma is no decimal separator in a plain value
        {{}, "#A=-abc", 32, ""},
        {{}, "#A=$50", 32, ""},
        {{}, "#A=2147483647", 36, "i2147483647"},
        {{}, "#A=2147483648", 28, ""},
        {{}, "#A=" + kTooBig, 28, ""},
        {{}, "#A=" + kTooBig + ".5", 30, ""},
        {{"#A=4"}, "#B=A", 36, "sA"},  // a name is kept as text, not A's value
    });
}

TEST(Constants, DuplicateKeepsTheFirstValue) {
    auto comp = std::make_unique<CComp>();
    SCommadn cmd;
    EXPECT_EQ(FeedLine(*comp, cmd, "#A=1"), 36);
    EXPECT_EQ(FeedLine(*comp, cmd, "#A=2"), 52);
    EXPECT_EQ(FeedLine(*comp, cmd, "#a=3"), 36);  // names are case-sensitive
    ASSERT_EQ(comp->ConstantCount, 2u);
    EXPECT_EQ(comp->ConstantTable[0].IntValue, 1);
}

TEST(Constants, Formulas) {
    RunConstantRows({
        {{"#A=4"}, "#B=A*2", 38, "i8"},  {{"#AX=1"}, "#C=50+AX*100", 38, "i5100"},  // strictly left to right
        {{}, "#C=1+2*3", 38, "i9"},      {{}, "#C=10/4", 38, "i2"},
        {{}, "#C=-10/4", 38, "i-2"},  // truncated toward zero
        {{}, "#C=10.0/4", 38, "f2.5"},   {{}, "#C=2*-3", 38, "i-6"},
        {{}, "#C=6/-3*+2", 38, "i-4"},   {{}, "#C=5--3", 38, "i8"},
        {{}, "#C=5-+-3", 38, "i8"},      {{}, "#C=5+", 41, ""},
        {{}, "#C=5+5.", 41, ""},         {{}, "#C=*5", 40, ""},
        {{}, "#C=5*/2", 42, ""},         {{}, "#C=5**2", 43, ""},
        {{}, "#C=5//2", 44, ""},         {{}, "#C=5/*2", 45, ""},
        {{}, "#C=-*5", 46, ""},          {{}, "#C=A+1", 39, ""},  // no constant A: the name stays in the formula
        {{}, "#C=1.2.3+1", 47, ""},      {{}, "#C=1+1.2.3*-1", 48, ""},
        {{}, "#C=1+1.2.3+1", 49, ""},    {{}, "#C=1+1.2.3", 50, ""},
        {{"#N=-3"}, "#C=5-N", 38, "i8"}, {{"#N=-3"}, "#C=2*N", 38, "i-6"},
        {{"#N=0"}, "#C=2/N", 50, ""},
    });
}

// Faults of the straightforward evaluation that are mended here.
TEST(Constants, FormulaNumericSafety) {
    RunConstantRows({
        // Float constants enter a formula with their full float32 value and
        // keep the result a float.
        {{"#A=1.5"}, "#B=A*2", 38, "f3"},
        {{"#A=1.2345678"}, "#B=A+0", 38, "f" + FloatText(1.2345678f)},
        {{"#A=2.0"}, "#B=A+1", 38, "f3"},
        {{"#A=-0.25"}, "#B=2*A", 38, "f-0.5"},
        // A comma typed inside a formula number is its decimal separator.
        {{}, "#C=1,5*2", 38, "f3"},
        // Division by zero and results that leave their type fail.
        {{}, "#C=5/0", 50, ""},
        {{}, "#C=5/0.0", 50, ""},
        {{}, "#C=1/0+1", 49, ""},
        {{}, "#C=1/0*-2", 48, ""},
        {{}, "#A=99999*99999", 50, ""},
        {{}, "#A=-99999*99999", 50, ""},
        {{}, "#A=65536*32768", 50, ""},
        {{}, "#A=65536*-32768", 38, "i-2147483648"},
        {{}, "#C=" + kTooBig + "+1", 47, ""},
        {{}, "#C=1+" + kTooBig + "*-1", 48, ""},
        {{}, "#C=1+" + kTooBig, 50, ""},
        {{}, "#C=300000000000000000000000000000000000000*10", 50, ""},
        // A formula that folds to a bare signed number is that number.
        {{}, "#A=--5", 38, "i5"},
        {{}, "#A=---5", 38, "i-5"},
        {{}, "#A=+-5.5", 38, "f-5.5"},
        {{"#S=txt"}, "#B=S+1", 38, "i1"},
        {{"#S=txt"}, "#B=S*2", 40, ""},
    });
}

TEST(ClassifyParam, Kinds) {
    struct Row {
        std::string text;
        uint8_t kind;
    };
    const std::vector<Row> rows = {
        {"", 4},  {"5", 10},   {"-5", 10}, {"1,5", 10},  {"1.5", 10}, {"+", 5},    {"1.2.3", 5}, {"-abc", 5},
        {"=", 5}, {"ab!c", 6}, {"1ab", 7}, {"abc_1", 9}, {"A*2", 8},  {"-5+1", 8}, {"--5", 8},   {"a-b", 8},
    };
    for (const Row& r : rows) EXPECT_EQ(CComp::ClassifyParam(r.text), r.kind) << r.text;
}

TEST(CheckName, BadCharacterWinsOverLeadingDigit) {
    EXPECT_EQ(CComp::CheckName("Set_Vmax2"), 1);
    EXPECT_EQ(CComp::CheckName("2Set"), 3);
    EXPECT_EQ(CComp::CheckName("2S-t"), 2);
    EXPECT_EQ(CComp::CheckName("$50"), 2);
    EXPECT_EQ(CComp::CheckParamName("$50"), 1);
    EXPECT_EQ(CComp::CheckParamName("5$"), 3);
    EXPECT_EQ(CComp::CheckParamName("5$."), 2);
}

}  // namespace

}  // namespace compiler

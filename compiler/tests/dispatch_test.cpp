// The dispatcher and the record allocator, driven with hand-parsed commands.
#include <gtest/gtest.h>

#include <variant>

#include "compiler/comp.h"

namespace compiler {
namespace {

using Param = std::variant<int32_t, float, std::string>;

// A command as the line parser leaves it.
SCommadn Call(const std::string& name, std::initializer_list<Param> params) {
    SCommadn c;
    c.Name = name;
    // One index serves the type and value arrays, so {0, 5.5f} gives types i and f, IntValue[0] =
    // 0, FloatValue[1] = 5.5 and one count in each kind.
    int k = 0;
    for (const Param& p : params) {
        if (std::holds_alternative<int32_t>(p)) {
            c.ParamType[k] = 'i';
            c.IntValue[k] = std::get<int32_t>(p);
            ++c.IntCount;
        } else if (std::holds_alternative<float>(p)) {
            c.ParamType[k] = 'f';
            c.FloatValue[k] = std::get<float>(p);
            ++c.FloatCount;
        } else {
            c.ParamType[k] = 's';
            c.TextValue[k] = std::get<std::string>(p);
            ++c.TextCount;
        }
        ++k;
    }
    c.ParamCount = static_cast<uint8_t>(k);
    return c;
}

// Appends at ConstantCount, so the order of calls is the declaration order that the chaining test
// depends on. FloatValue is not set here; a float constant has to be filled in by hand.
void AddConstant(CComp& comp, const std::string& name, char type, int32_t i, const std::string& text = "") {
    SParam& p = comp.ConstantTable[comp.ConstantCount++];
    p.Name = name;
    p.Type = type;
    p.IntValue = i;
    p.TextValue = text;
}

// GoogleTest builds a new fixture for each test, so records, constants and counters start fresh
// and no test sees another's state.
class Dispatch : public ::testing::Test {
protected:
    std::unique_ptr<CComp> comp = std::make_unique<CComp>();
};

TEST_F(Dispatch, FreshStateIsAllZero) {
    EXPECT_EQ(comp->TotalCommands, 0u);
    EXPECT_EQ(comp->ErrorCount, 0u);
    for (int m = 0; m < kModuleCount; ++m) {
        EXPECT_EQ(comp->ModuleFound[m], 0);
        EXPECT_EQ(comp->RecordsPerModule[m], 0u);
    }
}

// A module outside 0..15 gives 56, while an unknown name, different letter case, a wrong parameter
// count or a wrong parameter kind gives 68.
TEST_F(Dispatch, ModuleAddressAndNameChecks) {
    struct Case {
        SCommadn cmd;
        uint8_t expected;
    };
    Case cases[] = {
        {Call("MotorEnable", {16}), 56},
        {Call("MotorEnable", {-1}), 56},
        {Call("motorenable", {1}), 68},
        {Call("MotorEnable", {1, 2}), 68},
        {Call("MotorEnable", {}), 68},
        {Call("MotorEnable", {std::string("AX")}), 68},  // a word where an integer is required
        {Call("Nothing", {1}), 68},
    };
    for (auto& c : cases) {
        EXPECT_EQ(comp->DispatchCommand(c.cmd), c.expected) << c.cmd.Name;
    }
    // Rejected calls must leave no record behind in any area.
    for (int m = 0; m < kModuleCount; ++m) EXPECT_EQ(comp->RecordsPerModule[m], 0u);

    // 15 is the highest module accepted, and its first record must land in slot 0 of that module's
    // own area.
    SCommadn ok = Call("MotorEnable", {15});
    ASSERT_EQ(comp->DispatchCommand(ok), 55);
    const ProgramRecord expected{0x0F, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(comp->Records[15][0], expected);
    EXPECT_EQ(comp->RecordsPerModule[15], 1u);
}

TEST_F(Dispatch, SignatureKinds) {
    using enum ParamSource;
    // The source is compared only when the result is 55, so the value in the other rows, including
    // Register in the SetOut row, is not checked.
    struct Case {
        SCommadn cmd;
        uint8_t expected;
        ParamSource source;
    };
    Case cases[] = {
        {Call("SetVmin", {0, 5}), 55, Literal},
        {Call("SetVmin", {0, 5.5f}), 55, Literal},
        {Call("CfgDriver", {0, 8.0f}), 68, Literal},
        {Call("SetVmin", {0, std::string("$50")}), 55, Register},
        {Call("SetVmin", {0, std::string("$$32")}), 55, Register},  // hexadecimal form
        {Call("SetVmin", {0, std::string("$x")}), 68, Literal},
        {Call("SetVmin", {0, std::string("$")}), 68, Literal},
        {Call("SetVmin", {0, std::string("ain")}), 55, AnalogIn},
        {Call("SetVmin", {0, std::string("Ain")}), 68, Literal},
        {Call("WaitTime", {0, std::string("ain")}), 68, Literal},
        {Call("WaitTime", {0, std::string("$60")}), 55, Register},
        {Call("WaitTime", {0, 1.5f}), 68, Literal},
        {Call("SetOut", {0, 1, std::string("$50")}), 60, Register},  // $N fits an 's', the state word is then empty
        {Call("WriteMReg2", {0, 1, 2, 2.5f}), 55, Literal},
    };
    // Taken by reference because dispatching rewrites the command, and the source is read from it
    // afterwards.
    for (auto& c : cases) {
        const uint8_t r = comp->DispatchCommand(c.cmd);
        EXPECT_EQ(r, c.expected) << c.cmd.Name << " " << c.cmd.TextValue[1] << c.cmd.TextValue[2];
        if (r == 55) {
            // The parameter under test is the last one; for SetVmin with {0, "$50"} that is index
            // 1.
            const int last = c.cmd.ParamCount - 1;
            EXPECT_EQ(c.cmd.ParamSource[last], c.source) << c.cmd.Name;
        }
    }
}

// Dispatching resolves a word in place: the text is cleared, the type changes and the count moves
// from the texts to the new kind, so the counts still agree with the types.
TEST_F(Dispatch, RegisterAndAnalogInputAreResolvedAndRecounted) {
    SCommadn reg = Call("SetVmin", {0, std::string("$50")});
    ASSERT_EQ(comp->DispatchCommand(reg), 55);
    EXPECT_EQ(reg.ParamType[1], 'f');  // the value encoder retypes every form as a float
    // The register number stays readable in IntValue even though the type is now a float.
    EXPECT_EQ(reg.IntValue[1], 50);
    EXPECT_EQ(reg.TextValue[1], "");
    EXPECT_EQ(reg.TextCount, 0);
    EXPECT_EQ(reg.FloatCount, 1);  // g moves the count to the floats

    SCommadn hex = Call("SetVmin", {0, std::string("$$32")});
    ASSERT_EQ(comp->DispatchCommand(hex), 55);
    // The digits after a double dollar are base 16, so $$32 names register 50, the same one as
    // $50.
    EXPECT_EQ(hex.IntValue[1], 0x32);

    SCommadn wait = Call("WaitTime", {0, std::string("$60")});
    ASSERT_EQ(comp->DispatchCommand(wait), 55);
    EXPECT_EQ(wait.IntCount, 2);  // j moves the count to the integers
    EXPECT_EQ(wait.TextCount, 0);

    SCommadn ain = Call("SetXdest", {0, std::string("ain")});
    ASSERT_EQ(comp->DispatchCommand(ain), 55);
    EXPECT_EQ(ain.ParamType[1], 'f');
    EXPECT_EQ(ain.ParamSource[1], ParamSource::AnalogIn);
    EXPECT_EQ(ain.FloatCount, 1);
}

TEST_F(Dispatch, ConstantsAreSubstitutedFromTheTableOnly) {
    SCommadn before = Call("MotorEnable", {std::string("AX")});
    EXPECT_EQ(comp->DispatchCommand(before), 68) << "a constant declared below is still a word";

    AddConstant(*comp, "AX", 'i', 3);
    // The word becomes 3 before the module is chosen, so the record goes to area 3 and the
    // parameter counts as an integer.
    SCommadn after = Call("MotorEnable", {std::string("AX")});
    ASSERT_EQ(comp->DispatchCommand(after), 55);
    EXPECT_EQ(comp->RecordsPerModule[3], 1u);
    EXPECT_EQ(after.IntCount, 1);
    EXPECT_EQ(after.TextCount, 0);

    SParam& f = comp->ConstantTable[comp->ConstantCount++];
    f.Name = "V";
    f.Type = 'f';
    f.FloatValue = 2.5f;
    SCommadn fl = Call("SetVmax", {0, std::string("V")});
    ASSERT_EQ(comp->DispatchCommand(fl), 55);
    EXPECT_EQ(fl.ParamType[1], 'f');
    EXPECT_EQ(fl.FloatValue[1], 2.5f);
    // A float constant is held to the same rule as a float literal: CfgDriver refuses V just as it
    // refuses 8.0 in the signature cases.
    SCommadn wrongKind = Call("CfgDriver", {0, std::string("V")});
    EXPECT_EQ(comp->DispatchCommand(wrongKind), 68);
}

// A replacement that is itself a word is matched only against later table entries. With A before
// B, A turns into B and then 7; with B first, its entry is already behind when A turns into B.
TEST_F(Dispatch, StringConstantsChainOnlyForward) {
    // #A = B above #B = 7: A becomes 7.
    AddConstant(*comp, "A", 's', 0, "B");
    AddConstant(*comp, "B", 'i', 7);
    SCommadn forward = Call("SetVal", {0, std::string("mem_1"), std::string("A")});
    // The return code is left unchecked here; only the substituted type and value matter.
    comp->DispatchCommand(forward);
    EXPECT_EQ(forward.ParamType[2], 'i');
    EXPECT_EQ(forward.IntValue[2], 7);

    // #B = 7 above #A = B: A stays the word B.
    auto other = std::make_unique<CComp>();
    AddConstant(*other, "B", 'i', 7);
    AddConstant(*other, "A", 's', 0, "B");
    SCommadn backward = Call("SetVal", {0, std::string("mem_1"), std::string("A")});
    EXPECT_EQ(other->DispatchCommand(backward), 68);
    EXPECT_EQ(backward.ParamType[2], 's');
    EXPECT_EQ(backward.TextValue[2], "B");
}

TEST_F(Dispatch, AModuleAreaNeverOverflows) {
    // Fills area 2 to its last slot, 1001 records by the check below; the assertion stops the loop
    // at the first refusal.
    for (int j = 0; j < kRecordsPerArea; ++j) {
        SCommadn c = Call("Stop", {2});
        ASSERT_EQ(comp->DispatchCommand(c), 55) << j;
    }
    EXPECT_EQ(comp->RecordsPerModule[2], 1001u);
    SCommadn extra = Call("Stop", {2});
    // The refused command must change neither the full area's count nor the start of area 3, where
    // a write past the end of area 2 could show up.
    EXPECT_EQ(comp->DispatchCommand(extra), 51);
    EXPECT_EQ(comp->RecordsPerModule[2], 1001u);
    EXPECT_EQ(comp->RecordsPerModule[3], 0u);
    EXPECT_EQ(comp->Records[3][0], ProgramRecord{});
    // A full area blocks only its own module, so module 3 still accepts a command.
    SCommadn next = Call("Stop", {3});
    EXPECT_EQ(comp->DispatchCommand(next), 55);
}

TEST_F(Dispatch, CountModuleCommandsCountsStoredCommandsPerModule) {
    // Commands go straight into the table without being dispatched, so the count must come from
    // the stored commands and not from the records.
    for (int i = 0; i < 4; ++i) comp->CommandTable[comp->TotalCommands++] = Call("Stop", {3});
    comp->CountModuleCommands();
    EXPECT_EQ(comp->CommandsPerModule[3], 4u);
    EXPECT_EQ(comp->ModuleCount, 1);

    // The four entries remain in the table but lie beyond TotalCommands. Getting zero shows that a
    // recount starts from zero and does not add to the earlier 4.
    comp->TotalCommands = 0;
    comp->CountModuleCommands();
    EXPECT_EQ(comp->CommandsPerModule[3], 0u);
    EXPECT_EQ(comp->ModuleCount, 0);
}

}  // namespace

}  // namespace compiler

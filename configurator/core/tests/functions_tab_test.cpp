// The tab "Funkcje" on the simulated controller: the typed speed and waits
// clamped and written back, the program that replaces the held one and its
// upload as exact reports, the refusals that change and send nothing.
#include "tqv/core/configurator.h"

#include <gtest/gtest.h>
#include <optional>

#include "test_rig.h"
#include "tqv/proto/auto_motion.h"
#include "tqv/proto/bytes.h"

namespace tqv {
namespace {

using texts::Window;
using Bytes = std::vector<uint8_t>;
using proto::ProgramCommand;

struct Box {
    QString caption, text;
};

struct Recorder : ConfiguratorView {
    void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) override {
        EXPECT_EQ(icon, MessageIcon::Warning);
        boxes.push_back({caption, text});
    }
    bool AskOkCancel(const QString& caption, const QString& text) override {
        questions.push_back({caption, text});
        return answerOk;
    }
    void ShowModal(Window window) override { modal.push_back(window); }
    void Beep() override { ++beeps; }
    std::vector<Box> boxes, questions;
    std::vector<Window> modal;
    bool answerOk = true;
    int beeps = 0;
};

// A program held before the press: 20 commands that are none of the ones
// the function builds.
std::vector<ProgramCommand> Earlier() {
    std::vector<ProgramCommand> program;
    for (uint8_t i = 0; i < 20; ++i) program.push_back({compiler::OpSetXdest, i, 1, 2, 3, 4, 5, 6, 7, 8});
    return program;
}

struct Rig : testing::SimComputer {
    explicit Rig(bool connected = true) {
        tqv.FormCreate(QStringLiteral("/opt/tqv"));
        tqv.DecimalSeparator = ",";
        tqv.ThousandsSeparator = "\u00A0";
        tqv.Start();
        if (connected) sim.PlugController("TQV962");
        Drive();
        if (connected) path = sim.Listed().back().path;
        seen = sim.writes.size();
        const std::vector<ProgramCommand> earlier = Earlier();
        std::copy(earlier.begin(), earlier.end(), tqv.programTab().ProgramBuffer.begin());
        tqv.programTab().ProgramCount = static_cast<uint32_t>(earlier.size());
    }
    Control& C(F1 name) { return tqv.Form1[name]; }
    Control& P(FP name) { return tqv.FormProgress[name]; }
    void Type(const char* speed, const char* wait1, const char* wait2, bool analog = false) {
        C(F1::Edit_AF_Speed).text = QString::fromUtf8(speed);
        C(F1::Edit_AF_Wait1).text = QString::fromUtf8(wait1);
        C(F1::Edit_AF_Wait2).text = QString::fromUtf8(wait2);
        C(F1::Edit_AF_Ain).checked = analog;
        tqv.Edit_AF_AinClick();
    }
    // The commands written since the last call, each cut to its length.
    std::vector<Bytes> Sent() { return CommandsSince(seen); }
    std::vector<ProgramCommand> Held() const {
        const ProgramTab& tab = tqv.programTab();
        return {tab.ProgramBuffer.begin(), tab.ProgramBuffer.begin() + tab.ProgramCount};
    }
    sim::Controller& controller() { return *sim.ControllerAt(path); }

    Recorder view;
    Configurator tqv{sim, &view};
    std::string path;
    size_t seen = 0;
};

TEST(FunctionsTab, DesignedStateAndTheAnalogOption) {
    Rig rig(false);
    EXPECT_EQ(rig.C(F1::Edit_AF_Speed).text, "1,0");
    EXPECT_EQ(rig.C(F1::Edit_AF_Wait1).text, "500");
    EXPECT_EQ(rig.C(F1::Edit_AF_Wait2).text, "500");
    EXPECT_FALSE(rig.C(F1::Edit_AF_Ain).checked);
    EXPECT_TRUE(rig.C(F1::Edit_AF_Speed).enabled);
    for (bool analog : {true, false, true}) {
        rig.C(F1::Edit_AF_Ain).checked = analog;
        rig.tqv.Edit_AF_AinClick();
        EXPECT_EQ(rig.C(F1::Edit_AF_Speed).enabled, !analog);
    }
}

TEST(FunctionsTab, BuildsAndUploadsTheProgram) {
    struct Case {
        const char* name;
        const char *speed, *wait1, *wait2;
        bool analog;
        // What the fields show afterwards and what the program holds.
        const char *shownSpeed, *shownWait1, *shownWait2;
        proto::AutoMotion used;
    };
    const Case cases[] = {
        {"as typed", "1", "500", "700", false, "1", "500", "700", {1.0f, 500, 700, false}},
        {"point or comma, sent unrounded", "12.34567", "+7", "0", false, "12,346", "7", "0", {12.34567f, 7, 0, false}},
        {"speed 0, waits below and above",
         "0",
         "-5",
         "2000000",
         false,
         "0,001",
         "0",
         "1000000",
         {0.001f, 0, 1'000'000, false}},
        {"speed 5000", "5000", "1000000", "1", false, "1000", "1000000", "1", {1000.0f, 1'000'000, 1, false}},
        {"speed beyond the float range", "1e39", "1", "1", false, "1000", "1", "1", {1000.0f, 1, 1, false}},
        {"analog input, the speed still checked",
         "0,5",
         "500",
         "700",
         true,
         "0,5",
         "500",
         "700",
         {0.5f, 500, 700, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.Type(c.speed, c.wait1, c.wait2, c.analog);
        rig.tqv.btn_MotionFunctionSetClick();

        EXPECT_EQ(rig.C(F1::Edit_AF_Speed).text, c.shownSpeed);
        EXPECT_EQ(rig.C(F1::Edit_AF_Wait1).text, c.shownWait1);
        EXPECT_EQ(rig.C(F1::Edit_AF_Wait2).text, c.shownWait2);
        ASSERT_EQ(rig.view.questions.size(), 1u);
        EXPECT_EQ(rig.view.questions[0].caption, "Programowanie");
        EXPECT_EQ(rig.view.questions[0].text, "Aktualny program w sterowniku zostanie nadpisany. Kontynuowac?");
        EXPECT_TRUE(rig.view.boxes.empty());

        const std::vector<ProgramCommand> program = proto::AutoMotionProgram(c.used);
        ASSERT_EQ(program.size(), c.analog ? 14u : 11u);
        EXPECT_EQ(rig.Held(), program);
        // Every slot behind the program is cleared, the earlier program's too.
        const ProgramTab& tab = rig.tqv.programTab();
        EXPECT_TRUE(std::all_of(tab.ProgramBuffer.begin() + tab.ProgramCount, tab.ProgramBuffer.end(),
                                [](const ProgramCommand& command) { return command == ProgramCommand{}; }));
        EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{229, 0, uint8_t(program.size())}}));
        EXPECT_EQ(rig.view.modal, std::vector{Window::Progress});
        EXPECT_EQ(rig.P(FP::ProgressBar).value, 9);
        EXPECT_EQ(rig.P(FP::ProgressBar).maximum, 10);
        EXPECT_EQ(rig.P(FP::Message).text, "Trwa programowanie sterownika..");
        EXPECT_FALSE(rig.P(FP::BtnOK).enabled);

        rig.Drive();
        std::vector<Bytes> answers;
        for (uint16_t i = 0; i < program.size(); ++i) {
            const proto::Command answer = proto::UploadCommand(i, program[i]);
            answers.emplace_back(answer.Bytes().begin(), answer.Bytes().end());
        }
        EXPECT_EQ(rig.Sent(), answers);
        EXPECT_EQ(rig.controller().state.program, program);
        EXPECT_EQ(rig.P(FP::Message).text, "Program przesłany.");
        EXPECT_EQ(rig.P(FP::ProgressBar).value, 10);  // the last request lies beyond the maximum
        EXPECT_TRUE(rig.P(FP::BtnOK).enabled);
        EXPECT_EQ(rig.view.beeps, 1);
    }
}

// The example of the fixed-speed program: v = 1, w1 = 500, w2 = 700; with
// the analog input the waits stand at positions 6 and 12.
TEST(FunctionsTab, SpeedAndWaitBytes) {
    Rig rig;
    rig.Type("1", "500", "700");
    rig.tqv.btn_MotionFunctionSetClick();
    const auto bytes = [&rig](size_t position) {
        const ProgramCommand& c = rig.tqv.programTab().ProgramBuffer[position];
        return Bytes(c.begin() + 1, c.begin() + 5);
    };
    EXPECT_EQ(bytes(2), (Bytes{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(bytes(6), (Bytes{0x00, 0x00, 0x80, 0xBF}));
    EXPECT_EQ(bytes(5), (Bytes{0xF4, 0x01, 0x00, 0x00}));
    EXPECT_EQ(bytes(9), (Bytes{0xBC, 0x02, 0x00, 0x00}));

    rig.Drive();  // the first upload ends
    rig.Type("1", "500", "700", true);
    rig.tqv.btn_MotionFunctionSetClick();
    EXPECT_EQ(bytes(6), (Bytes{0xF4, 0x01, 0x00, 0x00}));
    EXPECT_EQ(bytes(12), (Bytes{0xBC, 0x02, 0x00, 0x00}));
}

// A field that holds no number, or Cancel: the held program stays and
// nothing is sent. The first bad field is red; the ones after it are not
// looked at.
TEST(FunctionsTab, RefusalsChangeAndSendNothing) {
    struct Case {
        const char* name;
        const char *speed, *wait1, *wait2;
        bool analog;
        std::optional<F1> red;  // the field turned red; none: none (Cancel)
        bool cancel;
    };
    const Case cases[] = {
        {"speed no number", "abc", "x", "x", false, F1::Edit_AF_Speed, false},
        {"disabled speed no number", "", "500", "500", true, F1::Edit_AF_Speed, false},
        {"speed nan", "nan", "500", "500", false, F1::Edit_AF_Speed, false},
        {"wait with a decimal comma", "1", "1,5", "x", false, F1::Edit_AF_Wait1, false},
        {"wait with a decimal point", "1", "500", "1.5", false, F1::Edit_AF_Wait2, false},
        {"wait beyond 32 bits", "1", "2147483648", "500", false, F1::Edit_AF_Wait1, false},
        {"Cancel", "1", "500", "500", false, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.view.answerOk = !c.cancel;
        rig.Type(c.speed, c.wait1, c.wait2, c.analog);
        rig.tqv.btn_MotionFunctionSetClick();

        for (F1 field : {F1::Edit_AF_Speed, F1::Edit_AF_Wait1, F1::Edit_AF_Wait2})
            EXPECT_EQ(rig.C(field).colour, c.red == field ? kColourRed : kColourWindow) << field;
        if (c.red) {
            ASSERT_EQ(rig.view.boxes.size(), 1u);
            EXPECT_EQ(rig.view.boxes[0].caption, "Błąd parametru");
            EXPECT_EQ(rig.view.boxes[0].text, "Zbyt duża/mała wartosc parametru");
            EXPECT_TRUE(rig.view.questions.empty());
            // The field keeps what the user typed.
            EXPECT_EQ(rig.C(*c.red).text, QString::fromUtf8(c.red == F1::Edit_AF_Speed   ? c.speed
                                                            : c.red == F1::Edit_AF_Wait1 ? c.wait1
                                                                                         : c.wait2));
        } else {
            EXPECT_EQ(rig.view.questions.size(), 1u);
        }
        EXPECT_EQ(rig.Held(), Earlier());
        EXPECT_EQ(rig.tqv.programTab().ProgramBuffer[20], ProgramCommand{});
        EXPECT_TRUE(rig.Sent().empty());
        EXPECT_TRUE(rig.view.modal.empty());
    }
}

// A red field turns normal at its next good number.
TEST(FunctionsTab, RedFieldRecovers) {
    Rig rig;
    rig.Type("1", "x", "500");
    rig.tqv.btn_MotionFunctionSetClick();
    EXPECT_EQ(rig.C(F1::Edit_AF_Wait1).colour, kColourRed);
    rig.Type("1", "500", "500");
    rig.tqv.btn_MotionFunctionSetClick();
    EXPECT_EQ(rig.C(F1::Edit_AF_Wait1).colour, kColourWindow);
    EXPECT_EQ(rig.tqv.programTab().ProgramCount, 11u);
}

// Without a controller the program is replaced all the same, and the
// upload fails at once: nothing is sent, the progress window says why and
// can be closed. The program tab shows the program held now; its file stays
// as it was.
TEST(FunctionsTab, WithoutAControllerTheProgramIsReplacedAndTheUploadFails) {
    Rig rig(false);
    rig.tqv.ProgramPath = QStringLiteral("/opt/tqv/KQ_PROG/build/program_data.kqp");
    const Control file = rig.C(F1::LabelFileName);
    rig.tqv.btn_MotionFunctionSetClick();
    rig.Drive();
    EXPECT_EQ(rig.tqv.programTab().ProgramCount, 11u);
    EXPECT_EQ(rig.view.modal, std::vector{Window::Progress});
    EXPECT_TRUE(rig.P(FP::BtnOK).enabled);
    EXPECT_EQ(rig.P(FP::Message).text, "Brak połączenia ze sterownikiem");
    EXPECT_EQ(rig.tqv.StatusBar[0], "Program nie wysłany: brak sterownika");
    EXPECT_FALSE(rig.tqv.TransferRunning());
    EXPECT_TRUE(rig.sim.writes.empty());
    EXPECT_EQ(rig.P(FP::ProgressBar).value, 9);
    EXPECT_EQ(rig.tqv.ProgramPath, "/opt/tqv/KQ_PROG/build/program_data.kqp");
    EXPECT_EQ(rig.C(F1::EditProgSize).text, "11");
    EXPECT_EQ(rig.C(F1::EditProgMemory).text, "3%");
    EXPECT_EQ(rig.C(F1::MemoProgram).text.split('\n').size(), 11);
    EXPECT_EQ(rig.C(F1::LabelFileName), file);
}

}  // namespace
}  // namespace tqv

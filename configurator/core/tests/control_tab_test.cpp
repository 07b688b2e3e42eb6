// The control tab end to end on the simulated controller: typed numbers
// sent as clamped floats, their write-back and refusals, the motion
// parameters, outputs and simulated inputs, the factory settings and the
// motion-profile picture.
#include "tqv/core/configurator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "test_rig.h"
#include "tqv/proto/bytes.h"

namespace tqv {
namespace {

using Bytes = std::vector<uint8_t>;
using Handler = void (Configurator::*)();

// One message or question as the configurator passed it to the view, kept so a test can compare it
// afterwards.
struct Box {
    MessageIcon icon;
    QString caption, text;
};

// Takes the place of the real window: nothing is displayed, and calls are stored in order.
// Messages and questions go to separate lists, so a test that expects no message box is not
// disturbed by a confirmation question.
struct Recorder : ConfiguratorView {
    void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) override {
        boxes.push_back({icon, caption, text});
    }
    bool AskOkCancel(const QString& caption, const QString& text) override {
        // A question comes without an icon; Information only fills the field of Box and says
        // nothing about what was asked.
        questions.push_back({MessageIcon::Information, caption, text});
        return answerOk;
    }
    std::vector<Box> boxes, questions;
    // Cancel is the default answer, so a test that needs a confirmed action must set this to true
    // before the click.
    bool answerOk = false;
};

// A configurator started on the simulated computer with a recording view. The constructor leaves
// no controller plugged in; tests that need one call Connect.
struct Rig : testing::SimComputer {
    Rig() {
        tqv.FormCreate(QStringLiteral("/opt/tqv"));
        // The expected texts in the tests are written with a decimal comma, so the separators are
        // set here and not left to the machine's locale. The thousands separator is a no-break
        // space, which differs from the ordinary blank in the refused input "1 000".
        tqv.DecimalSeparator = ",";
        tqv.ThousandsSeparator = "\u00A0";
        tqv.Start();
        Drive();
    }
    // A silent controller sends no settings, so the edits stay as designed.
    void Connect(bool silent = false) {
        // The faults must be filled in before PlugController, which receives them together with
        // the device. Drive then lets the connection run its course.
        sim::ControllerFaults faults;
        faults.silent = silent;
        sim.PlugController("TQV962", faults);
        Drive();
        // Drops the commands written while connecting, so the next call of Sent returns only what
        // the test itself caused.
        Sent();
    }
    // The commands written since the last call, each cut to its length;
    // the bytes behind it must be zero.
    std::vector<Bytes> Sent() {
        std::vector<Bytes> commands;
        // The index outlives the call, so a command is returned once only. A test that skips a
        // call finds the older commands in front of the ones it expects.
        for (; seen < sim.writes.size(); ++seen) {
            const std::vector<uint8_t>& report = sim.writes[seen].report;
            // The command starts at the second byte of the report; the first byte belongs to the
            // report and is left out. After this step bytes[0] is the command code.
            const Bytes bytes(report.begin() + 1, report.end());
            // For a code without a known length the whole report counts as the command, and the
            // padding check below has nothing left to look at.
            const size_t length = proto::CommandLength(bytes.at(0)).value_or(bytes.size());
            for (size_t i = length; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0) << "command " << int(bytes[0]);
            commands.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        }
        return commands;
    }
    Control& C(F1 name) { return tqv.Form1[name]; }
    void Type(F1 edit, const char* text) { C(edit).text = QString::fromUtf8(text); }

    // Declared before the configurator because tqv keeps a pointer to it: members are built in
    // this order and destroyed in reverse, so the view exists for the configurator's whole life.
    Recorder view;
    Configurator tqv{sim, &view};
    size_t seen = 0;
};

// Builds the expected five-byte command: the code in byte 0 and the float in bytes 1 to 4, encoded
// with the same helper the protocol code provides.
Bytes WithFloat(uint8_t code, float value) {
    Bytes b(5);
    b[0] = code;
    proto::PutF32(value, &b[1]);
    return b;
}

TEST(ControlTab, OneByteCommands) {
    Rig rig;
    rig.Connect();
    for (Handler h : {&Configurator::Btn_MotorEnableClick, &Configurator::btn_MotorDisableClick,
                      &Configurator::btn_MotorStopClick, &Configurator::btn_ResetPosClick})
        (rig.tqv.*h)();
    // The four clicks are collected in one call, so their order is checked along with the codes,
    // and each command must be a single byte long.
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{151}, {152}, {157}, {217}}));
}

// Each typed number: the command received, the value shown afterwards.
TEST(ControlTab, TypedNumbersAreClampedSentAndWrittenBack) {
    // The float sent and the text shown are listed apart because rounding affects the display
    // only: "12,34567" goes out as 12.34567 but is shown as "12,346".
    struct Case {
        Handler click;
        F1 edit;
        const char* typed;
        uint8_t code;
        float sent;
        const char* shown;
    };
    using C = Configurator;
    // The text written back is the clamped value with five significant digits. So 20000000 is
    // limited to 9999999, which rounds to 1E0007, and 12345,67 becomes 12346. Comma and point both
    // work as decimal separator. The limits differ by command: 9999999 for 132, 30000 either way
    // for 162, and -1e8 at the lower end for 131.
    const Case cases[] = {
        {&C::btn_SetVdest1Click, F1::Edit_Vdest, "12,5", 132, 12.5f, "12,5"},
        {&C::btn_SetVdest2Click, F1::Edit_Vdest2, "12.5", 132, 12.5f, "12,5"},
        {&C::btn_SetVdest1Click, F1::Edit_Vdest, "12,34567", 132, 12.34567f, "12,346"},
        {&C::btn_SetVdest1Click, F1::Edit_Vdest, "20000000", 132, 9999999.0f, "1E0007"},
        {&C::btn_SetVdest2Click, F1::Edit_Vdest2, "-20000000", 132, -9999999.0f, "-1E0007"},
        // Beyond the float range: clamped like any value, not infinity.
        {&C::btn_SetVdest1Click, F1::Edit_Vdest, "1e39", 132, 9999999.0f, "1E0007"},
        {&C::btn_SetXdest1Click, F1::Edit_Xdest, "-1E39", 131, -1e8f, "-1E0008"},
        {&C::btn_SetXdest2Click, F1::Edit_Xdest2, "12345,67", 131, 12345.67f, "12346"},
        {&C::btn_SetXdest2Click, F1::Edit_Xdest2, "0,000001", 131, 0.000001f, "1E-0006"},
        {&C::btn_SetXmove1Click, F1::Edit_Xmove1, "-3", 135, -3.0f, "-3"},
        {&C::btn_SetXmove2Click, F1::Edit_Xmove2, "+1e7", 135, 9999999.0f, "1E0007"},
        {&C::btn_HomeClick, F1::Edit_HomeSpeed, "40000", 162, 30000.0f, "30000"},
        {&C::btn_HomeClick, F1::Edit_HomeSpeed, "-40000", 162, -30000.0f, "-30000"},
        {&C::btn_HomeClick, F1::Edit_HomeSpeed, "0", 162, 0.0f, "0"},
    };
    Rig rig;
    rig.Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(texts::NameOf(c.edit)) + " " + c.typed);
        rig.Type(c.edit, c.typed);
        (rig.tqv.*c.click)();
        // Comparing the whole list also catches a second command sent by the same click.
        EXPECT_EQ(rig.Sent(), std::vector<Bytes>{WithFloat(c.code, c.sent)});
        EXPECT_EQ(rig.C(c.edit).text, QString::fromUtf8(c.shown));
        EXPECT_EQ(rig.C(c.edit).colour, kColourWindow);
    }
    EXPECT_TRUE(rig.view.boxes.empty());  // clamping is silent
}

// Text that is no number: red, IDS_109 with caption IDS_110, nothing sent,
// the typed text kept; red until the next number.
TEST(ControlTab, TextThatIsNoNumberSendsNothing) {
    Rig rig;
    rig.Connect();
    // These fail as text, not by range: a leading blank, two separators, hexadecimal and a
    // grouping blank are all refused. 1e400 exceeds even a double and is refused, whereas 1e39
    // exceeds only a float and is clamped like any large number.
    for (const char* typed : {"abc", "nan", "NaN", "inf", "-inf", "", " 1", "1,5.2", "1e400", "0x10", "1 000"}) {
        SCOPED_TRACE(typed);
        // Emptied for each input, so the count of one below belongs to this click alone.
        rig.view.boxes.clear();
        rig.Type(F1::Edit_Xdest, typed);
        rig.tqv.btn_SetXdest1Click();
        EXPECT_TRUE(rig.Sent().empty());
        EXPECT_EQ(rig.C(F1::Edit_Xdest).text, QString::fromUtf8(typed));
        EXPECT_EQ(rig.C(F1::Edit_Xdest).colour, kColourRed);
        ASSERT_EQ(rig.view.boxes.size(), 1u);
        EXPECT_EQ(rig.view.boxes[0].icon, MessageIcon::Warning);
        EXPECT_EQ(rig.view.boxes[0].caption, "Błąd parametru");
        EXPECT_EQ(rig.view.boxes[0].text, "Zbyt duża/mała wartosc parametru");
    }
    rig.Type(F1::Edit_Xdest, "2");
    rig.tqv.btn_SetXdest1Click();
    EXPECT_EQ(rig.C(F1::Edit_Xdest).colour, kColourWindow);
    EXPECT_EQ(rig.Sent(), std::vector<Bytes>{WithFloat(131, 2.0f)});
}

TEST(ControlTab, EditsStartAtZeroAndSendIt) {
    Rig rig;
    rig.Connect(/*silent=*/true);
    rig.tqv.btn_SetVdest1Click();
    rig.tqv.btn_SetMoveParamClick();
    // Expected command 224: byte 0 is the code, bytes 1 to 4 stay zero, the maximum speed starts
    // at byte 5 and the acceleration at byte 9. Both fields hold zero and are raised to the lower
    // limit 0.0001, while the destination speed before them may be sent as a true 0.
    Bytes motion(13);
    motion[0] = 224;
    proto::PutF32(0.0001f, &motion[5]);
    proto::PutF32(0.0001f, &motion[9]);
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{WithFloat(132, 0.0f), motion}));
}

TEST(ControlTab, MotionParameters) {
    struct Case {
        const char *vmax, *acc;
        uint8_t decimals;
        float sentVmax, sentAcc;
        const char *shownVmax, *shownAcc;
    };
    // Clamping comes first, then formatting with the given number of decimals. A typed 0 is sent
    // as 0.0001 and shown as "0,000" with three decimals but "0,0001" with four. With no decimals
    // 7,25 shows as "7", yet 7.25 is sent.
    const Case cases[] = {
        {"0", "0", 3, 0.0001f, 0.0001f, "0,000", "0,000"},
        {"0", "0,00005", 4, 0.0001f, 0.0001f, "0,0001", "0,0001"},
        {"2000000", "12.5", 3, 1e6f, 12.5f, "1000000,000", "12,500"},
        {"1e39", "-1e39", 1, 1e6f, 0.0001f, "1000000,0", "0,0"},
        {"7,25", "100", 0, 7.25f, 100.0f, "7", "100"},
    };
    Rig rig;
    rig.Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vmax) + " " + c.acc);
        // A command with a float before: bytes 1 to 4 of 224 are still 0.
        rig.Type(F1::Edit_Vdest, "-1");
        rig.tqv.btn_SetVdest1Click();
        // Removes the speed command just sent, leaving only command 224 for the comparison.
        rig.Sent();
        rig.tqv.DecimalPlaces = c.decimals;
        rig.Type(F1::Edit_SetVmax, c.vmax);
        rig.Type(F1::Edit_SetAcc, c.acc);
        rig.tqv.btn_SetMoveParamClick();
        Bytes expected(13);
        expected[0] = 224;
        proto::PutF32(c.sentVmax, &expected[5]);
        proto::PutF32(c.sentAcc, &expected[9]);
        EXPECT_EQ(rig.Sent(), std::vector<Bytes>{expected});
        EXPECT_EQ(rig.C(F1::Edit_SetVmax).text, QString::fromUtf8(c.shownVmax));
        EXPECT_EQ(rig.C(F1::Edit_SetAcc).text, QString::fromUtf8(c.shownAcc));
    }
}

// A settings report shows the motion parameters the controller holds,
// within this tab's own range, not the configuration tab's. "Ustaw"
// without typing sends the floats behind them, press after press, so the
// controller keeps what it held; a typed value goes as typed.
TEST(ControlTab, MotionParametersKeepWhatTheControllerHolds) {
    // Follows one pair of values through four stages: held by the controller, shown after its
    // report, sent by the button, and shown after the button.
    struct Case {
        float heldVmax, heldAcc;
        const char *shownVmax, *shownAcc;  // after the report
        float sentVmax, sentAcc;
        const char *backVmax, *backAcc;  // after "Ustaw"
    };
    // The shown text is too coarse to send back: 1234.5678 appears as "1234,600", so sending the
    // text would change the controller to 1234.6. Likewise 0.00012 appears as "0,000", which as a
    // number would become 0.0001. Held values outside the range are still clamped when sent, as
    // with 2e6 and 0.
    const Case cases[] = {
        {1234.5678f, 20000.0f, "1234,600", "20000,000", 1234.5678f, 20000.0f, "1234,568", "20000,000"},
        {2e6f, 0.0f, "1E6", "0,000", 1e6f, 0.0001f, "1000000,000", "0,000"},
        {0.00012f, 0.5f, "0,000", "0,500", 0.00012f, 0.5f, "0,000", "0,500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownVmax);
        // A new rig for each case, so no value remembered from an earlier report or press can
        // carry over.
        Rig rig;
        rig.Connect();
        sim::Controller& controller = *rig.sim.ControllerAt(rig.sim.Listed().back().path);
        // Changes the simulated controller directly. The configurator learns of it only through
        // the settings read that follows.
        controller.state.settings.maxSpeed = c.heldVmax;
        controller.state.settings.maxAcceleration = c.heldAcc;
        rig.tqv.btn_ReadSettingsClick();
        rig.Drive();
        rig.Sent();
        EXPECT_EQ(rig.C(F1::Edit_SetVmax).text, QString::fromUtf8(c.shownVmax));
        EXPECT_EQ(rig.C(F1::Edit_SetAcc).text, QString::fromUtf8(c.shownAcc));
        Bytes expected(13);
        expected[0] = 224;
        proto::PutF32(c.sentVmax, &expected[5]);
        proto::PutF32(c.sentAcc, &expected[9]);
        // The second press starts from the text the first one wrote back, for example "1234,568".
        // Getting the same bytes again shows that the write-back does not count as typing and the
        // exact float is still in use.
        for (int press = 0; press < 2; ++press) {
            rig.tqv.btn_SetMoveParamClick();
            EXPECT_EQ(rig.Sent(), std::vector<Bytes>{expected}) << "press " << press;
            // Lets the simulated controller take in the command; without it the state checked next
            // would not yet reflect this press.
            rig.Drive();
            EXPECT_EQ(controller.state.settings.maxSpeed, c.sentVmax);
            EXPECT_EQ(controller.state.settings.maxAcceleration, c.sentAcc);
            EXPECT_EQ(rig.C(F1::Edit_SetVmax).text, QString::fromUtf8(c.backVmax));
            EXPECT_EQ(rig.C(F1::Edit_SetAcc).text, QString::fromUtf8(c.backAcc));
        }
    }

    Rig rig;
    rig.Connect();
    sim::Controller& controller = *rig.sim.ControllerAt(rig.sim.Listed().back().path);
    controller.state.settings.maxSpeed = 1234.5678f;
    controller.state.settings.maxAcceleration = 20000.0f;
    rig.tqv.btn_ReadSettingsClick();
    rig.Drive();
    rig.Sent();
    // The configuration tab keeps its own range and format.
    EXPECT_EQ(rig.C(F1::Edit_Vmax).text, "1234,600");
    // The same held 20000 is limited to 9999 here, while the control tab shows and sends it in
    // full.
    EXPECT_EQ(rig.C(F1::Edit_Amax).text, "9999,000");
    // Typed: the text counts; the untouched acceleration still sends what
    // the controller holds.
    rig.Type(F1::Edit_SetVmax, "12,5");
    rig.tqv.btn_SetMoveParamClick();
    // This equals the rounded text shown after the report, but it was typed over another value. It
    // must therefore go out as 1234.6 and not as the held 1234.5678.
    rig.Type(F1::Edit_SetVmax, "1234,6");
    rig.tqv.btn_SetMoveParamClick();
    Bytes typed(13), retyped(13);
    typed[0] = retyped[0] = 224;
    proto::PutF32(12.5f, &typed[5]);
    proto::PutF32(1234.6f, &retyped[5]);
    proto::PutF32(20000.0f, &typed[9]);
    proto::PutF32(20000.0f, &retyped[9]);
    // Both presses are collected together, so the list also fixes their order.
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{typed, retyped}));
    EXPECT_EQ(rig.C(F1::Edit_SetVmax).text, "1234,600");
}

TEST(ControlTab, MotionParametersStopAtTheFirstFailure) {
    Rig rig;
    rig.Connect();
    // The acceleration fails: the maximum speed is written back, unsent.
    rig.Type(F1::Edit_SetVmax, "5");
    rig.Type(F1::Edit_SetAcc, "x");
    rig.tqv.btn_SetMoveParamClick();
    // Both values share one command, so a bad acceleration holds back the valid speed as well.
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(rig.C(F1::Edit_SetVmax).text, "5,000");
    EXPECT_EQ(rig.C(F1::Edit_SetVmax).colour, kColourWindow);
    EXPECT_EQ(rig.C(F1::Edit_SetAcc).text, "x");
    EXPECT_EQ(rig.C(F1::Edit_SetAcc).colour, kColourRed);
    EXPECT_EQ(rig.view.boxes.size(), 1u);

    // The maximum speed fails: the acceleration is not even read.
    rig.Type(F1::Edit_SetVmax, "inf");
    rig.Type(F1::Edit_SetAcc, "7");
    rig.tqv.btn_SetMoveParamClick();
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(rig.C(F1::Edit_SetVmax).colour, kColourRed);
    EXPECT_EQ(rig.C(F1::Edit_SetAcc).text, "7");
    // Still red from the first half although "7" is a valid number. Reading the field would have
    // reset its colour, so this shows the handler stopped at the speed.
    EXPECT_EQ(rig.C(F1::Edit_SetAcc).colour, kColourRed);
    // The list was not cleared in between: one box from the first half and one from this press.
    EXPECT_EQ(rig.view.boxes.size(), 2u);
}

// The payload inverts one bit of what the last status reported.
TEST(ControlTab, OutputsAndInputsInvertTheLastReportedBits) {
    using C = Configurator;
    struct Case {
        uint8_t outputs, inputs;
        Handler click;
        Bytes sent;
    };
    // Each button flips its own bit and passes the others on unchanged. Outputs use bit 0 for OUT1
    // and bit 1 for OUT2; inputs run from bit 0 as RUN, STOP, IN1, IN2, HOME1, HOME2. With inputs
    // 0x09, IN1 flips 0x04 and gives 0x0D, while RUN flips 0x01 and gives 0x08.
    const Case cases[] = {
        {0, 0, &C::btn_ChangeOut1Click, {149, 0x01}},  // before any status
        {0, 0, &C::Btn_SimHOME2Click, {150, 0x20}},
        {1, 0, &C::btn_ChangeOut1Click, {149, 0x00}},  // OUT1 on, OUT2 off
        {1, 0, &C::btn_ChangeOut2Click, {149, 0x03}},
        {3, 0, &C::btn_ChangeOut2Click, {149, 0x01}},
        {0, 0x09, &C::Btn_SimIN1Click, {150, 0x0D}},  // RUN and IN2 active
        {0, 0x09, &C::Btn_SimRUNClick, {150, 0x08}},
        {0, 0x09, &C::Btn_SimSTOPClick, {150, 0x0B}},
        {0, 0x09, &C::Btn_SimIN2Click, {150, 0x01}},
        {0, 0x3F, &C::Btn_SimHOME1Click, {150, 0x2F}},
    };
    Rig rig;
    rig.Connect();
    for (const Case& c : cases) {
        // Set by hand in place of a received status, so each case starts from known bits whatever
        // the case before it sent.
        rig.tqv.controlTab().StatusOutputBits = c.outputs;
        rig.tqv.controlTab().StatusInputBits = c.inputs;
        (rig.tqv.*c.click)();
        EXPECT_EQ(rig.Sent(), std::vector<Bytes>{c.sent}) << int(c.outputs) << " " << int(c.inputs);
        // What is shown waits for the next status.
        EXPECT_EQ(rig.tqv.controlTab().StatusOutputBits, c.outputs);
        EXPECT_EQ(rig.tqv.controlTab().StatusInputBits, c.inputs);
    }
}

TEST(ControlTab, FactorySettingsAfterTheQuestion) {
    Rig rig;
    rig.Connect();
    rig.tqv.JvXPButton1Click();  // Cancel
    ASSERT_EQ(rig.view.questions.size(), 1u);
    EXPECT_EQ(rig.view.questions[0].caption, "Ustawienia");
    EXPECT_EQ(rig.view.questions[0].text, "Przywrócic ustawienia fabryczne?");
    // Driven before looking at the writes, so a command sent with a delay after Cancel would be
    // noticed too.
    rig.Drive();
    EXPECT_TRUE(rig.Sent().empty());

    rig.view.answerOk = true;
    // Connecting may already have routed notices, so the test compares with the count taken just
    // before the click.
    const size_t notices = rig.tqv.routed[size_t(ReplyRoute::Notice)];
    rig.tqv.JvXPButton1Click();
    EXPECT_EQ(rig.Sent(), std::vector<Bytes>{{221}});
    rig.Drive();  // the confirmation goes to the reply handling
    EXPECT_EQ(rig.tqv.routed[size_t(ReplyRoute::Notice)], notices + 1);
}

// Without a controller nothing goes out, but the fields are converted,
// clamped and written back as ever.
TEST(ControlTab, DisconnectedSendsNothingButWritesBack) {
    Rig rig;
    // With the question confirmed, only the missing connection can keep the factory settings
    // command from going out.
    rig.view.answerOk = true;
    rig.Type(F1::Edit_Vdest, "20000000");
    rig.Type(F1::Edit_SetVmax, "0");
    rig.Type(F1::Edit_SetAcc, "3");
    rig.tqv.btn_SetVdest1Click();
    rig.tqv.btn_SetMoveParamClick();
    for (Handler h : {&Configurator::Btn_MotorEnableClick, &Configurator::btn_ChangeOut1Click,
                      &Configurator::Btn_SimRUNClick, &Configurator::JvXPButton1Click})
        (rig.tqv.*h)();
    // Looks at the full list of writes and not at Sent, so it covers the time since the rig was
    // built.
    EXPECT_TRUE(rig.sim.writes.empty());
    EXPECT_EQ(rig.C(F1::Edit_Vdest).text, "1E0007");
    EXPECT_EQ(rig.C(F1::Edit_SetVmax).text, "0,000");
    EXPECT_EQ(rig.C(F1::Edit_SetAcc).text, "3,000");
    EXPECT_TRUE(rig.view.boxes.empty());
}

TEST(ControlTab, ProfilePictureFollowsTheFieldClicked) {
    Rig rig;
    EXPECT_EQ(rig.C(F1::Image_XProfile).picture, 3);
    // The order matters: each of the first ten clicks expects a picture other than the one before,
    // so a click that did nothing would be caught. Speeds show 1, the acceleration 2 and positions
    // 3. The last two fields must leave the 3 in place.
    const std::pair<F1, int> clicks[] = {
        {F1::Edit_Vdest, 1},
        {F1::Edit_SetAcc, 2},
        {F1::Edit_Vdest2, 1},
        {F1::Edit_Xmove2, 3},
        {F1::Edit_SetVmax, 1},
        {F1::Edit_Xdest, 3},
        {F1::Edit_SetAcc, 2},
        {F1::Edit_Xdest2, 3},
        {F1::Edit_SetAcc, 2},
        {F1::Edit_Xmove1, 3},
        // Fields without a picture change nothing.
        {F1::Edit_HomeSpeed, 3},
        {F1::Edit_Run, 3},
    };
    for (const auto& [edit, picture] : clicks) {
        rig.tqv.ProfileFieldClick(edit);
        EXPECT_EQ(rig.C(F1::Image_XProfile).picture, picture) << edit;
    }
}

}  // namespace
}  // namespace tqv

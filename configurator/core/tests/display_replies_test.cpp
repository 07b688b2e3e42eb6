// Replies 97, 99, 100, 35 and 86 on the windows, and the notices and
// confirmations 151 to 236 with what follows their boxes.
#include <gtest/gtest.h>

#include <limits>

#include "config_rig.h"

namespace tqv {
namespace {

using testing::ConfigRig;
using Codes = std::vector<uint8_t>;

// Feeds replies of the simulated controller to a configurator and checks what its windows show,
// which message boxes open and which commands go out afterwards. A test builds a report, passes it
// through the rig's Reply(), or as raw bytes through HidDataReceived(), and reads the controls
// back. Most checks depend on order, because a control keeps its last content when a reply doesn't
// touch it; several tests use such leftovers to prove that a value was ignored. Status() supplies
// an unremarkable report, 50 - 25 = 25 degrees and 24 V, both shown in black, so that a test
// changes just the fields it is about.
proto::StatusReport Status() {
    proto::StatusReport s{};
    s.temperaturePlus25 = 50;
    s.supplyMillivolts = 24000;
    return s;
}

TEST(StatusReply, InputAndOutputBits) {
    ConfigRig rig;
    proto::StatusReport s = Status();
    // 0x41 sets bits 0 and 6. The low six bits are inputs and the top two are outputs, so the
    // control tab holds 0x41 & 0x3F = 1 and 0x41 >> 6 = 1.
    s.ioBits = 0x41;
    rig.Reply(s);
    // The position in this array is the bit number, so the order must follow the report's bits and
    // not the order on the window.
    const F1 edits[] = {F1::Edit_Run,   F1::Edit_StopIn3, F1::Edit_In1,  F1::Edit_In2,
                        F1::Edit_Home1, F1::Edit_Home2,   F1::Edit_Out1, F1::Edit_Out2};
    for (int bit = 0; bit < 8; ++bit) {
        const bool on = bit == 0 || bit == 6;
        EXPECT_EQ(rig.C(edits[bit]).text, on ? "On" : "Off") << edits[bit];
        EXPECT_EQ(rig.C(edits[bit]).colour, on ? kColourGreen : kColourRed) << edits[bit];
    }
    EXPECT_EQ(rig.tqv.controlTab().StatusInputBits, 1);
    EXPECT_EQ(rig.tqv.controlTab().StatusOutputBits, 1);
    // The complement of 0x41: the low six bits give 0x3E and the top two, binary 10, give 2.
    // Together the two reports put each bit through both values, so a bit stuck on or off shows
    // up.
    s.ioBits = 0xBE;
    rig.Reply(s);
    EXPECT_EQ(rig.tqv.controlTab().StatusInputBits, 0x3E);
    EXPECT_EQ(rig.tqv.controlTab().StatusOutputBits, 2);
}

TEST(StatusReply, TemperatureAndSupply) {
    struct Temp {
        int32_t raw;
        const char* shown;
        uint32_t colour;
    };
    // The report carries the temperature plus 25. 20 would be -5 and is shown as 0; 95 gives 70,
    // still black, and 96 gives 71, the first red value. At the smallest int32 a plain raw - 25
    // would overflow, so the expected 0 also demands that the lower end is handled before or
    // without that subtraction. The largest one gives 2147483647 - 25 = 2147483622.
    const Temp temps[] = {{20, "0 [C]", kColourBlack},
                          {96, "71 [C]", kColourRed},
                          {95, "70 [C]", kColourBlack},
                          {std::numeric_limits<int32_t>::min(), "0 [C]", kColourBlack},
                          {std::numeric_limits<int32_t>::max(), "2147483622 [C]", kColourRed}};
    ConfigRig rig;
    for (const Temp& t : temps) {
        proto::StatusReport s = Status();
        s.temperaturePlus25 = t.raw;
        rig.Reply(s);
        EXPECT_EQ(rig.C(F1::label_UcTemp).text, t.shown) << t.raw;
        EXPECT_EQ(rig.C(F1::label_UcTemp).textColour, t.colour) << t.raw;
    }
    // Both ends of 12000 to 36000 mV still count as good, so the limits are tested on either side
    // with a step of one millivolt.
    const std::pair<uint32_t, uint32_t> supplies[] = {{11999, kColourRed},
                                                      {12000, kColourBlack},
                                                      {36000, kColourBlack},
                                                      {36001, kColourRed},
                                                      {0xFFFFFFFF, kColourRed}};
    for (const auto& [millivolts, colour] : supplies) {
        proto::StatusReport s = Status();
        s.supplyMillivolts = millivolts;
        rig.Reply(s);
        EXPECT_EQ(rig.C(F1::Label_Vzas).textColour, colour) << millivolts;
    }
    proto::StatusReport s = Status();
    // 4567 mV becomes 4.567 V and is rounded to one decimal, "4,6". The fields differ in their
    // number of decimals, which is why the values below are compared as complete texts.
    s.analogInputMillivolts = 4567;
    s.position = 1234.5f;
    s.encoderCount = -3;
    s.profileTime = 1.5f;
    s.accelerationDistance = 2.25f;
    // The unit has to be chosen before the reply, since the distance label is composed while the
    // reply is handled.
    rig.C(F1::ComboBox_Units).index = 1;
    rig.Reply(s);
    EXPECT_EQ(rig.C(F1::Label_Vzas).text, "24 [V]");
    EXPECT_EQ(rig.C(F1::Label_Vain).text, "4,6 [V]");
    EXPECT_EQ(rig.C(F1::Text_Xact).text, "1 234,500");
    EXPECT_EQ(rig.C(F1::Label_EncRAW).text, "-3 [imp]");
    EXPECT_EQ(rig.C(F1::Label_Time).text, "1,50 [s]");
    EXPECT_EQ(rig.C(F1::Label_DistAccDec).text, "2,250 [mm]");  // the unit taken when the reply came
}

TEST(StatusReply, DriveStatesAndBlinking) {
    ConfigRig rig;
    proto::StatusReport s = Status();
    // States 5 and 7 are left out because their colour depends on how many reports have come; the
    // ones listed give the same text and colour on a single report.
    const std::tuple<uint8_t, const char*, uint32_t> steady[] = {{0, "Wyłączony", kColourRed},
                                                                 {1, "Włączony", kColourOrange},
                                                                 {2, "Tryb predkosci", kColourGreen},
                                                                 {3, "Tryb pozycji", kColourGreen},
                                                                 {4, "Pozycja osiągnięta", kColourLightBlue},
                                                                 {6, "Bazowanie", kColourGreen},
                                                                 {8, "Korekcja pozycji", kColourOrange},
                                                                 {9, "Prędkosc we. 0-10V", kColourGreen}};
    for (const auto& [state, text, colour] : steady) {
        s.driveState = state;
        rig.Reply(s);
        EXPECT_EQ(rig.C(F1::Edit_MotorStatus).text, text);
        EXPECT_EQ(rig.C(F1::Edit_MotorStatus).colour, colour);
    }
    // State 10 leaves the edit as it was.
    s.driveState = 10;
    // State 9 was the last one in the table, so its text and green colour are what must still
    // stand here.
    rig.Reply(s);
    EXPECT_EQ(rig.C(F1::Edit_MotorStatus).text, "Prędkosc we. 0-10V");
    EXPECT_EQ(rig.C(F1::Edit_MotorStatus).colour, kColourGreen);

    // Ten reports of state 5 switch the colour five times.
    s.driveState = 5;
    std::vector<uint32_t> colours;
    for (int k = 0; k < 10; ++k) {
        rig.Reply(s);
        colours.push_back(rig.C(F1::Edit_MotorStatus).colour);
    }
    EXPECT_EQ(rig.C(F1::Edit_MotorStatus).text, "Błąd pozycji");
    // The first entry is the green left by state 9: the text changes at once, but the colour
    // changes on the second, fourth, sixth, eighth and tenth report. Between those the previous
    // colour stays, which gives the pairs.
    EXPECT_EQ(colours,
              (std::vector<uint32_t>{kColourGreen, kColourOrange, kColourOrange, kColourWindow, kColourWindow,
                                     kColourOrange, kColourOrange, kColourWindow, kColourWindow, kColourOrange}));
    // One counter for states 5 and 7.
    s.driveState = 7;
    // This is the eleventh blinking report, an odd one, so the orange of state 5 remains. The
    // twelfth switches, now to the red of state 7.
    rig.Reply(s);
    EXPECT_EQ(rig.C(F1::Edit_MotorStatus).colour, kColourOrange);
    rig.Reply(s);
    EXPECT_EQ(rig.C(F1::Edit_MotorStatus).colour, kColourPureRed);
    EXPECT_EQ(rig.C(F1::Edit_MotorStatus).text, "Przeciążenie");
}

TEST(SettingsReply, FieldTable) {
    struct Case {
        const char* name;
        std::function<void(proto::SettingsReport&)> set;
        std::function<void(ConfigRig&)> check;
    };
    const Case cases[] = {
        {"current 120", [](auto& s) { s.motorCurrent = 120; },
         [](ConfigRig& r) { EXPECT_EQ(r.C(F1::ScrollBar_Current).value, 100); }},
        {"current 3", [](auto& s) { s.motorCurrent = 3; },
         [](ConfigRig& r) {
             // The bar is limited to 5 at the bottom, as the case before shows the limit of 100 at
             // the top. The text belongs to the limited value and not to the 3 received.
             EXPECT_EQ(r.C(F1::ScrollBar_Current).value, 5);
             EXPECT_EQ(r.C(F1::Text_Current).text, "0,2");
         }},
        {"reduced 40", [](auto& s) { s.reducedCurrent = 40; },
         [](ConfigRig& r) {
             EXPECT_EQ(r.C(F1::ScrollBar_RedCurrent).value, 40);
             EXPECT_TRUE(r.C(F1::cb_AutoRed).checked);
             EXPECT_TRUE(r.C(F1::ScrollBar_RedCurrent).enabled);
         }},
        {"reduced 100", [](auto& s) { s.reducedCurrent = 100; },
         [](ConfigRig& r) {
             // 100 unticks the option and disables the bar, whereas 40 ticks and enables them. The
             // baseline report has 30, so the option was ticked before and must really be changed
             // here.
             EXPECT_FALSE(r.C(F1::cb_AutoRed).checked);
             EXPECT_FALSE(r.C(F1::ScrollBar_RedCurrent).enabled);
             EXPECT_EQ(r.C(F1::ScrollBar_RedCurrent).value, 50);  // not above the current
         }},
        {"reduced 101 changes nothing", [](auto& s) { s.reducedCurrent = 101; },
         [](ConfigRig& r) { EXPECT_TRUE(r.C(F1::cb_AutoRed).checked); }},
        {"microstep 128", [](auto& s) { s.microstepCode = 128; },
         [](ConfigRig& r) { EXPECT_EQ(r.C(F1::ComboBox_StepDiv).index, 8); }},
        // Shown as "Zapisz" would send it; a second save sends the same block.
        // The control tab has a range of its own.
        {"speeds out of range",
         [](auto& s) {
             s.maxSpeed = 12000;
             s.minSpeed = 0;
         },
         [](ConfigRig& r) {
             EXPECT_EQ(r.C(F1::Edit_Vmax).text, "9999,000");
             EXPECT_EQ(r.C(F1::Edit_Vmin).text, "0,001");
             // The control tab takes the same received maximum without the 9999 limit of the
             // configuration tab.
             EXPECT_EQ(r.C(F1::Edit_SetVmax).text, "12000,000");
             r.Save();
             const std::vector<uint8_t> first = r.LastBlock();
             // In the sent block the minimum speed starts at byte 5 and the maximum at byte 9.
             // Both must carry the limited values, so the block agrees with the text on the
             // window.
             EXPECT_EQ(testing::F32At(first, 9), 9999.0f);
             EXPECT_EQ(testing::F32At(first, 5), 0.001f);
             r.Save();
             EXPECT_EQ(r.LastBlock(), first);
         }},
        {"microstep 4 changes nothing", [](auto& s) { s.microstepCode = 4; },
         [](ConfigRig& r) { EXPECT_EQ(r.C(F1::ComboBox_StepDiv).index, 1); }},
        // Every address and rate the tab "RS485" sends comes back.
        {"Modbus 20, rate 4",
         [](auto& s) {
             s.modbusAddress = 20;
             s.baudRateIndex = 4;
         },
         [](ConfigRig& r) {
             // Addresses start at 1 and list entries at 0, so address 20 is entry 19. The rate is
             // already an index and is used unchanged.
             EXPECT_EQ(r.C(F1::ComboBox_ModbusAdr).index, 19);
             EXPECT_EQ(r.C(F1::ComboBox_MBusRate).index, 4);
         }},
        {"Modbus 33, rate 5 change nothing",
         [](auto& s) {
             s.modbusAddress = 33;
             s.baudRateIndex = 5;
         },
         [](ConfigRig& r) {
             // Entry 6 is address 7 and entry 1 is rate 1, both from the baseline report. Values
             // outside the lists leave the earlier choice standing instead of clearing it.
             EXPECT_EQ(r.C(F1::ComboBox_ModbusAdr).index, 6);
             EXPECT_EQ(r.C(F1::ComboBox_MBusRate).index, 1);
         }},
        {"absolute 2048 is 8bit",
         [](auto& s) {
             s.encoderMode = 2;
             s.encoderResolution = 2048;
         },
         [](ConfigRig& r) {
             // For an absolute encoder the resolution selects a tick box, and the SSI group
             // becomes visible; the incremental case below shows the number in the edit and hides
             // the group.
             EXPECT_TRUE(r.C(F1::RadioButton_EncABS).checked);
             EXPECT_TRUE(r.C(F1::CheckBox_SSI_8bit).checked);
             EXPECT_FALSE(r.C(F1::CheckBox_SSI_10bit).checked);
             EXPECT_TRUE(r.C(F1::GroupBox_SSI).visible);
         }},
        {"incremental",
         [](auto& s) {
             s.encoderMode = 1;
             s.encoderResolution = 2500;
         },
         [](ConfigRig& r) {
             EXPECT_EQ(r.C(F1::Edit_EncResol).text, "2500");
             EXPECT_TRUE(r.C(F1::Edit_EncResol).enabled);
             EXPECT_FALSE(r.C(F1::GroupBox_SSI).visible);
         }},
        {"analog 3, unit 2, homing 2, KP",
         [](auto& s) {
             s.analogInputMode = 3;
             s.unitIndex = 2;
             s.homingMode = 2;
             s.positionGain = 42;
         },
         [](ConfigRig& r) {
             // An unknown analog mode clears the selection, unlike an unknown address or rate,
             // which keeps the old one.
             EXPECT_EQ(r.C(F1::cb_AINmode).index, -1);
             EXPECT_EQ(r.C(F1::Label_ConfigSpeedMin).text, "Prędkosc min. [cm/s]");
             EXPECT_TRUE(r.C(F1::RadioButtonHome2).checked);
             EXPECT_FALSE(r.C(F1::RadioButtonHome0).checked);
             EXPECT_EQ(r.C(F1::Edit_KP).text, "42");
             // The case doesn't set the maximum speed, so this 5 comes from the factory settings
             // in the baseline report, and the version below from the 2.04 set there.
             EXPECT_EQ(r.C(F1::Edit_SetVmax).text, "5,000");
             EXPECT_EQ(r.tqv.configTab().FirmwareVersion, "2,04");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRig rig;
        // The baseline differs from what the cases expect where they test a change, and is what
        // they expect where nothing may change. It is sent first, then the same report with the
        // case's fields altered, so a difference on the window comes from those fields. A new rig
        // for each case keeps them independent.
        proto::SettingsReport s = sim::ControllerState::FactorySettings();
        s.firmwareVersion = 2.04f;
        s.reducedCurrent = 30;
        s.microstepCode = 8;
        s.modbusAddress = 7;
        s.baudRateIndex = 1;
        rig.Reply(s);
        c.set(s);
        rig.Reply(s);
        c.check(rig);
    }
}

// A step code whose entry the model's list lacks selects nothing, so
// "Zapisz" refuses until the user chooses (a KQA-TQV first keeps the
// designed list of eight).
TEST(SettingsReply, StepCodeTheListLacksSelectsNothing) {
    for (const char* product : {"TQV952", "KQA-TQV"}) {
        SCOPED_TRACE(product);
        ConfigRig rig(product);
        // These two checks make sure that an entry was selected beforehand; otherwise the -1 after
        // the reply would prove nothing.
        ASSERT_EQ(rig.C(F1::ComboBox_StepDiv).items.size(), 8);
        ASSERT_EQ(rig.C(F1::ComboBox_StepDiv).index, 3);  // 16
        proto::SettingsReport s = sim::ControllerState::FactorySettings();
        s.microstepCode = 128;
        rig.Reply(s);
        EXPECT_EQ(rig.C(F1::ComboBox_StepDiv).index, -1);
        EXPECT_TRUE(rig.Save().empty());
    }
}

TEST(IdentityReply, TextWarningAndGates) {
    struct Case {
        std::string model;
        float version;
        bool warned, ain, newer;
    };
    // The warning limit depends on the model: 1.16 for TQV962 and 1.10 for KQA-TQV. The controls
    // open in two steps, at 2.0 and at 2.04. As floats, 1.16f and 2.04f lie slightly below their
    // decimal values, so comparing them with double constants would fail these rows. 10.0 catches
    // a comparison of texts, where "10" sorts before "2". NaN compares false with any number, so
    // the warning has to be worded as "not at least the limit" to appear for it.
    const Case cases[] = {
        {"TQV962", 1.16f, false, false, false},
        {"TQV962", 1.15f, true, false, false},
        {"KQA-TQV", 1.10f, false, false, false},
        {"KQA-TQV", 1.09f, true, false, false},
        {"TQV952", 2.0f, false, true, false},
        {"TQV962", 2.04f, false, true, true},
        {"TQV962", 2.1f, false, true, true},
        {"TQV962", 10.0f, false, true, true},
        {"TQV962", std::numeric_limits<float>::quiet_NaN(), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model + " " + std::to_string(c.version));
        ConfigRig rig(c.model);
        // Boxes opened while the rig connected must not be counted with those of this reply.
        rig.view.boxes.clear();
        rig.Reply(proto::IdentityReport{c.version, "SIM"});
        EXPECT_EQ(rig.view.boxes.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_TRUE(rig.view.boxes[0].notice);
            EXPECT_EQ(rig.view.boxes[0].caption, "Uwaga");
            EXPECT_TRUE(rig.view.boxes[0].text.startsWith("Sterownik posiada starszą wersję oprogramowania.\n"));
        }
        EXPECT_EQ(rig.C(F1::GroupBox_Ain).visible, c.ain);
        // The analog group and the minimum speed exclude each other: where the group is visible,
        // the edit is disabled.
        EXPECT_EQ(rig.C(F1::Edit_Vmin).enabled, !c.ain);
        EXPECT_FALSE(rig.C(F1::cb_AutoSavePos).visible);
        EXPECT_EQ(rig.C(F1::ComboBox_Units).visible, c.ain);
        // The controls of the second step are checked just from 2.0 on; for lower versions this
        // test makes no statement about them.
        if (c.ain) {
            EXPECT_EQ(rig.C(F1::Label_EncRAW).visible, c.newer);
            EXPECT_EQ(rig.C(F1::Btn_SimRUN).enabled, c.newer);
            EXPECT_EQ(rig.C(F1::Label_DistAccDec).visible, c.newer);
        }
    }
    // The text, in code page 1250, up to the zero byte or the report's end.
    ConfigRig rig;
    // 0xB9 and 0xE6 are "ą" and "ć" in code page 1250 and would be malformed as UTF-8, so a wrong
    // decoding changes the expected text.
    rig.Reply(proto::IdentityReport{2.04f, "ver \xB9\xE6"});
    EXPECT_EQ(rig.C(F1::TextStatus).text, "Połączono z TQV962 ver. 2,04 [ver ąć]");
    // Code 100, then 1.0f in little-endian order, then two letters without a closing zero. The
    // text must stop at the end of the bytes received. The version appears as "1", without the
    // empty decimals.
    std::vector<uint8_t> cut = {100, 0, 0, 0x80, 0x3F, 'a', 'b'};
    rig.tqv.HidDataReceived(cut);
    EXPECT_EQ(rig.tqv.configTab().FirmwareInfo, "ab");
    EXPECT_EQ(rig.tqv.configTab().FirmwareVersion, "1");
    // A lower firmware afterwards keeps what the gates of 2.04 showed.
    EXPECT_TRUE(rig.C(F1::Label_EncRAW).visible);
}

TEST(SmallReplies, EncoderModeAndMotionSettings) {
    ConfigRig rig;
    // 0 comes after 2, so the "off" option has to be selected anew and can't pass as a leftover. 7
    // is an unknown mode and falls back to "off".
    const std::pair<uint8_t, F1> modes[] = {{1, F1::RadioButton_EncINKR},
                                            {2, F1::RadioButton_EncABS},
                                            {0, F1::RadioButton_EncOFF},
                                            {7, F1::RadioButton_EncOFF}};
    for (const auto& [mode, option] : modes) {
        rig.Reply(proto::EncoderModeReply{mode});
        for (F1 name : {F1::RadioButton_EncOFF, F1::RadioButton_EncINKR, F1::RadioButton_EncABS})
            EXPECT_EQ(rig.C(name).checked, name == option) << int(mode) << name;
    }
    // The middle flag differs from its neighbours, so exchanging it with either of them would be
    // noticed.
    rig.Reply(proto::MotionControlSettings{1, true, false, true});
    EXPECT_TRUE(rig.C(F1::RadioButtonHome1).checked);
    EXPECT_TRUE(rig.C(F1::cb_MotorAutoOff).checked);
    EXPECT_FALSE(rig.C(F1::cb_AutoSavePos).checked);
    EXPECT_TRUE(rig.C(F1::cb_HomeAsLimitSwitch).checked);
}

// Cut replies change nothing; longer ones are read within their layout.
TEST(DisplayReplies, ShortAndOversizedReplies) {
    ConfigRig rig;
    // A copy of the whole window, taken before the cut replies. The values sent below, such as a
    // current of 80 and all eight bits on, are there to leave a visible trace if a cut reply were
    // handled.
    const MainForm before = rig.tqv.Form1;
    proto::SettingsReport s = sim::ControllerState::FactorySettings();
    s.motorCurrent = 80;
    proto::StatusReport st = Status();
    st.ioBits = 0xFF;
    for (const proto::Reply& reply :
         {proto::Reply{s}, proto::Reply{st}, proto::Reply{proto::IdentityReport{1.0f, "x"}},
          proto::Reply{proto::EncoderModeReply{1}}, proto::Reply{proto::MotionControlSettings{2, true, true, true}}}) {
        std::vector<uint8_t> bytes = proto::EncodeReply(reply);
        const size_t minimum = *proto::MinimumReplyLength(bytes[0]);
        // Goes through the lengths from the code byte alone up to one byte short of the minimum,
        // so a field cut in the middle is covered too.
        for (size_t n = 1; n < minimum; ++n) rig.tqv.HidDataReceived(std::span(bytes).first(n));
    }
    EXPECT_TRUE(rig.tqv.Form1.controls == before.controls);
    // Firmware 1.0 is below the limit for this model, so an identity reply that was handled would
    // have opened the warning.
    EXPECT_TRUE(rig.view.boxes.empty());

    // The simulator now lengthens its replies to 300 bytes. The current of 70 must still arrive,
    // so surplus bytes may neither cause a refusal nor shift the fields.
    rig.Controller().faults_.padRepliesTo = 300;
    rig.Controller().state.settings.motorCurrent = 70;
    rig.tqv.btn_ReadSettingsClick();
    rig.Drive();
    EXPECT_EQ(rig.C(F1::ScrollBar_Current).value, 70);
}

// The order of steps matters here: the recorded writes are cleared before a confirmation and read
// once while its box is open and again after closing. That separates commands caused by the reply
// from those held back until the user closes the box.
TEST(Notices, PanelBoxAndWhatFollows) {
    ConfigRig rig;
    rig.Reply(proto::Confirmation{proto::ReplyCode::DriveOn});
    EXPECT_EQ(rig.tqv.StatusBar[0], "Napęd włączony");
    EXPECT_TRUE(rig.view.boxes.empty());

    // "Zapisz": the confirmation's box; 100 and 99 only once it is closed,
    // and replies keep being handled while it is open.
    EXPECT_EQ(rig.Save(), Codes{236});
    rig.sim.writes.clear();
    EXPECT_EQ(rig.tqv.StatusBar[0], "Zapisano ustawienia sterownika");
    ASSERT_EQ(rig.view.boxes.size(), 1u);
    EXPECT_EQ(rig.view.boxes[0].caption, "Konfiguracja");
    EXPECT_EQ(rig.view.boxes[0].text, "Zapisano ustawienia sterownika.");
    EXPECT_TRUE(rig.view.boxes[0].notice);
    EXPECT_TRUE(rig.sim.Commands().empty());
    proto::StatusReport s = Status();
    s.driveState = 1;
    // Sent on purpose while the box is still open; waiting for the user must not stop the handling
    // of replies.
    rig.Reply(s);
    EXPECT_EQ(rig.C(F1::Edit_MotorStatus).text, "Włączony");
    rig.view.Close();
    rig.Drive();
    EXPECT_EQ(rig.sim.Commands(), (Codes{100, 99}));

    // Factory settings restored: 99 after the box.
    rig.sim.writes.clear();
    rig.Reply(proto::Confirmation{proto::ReplyCode::FactorySettingsRestored});
    EXPECT_TRUE(rig.sim.Commands().empty());
    rig.view.Close();
    EXPECT_EQ(rig.sim.Commands(), (Codes{99}));

    // A burst: a box for each, in order, each with its own follow-up.
    rig.sim.writes.clear();
    rig.view.boxes.clear();
    for (auto code : {proto::ReplyCode::AllSettingsSaved, proto::ReplyCode::FactorySettingsRestored,
                      proto::ReplyCode::Rs485ParametersSaved, proto::ReplyCode::UserRegistersSaved,
                      proto::ReplyCode::UserRegisterSet})
        rig.Reply(proto::Confirmation{code});
    // Five confirmations give four boxes, because setting a user register writes to the status bar
    // alone. As it came last, its text is the one left there.
    ASSERT_EQ(rig.view.boxes.size(), 4u);
    EXPECT_EQ(rig.view.boxes[2].text, "Parametry transmisji zapisane");
    EXPECT_EQ(rig.view.boxes[2].caption, "Ustawienia");
    EXPECT_EQ(rig.view.boxes[3].caption, "Rejestry użytkownika");
    EXPECT_EQ(rig.tqv.StatusBar[0], "Ustawiono rejestr użytkownika");
    while (!rig.view.open.empty()) rig.view.Close();
    // Saving all settings contributes 100 and 99, restoring the factory settings the second 99,
    // and the other two boxes nothing. Equal follow-ups aren't merged, so 99 is sent twice.
    EXPECT_EQ(rig.sim.Commands(), (Codes{100, 99, 99}));
}

}  // namespace
}  // namespace tqv

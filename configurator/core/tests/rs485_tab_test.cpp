// The tab "RS485" and the user registers: what the controls send, what the
// controller's frames, register blocks and encoder-test results show.
#include "tqv/core/configurator.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>

#include "test_rig.h"
#include "tqv/proto/bytes.h"

namespace tqv {
namespace {

using texts::Language;
using texts::Window;
using Bytes = std::vector<uint8_t>;

struct Box {
    MessageIcon icon;
    QString caption, text;
};

struct BoxRecorder : ConfiguratorView {
    void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) override {
        boxes.push_back({icon, caption, text});
    }
    std::vector<Box> boxes;
};

QString Ids(int number) { return QString::fromStdString(texts::Ids(Window::Main, number, Language::Polish)); }

struct Rig : testing::SimComputer {
    // A silent controller leaves the tab as designed (its settings reply
    // would choose the rate and the address).
    explicit Rig(bool silent = false) {
        tqv.DecimalSeparator = ",";
        tqv.FormCreate(QStringLiteral("/opt/tqv"));
        sim::ControllerFaults faults;
        faults.silent = silent;
        path = sim.AddController("TQV962", faults);
        tqv.Start();
        Drive();
        Sent();
    }

    // The commands written since the last call, each cut to its length.
    std::vector<Bytes> Sent() { return CommandsSince(seen); }
    Control& C(F1 name) { return tqv.Form1[name]; }
    sim::Controller& controller() { return *sim.ControllerAt(path); }
    void Reply(const Bytes& reply) { tqv.HidDataReceived(reply); }

    BoxRecorder view;
    Configurator tqv{sim, &view};
    std::string path;
    size_t seen = 0;
};

Bytes FrameReply(const Bytes& frame) { return proto::EncodeReply(proto::ModbusFrame{frame}); }

TEST(Rs485Tab, UserRegisterValuesAreSentAsFloatsInRegisterOrder) {
    struct Case {
        int n;
        const char* typed;
        Bytes sent;  // empty: refused
    };
    const Case cases[] = {
        {50, "1", {234, 0x00, 0x00, 0x3F, 0x80, 0}},
        {60, "1,1", {234, 0xCC, 0xCD, 0x3F, 0x8C, 20}},
        {96, "-2", {234, 0x00, 0x00, 0xC0, 0x00, 92}},
        {52, "1e38", {234, 0x76, 0x99, 0x7E, 0x96, 4}},  // unclamped
        {60, "1.1", {}},                                 // the system's separator only
        {50, "abc", {}},
        {50, "", {}},
        {50, "nan", {}},
        {50, "inf", {}},
        {50, "1e39", {}},  // beyond float32: no infinity goes out
        {50, "-4e38", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Rig rig;
        Control& edit = rig.C(*UserRegisterEdit(c.n));
        edit.colour = kColourRed;  // from an earlier refusal
        edit.text = QString::fromUtf8(c.typed);
        rig.tqv.SetUserReg(c.n);
        if (c.sent.empty()) {
            EXPECT_TRUE(rig.Sent().empty());
            EXPECT_EQ(edit.colour, kColourRed);
            ASSERT_EQ(rig.view.boxes.size(), 1u);
            EXPECT_EQ(rig.view.boxes[0].icon, MessageIcon::Warning);
            EXPECT_EQ(rig.view.boxes[0].caption, Ids(110));
            EXPECT_EQ(rig.view.boxes[0].text, Ids(122));
        } else {
            EXPECT_EQ(rig.Sent(), std::vector<Bytes>{c.sent});
            EXPECT_EQ(edit.colour, kColourWindow);
            EXPECT_TRUE(rig.view.boxes.empty());
        }
    }
    // A DWORD view changes nothing: the value is a float all the same.
    Rig rig;
    rig.C(F1::RadioButton_REAL).checked = false;
    rig.C(F1::RadioButton_DWORD).checked = true;
    rig.C(F1::editR50).text = "1";
    rig.tqv.SetUserReg(50);
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{234, 0x00, 0x00, 0x3F, 0x80, 0}}));
    // A point where the system writes one is taken.
    rig.tqv.DecimalSeparator = ".";
    rig.C(F1::editR60).text = "1.1";
    rig.tqv.SetUserReg(60);
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{234, 0xCC, 0xCD, 0x3F, 0x8C, 20}}));
    // Pairs without a button send nothing and ask nothing.
    for (int n : {48, 51, 98, 100}) rig.tqv.SetUserReg(n);
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_TRUE(rig.view.boxes.empty());
}

TEST(Rs485Tab, ModbusParametersNeedBothChoices) {
    Rig rig(/*silent=*/true);
    EXPECT_EQ(rig.C(F1::ComboBox_ModbusAdr).index, 0);  // "1" as designed
    EXPECT_EQ(rig.C(F1::ComboBox_MBusRate).index, -1);  // none as designed
    EXPECT_EQ(rig.C(F1::editR96).text, "0");
    rig.tqv.btn_SaveParamModbusClick();
    EXPECT_TRUE(rig.Sent().empty());
    ASSERT_EQ(rig.view.boxes.size(), 1u);
    EXPECT_EQ(rig.view.boxes[0].icon, MessageIcon::Warning);

    rig.C(F1::ComboBox_MBusRate).index = 4;  // "115200"
    rig.C(F1::ComboBox_ModbusAdr).index = -1;
    rig.tqv.btn_SaveParamModbusClick();
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(rig.view.boxes.size(), 2u);

    rig.C(F1::ComboBox_ModbusAdr).index = 31;  // "32"
    rig.tqv.btn_SaveParamModbusClick();
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{222, 4, 32}}));
    rig.C(F1::ComboBox_MBusRate).index = 0;
    rig.C(F1::ComboBox_ModbusAdr).index = 0;
    rig.tqv.btn_SaveParamModbusClick();
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{222, 0, 1}}));
    EXPECT_EQ(rig.view.boxes.size(), 2u);
    rig.Drive();
    EXPECT_EQ(rig.controller().state.settings.modbusAddress, 1);
}

TEST(Rs485Tab, ViewSwitchesTurnThePreviewOnNeverOff) {
    Rig rig;
    rig.tqv.btn_DispUserRegiClick();
    EXPECT_TRUE(rig.C(F1::CheckBox_ModbusPrev).checked);
    EXPECT_TRUE(rig.C(F1::UserRegisters).visible);
    EXPECT_TRUE(rig.C(F1::btn_DispModbusReg).visible);
    EXPECT_FALSE(rig.C(F1::btn_DispUserRegi).visible);
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{216, 2}}));

    rig.C(F1::CheckBox_ModbusPrev).checked = false;  // the user unticks it
    rig.tqv.CheckBox_ModbusPrevClick();
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{216, 0}}));
    EXPECT_TRUE(rig.C(F1::UserRegisters).visible);

    rig.C(F1::CheckBox_ModbusPrev).checked = true;
    rig.tqv.CheckBox_ModbusPrevClick();
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{216, 2}}));

    rig.tqv.btn_DispModbusRegClick();
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{{216, 1}}));
    EXPECT_TRUE(rig.C(F1::CheckBox_ModbusPrev).checked);
    EXPECT_FALSE(rig.C(F1::UserRegisters).visible);
    EXPECT_FALSE(rig.C(F1::btn_DispModbusReg).visible);
    EXPECT_TRUE(rig.C(F1::btn_DispUserRegi).visible);
    rig.Drive();
    EXPECT_EQ(rig.controller().state.previewMode, 1);
}

TEST(Rs485Tab, ModbusFramesAreShownCountedAndCleared) {
    Rig rig;
    const Bytes read = {0x01, 0x03, 0x00, 0x32, 0x00, 0x02, 0x65, 0xC4};
    const QString hex = "01  03  00  32  00  02  65  C4  ";
    rig.Reply(FrameReply(read));
    EXPECT_EQ(rig.C(F1::MemoMbusTrans).LinesText(), hex + Ids(97));
    EXPECT_EQ(rig.C(F1::EditMbusFrameCnt).text, "1");
    EXPECT_EQ(rig.C(F1::EditRx).colour, kColourBlue);
    EXPECT_EQ(rig.tqv.rs485Tab().ModbusFrameCount, 1u);

    struct Case {
        Bytes reply;
        QString line;
    };
    const Case cases[] = {
        {FrameReply({0x02, 0x03, 0x00}), "02  03  00  " + Ids(94)},  // another slave's frame
        {FrameReply({1, 1}), "01  01  " + Ids(95)},
        {FrameReply({1, 2}), "01  02  " + Ids(96)},
        {FrameReply({1, 5}), "01  05  " + Ids(98)},
        {FrameReply({1, 6}), "01  06  " + Ids(99)},
        {FrameReply({1, 16}), "01  10  " + Ids(100)},
        {FrameReply({1, 4}), "01  04  "},
        {{87, 0, 1, 3}, ""},                            // N = 0: an empty frame part
        {{87, 200, 0x01, 0x03}, "01  03  " + Ids(97)},  // N beyond the report
        {{87, 9, 0x01}, "01  "},                        // the function did not arrive
        {{87, 9, 0x05}, "05  " + Ids(94)},
    };
    QStringList lines = {hex + Ids(97)};
    for (const Case& c : cases) {
        rig.Reply(c.reply);
        lines << c.line;
    }
    EXPECT_EQ(rig.C(F1::MemoMbusTrans).LinesText(), lines.join('\n'));
    EXPECT_EQ(rig.C(F1::EditMbusFrameCnt).text, QString::number(lines.size()));

    // The own address follows the list.
    rig.C(F1::ComboBox_ModbusAdr).index = 1;
    rig.Reply(FrameReply({0x02, 0x03}));
    EXPECT_TRUE(rig.C(F1::MemoMbusTrans).LinesText().endsWith("02  03  " + Ids(97)));

    // The mark lasts until the next poll tick.
    rig.tqv.DataTimerTimer();
    EXPECT_EQ(rig.C(F1::EditRx).colour, kColourWindow);

    rig.tqv.btn_MbusPrevievClearClick();
    EXPECT_EQ(rig.C(F1::MemoMbusTrans).LinesText(), "");
    EXPECT_EQ(rig.tqv.rs485Tab().ModbusFrameCount, 0u);
    EXPECT_EQ(rig.C(F1::EditMbusFrameCnt).text, QString::number(lines.size() + 1));  // until the next frame
    rig.Reply(FrameReply({2}));
    EXPECT_EQ(rig.C(F1::EditMbusFrameCnt).text, "1");
    EXPECT_EQ(rig.C(F1::MemoMbusTrans).LinesText(), "02  ");
}

// Register blocks through the simulated controller: pair k of block 0 is
// register 48 + 2k, of block 1 78 + 2k.
TEST(Rs485Tab, UserRegistersFillTheGridAndTheEdits) {
    Rig rig;
    auto& registers = rig.controller().state.registers;
    for (size_t i = 0; i < registers.size(); ++i) registers[i] = std::bit_cast<uint32_t>(float(i) + 0.5f);
    registers[0] = std::bit_cast<uint32_t>(1.0f);
    registers[24] = std::bit_cast<uint32_t>(-2.25f);  // pair 98
    rig.C(F1::EditMbusFrameCnt).text = "7";
    rig.tqv.btn_ReadUserRegClick();
    EXPECT_EQ(rig.Sent(), std::vector<Bytes>{{106}});
    EXPECT_TRUE(rig.tqv.rs485Tab().UserRegReadRequested);
    rig.Drive();
    EXPECT_FALSE(rig.tqv.rs485Tab().UserRegReadRequested);
    const auto& cells = rig.C(F1::StringGrid1).cells;
    EXPECT_EQ(cells.at({1, 1}), "1");
    EXPECT_EQ(cells.at({2, 1}), "1,5");
    EXPECT_EQ(cells.at({5, 3}), "14,5");   // pair 78
    EXPECT_EQ(cells.at({1, 4}), "15,5");   // pair 80
    EXPECT_EQ(cells.at({5, 5}), "-2,25");  // pair 98: grid only
    EXPECT_EQ(cells.at({0, 5}), "90-99");  // headers stay
    EXPECT_EQ(rig.C(F1::editR50).text, "1");
    EXPECT_EQ(rig.C(F1::editR78).text, "14,5");
    EXPECT_EQ(rig.C(F1::editR96).text, "23,5");
    // The window has no edit for the pair 98, nor for a number that starts no pair.
    EXPECT_FALSE(texts::IndexOf(Window::Main, "editR98"));
    for (int n : {48, 49, 51, 97, 98, 100}) EXPECT_FALSE(UserRegisterEdit(n)) << n;
    EXPECT_EQ(UserRegisterEdit(50), F1::editR50);
    EXPECT_EQ(UserRegisterEdit(96), F1::editR96);
    // A read the user asked for is no frame.
    EXPECT_EQ(rig.C(F1::EditMbusFrameCnt).text, "7");
    EXPECT_EQ(rig.C(F1::EditRx).colour, kColourWindow);
    EXPECT_EQ(rig.tqv.rs485Tab().ModbusFrameCount, 0u);

    rig.tqv.StringGrid1SelectCell(5, 5);
    EXPECT_EQ(rig.C(F1::LabelSelectUserReg).text, "98-99");
    EXPECT_EQ(rig.C(F1::Label_REGVAL).text, "-2,25");
    rig.tqv.StringGrid1SelectCell(2, 3);
    EXPECT_EQ(rig.C(F1::LabelSelectUserReg).text, "72-73");
    EXPECT_EQ(rig.C(F1::Label_REGVAL).text, "11,5");

    // DWORD: the grid shows the pattern, the edits still the float.
    rig.C(F1::RadioButton_REAL).checked = false;
    rig.C(F1::RadioButton_DWORD).checked = true;
    rig.Reply({106, 0, 0x00, 0x00, 0x3F, 0x80});  // cut after its first value
    EXPECT_EQ(cells.at({1, 1}), "1065353216");
    EXPECT_EQ(rig.C(F1::editR50).text, "1");
    EXPECT_EQ(cells.at({2, 1}), "1,5");                  // not in the reply: kept
    EXPECT_EQ(rig.tqv.rs485Tab().ModbusFrameCount, 0u);  // a block 0 is never counted

    // Unasked blocks 1 (the preview's) are frames, once each.
    Bytes block1 = proto::EncodeReply(proto::UserRegisters{true, 10, 80, {}});
    block1[2] = 0xFF;  // pair 80 = 0x0000FFFF... as b1 b0 b3 b2
    rig.Reply(block1);
    EXPECT_EQ(rig.tqv.rs485Tab().ModbusFrameCount, 1u);
    EXPECT_EQ(rig.C(F1::EditMbusFrameCnt).text, "1");
    EXPECT_EQ(rig.C(F1::EditRx).colour, kColourBlue);
    EXPECT_EQ(cells.at({1, 4}), QString::number(0xFF00));
    rig.Reply({106, 1});  // a block 1 without values still ends a read
    EXPECT_EQ(rig.tqv.rs485Tab().ModbusFrameCount, 2u);
    EXPECT_EQ(cells.at({1, 4}), QString::number(0xFF00));
}

TEST(Rs485Tab, EncoderTestShowsCountAndVerdict) {
    Rig rig;
    EncoderTestForm& test = rig.tqv.Form3;
    rig.Reply({90, 0xFE, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(test[F3::Edit_EncoderVal].text, "-2");

    auto measured = [&rig](int32_t m, uint8_t r) {
        Bytes reply(6, 0);
        reply[0] = 91;
        proto::PutU32(static_cast<uint32_t>(m), &reply[1]);
        reply[5] = r;
        rig.Reply(reply);
    };
    // The settings are read when the result comes, the window need not show.
    rig.C(F1::RadioButton_EncABS).checked = true;
    rig.C(F1::CheckBox_SSI_8bit).checked = false;
    rig.C(F1::CheckBox_SSI_10bit).checked = true;
    measured(1025, 0);
    EXPECT_EQ(test[F3::Memo_Enc].text, Ids(85) + "\n" + Ids(86) + "1025 (10 bit)");
    EXPECT_EQ(test[F3::Memo_Enc].colour, kColourLightGreen);
    measured(1030, 0);
    EXPECT_EQ(test[F3::Memo_Enc].text, Ids(86) + "1030\n" + Ids(87));
    EXPECT_EQ(test[F3::Memo_Enc].colour, kColourOrange);

    rig.C(F1::RadioButton_EncABS).checked = false;
    rig.C(F1::RadioButton_EncINKR).checked = true;
    rig.C(F1::Edit_EncResol).text = "1000";
    measured(1005, 0);
    EXPECT_EQ(test[F3::Memo_Enc].text, Ids(85) + "\n" + Ids(86) + "1005");
    EXPECT_EQ(test[F3::Memo_Enc].colour, kColourLightGreen);
    measured(1006, 0);
    EXPECT_EQ(test[F3::Memo_Enc].text, Ids(85) + "\n" + Ids(86) + "1006\n" + Ids(87));
    EXPECT_EQ(test[F3::Memo_Enc].colour, kColourOrange);
    // No whole number written: nothing expected.
    for (const char* typed : {"abc", "", "1000,5"}) {
        rig.C(F1::Edit_EncResol).text = typed;
        measured(5, 0);
        EXPECT_EQ(test[F3::Memo_Enc].colour, kColourLightGreen) << typed;
        measured(INT32_MIN, 0);
        EXPECT_EQ(test[F3::Memo_Enc].colour, kColourOrange) << typed;
    }

    measured(1000, 1);
    EXPECT_EQ(test[F3::Memo_Enc].text, Ids(90) + "\n" + Ids(91));
    EXPECT_EQ(test[F3::Memo_Enc].colour, kColourPureRed);
    measured(1000, 2);
    EXPECT_EQ(test[F3::Memo_Enc].text, Ids(92) + "\n" + Ids(93));
    measured(1000, 3);  // nothing
    EXPECT_EQ(test[F3::Memo_Enc].text, Ids(92) + "\n" + Ids(93));
    EXPECT_EQ(test[F3::Memo_Enc].colour, kColourPureRed);

    // English texts follow the main window's language.
    rig.tqv.siLangCombo1Change(1);
    measured(1000, 1);
    EXPECT_EQ(test[F3::Memo_Enc].text, "Encoder is connected incorrectly.\nChannels A and B are swapped ");
}

// Replies of every length, short and oversized, change nothing they do not
// hold and never read past their end (the sanitizer build watches).
TEST(Rs485Tab, RepliesOfAnyLength) {
    Rig rig;
    for (uint8_t code : {87, 90, 91, 106}) {
        for (size_t size = 1; size <= 300; ++size) {
            Bytes reply(size, 0x5A);
            reply[0] = code;
            if (code == 106 && size > 1) reply[1] = size % 2;
            rig.Reply(reply);
        }
    }
    EXPECT_EQ(rig.tqv.Form3[F3::Edit_EncoderVal].text, QString::number(0x5A5A5A5A));
    // Every 87 of two bytes or more is one frame, every unasked block 1
    // (the odd lengths from 3) too.
    EXPECT_EQ(rig.tqv.rs485Tab().ModbusFrameCount, 299u + 149u);
}

}  // namespace
}  // namespace tqv

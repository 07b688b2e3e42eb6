// The tab "Konfiguracja": "Zapisz" through the simulated controller, number
// entry, refusals, the readouts and the tab's own handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "config_rig.h"

namespace tqv {
namespace {

using testing::ConfigRig;
using testing::F32At;
using testing::U32At;
using Bytes = std::vector<uint8_t>;

// The controller's factory settings as the tab shows them, saved unchanged.
TEST(ConfigTab, SaveSendsTheBlockByteForByte) {
    ConfigRig rig;
    ASSERT_EQ(rig.C(F1::Edit_Vmin).text, "0,100");
    EXPECT_EQ(rig.Save(), Bytes{236});
    // Numbers are little-endian: CD CC CC 3D is the float 0.1. Counting from the command code at
    // byte 0, the minimum speed starts at byte 5, the maximum speed at 9, the acceleration at 13,
    // the encoder resolution at 17, the analog limits at 28 and 32, the coefficient at 36 and the
    // gain (10 here) at 41. The other tests in this file use these offsets.
    Bytes expected = {236,  50,   0,    16,   2, 0xCD, 0xCC, 0xCC, 0x3D,        // 0.1
                      0x00, 0x00, 0xA0, 0x40,                                   // 5
                      0x00, 0x00, 0x20, 0x41,                                   // 10
                      0,    0,    0,    0,    0,                                // no encoder, nothing sent before
                      0,    0,    0,    0,    0, 0,    0x00, 0x00, 0x00, 0x00,  // 0 V: 0
                      0x00, 0x00, 0x20, 0x41,                                   // 10 V: 10
                      0x00, 0x00, 0x80, 0x3F,                                   // coefficient 1
                      0,    10,   0,    0,    0};
    expected.resize(63, 0);
    EXPECT_EQ(rig.LastBlock(), expected);
    // Only the controller's confirmation, which does not wait.
    ASSERT_EQ(rig.view.boxes.size(), 1u);
    // The recorder sets this flag only for boxes opened through ShowNotice, so it tells a box that
    // came with a reply from a warning that stops the user.
    EXPECT_TRUE(rig.view.boxes[0].notice);
}

// Control sets and the bytes they give.
TEST(ConfigTab, SaveTable) {
    // `set` runs on a connected rig whose controls already show the controller's settings, so a
    // row needs to touch only what it changes. `check` gets the block after its length has been
    // verified.
    struct Case {
        const char* name;
        std::string product;
        std::function<void(ConfigRig&)> set;
        std::function<void(const Bytes&)> check;
    };
    // The three options are separate flags in the model, and ticking one does not untick the
    // others here. The helper therefore writes all three and then runs the handler that a click
    // would run.
    auto pick = [](ConfigRig& rig, F1 option) {
        for (F1 name : {F1::RadioButton_EncOFF, F1::RadioButton_EncINKR, F1::RadioButton_EncABS})
            rig.C(name).checked = name == option;
        rig.tqv.RadioButton_EncModeSelected();
    };
    // Byte 3 is not the position in the step list: on a TQV952 position 6 gives 40 and position 7
    // gives 64, while on a TQV962 position 8 gives 128. The motor resolution at byte 4 is the list
    // position itself, so an empty selection, -1, goes out as 255.
    const Case cases[] = {
        {"incremental encoder", "TQV962",
         [&](ConfigRig& r) {
             pick(r, F1::RadioButton_EncINKR);
             r.C(F1::Edit_EncResol).text = "2500";
         },
         [](const Bytes& b) {
             EXPECT_EQ(U32At(b, 17), 2500u);
             EXPECT_EQ(b[21], 1);
         }},
        {"absolute encoder, 10bit", "TQV962",
         [&](ConfigRig& r) {
             pick(r, F1::RadioButton_EncABS);
             // The 8bit box is cleared so that 10bit is the only width ticked.
             r.C(F1::CheckBox_SSI_8bit).checked = false;
             r.C(F1::CheckBox_SSI_10bit).checked = true;
         },
         [](const Bytes& b) {
             // 0x0400 is 1024 with its low byte first; the 2 behind it, at byte 21, is the
             // absolute mode.
             EXPECT_EQ(Bytes(b.begin() + 17, b.begin() + 22), (Bytes{0x00, 0x04, 0x00, 0x00, 2}));
         }},
        {"absolute 12bit", "TQV962",
         [&](ConfigRig& r) {
             pick(r, F1::RadioButton_EncABS);
             r.C(F1::CheckBox_SSI_8bit).checked = false;
             r.C(F1::CheckBox_SSI_12bit).checked = true;
         },
         [](const Bytes& b) { EXPECT_EQ(U32At(b, 17), 4096u); }},
        {"TQV952 1/64 and 1/128 send 40 and 64", "TQV952", [](ConfigRig& r) { r.C(F1::ComboBox_StepDiv).index = 7; },
         [](const Bytes& b) { EXPECT_EQ(b[3], 64); }},
        {"TQV952 1/64", "TQV952", [](ConfigRig& r) { r.C(F1::ComboBox_StepDiv).index = 6; },
         [](const Bytes& b) { EXPECT_EQ(b[3], 40); }},
        {"TQV962 1/128 sends 128", "TQV962", [](ConfigRig& r) { r.C(F1::ComboBox_StepDiv).index = 8; },
         [](const Bytes& b) { EXPECT_EQ(b[3], 128); }},
        {"analog on, options, homing, unit, reduced current", "TQV962",
         [](ConfigRig& r) {
             r.C(F1::cb_AINmode).index = 2;
             // Typed with a point on purpose next to the commas below: the rig sets the comma as
             // separator, and both have to be accepted.
             r.C(F1::Edit_AinMin).text = "-1.5";
             r.C(F1::Edit_AinMax).text = "250,25";
             r.C(F1::Edit_RevToLinearCoef).text = "0,0125";
             r.C(F1::ComboBox_Units).index = 1;
             r.C(F1::RadioButtonHome0).checked = false;
             r.C(F1::RadioButtonHome2).checked = true;
             for (F1 name : {F1::cb_AutoSavePos, F1::cb_InStartStopMode}) r.C(name).checked = true;
             r.C(F1::ScrollBar_RedCurrent).value = 30;
             r.C(F1::cb_AutoRed).checked = true;
             r.C(F1::ComboBox_MotorResol).index = 5;
         },
         [](const Bytes& b) {
             EXPECT_EQ(b[2], 30);
             EXPECT_EQ(b[4], 5);
             EXPECT_EQ(Bytes(b.begin() + 22, b.begin() + 28), (Bytes{2, 0, 1, 0, 1, 2}));
             // Both limits are exact in binary, and 0.0125f is the float nearest to the typed
             // text, so plain equality works without a tolerance.
             EXPECT_EQ(F32At(b, 28), -1.5f);
             EXPECT_EQ(F32At(b, 32), 250.25f);
             EXPECT_EQ(F32At(b, 36), 0.0125f);
             EXPECT_EQ(b[40], 1);
         }},
        {"reduced current unticked sends 0", "TQV962",
         [](ConfigRig& r) {
             // The bar stays at 30 and only the tick is missing. The row above sends 30 from the
             // same bar position with the tick set.
             r.C(F1::ScrollBar_RedCurrent).value = 30;
             r.C(F1::cb_AutoRed).checked = false;
         },
         [](const Bytes& b) { EXPECT_EQ(b[2], 0); }},
        {"no motor resolution sends 255", "KQA-TQV", [](ConfigRig& r) { r.C(F1::ComboBox_MotorResol).index = -1; },
         [](const Bytes& b) { EXPECT_EQ(b[4], 255); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row matters because a save without an encoder repeats the resolution
        // of an earlier save; a shared rig would let rows influence one another.
        ConfigRig rig(c.product);
        c.set(rig);
        ASSERT_EQ(rig.Save(), Bytes{236});
        const Bytes block = rig.LastBlock();
        // Stops a row whose block is missing before `check` and the tail test index into an empty
        // vector.
        ASSERT_EQ(block.size(), 63u);
        c.check(block);
        // The gain is the last field and fills bytes 41 to 44, so everything behind it has to be
        // zero.
        EXPECT_TRUE(std::all_of(block.begin() + 45, block.end(), [](uint8_t v) { return v == 0; }));
    }
}

// "Brak enkodera" writes byte 21 only: bytes 17 to 20 repeat the last
// block sent, not whatever another command left behind.
TEST(ConfigTab, NoEncoderRepeatsTheLastResolutionSent) {
    ConfigRig rig;
    rig.C(F1::RadioButton_EncOFF).checked = false;
    rig.C(F1::RadioButton_EncINKR).checked = true;
    rig.C(F1::Edit_EncResol).text = "777";
    // This first save puts 777 into bytes 17 to 20 of the last block; without it there would be no
    // resolution to repeat.
    rig.Save();
    rig.tqv.Send(proto::GoToPosition(1234.5f));  // another command in between
    rig.C(F1::RadioButton_EncINKR).checked = false;
    rig.C(F1::RadioButton_EncOFF).checked = true;
    rig.Save();
    const Bytes block = rig.LastBlock();
    EXPECT_EQ(U32At(block, 17), 777u);
    // The mode byte alone says that no encoder is used, so the 777 before it is a leftover value
    // and not an active setting.
    EXPECT_EQ(block[21], 0);
}

// Each edit: what is typed, what it shows afterwards, what is sent.
TEST(ConfigTab, NumberEntryTable) {
    // `shown` and `sent` are kept apart because the two can differ. `sent` is a double so that one
    // field serves integer and float rows; a float widened to double and cast back keeps its
    // value.
    struct Case {
        F1 edit;
        const char* typed;
        int decimals;
        const char* shown;
        size_t offset;  // in the block
        bool integer;
        double sent;
    };
    // With three decimals, a minimum speed of 0 is raised to 0.001 and reads "0,001". With one
    // decimal the edit reads "0,0", yet 0.001 is still sent. The limits differ by field: 2000 ends
    // at 1500 as minimum speed, 12000 at 9999 as maximum speed. A negative gain ends at its lower
    // limit 1, a negative resolution at 10000.
    const Case cases[] = {
        {F1::Edit_Vmin, "0", 3, "0,001", 5, false, 0.001f},
        {F1::Edit_Vmin, "0", 1, "0,0", 5, false, 0.001f},
        {F1::Edit_Vmin, "1.5", 3, "1,500", 5, false, 1.5f},
        {F1::Edit_Vmin, "1,5", 3, "1,500", 5, false, 1.5f},
        {F1::Edit_Vmin, "2000", 3, "1500,000", 5, false, 1500.0f},
        {F1::Edit_Vmax, "12000", 3, "9999,000", 9, false, 9999.0f},
        {F1::Edit_Amax, "-5", 3, "0,001", 13, false, 0.001f},
        {F1::Edit_AinMin, "-12345,5", 1, "-12346,0", 28, false, -12345.5f},  // five digits shown, no range
        {F1::Edit_RevToLinearCoef, "0.0125", 3, "0,013", 36, false, 0.0125f},
        {F1::Edit_EncResol, "5", 3, "10", 17, true, 10},
        {F1::Edit_EncResol, "20000", 3, "10000", 17, true, 10000},
        {F1::Edit_EncResol, "-5", 3, "10000", 17, true, 10000},
        {F1::Edit_KP, "0", 3, "1", 41, true, 1},
        {F1::Edit_KP, "250", 3, "100", 41, true, 100},
        {F1::Edit_KP, "-7", 3, "1", 41, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(texts::NameOf(c.edit)) + " " + c.typed + " / " + std::to_string(c.decimals));
        ConfigRig rig;
        // The incremental encoder is chosen in each row because only then is the resolution edit
        // read and sent.
        rig.C(F1::RadioButton_EncOFF).checked = false;
        rig.C(F1::RadioButton_EncINKR).checked = true;
        // A valid resolution keeps rows about other edits from being refused. It has to come
        // before the row's own text, which replaces it in the three resolution rows.
        rig.C(F1::Edit_EncResol).text = "1000";
        // Set after the connection, which writes the model's own number of decimals, and before
        // the save, which formats the edits with it.
        rig.tqv.DecimalPlaces = static_cast<uint8_t>(c.decimals);
        rig.C(c.edit).text = QString::fromUtf8(c.typed);
        ASSERT_EQ(rig.Save(), Bytes{236});
        EXPECT_EQ(rig.C(c.edit).text, QString::fromUtf8(c.shown));
        const Bytes block = rig.LastBlock();
        if (c.integer)
            EXPECT_EQ(static_cast<int32_t>(U32At(block, c.offset)), static_cast<int32_t>(c.sent));
        else
            EXPECT_EQ(F32At(block, c.offset), static_cast<float>(c.sent));
    }
}

// A failed step shows its warning and ends "Zapisz" with nothing sent; the
// edits before it are rewritten, the later ones are not reached. A list or
// option group with nothing chosen turns red like a bad number's edit, and
// the warning names it.
TEST(ConfigTab, RefusalsSendNothing) {
    // The loop below compares c.text with this pointer by address, not by content. A number row
    // therefore has to use this constant; a repeated literal could be taken for a list or group
    // row.
    const char* const tooBig = "Zbyt duża/mała wartosc parametru";
    // `speedsRewritten` says on which side of the maximum speed edit the failing step lies. The
    // minimum speed and the step division come before it; the other rows fail after it.
    struct Case {
        const char* name;
        std::function<void(ConfigRig&)> set;
        F1 red;  // the control turned red
        const char* text;
        bool speedsRewritten;
    };
    // clang-format off
    const Case cases[] = {
        {"empty minimum speed", [](ConfigRig& r) { r.C(F1::Edit_Vmin).text = ""; }, F1::Edit_Vmin, tooBig, false},
        {"letters in the acceleration", [](ConfigRig& r) { r.C(F1::Edit_Amax).text = "1x"; }, F1::Edit_Amax, tooBig, true},
        {"resolution in letters",
         [](ConfigRig& r) {
             r.C(F1::RadioButton_EncOFF).checked = false;
             r.C(F1::RadioButton_EncINKR).checked = true;
             r.C(F1::Edit_EncResol).text = "abc";
         },
         F1::Edit_EncResol, tooBig, true},
        {"gain in letters", [](ConfigRig& r) { r.C(F1::Edit_KP).text = "ten"; }, F1::Edit_KP, tooBig, true},
        {"coefficient beyond float", [](ConfigRig& r) { r.C(F1::Edit_RevToLinearCoef).text = "1e39"; }, F1::Edit_RevToLinearCoef, tooBig, true},
        {"no step division", [](ConfigRig& r) { r.C(F1::ComboBox_StepDiv).index = -1; }, F1::ComboBox_StepDiv, "Wybierz podział kroku.", false},
        {"no encoder option", [](ConfigRig& r) { r.C(F1::RadioButton_EncOFF).checked = false; }, F1::GroupBox_Encoder, "Wybierz rodzaj enkodera.", true},
        {"no analog mode", [](ConfigRig& r) { r.C(F1::cb_AINmode).index = -1; }, F1::cb_AINmode, "Wybierz tryb pracy wejscia analogowego.", true},
        {"no unit", [](ConfigRig& r) { r.C(F1::ComboBox_Units).index = -1; }, F1::ComboBox_Units, "Wybierz jednostkę.", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRig rig;
        // A marker for how far the save got: once the step is reached, "7" is rewritten with three
        // decimals as "7,000".
        rig.C(F1::Edit_Vmax).text = "7";
        c.set(rig);
        EXPECT_TRUE(rig.Save().empty());
        ASSERT_EQ(rig.view.boxes.size(), 1u);
        EXPECT_EQ(rig.view.boxes[0].icon, MessageIcon::Warning);
        EXPECT_EQ(rig.view.boxes[0].caption, "Błąd parametru");
        EXPECT_EQ(rig.view.boxes[0].text, QString::fromUtf8(c.text));
        // A refusal goes through ShowMessage, unlike the controller's confirmation, which arrives
        // as a notice.
        EXPECT_FALSE(rig.view.boxes[0].notice);
        EXPECT_EQ(rig.C(F1::Edit_Vmax).text, c.speedsRewritten ? "7,000" : "7") << "rewritten before the failure";
        EXPECT_EQ(rig.C(c.red).colour, kColourRed);
        // Red until the next "Zapisz" reaches it.
        rig.tqv.btn_ReadSettingsClick();
        // Delivers the settings the controller sends back, so the colour is checked after the
        // controls have been refilled.
        rig.Drive();
        EXPECT_EQ(rig.C(c.red).colour, kColourRed);
        // The settings refilled every list and group: the next "Zapisz"
        // reaches it and gives it its normal colour.
        if (c.text != tooBig) {
            rig.Save();
            EXPECT_EQ(rig.C(c.red).colour, kColourWindow);
        }
    }
    // In English: the resolution's warning differs from the number's, and a
    // list is named in English.
    ConfigRig rig;
    // Index 1 is English. The three saves below run on one rig, and each must add exactly one box,
    // because the checks at the end address the boxes by position.
    rig.tqv.siLangCombo1Change(1);
    rig.C(F1::RadioButton_EncOFF).checked = false;
    rig.C(F1::RadioButton_EncINKR).checked = true;
    rig.C(F1::Edit_EncResol).text = "";
    rig.Save();
    // With a valid resolution the second save passes the step that stopped the first one and fails
    // at the empty gain.
    rig.C(F1::Edit_EncResol).text = "100";
    rig.C(F1::Edit_KP).text = "";
    rig.Save();
    // The gain is still empty here, yet the third box asks for the unit. The unit is thus checked
    // before the gain, and the first failure ends the save.
    rig.C(F1::ComboBox_Units).index = -1;
    rig.Save();
    ASSERT_EQ(rig.view.boxes.size(), 3u);
    EXPECT_EQ(rig.view.boxes[0].text, "Too high / low value of the parameter");
    EXPECT_EQ(rig.view.boxes[1].text, "Too big/small parameter value");
    EXPECT_EQ(rig.view.boxes[2].text, "Choose the unit.");
    EXPECT_EQ(rig.view.boxes[2].caption, "Parameter error");
    EXPECT_EQ(rig.C(F1::Edit_EncResol).colour, kColourWindow);  // reached again: normal
}

// Hidden for the firmware: an analog mode without selection is not checked
// and goes out as the list's index.
TEST(ConfigTab, HiddenListIsNotChecked) {
    ConfigRig rig;
    // The report's first value, 1.5, makes the tab hide the analog group. The ASSERT after it
    // guards this premise, since a visible list would refuse the save.
    rig.Reply(proto::IdentityReport{1.5f, "old"});
    ASSERT_FALSE(rig.C(F1::GroupBox_Ain).visible);
    rig.C(F1::cb_AINmode).index = -1;
    EXPECT_EQ(rig.Save(), Bytes{236});
    // The empty selection, index -1, becomes 255 when it is stored in one byte.
    EXPECT_EQ(rig.LastBlock()[27], 255);
}

// A save without edits sends what was shown, however few digits the edit
// shows; a changed text is parsed.
TEST(ConfigTab, SecondSaveWithoutEditsSendsTheSameBlock) {
    for (const std::string product : {"TQV962", "KQA-TQV"}) {
        SCOPED_TRACE(product);
        // Not connected yet, so that the settings can be changed before the controller gives its
        // first answer.
        ConfigRig rig(product, false);
        rig.Connect(product, [](sim::ControllerState& s) {
            s.settings.scalingCoefficient = 0.0125f;
            s.settings.minSpeed = 0.0123f;
            s.settings.analogAt0V = 1e-7f;
        });
        // Three decimals turn 0.0125 into "0,013", and the one decimal of a KQA-TQV turns it into
        // "0,0". Parsing these texts would send a wrong coefficient, which is why the exact value
        // has to be remembered next to the text.
        ASSERT_EQ(rig.C(F1::Edit_RevToLinearCoef).text, product == "KQA-TQV" ? "0,0" : "0,013");
        rig.Save();
        const Bytes first = rig.LastBlock();
        EXPECT_EQ(F32At(first, 36), 0.0125f);
        EXPECT_EQ(F32At(first, 5), 0.0123f);
        // The smallest case: 1e-7 rounds to zero in both formats, so it can only survive through
        // the remembered value.
        EXPECT_EQ(F32At(first, 28), 1e-7f);
        rig.Save();
        EXPECT_EQ(rig.LastBlock(), first);
        rig.C(F1::Edit_RevToLinearCoef).text = "0,5";
        rig.Save();
        EXPECT_EQ(F32At(rig.LastBlock(), 36), 0.5f);
        // A settings file wrote the edits: parsed even where they read the same.
        rig.C(F1::Edit_Vmin).text = product == "KQA-TQV" ? "0,0" : "0,012";
        // Drops the remembered values, so the next save reads the text although it matches what
        // was shown before.
        rig.tqv.configTab().ForgetExactValues();
        rig.Save();
        // "0,0" parses as 0 and is raised to the lower limit 0.001. "0,012" is within the range
        // and goes out as 0.012, no longer as the exact 0.0123.
        EXPECT_EQ(F32At(rig.LastBlock(), 5), product == "KQA-TQV" ? 0.001f : 0.012f);
    }
}

// Unplugged: the tab keeps what it showed, "Zapisz" still checks and
// rewrites, and sends nothing without a word.
TEST(ConfigTab, WithoutControllerEditsAreStillChecked) {
    ConfigRig rig;
    rig.sim.Unplug(rig.path);
    rig.Drive();
    ASSERT_EQ(rig.tqv.Connected(), 0);
    rig.C(F1::Edit_Vmax).text = "12000";
    EXPECT_TRUE(rig.Save().empty());
    EXPECT_EQ(rig.C(F1::Edit_Vmax).text, "9999,000");
    // Neither kind of box appears: the value was only limited, not refused, and no controller is
    // there to confirm anything.
    EXPECT_TRUE(rig.view.boxes.empty());
}

// The tests move a bar by writing its value, which triggers nothing, so each step calls the change
// handler itself. On a TQV962 a reading is the percentage of 4 A: 35 % gives 1.4 A, and 100 % is
// written as "4" without decimals.
TEST(ConfigTab, CurrentReadoutsAndTheReducedCurrentRule) {
    ConfigRig rig;  // TQV962: 100 % = 4 A
    rig.C(F1::ScrollBar_Current).value = 35;
    rig.tqv.ScrollBar_CurrentChange();
    EXPECT_EQ(rig.C(F1::Text_Current).text, "1,4");
    rig.C(F1::ScrollBar_Current).value = 100;
    rig.tqv.ScrollBar_CurrentChange();
    EXPECT_EQ(rig.C(F1::Text_Current).text, "4");

    // Dragging the current below the reduced current takes it along.
    rig.C(F1::ScrollBar_RedCurrent).value = 60;
    rig.tqv.ScrollBar_RedCurrentChange();
    // 40 lies below the reduced current of 60, so the handler of the current bar also moves the
    // other bar. Both then stand for 1.6 A.
    rig.C(F1::ScrollBar_Current).value = 40;
    rig.tqv.ScrollBar_CurrentChange();
    EXPECT_EQ(rig.C(F1::ScrollBar_RedCurrent).value, 40);
    EXPECT_EQ(rig.C(F1::Text_RedCurrent).text, "1,6");
    // The reduced current above the current snaps back.
    rig.C(F1::ScrollBar_RedCurrent).value = 70;
    // Here the reduced current is the one that moved, and it gives way: 70 is above the current of
    // 40 and returns to 40. The current bar is never raised to fit.
    rig.tqv.ScrollBar_RedCurrentChange();
    EXPECT_EQ(rig.C(F1::ScrollBar_RedCurrent).value, 40);
    EXPECT_EQ(rig.C(F1::Text_RedCurrent).text, "1,6");

    rig.C(F1::cb_AutoRed).checked = false;
    rig.tqv.cb_AutoRedClick();
    EXPECT_FALSE(rig.C(F1::ScrollBar_RedCurrent).enabled);
    rig.C(F1::cb_AutoRed).checked = true;
    rig.tqv.cb_AutoRedClick();
    EXPECT_TRUE(rig.C(F1::ScrollBar_RedCurrent).enabled);

    // KQA-TQV: no scale, no amperes.
    rig.Connect("KQA-TQV");
    // This model leaves the scale empty, so the handler has nothing to convert a percentage with
    // and writes an empty text.
    rig.C(F1::ScrollBar_Current).value = 20;
    rig.tqv.ScrollBar_CurrentChange();
    EXPECT_EQ(rig.C(F1::Text_Current).text, "");
}

// A connection adapts the scale and the bar's maximum and refreshes the
// readouts and the reduced-current rule, even when the settings report then
// moves neither bar.
TEST(ConfigTab, ModelChangeRefreshesTheCurrents) {
    struct Step {
        const char* model;
        uint8_t current, reduced;  // what the controller reports
    };
    struct Case {
        // The amperes follow the last model: 50 % and 40 % of 3 A are 1.5 and 1.2 on a TQV952. A
        // KQA-TQV allows 80 at most, so reported values of 100 and 90 both end at 80.
        const char* name;
        std::vector<Step> steps;
        int current, reduced;
        const char* amperes;
        const char* reducedAmperes;
    };
    // clang-format off
    const Case cases[] = {
        {"first connection at 5 %", {{"TQV962", 5, 5}}, 5, 5, "0,2", "0,2"},
        {"TQV962 to TQV952 at 50 %", {{"TQV962", 50, 40}, {"TQV952", 50, 40}}, 50, 40, "1,5", "1,2"},
        {"TQV962 100/90 to KQA-TQV", {{"TQV962", 100, 90}, {"KQA-TQV", 100, 90}}, 80, 80, "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts without a controller, so the first step of a row really is the first connection.
        ConfigRig rig("TQV962", false);
        for (const Step& step : c.steps)
            rig.Connect(step.model, [&](sim::ControllerState& s) {
                s.settings.motorCurrent = step.current;
                s.settings.reducedCurrent = step.reduced;
            });
        EXPECT_EQ(rig.C(F1::ScrollBar_Current).value, c.current);
        EXPECT_EQ(rig.C(F1::ScrollBar_RedCurrent).value, c.reduced);
        EXPECT_EQ(rig.C(F1::Text_Current).text, c.amperes);
        EXPECT_EQ(rig.C(F1::Text_RedCurrent).text, c.reducedAmperes);
        rig.Save();
        // Byte 1 is the current and byte 2 the reduced current. `at` throws if no block was
        // received, which fails the row instead of reading beyond the vector.
        EXPECT_LE(rig.LastBlock().at(2), rig.LastBlock().at(1)) << "reduced current above the current sent";
    }
}

TEST(ConfigTab, EncoderRule) {
    // `followersEnabled` covers the four controls in the inner loop, which must switch together
    // when the encoder is turned off or set to incremental.
    struct Case {
        F1 option;
        bool followersEnabled, ssiShown;
    };
    const Case cases[] = {
        {F1::RadioButton_EncOFF, false, false},
        {F1::RadioButton_EncINKR, true, false},
    };
    for (const Case& c : cases) {
        ConfigRig rig;
        for (F1 name : {F1::RadioButton_EncOFF, F1::RadioButton_EncINKR, F1::RadioButton_EncABS})
            rig.C(name).checked = name == c.option;
        rig.tqv.RadioButton_EncModeSelected();
        for (F1 name : {F1::RadioButtonHome2, F1::Edit_EncResol, F1::cb_MotorAutoOff, F1::btn_EncoderTest})
            EXPECT_EQ(rig.C(name).enabled, c.followersEnabled) << texts::NameOf(c.option) << " " << texts::NameOf(name);
        EXPECT_EQ(rig.C(F1::GroupBox_SSI).visible, c.ssiShown);
    }
    // Absolute: the SSI group shows, the test button is enabled, the others stay.
    ConfigRig rig;
    // Mode 0 first disables the dependent controls. The absolute mode then enables the test button
    // again, while the disabled resolution edit shows that the others keep their state.
    rig.Reply(proto::EncoderModeReply{0});
    rig.Reply(proto::EncoderModeReply{2});
    EXPECT_TRUE(rig.C(F1::GroupBox_SSI).visible);
    EXPECT_TRUE(rig.C(F1::btn_EncoderTest).enabled);
    EXPECT_FALSE(rig.C(F1::Edit_EncResol).enabled);

    // Switch-off after blocking is only for work with an encoder.
    rig.Reply(proto::EncoderModeReply{0});
    rig.tqv.cb_MotorAutoOffClick();
    ASSERT_EQ(rig.view.boxes.size(), 1u);
    EXPECT_EQ(rig.view.boxes[0].text, "Tylko dla pracy z enkoderem");
    EXPECT_EQ(rig.view.boxes[0].caption, "Ustawienia");
    // With mode 1 the same click is allowed, so the number of boxes stays at one.
    rig.Reply(proto::EncoderModeReply{1});
    rig.tqv.cb_MotorAutoOffClick();
    EXPECT_EQ(rig.view.boxes.size(), 1u);
}

TEST(ConfigTab, UnitsDecimalsAndHelp) {
    ConfigRig rig;
    rig.C(F1::Edit_Vmax).text = "5,000";
    rig.C(F1::ComboBox_Units).index = 1;
    rig.tqv.ComboBox_UnitsChange();
    EXPECT_EQ(rig.C(F1::Label_SpeedActual).text, "Prędkosc aktualna [mm/s]");
    EXPECT_EQ(rig.C(F1::Label_ConfigAcc).text, "Przyspieszenie [mm/s^2]");
    EXPECT_EQ(rig.C(F1::GroupBox_PosSets).text, "Pozycja zadana [mm]");
    // Choosing a unit changes captions only; the number is neither converted nor reformatted.
    EXPECT_EQ(rig.C(F1::Edit_Vmax).text, "5,000");

    // The position in this list is the number of decimals itself.
    rig.C(F1::ComboBox_Decp).index = 2;
    rig.tqv.ComboBox_DecpChange();
    EXPECT_EQ(rig.tqv.DecimalPlaces, 2);

    rig.tqv.ComboBox_StepDivDropDown();
    const QStringList lines = rig.C(F1::MemoHelp).text.split('\n');
    // The hint and the heading take two lines, and the eight step divisions from 1/2 to 1/64 take
    // one each.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines[0].startsWith("Podpowiedź: Pozwala ustawic podział kroku"));
    EXPECT_EQ(lines[1], "Maksymalne prędkosci w zaleznosci od podzialu kroku");
    EXPECT_EQ(lines[2], "1/2 -> 95 [obr/s]");
    EXPECT_EQ(lines[9], "1/64-> 3 [obr/s]");
    rig.tqv.ComboBox_MotorResolDropDown();
    EXPECT_EQ(rig.C(F1::MemoHelp).text.split('\n').size(), 2);
    EXPECT_TRUE(rig.C(F1::MemoHelp).text.endsWith("zaleca się uruchomic ponownie sterownik."));
}

}  // namespace
}  // namespace tqv

// The configurator's logic: start-up, link display, model adaptation,
// language, the small windows and, end to end, the simulated controller.
#include "tqv/core/configurator.h"

#include <gtest/gtest.h>

#include "test_rig.h"

namespace tqv {
namespace {

using texts::Window;
using Codes = std::vector<uint8_t>;

// Notes windows in the order in which they are opened and closed, and counts the change calls.
// Tests compare the whole vectors, so an extra or repeated window fails them too.
struct ViewRecorder : ConfiguratorView {
    void Changed() override { ++changes; }
    void ShowModal(Window window) override { shown.push_back(window); }
    void CloseWindow(Window window) override { closed.push_back(window); }
    int changes = 0;
    std::vector<Window> shown, closed;
};

struct Rig : testing::SimComputer {
    // Creates the forms but does not start anything, so a test can look at the designed state.
    // Controllers are noticed only after Start has been called.
    Rig() { tqv.FormCreate(QStringLiteral("/opt/tqv")); }
    void Start() {
        tqv.Start();
        Drive();
    }
    // Replaces whatever is plugged in by one device with that product.
    std::string Connect(const std::string& product, size_t outputLength = 65) {
        // The old device is removed and the new one plugged in before the single Drive below, so
        // the configurator handles both changes in one go. The commands that the connection sends
        // stay in sim.writes; a test that counts its own commands clears them first.
        for (const auto& info : sim.Listed()) sim.Unplug(info.path);
        hid::sim::DeviceSpec spec;
        spec.outputLength = outputLength;
        sim.PlugController(product, faults, spec);
        Drive();
        // Returns the path of the device listed last, or an empty string if nothing is listed.
        return sim.Listed().empty() ? std::string() : sim.Listed().back().path;
    }
    // Dereferences the result of Find directly, so it may be asked only for controls that the main
    // window has.
    const Control& C(F1 name) const { return *tqv.Form1.Find(name); }

    // Has to stay above tqv: members are built in the order of their declaration, and tqv receives
    // this view's address in its initializer.
    ViewRecorder view;
    Configurator tqv{sim, &view};
    // Silent controllers show what the connection and the model adaptation
    // do before any reply refills the windows.
    sim::ControllerFaults faults;
};

// A window's form takes that window's identities and no other's.
template <typename WindowFormType, typename Id>
concept Reaches = requires(WindowFormType& form, Id id) {
    // Only has to compile: the concept is true when the form's index operator accepts the identity
    // type.
    form[id];
};
static_assert(Reaches<MainForm, F1> && Reaches<EncoderTestForm, F3>);
// Checked while compiling: giving a form another window's identity must not even build.
static_assert(!Reaches<MainForm, F3> && !Reaches<EncoderTestForm, F1> && !Reaches<ProgressForm, F2>);

// The model reaches only the controls its windows have, by identity; a
// name (a widget's object name) becomes one only through the window's
// table, which knows no other, and nothing is made on the way.
TEST(Configurator, ControlsComeOnlyFromTheWindowsTables) {
    Rig rig;
    MainForm& main = rig.tqv.Form1;
    // Two lookups give the same address, so the operator hands out the stored control and not a
    // copy.
    EXPECT_EQ(&main[F1::ComboBox_Decp], &main[F1::ComboBox_Decp]);
    EXPECT_EQ(main.Find(F1::ComboBox_Decp)->index, 3);
    // A full copy, compared at the end, to show that the failed lookups have not added a control.
    const auto before = main.controls;
    EXPECT_FALSE(texts::IndexOf(Window::Main, "ComboBox_Dcep"));  // misspelt
    EXPECT_FALSE(texts::IndexOf(Window::Main, "Memo_Enc"));       // the encoder test's
    // The table position equals the enum value, so a name found here can be used as an identity
    // directly. The order of the table and of the enum must therefore stay the same.
    EXPECT_EQ(texts::IndexOf(Window::EncoderTest, "Memo_Enc"), static_cast<size_t>(F3::Memo_Enc));
    // One letter short of a real name: a lookup needs the whole name, not just a matching
    // beginning.
    EXPECT_FALSE(texts::IndexOf(Window::Main, "CheckBox_SSI_10bi"));
    EXPECT_TRUE(main.controls == before);
}

// Start is not called, so everything checked here comes from FormCreate alone.
TEST(Configurator, StartUp) {
    Rig rig;
    const Configurator& t = rig.tqv;
    EXPECT_EQ(t.Form1.caption, "TQV-KONFIGURATOR v1.30");
    EXPECT_EQ(t.AppDir, std::filesystem::path("/opt/tqv"));
    // Folder and program file are both built from the directory passed to FormCreate.
    EXPECT_EQ(t.programTab().OpenDialog2Folder, "/opt/tqv/KQ_PROG/build");
    EXPECT_EQ(t.ProgramPath, "/opt/tqv/KQ_PROG/build/program_data.kqp");
    EXPECT_EQ(t.StatusBar[0], t.ProgramPath);
    EXPECT_EQ(t.DecimalPlaces, 3);
    EXPECT_EQ(rig.C(F1::ComboBox_Decp).index, 3);
    EXPECT_FALSE(t.CurrentScale);  // no model has said what 100 % is
    EXPECT_EQ(rig.C(F1::Image_XProfile).picture, 3);
    // Cells are addressed as {column, row}. Column 0 names the tens, so row 1 is registers 50 to
    // 59, and row 0 names pairs of units. Column 5 in row 5 therefore holds registers 98 and 99.
    const auto& cells = rig.C(F1::StringGrid1).cells;
    EXPECT_EQ(cells.at({0, 0}), "Rejestry");
    EXPECT_EQ(cells.at({0, 1}), "50-59");
    EXPECT_EQ(cells.at({0, 5}), "90-99");
    EXPECT_EQ(cells.at({1, 0}), "+ 0-1");
    EXPECT_EQ(cells.at({5, 0}), "+ 8-9");
    // As designed until a controller connects.
    EXPECT_EQ(rig.C(F1::ComboBox_StepDiv).items.size(), 8);
    EXPECT_EQ(rig.C(F1::ComboBox_StepDiv).items.value(rig.C(F1::ComboBox_StepDiv).index), "1/20");
    EXPECT_EQ(rig.C(F1::TextStatus).text, "Brak urządzenia");
    EXPECT_EQ(rig.C(F1::TabSheet4).text, "Sterowanie");
    EXPECT_EQ(t.Connected(), 0);
    EXPECT_FALSE(t.DataTimerEnabled());
    // The start-up must have told the view about changes; how often is left open.
    EXPECT_GT(rig.view.changes, 0);
}

TEST(Configurator, ConnectionStateIsShown) {
    Rig rig;
    // A controller that does not answer keeps later replies from changing what the connection
    // itself has written.
    rig.faults.silent = true;
    rig.Start();
    EXPECT_EQ(rig.tqv.StatusBar[1], "Rozłączony");
    EXPECT_EQ(rig.C(F1::TextStatus).text, "Brak urządzenia");
    EXPECT_EQ(rig.C(F1::TextStatus).colour, kColourRed);

    rig.Connect("TQV962");
    EXPECT_EQ(rig.tqv.StatusBar[1], "Połączony z TQV962");
    EXPECT_EQ(rig.C(F1::TextStatus).text, "Połączony z TQV962");
    EXPECT_EQ(rig.C(F1::TextStatus).colour, kColourLightGreen);
    EXPECT_TRUE(rig.tqv.DataTimerEnabled());

    // Texts fetched afterwards come in the new language.
    rig.tqv.siLangCombo1Change(1);
    // The language was changed while the TQV962 was connected, so a new connection is needed for
    // the status to be written again, this time in English.
    rig.Connect("TQV952");
    EXPECT_EQ(rig.tqv.StatusBar[1], "Connected to TQV952");
    // A device with a product name that is no known model counts as no connection at all.
    rig.Connect("Mouse");
    EXPECT_EQ(rig.tqv.StatusBar[1], "Disconnected");
    EXPECT_EQ(rig.C(F1::TextStatus).text, "No device");
}

// Every row of the model table, for each model alone and in the sequences
// that show what a model leaves for the next.
TEST(Configurator, ModelAdaptation) {
    // One row of what the main window shows after the last model. `scale` is the current in
    // amperes at 100 %, empty for a model without one. The captions are compared in Polish, the
    // language at start-up.
    struct Expect {
        int decimals;
        std::optional<float> scale;
        int currentMax;
        bool startStop, encAbs, vzas, modbusEnabled, encResol, encres;
        int stepEntries;
        QString label9, inStop, afSpeed, encInkr, speedCaption;
    };
    const Expect tqv962{3,
                        4.0f,
                        100,
                        true,
                        true,
                        true,
                        true,
                        true,
                        true,
                        9,
                        "In1",
                        "Stop",
                        "1",
                        "Enkoder inkrementalny",
                        "Prędkosc zadana [obr/s]"};
    const Expect tqv952{3,
                        3.0f,
                        100,
                        true,
                        false,
                        false,
                        true,
                        true,
                        true,
                        8,
                        "EncA",
                        "Stop",
                        "1",
                        "Enkoder inkrementalny",
                        "Prędkosc zadana [obr/s]"};
    // KQA-TQV first: what it leaves unchanged is as designed.
    const Expect kqaFirst{1,
                          std::nullopt,
                          80,
                          false,
                          false,
                          true,
                          false,
                          true,
                          false,
                          8,
                          "In1",
                          "In3",
                          "100",
                          "Enkoder absolutny",
                          "Prędkosc zadana [mm/s]"};
    // After a TQV952 its step list, labels and hidden supply stay.
    const Expect kqaAfter952{1,
                             std::nullopt,
                             80,
                             false,
                             false,
                             false,
                             false,
                             true,
                             false,
                             8,
                             "EncA",
                             "In3",
                             "100",
                             "Enkoder absolutny",
                             "Prędkosc zadana [mm/s]"};
    struct Case {
        const char* name;
        std::vector<std::string> models;
        Expect expect;
    };
    // The sequences matter because a KQA-TQV leaves the step list, the input labels and the supply
    // display untouched. After a TQV962 it therefore shows 9 step entries, after a TQV952 only 8.
    // The last two rows check that the other two models undo all that a KQA-TQV has changed.
    const Case cases[] = {
        {"TQV962", {"TQV962"}, tqv962},
        {"TQV952", {"TQV952"}, tqv952},
        {"KQA-TQV first", {"KQA-TQV"}, kqaFirst},
        {"KQA-TQV after TQV962",
         {"TQV962", "KQA-TQV"},
         {1, std::nullopt, 80, false, false, true, false, true, false, 9, "In1", "In3", "100", "Enkoder absolutny",
          "Prędkosc zadana [mm/s]"}},
        {"KQA-TQV after TQV952", {"TQV952", "KQA-TQV"}, kqaAfter952},
        {"TQV962 after KQA-TQV", {"KQA-TQV", "TQV962"}, tqv962},
        {"TQV952 after KQA-TQV", {"KQA-TQV", "TQV952"}, tqv952},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // Without replies no settings report can select entries or fill edits, so the values below
        // come from the model alone.
        rig.faults.silent = true;
        rig.Start();
        // Only the state after the last model is compared; the earlier ones matter through what
        // they leave behind.
        for (const std::string& model : c.models) rig.Connect(model);
        const Expect& e = c.expect;
        const Configurator& t = rig.tqv;
        EXPECT_EQ(t.DecimalPlaces, e.decimals);
        EXPECT_EQ(rig.C(F1::ComboBox_Decp).index, e.decimals);
        EXPECT_EQ(t.CurrentScale, e.scale);
        EXPECT_EQ(rig.C(F1::ScrollBar_Current).maximum, e.currentMax);
        for (F1 name : {F1::cb_InStartStopMode, F1::cb_AutoSavePos})
            EXPECT_EQ(rig.C(name).visible, e.startStop) << name;
        EXPECT_EQ(rig.C(F1::label_encres).visible, e.encres);
        EXPECT_EQ(rig.C(F1::Edit_EncResol).visible, e.encResol);
        EXPECT_EQ(rig.C(F1::RadioButton_EncABS).visible, e.encAbs);
        EXPECT_EQ(rig.C(F1::Label_Vpower).visible, e.vzas);
        EXPECT_EQ(rig.C(F1::Label_Vzas).visible, e.vzas);
        for (F1 name : {F1::ComboBox_ModbusAdr, F1::ComboBox_MotorResol, F1::Label_MotorResol})
            EXPECT_EQ(rig.C(name).enabled, e.modbusEnabled) << name;
        // Visible for each of the models, so these three have no column in the table.
        for (F1 name : {F1::btn_EncoderTest, F1::LabelTemp, F1::label_UcTemp}) EXPECT_TRUE(rig.C(name).visible);
        const Control& steps = rig.C(F1::ComboBox_StepDiv);
        EXPECT_EQ(steps.items.size(), e.stepEntries);
        if (e.stepEntries == 9) {
            EXPECT_EQ(steps.items.back(), "1/128");
        }
        // A KQA-TQV does not refill the step list, so its selection and entries depend on the
        // model before it and are not compared. The other models refill it and clear the
        // selection; the entry "1/40" exists only in the list of 9.
        if (c.models.back() != "KQA-TQV") {
            EXPECT_EQ(steps.index, -1);  // the settings report selects
            EXPECT_EQ(steps.items.contains("1/40"), e.stepEntries == 9);
        }
        EXPECT_EQ(rig.C(F1::Label9).text, e.label9);
        // The two input labels change as a pair, so one expected text is enough: "In1" goes with
        // "In2", and "EncA" with "EncB".
        EXPECT_EQ(rig.C(F1::Label10).text, e.label9 == "In1" ? "In2" : "EncB");
        EXPECT_EQ(rig.C(F1::LabelInStop).text, e.inStop);
        EXPECT_EQ(rig.C(F1::Edit_AF_Speed).text, e.afSpeed);
        EXPECT_EQ(rig.C(F1::RadioButton_EncINKR).text, e.encInkr);
        EXPECT_EQ(rig.C(F1::GroupBoxSpeedSets).text, e.speedCaption);
    }
}

TEST(Configurator, UnitCaptionsFollowTheModel) {
    Rig rig;
    rig.faults.silent = true;
    rig.Start();
    // This model comes first so that the captions differ from the designed ones. The TQV962
    // afterwards has to write all twelve back and cannot pass by leaving them alone.
    rig.Connect("KQA-TQV");
    const F1 twelve[] = {
        F1::GroupBoxSpeedSets,    F1::GroupBox_PosSets,     F1::Label_SpeedMax,  F1::Label_Acc,
        F1::Label_HomeSpeed,      F1::Label_SpeedActual,    F1::Label_PosActual, F1::Label_PosDest,
        F1::Label_ConfigSpeedMin, F1::Label_ConfigSpeedMax, F1::Label_ConfigAcc, F1::Labe_lAutoFunc1_Speed};
    // The bracket is left open in the search text so that it fits positions, speeds and
    // accelerations alike: [mm], [mm/s] and [mm/s^2].
    for (F1 name : twelve) EXPECT_TRUE(rig.C(name).text.contains("[mm")) << name;
    rig.Connect("TQV962");
    for (F1 name : twelve) EXPECT_TRUE(rig.C(name).text.contains("[obr")) << name;
    EXPECT_EQ(rig.C(F1::Label_PosDest).text, "Pozycja docelowa [obr]");
}

TEST(Configurator, TabsSetTheHelpText) {
    Rig rig;
    const QString designed = rig.C(F1::MemoHelp).text;
    // The configuration tab has no text of its own and leaves the help as it is.
    rig.tqv.PageControl1Change(Tab::TabSheet3);
    EXPECT_EQ(rig.C(F1::MemoHelp).text, designed);
    rig.tqv.PageControl1Change(Tab::TabSheet4);
    EXPECT_TRUE(rig.C(F1::MemoHelp).text.startsWith("Pozwala sprawdzic stan"));
    rig.tqv.PageControl1Change(Tab::TabSheet2);
    EXPECT_TRUE(rig.C(F1::MemoHelp).text.startsWith("Ustawienia komunikacji RS485"));
    rig.tqv.PageControl1Change(Tab::TabSheet1);
    EXPECT_TRUE(rig.C(F1::MemoHelp).text.startsWith("Ustawienia komunikacji RS485"));
    rig.tqv.PageControl1Change(Tab::TabSheet5);
    // The Polish text ends in a space and the English one does not, so the exact comparison also
    // shows which language was used.
    EXPECT_EQ(rig.C(F1::MemoHelp).text, "Program ");
    rig.tqv.siLangCombo1Change(1);
    rig.tqv.PageControl1Change(Tab::TabSheet5);
    EXPECT_EQ(rig.C(F1::MemoHelp).text, "Program");
    rig.tqv.PageControl1Change(Tab::TabSheet4);
    // The English text for this tab is a single space, so the memo looks empty but has been
    // written.
    EXPECT_EQ(rig.C(F1::MemoHelp).text, " ");
}

TEST(Configurator, PollTickResetsTheRxMarkOnlyWhileConnected) {
    Rig rig;
    rig.Start();
    // Coloured by hand, as a received frame would do it, so that the test depends on the tick
    // alone.
    rig.tqv.Form1[F1::EditRx].colour = kColourBlue;
    rig.tqv.DataTimerTimer();
    EXPECT_EQ(rig.C(F1::EditRx).colour, kColourBlue);  // the timer is off
    rig.Connect("TQV962");
    // This tab polls nothing, so the tick's only effect is the reset colour, and the empty list of
    // writes confirms it.
    rig.tqv.PageControl1Change(Tab::TabSheet1);
    // Removes the requests sent on connecting, which would otherwise count as writes of the tick.
    rig.sim.writes.clear();
    rig.tqv.DataTimerTimer();
    EXPECT_EQ(rig.C(F1::EditRx).colour, kColourWindow);
    EXPECT_TRUE(rig.sim.writes.empty());
}

TEST(Configurator, LanguageSwitch) {
    Rig rig;
    rig.faults.silent = true;
    rig.Start();
    // A KQA-TQV replaces several designed captions. A language switch that simply went back to the
    // designed texts would show "Incremental encoder" and [rev/s] and fail below.
    rig.Connect("KQA-TQV");
    rig.tqv.siLangCombo1Change(1);
    EXPECT_EQ(rig.C(F1::siLangCombo1).index, 1);
    EXPECT_EQ(rig.C(F1::TabSheet1).text, "Functions");
    EXPECT_EQ(rig.C(F1::TabSheet3).text, "Configuration");
    EXPECT_EQ(rig.C(F1::TabSheet4).text, "Control");
    EXPECT_EQ(rig.C(F1::TabSheet2).text, "RS485");
    EXPECT_EQ(rig.C(F1::MemoHelp).text, "Help");
    // Captions the translation table holds in Polish only: English of ours.
    EXPECT_EQ(rig.C(F1::TabSheet5).text, "Program");
    EXPECT_EQ(rig.C(F1::Konfiguracja1).text, "Configuration");
    EXPECT_EQ(rig.C(F1::Pomoc1).text, "Help");
    EXPECT_EQ(rig.C(F1::GroupBox3).text, "Default drive parameters");
    EXPECT_EQ(rig.C(F1::btn_SaveConfigSettings).text, "Save");
    EXPECT_EQ(rig.C(F1::BtnR50).text, "R50");
    // The captions the model adaptation wrote are the model's, now in
    // English; not the designed captions.
    EXPECT_EQ(rig.C(F1::RadioButton_EncINKR).text, "Absolute encoder");
    EXPECT_EQ(rig.C(F1::GroupBoxSpeedSets).text, "Set speed [mm/s]");
    EXPECT_EQ(rig.C(F1::GroupBox_PosSets).text, "Target position [mm]");
    // A status the program wrote stays as written.
    const QString status = rig.C(F1::TextStatus).text;
    EXPECT_TRUE(status.startsWith("Połączony z ")) << status.toStdString();
    // Small windows take the language when shown, not before.
    EXPECT_EQ(rig.tqv.Form3.caption, "Konfiguracja - testowanie enkodera");
    // Opening the window is what translates it; until then its caption is still Polish although
    // the main window is English.
    rig.tqv.btn_EncoderTestClick();
    EXPECT_EQ(rig.tqv.Form3.caption, "Encoder test");
    EXPECT_EQ(rig.tqv.Form3.Find(F3::Memo_Enc)->text,
              "Test function lets you specify the correct connection of the encoder\n"
              "The encoder should be mechanical connected with a stepper motor or drive\n \n"
              "After pressing the START button motor perform a full rotation.");
    rig.tqv.siLangCombo1Change(0);
    EXPECT_EQ(rig.C(F1::TabSheet1).text, "Funkcje");
    EXPECT_EQ(rig.C(F1::Konfiguracja1).text, "Konfiguracja");
    EXPECT_EQ(rig.C(F1::GroupBox3).text, "Domyslne parametry napedu");
    EXPECT_EQ(rig.C(F1::RadioButton_EncINKR).text, "Enkoder absolutny");
    EXPECT_EQ(rig.C(F1::GroupBox_PosSets).text, "Pozycja zadana [mm]");
    EXPECT_EQ(rig.C(F1::TextStatus).text, status);
    // The same rule in the other direction: the window stays English after the switch back, until
    // its show handler runs again.
    EXPECT_EQ(rig.tqv.Form3.caption, "Encoder test");
    rig.tqv.Form3_FormShow();
    EXPECT_EQ(rig.tqv.Form3.caption, "Konfiguracja - testowanie enkodera");
}

// In English the unit list and the model adaptation write their captions
// in English; a TQV962 after a KQA-TQV names the incremental option again.
TEST(Configurator, ProgramCaptionsInTheLanguage) {
    Rig rig;
    rig.faults.silent = true;
    rig.Start();
    rig.tqv.siLangCombo1Change(1);
    // Nothing has been written by a model yet, so this is the translated design caption.
    EXPECT_EQ(rig.C(F1::Label_ConfigAcc).text, "Acceleration [rev/s^2]");  // designed
    rig.Connect("KQA-TQV");
    EXPECT_EQ(rig.C(F1::Label_ConfigAcc).text, "Acceleration [mm/s^2]");
    // The list entries the program fills follow the language, each list
    // keeping its selection.
    EXPECT_EQ(rig.C(F1::ComboBox_Units).items, QStringList({"rev.", "mm", "cm", "m"}));
    EXPECT_EQ(rig.C(F1::cb_AINmode).items, QStringList({"Off", "Speed", "Position"}));
    // Replacing the entries must not lose the selection: analog mode 0 stays chosen while its text
    // changes.
    EXPECT_EQ(rig.C(F1::cb_AINmode).index, 0);
    // Writing the index changes the model only, so the handler is called by hand in the next line.
    // The list entry is "rev." with a dot, while the English captions carry "rev" without it.
    rig.tqv.Form1[F1::ComboBox_Units].index = 0;  // "rev."
    rig.tqv.ComboBox_UnitsChange();
    EXPECT_EQ(rig.C(F1::Label_ConfigAcc).text, "Acceleration [rev/s^2]");
    EXPECT_EQ(rig.C(F1::Label_PosDest).text, "Target position [rev]");
    rig.tqv.siLangCombo1Change(0);
    EXPECT_EQ(rig.C(F1::ComboBox_Units).items.front(), "obr.");
    EXPECT_EQ(rig.C(F1::cb_AINmode).items.front(), "Off ");
    // The captions follow the unit chosen in the list, so the dot of "obr." appears here, unlike
    // in the designed and model captions, which read [obr/s].
    EXPECT_EQ(rig.C(F1::Label_ConfigAcc).text, "Przyspieszenie [obr./s^2]");
    EXPECT_EQ(rig.C(F1::Label_PosDest).text, "Pozycja docelowa [obr.]");
    rig.tqv.Form1[F1::ComboBox_Units].index = 2;  // "cm"
    rig.tqv.ComboBox_UnitsChange();
    // The chosen centimetres outlive the language switch: the captions are rebuilt from the
    // selected unit.
    rig.tqv.siLangCombo1Change(1);
    EXPECT_EQ(rig.C(F1::GroupBoxSpeedSets).text, "Set speed [cm/s]");
    // A new connection overrides the unit the user chose, so the captions go from centimetres back
    // to revolutions.
    rig.Connect("TQV962");
    EXPECT_EQ(rig.C(F1::RadioButton_EncINKR).text, "Incremental encoder");
    EXPECT_EQ(rig.C(F1::Label_SpeedMax).text, "Max. speed [rev/s]");
    rig.tqv.siLangCombo1Change(0);
    EXPECT_EQ(rig.C(F1::RadioButton_EncINKR).text, "Enkoder inkrementalny");
    EXPECT_EQ(rig.C(F1::Label_SpeedMax).text, "Prędkosc maks [obr/s]");
}

TEST(Configurator, EncoderTestWindow) {
    Rig rig;
    // The window opens without a started configurator or a connected controller.
    rig.tqv.btn_EncoderTestClick();
    EXPECT_EQ(rig.view.shown, std::vector{Window::EncoderTest});
    EncoderTestForm& f = rig.tqv.Form3;
    EXPECT_TRUE(f.Find(F3::Memo_Enc)->text.startsWith("Funkcja testowania pozwala"));
    // The pulse count stays hidden when the window opens.
    EXPECT_FALSE(f.Find(F3::Edit_EncoderVal)->visible);

    // Without a controller: nothing sent, the text still shown.
    f[F3::Memo_Enc].colour = kColourRed;
    // The memo was coloured red just before, as after a bad verdict. Starting a new test has to
    // clear that colour even if no command can be sent.
    rig.tqv.Form3_btn_EncoderTestClick();
    EXPECT_EQ(f.Find(F3::Memo_Enc)->text, "Test rozpoczęty");
    EXPECT_EQ(f.Find(F3::Memo_Enc)->colour, kColourWindow);
    EXPECT_TRUE(rig.sim.writes.empty());

    rig.Start();
    rig.Connect("TQV952");
    // Drops the two connection requests, so the command of the button is the only one left to
    // compare.
    rig.sim.writes.clear();
    rig.tqv.Form3_btn_EncoderTestClick();
    EXPECT_EQ(rig.sim.Commands(), Codes{219});
    rig.tqv.Form3_JvXPButton1Click();
    EXPECT_EQ(rig.view.closed, std::vector{Window::EncoderTest});
}

TEST(Configurator, AboutAndProgressWindows) {
    Rig rig;
    rig.tqv.Oprogramie1Click();
    const QString first = rig.tqv.Form2.Find(F2::Info)->text;
    // Opening the window a second time has to replace the text; appending would double the five
    // lines and fail the comparison.
    rig.tqv.Oprogramie1Click();
    EXPECT_EQ(rig.tqv.Form2.Find(F2::Info)->text, first);
    const QStringList lines = first.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "TQV-Zevirerudere wersja:  1.30");
    EXPECT_EQ(lines[1], " ");
    EXPECT_TRUE(lines[2].startsWith("Program TQV-KONFIGURATOR"));
    EXPECT_EQ(lines[3], " ");
    EXPECT_EQ(lines[4], "Najnowsze wersje znajdziesz na:  " + suite::ToQString(kAboutWebAddress));
    EXPECT_EQ(rig.view.shown, (std::vector{Window::About, Window::About}));
    rig.tqv.Form2_btn_CloseClick();

    Control& ok = rig.tqv.FormProgress[FP::BtnOK];
    // Enabled in advance, so that the check below proves that showing the window disables the
    // button again.
    ok.enabled = true;
    rig.tqv.siLangCombo1Change(1);
    rig.tqv.FormProgress_FormShow();
    EXPECT_FALSE(ok.enabled);
    EXPECT_EQ(rig.tqv.FormProgress.caption, "Progress");
    const Control& bar = *rig.tqv.FormProgress.Find(FP::ProgressBar);
    EXPECT_EQ(bar.minimum, 0);
    // The bar runs over five steps from 0, whatever range it had before the window was shown.
    EXPECT_EQ(bar.maximum, 5);
    rig.tqv.FormProgress_BtnOKClick();
    EXPECT_EQ(rig.view.closed, (std::vector{Window::About, Window::Progress}));
}

TEST(Configurator, RepliesRouteByTheirUnsignedCode) {
    const std::pair<uint8_t, ReplyRoute> cases[] = {
        {0, ReplyRoute::Ignored},   {255, ReplyRoute::Ignored}, {1, ReplyRoute::Ignored},   {35, ReplyRoute::Display},
        {86, ReplyRoute::Display},  {97, ReplyRoute::Display},  {99, ReplyRoute::Display},  {100, ReplyRoute::Display},
        {87, ReplyRoute::Test},     {90, ReplyRoute::Test},     {91, ReplyRoute::Test},     {106, ReplyRoute::Test},
        {153, ReplyRoute::Notice},  {236, ReplyRoute::Notice},  {214, ReplyRoute::Notice},  {31, ReplyRoute::Program},
        {103, ReplyRoute::Program}, {104, ReplyRoute::Program}, {230, ReplyRoute::Program}, {229, ReplyRoute::Ignored},
        {225, ReplyRoute::Ignored},
    };
    // Codes above 127, such as 153 and 236, would turn negative in a signed byte and miss their
    // route. The code is cast to int in the message because a uint8_t would print as a character.
    for (const auto& [code, route] : cases) EXPECT_EQ(RouteOf(code), route) << int(code);
}

// The note goes to panel 0 (the one that shortens a long text) and speaks
// of that controller only: another one connected puts the program file back.
TEST(Configurator, CommandThatDoesNotFitIsNotedNotSent) {
    Rig rig;
    rig.Start();
    // The first byte of a report is its number, so 63 bytes leave 62 for a command, one less than
    // the 63 of the settings block. The usual 65 leave 64, which is enough.
    rig.Connect("TQV962", 63);
    rig.sim.writes.clear();
    EXPECT_EQ(rig.tqv.Send(proto::SaveAllSettings({})), SendResult::TooLong);
    // The command is dropped as a whole; no shortened report goes out.
    EXPECT_TRUE(rig.sim.writes.empty());
    EXPECT_EQ(rig.tqv.StatusBar[0], "Polecenie 236 nie mieści się w raporcie urządzenia");
    EXPECT_EQ(rig.tqv.StatusBar[2], "");
    rig.Connect("TQV952");
    // A new connection removes the note, and panel 0 shows the program file as it did after
    // start-up.
    EXPECT_EQ(rig.tqv.StatusBar[0], rig.tqv.ProgramPath);
    EXPECT_EQ(rig.tqv.StatusBar[1], "Połączony z TQV952");
    EXPECT_EQ(rig.tqv.StatusBar[2], "");
}

// End to end through the simulated controller.
TEST(Configurator, EndToEnd) {
    // The second length shows that reports are padded to the length the device states and not to a
    // fixed 65 bytes.
    for (size_t outputLength : {size_t{65}, size_t{128}}) {
        SCOPED_TRACE(outputLength);
        Rig rig;
        rig.Start();
        const std::string path = rig.Connect("TQV962", outputLength);
        // The two requests as whole reports.
        ASSERT_EQ(rig.sim.writes.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            // The whole report is compared: number 1, then the command code, then zeros up to the
            // device's length. Code 100 has to go out before 99.
            std::vector<uint8_t> expected(outputLength, 0);
            expected[0] = 1;
            expected[1] = k == 0 ? 100 : 99;
            EXPECT_EQ(rig.sim.writes[k].report, expected);
        }
        // Both answers, 100 and 99, take the display route, so the counter also proves that both
        // requests were answered.
        EXPECT_EQ(rig.tqv.routed[static_cast<size_t>(ReplyRoute::Display)], 2u);

        // The buttons, in their orders.
        rig.sim.writes.clear();
        rig.tqv.btn_ReconnectClick();
        rig.tqv.btn_ReadSettingsClick();
        // The two buttons send the same pair in opposite order: reconnecting asks 100 and then 99,
        // reading the settings asks 99 and then 100.
        EXPECT_EQ(rig.sim.Commands(), (Codes{100, 99, 99, 100}));

        // Poll per tab.
        rig.sim.writes.clear();
        for (Tab tab : {Tab::TabSheet1, Tab::TabSheet2, Tab::TabSheet3, Tab::TabSheet4, Tab::TabSheet5}) {
            rig.tqv.PageControl1Change(tab);
            rig.tqv.DataTimerTimer();
            // Delivers each poll and its answer before the next tab is chosen, so the commands
            // stay in the order of the tabs.
            rig.Drive();
        }
        // Five ticks give only two commands, so three of the tabs poll nothing. The answer to 31
        // is the one that takes the program route.
        EXPECT_EQ(rig.sim.Commands(), (Codes{97, 31}));
        EXPECT_EQ(rig.tqv.routed[static_cast<size_t>(ReplyRoute::Program)], 1u);

        // Unplugged: nothing goes out any more.
        rig.sim.Unplug(path);
        rig.Drive();
        // Cleared after the removal has been handled, so whatever is recorded from here on was
        // sent without a controller.
        rig.sim.writes.clear();
        rig.tqv.DataTimerTimer();
        rig.tqv.btn_ReconnectClick();
        rig.tqv.Form3_btn_EncoderTestClick();
        EXPECT_TRUE(rig.sim.writes.empty());
        EXPECT_EQ(rig.C(F1::TextStatus).colour, kColourRed);
    }
}

TEST(Configurator, SupersededControllerIsIgnoredEndToEnd) {
    Rig rig;
    // Both controllers are present before the start. The one listed last becomes the current one,
    // and its model sets the scale.
    const auto paths = rig.List({{"TQV962"}, {"TQV952"}});
    rig.Start();
    EXPECT_EQ(rig.tqv.ModelName(), "TQV952");
    EXPECT_EQ(rig.tqv.CurrentScale, 3.0f);
    // Both were asked; only the current one's two replies were handled.
    EXPECT_EQ(rig.sim.Commands(paths[0]), (Codes{100, 99}));
    EXPECT_EQ(rig.sim.Commands(paths[1]), (Codes{100, 99}));
    // Two answers, not four: those of the first controller are dropped although it was asked as
    // well.
    EXPECT_EQ(rig.tqv.routed[static_cast<size_t>(ReplyRoute::Display)], 2u);
    // The superseded one speaks up on its own: still ignored.
    rig.sim.ControllerAt(paths[0])->SendReply(rig.sim, paths[0], {236});
    rig.Drive();
    // Code 236 would take the notice route, so a counter still at 0 proves that the report was
    // dropped before routing.
    EXPECT_EQ(rig.tqv.routed[static_cast<size_t>(ReplyRoute::Notice)], 0u);
    // Commands go to the current one only.
    rig.sim.writes.clear();
    rig.tqv.btn_ReconnectClick();
    EXPECT_TRUE(rig.sim.Commands(paths[0]).empty());
    EXPECT_EQ(rig.sim.Commands(paths[1]), (Codes{100, 99}));
}

}  // namespace
}  // namespace tqv

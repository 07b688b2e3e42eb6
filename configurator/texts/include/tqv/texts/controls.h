// Every control of TQV's four windows, as one table: its window, its object
// name and its kind. The windows are built from it, the binder walks it and
// the model reaches its controls through the identities it declares
// (F1::Edit_Vmax for the main window's "Edit_Vmax", FP:: for the progress
// window, F2:: for the about window, F3:: for the encoder test), so a
// misspelt or missing control is a compile error and no lookup can make up
// a control that the windows do not have. The captions, list entries, help
// bindings and tool tips name only controls of this table (checked when
// they are compiled).
#pragma once

#include "tqv/texts/texts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// One line per control: X(object name, Kind), in the order the window
// builds them.
// clang-format off
#define TQV_FORM1_CONTROLS(X) \
    X(MainMenu1, MenuBar) \
    X(Konfiguracja1, Menu) \
    X(Odczytajzpliku1, MenuItem) \
    X(Zapiszdopliku1, MenuItem) \
    X(Pomoc1, Menu) \
    X(Oprogramie1, MenuItem) \
    X(Form1_Client, Panel) \
    X(PageControl1, PageControl) \
    X(TabSheet5, Tab) \
    X(GroupBox_Programming, Group) \
    X(Label_ProgSize, Label) \
    X(EditProgSize, Edit) \
    X(Label_ModulNumer, Label) \
    X(ComboBoxModulNumer, List) \
    X(Label_ProgMemory, Label) \
    X(EditProgMemory, Edit) \
    X(Label_FileNameCaption, Label) \
    X(LabelFileName, Label) \
    X(btn_ProgOpen, Button) \
    X(btn_SaveProg, Button) \
    X(btn_SendProg, Button) \
    X(JvXPButton3, Button) \
    X(btn_MlProg, Button) \
    X(MemoProgram, Memo) \
    X(GroupBox_ProgramControl, Group) \
    X(Edit_ProgramStatus, Edit) \
    X(btn_ProgStart, Button) \
    X(btn_StopProg, Button) \
    X(btn_ProgPause, Button) \
    X(GroupBox_UserRegSet, Group) \
    X(BtnR50, Button) \
    X(editR50, Edit) \
    X(btnR52, Button) \
    X(editR52, Edit) \
    X(btnR54, Button) \
    X(editR54, Edit) \
    X(btnR56, Button) \
    X(editR56, Edit) \
    X(btnR58, Button) \
    X(editR58, Edit) \
    X(btnR60, Button) \
    X(editR60, Edit) \
    X(btnR62, Button) \
    X(editR62, Edit) \
    X(btnR64, Button) \
    X(editR64, Edit) \
    X(btnR66, Button) \
    X(editR66, Edit) \
    X(btnR68, Button) \
    X(editR68, Edit) \
    X(btnR70, Button) \
    X(editR70, Edit) \
    X(btnR72, Button) \
    X(editR72, Edit) \
    X(BtnR74, Button) \
    X(editR74, Edit) \
    X(BtnR76, Button) \
    X(editR76, Edit) \
    X(BtnR78, Button) \
    X(editR78, Edit) \
    X(BtnR80, Button) \
    X(editR80, Edit) \
    X(BtnR82, Button) \
    X(editR82, Edit) \
    X(BtnR84, Button) \
    X(editR84, Edit) \
    X(BtnR86, Button) \
    X(editR86, Edit) \
    X(BtnR88, Button) \
    X(editR88, Edit) \
    X(BtnR90, Button) \
    X(editR90, Edit) \
    X(BtnR92, Button) \
    X(editR92, Edit) \
    X(BtnR94, Button) \
    X(editR94, Edit) \
    X(BtnR96, Button) \
    X(editR96, Edit) \
    X(btn_ReadUserReg, Button) \
    X(btn_saveUserReg, Button) \
    X(TabSheet4, Tab) \
    X(GroupBox_Inputs, Group) \
    X(Label_InRun, Label) \
    X(Edit_Run, Edit) \
    X(Btn_SimRUN, Button) \
    X(LabelInStop, Label) \
    X(Edit_StopIn3, Edit) \
    X(Btn_SimSTOP, Button) \
    X(Label9, Label) \
    X(Edit_In1, Edit) \
    X(Btn_SimIN1, Button) \
    X(Label10, Label) \
    X(Edit_In2, Edit) \
    X(Btn_SimIN2, Button) \
    X(Label_InHome1, Label) \
    X(Edit_Home1, Edit) \
    X(Btn_SimHOME1, Button) \
    X(Label_InHome2, Label) \
    X(Edit_Home2, Edit) \
    X(Btn_SimHOME2, Button) \
    X(GroupBox_Outputs, Group) \
    X(Label_Out1, Label) \
    X(Edit_Out1, Edit) \
    X(btn_ChangeOut1, Button) \
    X(Label_Out2, Label) \
    X(Edit_Out2, Edit) \
    X(btn_ChangeOut2, Button) \
    X(GroupBox_DriveStatus, Group) \
    X(Edit_MotorStatus, Edit) \
    X(GroupBox_Readings, Group) \
    X(Text_Xact, Edit) \
    X(Label_PosActual, Label) \
    X(Text_Vact, Edit) \
    X(Label_SpeedActual, Label) \
    X(Text_Xdest, Edit) \
    X(Label_PosDest, Label) \
    X(label_UcTemp, Label) \
    X(LabelTemp, Label) \
    X(Label_Vain, Label) \
    X(Label_AinCaption, Label) \
    X(Label_Vzas, Label) \
    X(Label_Vpower, Label) \
    X(Label_EncRAW, Label) \
    X(Label_Encoder, Label) \
    X(GroupBox_Control, Group) \
    X(Btn_MotorEnable, Button) \
    X(btn_MotorDisable, Button) \
    X(btn_ResetPos, Button) \
    X(btn_MotorStop, Button) \
    X(GroupBox_HomeSet, Group) \
    X(Label_HomeSpeed, Label) \
    X(Edit_HomeSpeed, Edit) \
    X(btn_Home, Button) \
    X(GroupBoxSpeedSets, Group) \
    X(Edit_Vdest, Edit) \
    X(btn_SetVdest1, Button) \
    X(Edit_Vdest2, Edit) \
    X(btn_SetVdest2, Button) \
    X(GroupBox_PosSets, Group) \
    X(Edit_Xdest, Edit) \
    X(btn_SetXdest1, Button) \
    X(Edit_Xdest2, Edit) \
    X(btn_SetXdest2, Button) \
    X(GroupBox_PosRelSet, Group) \
    X(Edit_Xmove1, Edit) \
    X(btn_SetXmove1, Button) \
    X(Edit_Xmove2, Edit) \
    X(btn_SetXmove2, Button) \
    X(GroupBox_MoveParameters, Group) \
    X(Label_SpeedMax, Label) \
    X(Edit_SetVmax, Edit) \
    X(Label_Acc, Label) \
    X(Edit_SetAcc, Edit) \
    X(btn_SetMoveParam, Button) \
    X(GroupBox_Profile, Group) \
    X(Image_XProfile, Image) \
    X(Label_TimeAccDec, Label) \
    X(Label_CzasRozpHam, Label) \
    X(Label_Time, Label) \
    X(Label_CzasCalk, Label) \
    X(Label_DistAccDec, Label) \
    X(Label_DrogaRozpHam, Label) \
    X(TabSheet3, Tab) \
    X(GroupBox3, Group) \
    X(Label_Current, Label) \
    X(ScrollBar_Current, ScrollBar) \
    X(Text_Current, Edit) \
    X(cb_AutoRed, CheckBox) \
    X(ScrollBar_RedCurrent, ScrollBar) \
    X(Text_RedCurrent, Edit) \
    X(Label_StepDiv, Label) \
    X(ComboBox_StepDiv, List) \
    X(Label_MotorResol, Label) \
    X(ComboBox_MotorResol, List) \
    X(GroupBox2, Group) \
    X(Label_ConfigSpeedMin, Label) \
    X(Edit_Vmin, Edit) \
    X(Label_ConfigSpeedMax, Label) \
    X(Edit_Vmax, Edit) \
    X(Label_ConfigAcc, Label) \
    X(Edit_Amax, Edit) \
    X(GroupBox_Encoder, Group) \
    X(RadioButton_EncOFF, RadioButton) \
    X(RadioButton_EncINKR, RadioButton) \
    X(RadioButton_EncABS, RadioButton) \
    X(label_encres, Label) \
    X(btn_EncoderTest, Button) \
    X(Edit_EncResol, Edit) \
    X(GroupBox_SSI, Group) \
    X(CheckBox_SSI_8bit, RadioButton) \
    X(CheckBox_SSI_10bit, RadioButton) \
    X(CheckBox_SSI_12bit, RadioButton) \
    X(GroupBox_Homing, Group) \
    X(RadioButtonHome0, RadioButton) \
    X(RadioButtonHome1, RadioButton) \
    X(RadioButtonHome2, RadioButton) \
    X(GroupBox_Ain, Group) \
    X(Label_AinMode, Label) \
    X(cb_AINmode, List) \
    X(Label_AinMin, Label) \
    X(Edit_AinMin, Edit) \
    X(Label_AinMax, Label) \
    X(Edit_AinMax, Edit) \
    X(btn_SaveConfigSettings, Button) \
    X(btn_Reconnect, Button) \
    X(JvXPButton1, Button) \
    X(ComboBox_Decp, List) \
    X(GroupBox_Other, Group) \
    X(cb_HomeAsLimitSwitch, CheckBox) \
    X(cb_InStartStopMode, CheckBox) \
    X(cb_MotorAutoOff, CheckBox) \
    X(cb_AutoSavePos, CheckBox) \
    X(Label2, Label) \
    X(Label26, Label) \
    X(Edit_RevToLinearCoef, Edit) \
    X(ComboBox_Units, List) \
    X(Label12, Label) \
    X(Edit_KP, Edit) \
    X(TabSheet2, Tab) \
    X(GroupBox_ModbusParams, Group) \
    X(Label_ModbusAdr, Label) \
    X(ComboBox_ModbusAdr, List) \
    X(btn_SaveParamModbus, Button) \
    X(Label_MBusRate, Label) \
    X(ComboBox_MBusRate, List) \
    X(btn_ReadSettings, Button) \
    X(Label_Parity, Label) \
    X(GroupBox_ModbusPreview, Group) \
    X(CheckBox_ModbusPrev, CheckBox) \
    X(EditRx, Edit) \
    X(Label_FrameCount, Label) \
    X(EditMbusFrameCnt, Edit) \
    X(MemoMbusTrans, Memo) \
    X(btn_MbusPrevievClear, Button) \
    X(UserRegisters, Group) \
    X(StringGrid1, Grid) \
    X(RadioButton_REAL, RadioButton) \
    X(RadioButton_DWORD, RadioButton) \
    X(btn_ReadUserRegister, Button) \
    X(Label_SelectedReg, Label) \
    X(LabelSelectUserReg, Label) \
    X(Label_RegValue, Label) \
    X(Label_REGVAL, Label) \
    X(btn_DispUserRegi, Button) \
    X(btn_DispModbusReg, Button) \
    X(TabSheet1, Tab) \
    X(Label_FunctionsCaption, Label) \
    X(Panel1, Panel) \
    X(Label_AutoFunc1, Label) \
    X(Image1, Image) \
    X(Labe_lAutoFunc1_Speed, Label) \
    X(Edit_AF_Speed, Edit) \
    X(Label_AutoFunc1_Wait1, Label) \
    X(Edit_AF_Wait1, Edit) \
    X(Label_AutoFunc1_Wait2, Label) \
    X(Edit_AF_Wait2, Edit) \
    X(Edit_AF_Ain, CheckBox) \
    X(btn_MotionFunctionSet, Button) \
    X(TextStatus, Edit) \
    X(siLangCombo1, List) \
    X(JvXPButton4, Button) \
    X(MemoHelp, Memo) \
    X(ListBox1, ListBox) \
    X(StatusBar, StatusBar) \
    X(StatusBar_Panel0, Label) \
    X(StatusBar_Panel1, Label) \
    X(StatusBar_Panel2, Label) \
    X(DataTimer, Timer) \
    X(OpenDialog2, FileFilter) \
    X(SaveDialog1, FileFilter) \
    X(SaveDialog_Config, FileFilter) \
    X(OpenDialog_Config, FileFilter)

// The first line passes one word as both name and kind. They do not clash, because the name
// becomes FP::ProgressBar and the kind Kind::ProgressBar. A new line needs a backslash at its end
// unless it is the last; without one the list stops there.
#define TQV_FORM_PROGRESS_CONTROLS(X) \
    X(ProgressBar, ProgressBar) \
    X(Message, Edit) \
    X(BtnOK, Button)

// The place of a line is its number: Info is 0, Image2 is 1 and btn_Close is 2, both as enumerator
// and as index into kForm2Controls.
#define TQV_FORM2_CONTROLS(X) \
    X(Info, Memo) \
    X(Image2, Image) \
    X(btn_Close, Button)

// btn_EncoderTest and JvXPButton1 stand in the main window's list too. An object name is therefore
// unique only within its window, and a lookup by name always needs the window with it.
#define TQV_FORM3_CONTROLS(X) \
    X(Memo_Enc, Memo) \
    X(Label_EncoderVal, Label) \
    X(Edit_EncoderVal, Edit) \
    X(btn_EncoderTest, Button) \
    X(JvXPButton1, Button)

// clang-format on

namespace tqv::texts {

// Drops the kind and keeps the bare name, so each table line becomes one enumerator. The comma
// left after the last one is allowed in an enumeration.
#define TQV_CONTROL_ENUMERATOR(name, kind) name,
// No enumerator has a value of its own, so they count up from 0 in table order: MainMenu1 is 0,
// Konfiguracja1 is 1. Inserting or moving a line renumbers those after it, so a number kept
// outside the program would then mean another control. A name listed twice in one window does not
// compile.
enum class F1 : uint16_t { TQV_FORM1_CONTROLS(TQV_CONTROL_ENUMERATOR) };
enum class FP : uint16_t { TQV_FORM_PROGRESS_CONTROLS(TQV_CONTROL_ENUMERATOR) };
enum class F2 : uint16_t { TQV_FORM2_CONTROLS(TQV_CONTROL_ENUMERATOR) };
// Being scoped, F3::btn_EncoderTest and F1::btn_EncoderTest are different types with different
// values, and neither can be passed for the other by mistake.
enum class F3 : uint16_t { TQV_FORM3_CONTROLS(TQV_CONTROL_ENUMERATOR) };
#undef TQV_CONTROL_ENUMERATOR

// One control of a window.
struct ControlEntry {
    // Views a string literal made from the table line, so it stays valid for the whole run and may
    // be kept without a copy.
    std::string_view name;  // the widget's object name
    // Go by this and not by the name's prefix: CheckBox_SSI_8bit is a RadioButton and Edit_AF_Ain
    // a CheckBox. No table line uses Kind::Window, so a window's own caption has no identity and
    // is reached only by window and name.
    Kind kind;
};

namespace detail {
// Spells the name as text with # and looks the second word up in Kind, so X(BtnOK, Button) gives
// {"BtnOK", Kind::Button}. A kind that Kind does not declare fails to compile.
#define TQV_CONTROL_ENTRY(name, kind) ControlEntry{#name, Kind::kind},
// Expanded from the same list as F1, which is what keeps entry and enumerator at the same
// position; an entry added here by hand would break that. As an inline variable it is one array
// for the whole program, so spans and references into it agree between source files.
inline constexpr ControlEntry kForm1Controls[] = {TQV_FORM1_CONTROLS(TQV_CONTROL_ENTRY)};
inline constexpr ControlEntry kFormProgressControls[] = {TQV_FORM_PROGRESS_CONTROLS(TQV_CONTROL_ENTRY)};
inline constexpr ControlEntry kForm2Controls[] = {TQV_FORM2_CONTROLS(TQV_CONTROL_ENTRY)};
inline constexpr ControlEntry kForm3Controls[] = {TQV_FORM3_CONTROLS(TQV_CONTROL_ENTRY)};
#undef TQV_CONTROL_ENTRY
}  // namespace detail

// The window's controls; an identity's enumerator is its index here.
constexpr std::span<const ControlEntry> Controls(Window window) {
    // There is no default, so compilers that check switches over enumerations can warn when a new
    // Window value has no case here.
    switch (window) {
    case Window::Main:
        // The array turns into a span that carries its length, so callers see the right count
        // after the table grows; nothing is copied.
        return detail::kForm1Controls;
    case Window::Progress:
        return detail::kFormProgressControls;
    case Window::About:
        return detail::kForm2Controls;
    case Window::EncoderTest:
        return detail::kForm3Controls;
    }
    // Reached only by a value that is none of the four windows, such as a cast number. The span is
    // then empty, and IndexOf finds nothing in it.
    return {};
}

// The index of the window's control of that object name; nothing for a
// name the window has no control of.
constexpr std::optional<size_t> IndexOf(Window window, std::string_view name) {
    const auto table = Controls(window);
    // Compares whole names in table order, with case: "BtnR50" is found in the main window but
    // "btnR50" is not, although its neighbour is spelt "btnR52".
    const auto it = std::ranges::find(table, name, &ControlEntry::name);
    // Nothing found is kept apart from index 0, which is a real control (MainMenu1 in the main
    // window), so callers must test the optional itself and not its number.
    if (it == table.end()) return std::nullopt;
    // The distance from the table's start equals the enumerator's value: "btn_EncoderTest" in
    // Window::EncoderTest gives 3, the value of F3::btn_EncoderTest.
    return static_cast<size_t>(it - table.begin());
}

// A control's identity: its window's enumeration.
template <typename Id>
concept ControlId =
    std::is_same_v<Id, F1> || std::is_same_v<Id, FP> || std::is_same_v<Id, F2> || std::is_same_v<Id, F3>;

// Nothing in the call lets the compiler deduce Id, so it has to be written out: WindowOf<F2>().
template <ControlId Id>
constexpr Window WindowOf() {
    // The last branch names no type; it stands for F3 only because ControlId admits just these
    // four. A fifth enumeration added to the concept without a branch here would quietly count as
    // EncoderTest.
    if constexpr (std::is_same_v<Id, F1>)
        return Window::Main;
    else if constexpr (std::is_same_v<Id, FP>)
        return Window::Progress;
    else if constexpr (std::is_same_v<Id, F2>)
        return Window::About;
    else
        return Window::EncoderTest;
}

// The reference points into the static table and not into the temporary span, so it stays valid
// after the call.
template <ControlId Id>
constexpr const ControlEntry& EntryOf(Id id) {
    // FP::BtnOK selects the Progress table and index 2, which holds {"BtnOK", Kind::Button}. The
    // index is not checked: every named enumerator is in range, but a number cast to Id may not
    // be.
    return Controls(WindowOf<Id>())[static_cast<size_t>(id)];
}

// The reverse of IndexOf: looking this name up in WindowOf<Id>() gives the enumerator's own number
// again.
template <ControlId Id>
constexpr std::string_view NameOf(Id id) {
    return EntryOf(id).name;
}

// The designed caption and list entries of a control by its identity (the
// model's way to them: a misspelt control does not compile).
template <ControlId Id>
const CaptionEntry* FindCaption(Id id) {
    // Only the control's existence is settled at compile time. The caption is looked up by name at
    // run time, and the result is nullptr for a control that has no caption, so check it before
    // use.
    return FindCaption(WindowOf<Id>(), NameOf(id));
}

// ControlId keeps this apart from the overload in texts.h that takes a Window and a name, since
// Window is not one of the four identities.
template <ControlId Id>
std::string_view Caption(Id id, Language language) {
    // Empty for a control without a caption, which looks the same as a caption that is itself
    // empty; FindCaption tells the two apart.
    return Caption(WindowOf<Id>(), NameOf(id), language);
}

template <ControlId Id>
std::span<const std::string_view> Items(Id id, Language language = Language::Polish) {
    // A control without designed entries gives an empty span, not an error. The default language
    // above repeats the one of the overload called here; change both together, or the same list
    // would answer differently by identity and by name.
    return Items(WindowOf<Id>(), NameOf(id), language);
}

}  // namespace tqv::texts

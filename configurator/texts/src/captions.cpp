// The designed captions of TQV's windows, keyed by window and object name,
// exactly as the windows show them (trailing and double blanks included).
// Both(): the translation tables hold the caption in both languages.
// .Ours(): the tables hold it in Polish only; the English is ours, short
// enough for the control's place. Pl() without it: the text reads the same
// in either language.
//
// Captions that the program rewrites at run time (the unit captions, the
// model's labels) hold their designed text here; the program's own writes
// are not this table's business.
#include <algorithm>
#include <array>

#include "tqv/texts/controls.h"
#include "tqv/texts/texts.h"

namespace tqv::texts {
namespace {

// The three flags at the end say, in order, that the English comes from the translation tables,
// that the window itself names the control, and that the English is ours. A row built here must
// not be chained with .Ours(), because an entry is never both given and ours; the tests check this
// for every row.
constexpr CaptionEntry Both(Window w, std::string_view control, Kind kind, std::string_view pl, std::string_view en) {
    return {w, control, kind, pl, en, true, true, false};
}

// The English stays empty and both English flags stay false until .Ours() is chained. Without it
// Text() falls back to the Polish, so "RS485" or "R50" is stored once and reads the same after a
// language switch. A text that does differ between the languages therefore needs .Ours(), or the
// Polish shows up in the English window.
constexpr CaptionEntry Pl(Window w, std::string_view control, Kind kind, std::string_view pl) {
    return {w, control, kind, pl, {}, false, true, false};
}

// A control the window's description leaves unnamed: the name is ours.
constexpr CaptionEntry Unnamed(Window w, std::string_view control, Kind kind, std::string_view pl,
                               std::string_view en = {}) {
    // The first flag is worked out from the text: an English passed here counts as given by the
    // translation tables, as for Label_EncoderVal. A row whose English is ours leaves the argument
    // out and chains .Ours(), as GroupBox_Inputs does. The second flag is false because the
    // window's description has no such name, so the name cannot be used to find the control there.
    return {w, control, kind, pl, en, !en.empty(), false, false};
}

// Each row carries its window, and NamesControls() looks the name up in that window, not in the
// one whose table holds the row. A wrong alias mostly fails the build, but not where both windows
// have a control of the same name and kind, such as btn_EncoderTest; the test that compares each
// row's window with its table catches that case.
constexpr Window M = Window::Main;
using K = Kind;

// Lookups go by name, so the grouping by tab is for the reader and rows may be moved freely. The
// kind has to match the control table and not the sound of the name: CheckBox_SSI_8bit is a radio
// button and Edit_AF_Ain a check box. The Polish text must stay exactly as designed, since a
// caption with English of ours follows a language switch only while it still shows this text. In a
// file filter only the part before the bar is wording; the part after it is the pattern that
// selects files.
constexpr auto kMain = std::to_array<CaptionEntry>({
    // Menu.
    Unnamed(M, "Konfiguracja1", K::Menu, "Konfiguracja").Ours("Configuration"),
    Pl(M, "Odczytajzpliku1", K::MenuItem, "Odczytaj ustawienia z pliku").Ours("Read settings from file"),
    Pl(M, "Zapiszdopliku1", K::MenuItem, "Zapisz ustawienia do pliku").Ours("Save settings to file"),
    Unnamed(M, "Pomoc1", K::Menu, "Pomoc").Ours("Help"),
    Pl(M, "Oprogramie1", K::MenuItem, "O programie").Ours("About program"),
    // Tabs, help pane, status and the STOP button outside the tabs.
    Both(M, "TabSheet1", K::Tab, "Funkcje", "Functions"),
    Pl(M, "TabSheet2", K::Tab, "RS485"),
    Both(M, "TabSheet3", K::Tab, "Konfiguracja", "Configuration"),
    Both(M, "TabSheet4", K::Tab, "Sterowanie", "Control"),
    Pl(M, "TabSheet5", K::Tab, "Program").Ours("Program"),
    Both(M, "MemoHelp", K::Memo, "Pomoc", "Help"),
    Pl(M, "TextStatus", K::Edit, "Brak urządzenia").Ours("No device"),
    Pl(M, "JvXPButton4", K::Button, "STOP"),

    // Tab "Sterowanie": inputs and outputs.
    Unnamed(M, "GroupBox_Inputs", K::Group, "Stan wejsc").Ours("Inputs"),
    Pl(M, "Edit_Run", K::Edit, "Off"),
    Pl(M, "Edit_StopIn3", K::Edit, "Off"),
    Pl(M, "Edit_Home1", K::Edit, "Off"),
    Pl(M, "Edit_Home2", K::Edit, "Off"),
    Pl(M, "Edit_In1", K::Edit, "Off"),
    Pl(M, "Edit_In2", K::Edit, "Off"),
    Pl(M, "Btn_SimRUN", K::Button, "X"),
    Pl(M, "Btn_SimSTOP", K::Button, "X"),
    Pl(M, "Btn_SimIN1", K::Button, "X"),
    Pl(M, "Btn_SimIN2", K::Button, "X"),
    Pl(M, "Btn_SimHOME1", K::Button, "X"),
    Pl(M, "Btn_SimHOME2", K::Button, "X"),
    Unnamed(M, "GroupBox_Outputs", K::Group, "Stan wyjsc").Ours("Outputs"),
    Pl(M, "btn_ChangeOut1", K::Button, "X"),
    Pl(M, "btn_ChangeOut2", K::Button, "X"),
    // Drive status and readings. The captions of the labels beside the
    // readings (temperature, supply, profile figures) are named after the
    // readings they stand with.
    Unnamed(M, "GroupBox_DriveStatus", K::Group, "Status napędu").Ours("Drive status"),
    Unnamed(M, "GroupBox_Readings", K::Group, "Odczyty").Ours("Readings"),
    Pl(M, "Label_PosActual", K::Label, "Pozycja aktualna").Ours("Actual position"),
    Pl(M, "Label_SpeedActual", K::Label, "Prędkosc aktualna").Ours("Actual speed"),
    Pl(M, "Label_PosDest", K::Label, "Pozycja zadana").Ours("Target position"),
    Pl(M, "LabelTemp", K::Label, "Temperatura:").Ours("Temperature:"),
    Unnamed(M, "Label_AinCaption", K::Label, "We. 0-10V:").Ours("In. 0-10V:"),
    Pl(M, "Label_Vpower", K::Label, "Napięcie zas.:").Ours("Supply:"),
    Pl(M, "Label_Encoder", K::Label, "Enkoder:").Ours("Encoder:"),
    // Manual control.
    Unnamed(M, "GroupBox_Control", K::Group, "Sterowanie").Ours("Control"),
    Pl(M, "Btn_MotorEnable", K::Button, "Driver ON"),
    Pl(M, "btn_MotorDisable", K::Button, "Driver OFF"),
    Pl(M, "btn_ResetPos", K::Button, "Reset pozycji").Ours("Reset position"),
    Pl(M, "btn_MotorStop", K::Button, "STOP"),
    Pl(M, "GroupBoxSpeedSets", K::Group, "Prędkosc zadana [obr/s]").Ours("Set speed [rev/s]"),
    Pl(M, "btn_SetVdest1", K::Button, "Ustaw").Ours("Set"),
    Pl(M, "btn_SetVdest2", K::Button, "Ustaw").Ours("Set"),
    Pl(M, "GroupBox_PosSets", K::Group, "Pozycja absolutna [obr]").Ours("Absolute position [rev]"),
    Pl(M, "btn_SetXdest1", K::Button, "Ustaw").Ours("Set"),
    Pl(M, "btn_SetXdest2", K::Button, "Ustaw").Ours("Set"),
    Pl(M, "GroupBox_PosRelSet", K::Group, "Pozycja relatywna [obr]").Ours("Relative position [rev]"),
    Pl(M, "btn_SetXmove1", K::Button, "Ustaw").Ours("Set"),
    Pl(M, "btn_SetXmove2", K::Button, "Ustaw").Ours("Set"),
    Unnamed(M, "GroupBox_HomeSet", K::Group, "Bazowanie").Ours("Homing"),
    Pl(M, "Label_HomeSpeed", K::Label, "Prędkosc [obr/sek]").Ours("Speed [rev/s]"),
    Pl(M, "btn_Home", K::Button, "Bazuj").Ours("Home"),
    Pl(M, "GroupBox_MoveParameters", K::Group, "Parametry ruchu").Ours("Motion parameters"),
    Pl(M, "Label_SpeedMax", K::Label, "Prędkosc maks [obr/s]").Ours("Max. speed [rev/s]"),
    Pl(M, "Label_Acc", K::Label, "Przyspieszenie [obr/sek2]").Ours("Acceleration [rev/s^2]"),
    Pl(M, "btn_SetMoveParam", K::Button, "Ustaw").Ours("Set"),
    Unnamed(M, "GroupBox_Profile", K::Group, "Trajektoria ruchu- podgląd").Ours("Motion profile - preview"),
    Pl(M, "Label_CzasRozpHam", K::Label, "Czas rozp./hamowania:").Ours("Acc./dec. time:"),
    Pl(M, "Label_CzasCalk", K::Label, "Czas całkowity.:").Ours("Total time:"),
    Pl(M, "Label_DrogaRozpHam", K::Label, "Droga rozp./hamowania:").Ours("Acc./dec. distance:"),

    // Tab "Konfiguracja": drive.
    Pl(M, "GroupBox3", K::Group, "Domyslne parametry napedu").Ours("Default drive parameters"),
    Unnamed(M, "Label_Current", K::Label, "Prąd maksymalny [A]").Ours("Maximum current [A]"),
    Pl(M, "cb_AutoRed", K::CheckBox, "Auto redukcja prądu [A]").Ours("Auto current reduction [A]"),
    Unnamed(M, "Label_StepDiv", K::Label, "Podział kroku").Ours("Step division"),
    Pl(M, "Label_MotorResol", K::Label, "Skok silnika").Ours("Motor step"),
    // Default motion: the labels carry the revolution unit until the model
    // or the unit list sets them.
    Pl(M, "GroupBox2", K::Group, "Domyslne parametry ruchu").Ours("Default motion parameters"),
    Pl(M, "Label_ConfigSpeedMin", K::Label, "Prędkosc min. [obr/s]").Ours("Min. speed [rev/s]"),
    Pl(M, "Label_ConfigSpeedMax", K::Label, "Prędkosc maks.[obr/s]").Ours("Max. speed [rev/s]"),
    Pl(M, "Label_ConfigAcc", K::Label, "Przyspieszenie [obr/s^2]").Ours("Acceleration [rev/s^2]"),
    // Encoder.
    Pl(M, "GroupBox_Encoder", K::Group, "Enkoder").Ours("Encoder"),
    Pl(M, "RadioButton_EncOFF", K::RadioButton, "Brak enkodera").Ours("No encoder"),
    Pl(M, "RadioButton_EncINKR", K::RadioButton, "Enkoder inkrementalny").Ours("Incremental encoder"),
    Pl(M, "RadioButton_EncABS", K::RadioButton, "Enkoder absolutny (SSI)").Ours("Absolute encoder (SSI)"),
    Pl(M, "label_encres", K::Label, "Rozdzielczosc enkodera:").Ours("Encoder resolution:"),
    Pl(M, "CheckBox_SSI_8bit", K::RadioButton, "8bit"),
    Pl(M, "CheckBox_SSI_10bit", K::RadioButton, "10bit"),
    Pl(M, "CheckBox_SSI_12bit", K::RadioButton, "12bit"),
    Pl(M, "btn_EncoderTest", K::Button, "Testuj").Ours("Test"),
    // Homing.
    Pl(M, "GroupBox_Homing", K::Group, "Bazowanie ").Ours("Homing"),
    Pl(M, "RadioButtonHome0", K::RadioButton, "Bazowanie proste").Ours("Simple homing"),
    Pl(M, "RadioButtonHome1", K::RadioButton, "Bazowanie precyzyjne").Ours("Precise homing"),
    Pl(M, "RadioButtonHome2", K::RadioButton, "Bazowanie inteligentne").Ours("Smart homing"),
    // Other options.
    Unnamed(M, "GroupBox_Other", K::Group, "Pozostałe").Ours("Other"),
    Pl(M, "cb_HomeAsLimitSwitch", K::CheckBox, "Wejcia HOME (K) jako sygnały krańcowe")
        .Ours("HOME inputs (K) as limit switches"),
    Pl(M, "cb_InStartStopMode", K::CheckBox, "Wejscie START jako Start/Stop programu ")
        .Ours("START input as program Start/Stop"),
    Pl(M, "cb_MotorAutoOff", K::CheckBox, "Wyłącz po zablokowaniu").Ours("Switch off when stalled"),
    Pl(M, "cb_AutoSavePos", K::CheckBox, "Pamięc pozycji po wyłączeniu zasilania")
        .Ours("Keep position after power-off"),
    Pl(M, "Label2", K::Label, "Współczynnik skalujący (dla przekładni / modułu liniowego):")
        .Ours("Scaling factor (for a gear / linear module):"),
    Pl(M, "Label26", K::Label, "1 obrót silnika = ").Ours("1 motor revolution = "),
    Pl(M, "Label12", K::Label, "Wzmocnienie regulatora pozycji:").Ours("Position controller gain:"),
    // Analog input.
    Pl(M, "GroupBox_Ain", K::Group, "Wejscie analogowe 0-10V  (wejscie *CS)").Ours("Analog input 0-10V  (input *CS)"),
    Unnamed(M, "Label_AinMode", K::Label, "Tryb pracy:").Ours("Mode:"),
    Unnamed(M, "Label_AinMin", K::Label, "Wartosc dla Vin = 0V:").Ours("Value at Vin = 0V:"),
    Unnamed(M, "Label_AinMax", K::Label, "Wartosc dla Vin = 10V:").Ours("Value at Vin = 10V:"),
    // Buttons of the tab.
    Pl(M, "btn_SaveConfigSettings", K::Button, "Zapisz").Ours("Save"),
    Pl(M, "JvXPButton1", K::Button, "Przywróc fabryczne").Ours("Factory defaults"),
    Pl(M, "btn_Reconnect", K::Button, "Odczytaj").Ours("Read"),

    // Tab "RS485": transmission parameters.
    Unnamed(M, "GroupBox_ModbusParams", K::Group, "Parametry transmisji MODBUS").Ours("MODBUS transmission parameters"),
    Unnamed(M, "Label_ModbusAdr", K::Label, "Adres modbus sterownika").Ours("Controller Modbus address"),
    Unnamed(M, "Label_MBusRate", K::Label, "Prędkosc transmisji").Ours("Baud rate"),
    Unnamed(M, "Label_Parity", K::Label, "Parzystosc: Brak, Bitów:8, Bitów stopu: 1")
        .Ours("Parity: none, Data bits: 8, Stop bits: 1"),
    Pl(M, "btn_SaveParamModbus", K::Button, "Zapisz").Ours("Save"),
    Pl(M, "btn_ReadSettings", K::Button, "Odczytaj").Ours("Read"),
    // Modbus preview and the register view.
    Unnamed(M, "GroupBox_ModbusPreview", K::Group, "Podgląd transmisji MODBUS-RTU")
        .Ours("MODBUS-RTU transmission preview"),
    Pl(M, "CheckBox_ModbusPrev", K::CheckBox, "Aktywuj podgląd").Ours("Enable preview"),
    Pl(M, "EditRx", K::Edit, "Rx"),
    Unnamed(M, "Label_FrameCount", K::Label, "Odebranych ramek:").Ours("Frames received:"),
    Pl(M, "btn_MbusPrevievClear", K::Button, "Wyczysc").Ours("Clear"),
    Pl(M, "UserRegisters", K::Group, "Rejestry użytkownika (adr. 50...150)").Ours("User registers (adr. 50...150)"),
    Pl(M, "RadioButton_REAL", K::RadioButton, "REAL"),
    Pl(M, "RadioButton_DWORD", K::RadioButton, "DWORD"),
    Unnamed(M, "Label_SelectedReg", K::Label, "Zaznaczony rejestr MODBUS: ").Ours("Selected MODBUS register: "),
    Unnamed(M, "Label_RegValue", K::Label, "Wartosc:").Ours("Value:"),
    Pl(M, "btn_ReadUserRegister", K::Button, "Odczytaj").Ours("Read"),
    Pl(M, "btn_DispUserRegi", K::Button, "Tablica rejestrów użytkownika").Ours("User register table"),
    Pl(M, "btn_DispModbusReg", K::Button, "Podgląd ramek MODBUS").Ours("MODBUS frame preview"),

    // Tab "Program": the program.
    Unnamed(M, "GroupBox_Programming", K::Group, "Programowanie").Ours("Programming"),
    Unnamed(M, "Label_ProgSize", K::Label, "Komend").Ours("Commands"),
    Unnamed(M, "Label_ModulNumer", K::Label, "Nr modułu").Ours("Module no."),
    Unnamed(M, "Label_ProgMemory", K::Label, "Pamięc").Ours("Memory"),
    Unnamed(M, "Label_FileNameCaption", K::Label, "Nazwa pliku:").Ours("File name:"),
    Pl(M, "LabelFileName", K::Label, "Brak pliku").Ours("No file"),
    Pl(M, "btn_ProgOpen", K::Button, "Otwórz z pliku").Ours("Open from file"),
    Pl(M, "btn_SaveProg", K::Button, "Zapisz do pliku").Ours("Save to file"),
    Pl(M, "btn_SendProg", K::Button, "Wyslij program").Ours("Send program"),
    Pl(M, "JvXPButton3", K::Button, "Odczytaj program").Ours("Read program"),
    Pl(M, "btn_MlProg", K::Button, "KQ-PROG"),
    Both(M, "OpenDialog2", K::FileFilter, "Plik programu KQ-PROG|*.kqp", "KQ-PROG file|*.kqp"),
    Both(M, "SaveDialog1", K::FileFilter, "Plik programu KQ-PROG|*.kqp", "KQ-PROG file|*.kqp"),
    // Program control.
    Unnamed(M, "GroupBox_ProgramControl", K::Group, "Sterowanie programem").Ours("Program control"),
    Pl(M, "Edit_ProgramStatus", K::Edit, "Program wyłaczony").Ours("Program off"),
    Pl(M, "btn_ProgStart", K::Button, "Uruchom").Ours("Run"),
    Pl(M, "btn_StopProg", K::Button, "Zatrzymaj").Ours("Stop"),
    Pl(M, "btn_ProgPause", K::Button, "Wstrzymaj").Ours("Pause"),
    // User registers.
    Unnamed(M, "GroupBox_UserRegSet", K::Group, "Zadawanie wartosci dla rejestrów użytkownika [adr: 50..96]")
        .Ours("User register values [adr: 50..96]"),
    Pl(M, "BtnR50", K::Button, "R50"),
    Pl(M, "btnR52", K::Button, "R52"),
    Pl(M, "btnR54", K::Button, "R54"),
    Pl(M, "btnR56", K::Button, "R56"),
    Pl(M, "btnR58", K::Button, "R58"),
    Pl(M, "btnR60", K::Button, "R60"),
    Pl(M, "btnR62", K::Button, "R62"),
    Pl(M, "btnR64", K::Button, "R64"),
    Pl(M, "btnR66", K::Button, "R66"),
    Pl(M, "btnR68", K::Button, "R68"),
    Pl(M, "btnR70", K::Button, "R70"),
    Pl(M, "btnR72", K::Button, "R72"),
    Pl(M, "BtnR74", K::Button, "R74"),
    Pl(M, "BtnR76", K::Button, "R76"),
    Pl(M, "BtnR78", K::Button, "R78"),
    Pl(M, "BtnR80", K::Button, "R80"),
    Pl(M, "BtnR82", K::Button, "R82"),
    Pl(M, "BtnR84", K::Button, "R84"),
    Pl(M, "BtnR86", K::Button, "R86"),
    Pl(M, "BtnR88", K::Button, "R88"),
    Pl(M, "BtnR90", K::Button, "R90"),
    Pl(M, "BtnR92", K::Button, "R92"),
    Pl(M, "BtnR94", K::Button, "R94"),
    Pl(M, "BtnR96", K::Button, "R96"),
    Pl(M, "btn_ReadUserReg", K::Button, "Odczytaj ").Ours("Read"),
    Pl(M, "btn_saveUserReg", K::Button, "Zapisz do pamięci nieulotnej").Ours("Save to non-volatile memory"),

    // Tab "Funkcje".
    Unnamed(M, "Label_FunctionsCaption", K::Label,
            "Automatyczne funkcje ruchu pozwalają w szybki sposób skonfigurowac sterownik do "
            "prostych zadan.")
        .Ours("Automatic motion functions set the controller up quickly for simple tasks."),
    Unnamed(M, "Label_AutoFunc1", K::Label, "1. Automatyczna zmiana kierunków ruchu od sygnałów z wejsc Home1 i Home2")
        .Ours("1. Automatic reversal of motion on signals from inputs Home1 and Home2"),
    Pl(M, "Labe_lAutoFunc1_Speed", K::Label, "Prędkosc [obr/s]").Ours("Speed [rev/s]"),
    Unnamed(M, "Label_AutoFunc1_Wait1", K::Label, "Czekaj [ms]").Ours("Wait [ms]"),
    Unnamed(M, "Label_AutoFunc1_Wait2", K::Label, "Czekaj [ms]").Ours("Wait [ms]"),
    Pl(M, "Edit_AF_Ain", K::CheckBox, "We. 0-10V").Ours("In. 0-10V"),
    Pl(M, "btn_MotionFunctionSet", K::Button, "Programuj").Ours("Program"),

    // The settings file's dialogs (the same filter in both languages).
    Pl(M, "SaveDialog_Config", K::FileFilter, "TQV configuration file (tqv)|*tqv"),
    Pl(M, "OpenDialog_Config", K::FileFilter, "TQV configuration file (tqv)|*tqv"),
});

// The same name may stand in several windows, so every row below repeats its window as part of the
// key.
constexpr Window P = Window::Progress;
// The first row is the window's own title, marked by Kind::Window. The build check passes such a
// row without looking its name up among the controls, so a slip in that name is not reported
// there.
constexpr auto kProgress = std::to_array<CaptionEntry>({
    Both(P, "TFormProgress", K::Window, "Postęp", "Progress"),
    Pl(P, "BtnOK", K::Button, "OK"),
});

// As with the other aliases, this one must belong to the table it is used in, because Captions()
// chooses the table by window and the tests expect each row to agree.
constexpr Window A = Window::About;
// The title's English comes from the translation tables, while the button's is ours. That
// difference matters at a switch: the given text replaces whatever is shown, ours only the
// designed text.
constexpr auto kAbout = std::to_array<CaptionEntry>({
    Both(A, "TForm2", K::Window, "O programie", "About program"),
    Pl(A, "btn_Close", K::Button, "Zamknij").Ours("Close"),
});

// JvXPButton1 and btn_EncoderTest exist in the main window too, so leaving this alias out of step
// would name other buttons that really exist.
constexpr Window E = Window::EncoderTest;
// btn_EncoderTest reads "START" here and "Testuj" in the main window, which is why a name alone is
// not enough to find a caption. Label_EncoderVal passes its English directly to Unnamed(), so it
// is marked as given and not as ours.
constexpr auto kEncoderTest = std::to_array<CaptionEntry>({
    Both(E, "TForm3", K::Window, "Konfiguracja - testowanie enkodera", "Encoder test"),
    Pl(E, "btn_EncoderTest", K::Button, "START"),
    Pl(E, "JvXPButton1", K::Button, "Zamknij").Ours("Close"),
    Unnamed(E, "Label_EncoderVal", K::Label, "Impulsów z enkodera :", "Pulses from encoder :"),
});

// Designed list entries (the ranges of numbers, "0" to "15" and the like,
// are left to the windows).
constexpr auto kMotorResolutions = std::to_array<std::string_view>(
    {"400   (0,9°)", "300   (1,2°)", "200   (1,8°)", "100   (3,6°)", "48     (7,5°)", "24     (15°)"});
// The entries pair up with the English list by position: entry 0 is "obr." here and "rev." there.
// Adding or moving a unit has to be done in both lists alike, or a selected index would mean
// another unit after a language switch.
constexpr auto kUnits = std::to_array<std::string_view>({"obr.", "mm", "cm", "m"});
// Only the first unit differs, yet the list is complete, because ItemsEntry holds one whole list
// per language and not single replaced entries.
constexpr auto kUnitsEnglish = std::to_array<std::string_view>({"rev.", "mm", "cm", "m"});
// The blank after "Off" is part of the designed text, and a test pins it. The English list has no
// such blank, so the two texts are not equal; the position, 0 for off, is what both languages
// share.
constexpr auto kAinModes = std::to_array<std::string_view>({"Off ", "Prędkosc", "Pozycja"});
// Same order and length as the Polish list, so that index 1 is the speed mode and index 2 the
// position mode in either language.
constexpr auto kAinModesEnglish = std::to_array<std::string_view>({"Off", "Speed", "Position"});
// Numbers read alike in both languages, so the row in kItems gives no English list. The entries
// are text for display, without a unit.
constexpr auto kBaudRates = std::to_array<std::string_view>({"9600", "19200", "38400", "57600", "115200"});
// In force until a TQV962 or TQV952 connects; "1/20" is selected.
constexpr auto kDesignedStepDivisions =
    std::to_array<std::string_view>({"1/2", "1/8", "1/10", "1/16", "1/20", "1/32", "1/40", "1/64"});
// Each language is named in itself, so that a user can find it whatever language is on at the
// moment; hence there is no second list.
constexpr auto kLanguages = std::to_array<std::string_view>({"Polski", "English"});

// Each row holds the window, the control, the Polish list and, where the wording differs, the
// English one. The rows only view the arrays above and own nothing, so those arrays must stay at
// namespace scope, where they live as long as the program. A list control belongs here and not
// among the captions as well; the tests reject a name that is in both.
constexpr auto kItems = std::to_array<ItemsEntry>({
    {M, "ComboBox_MotorResol", kMotorResolutions},
    {M, "ComboBox_Units", kUnits, kUnitsEnglish},
    {M, "cb_AINmode", kAinModes, kAinModesEnglish},
    {M, "ComboBox_MBusRate", kBaudRates},
    {M, "ComboBox_StepDiv", kDesignedStepDivisions},
    {M, "siLangCombo1", kLanguages},
});

// No window names two controls alike: sorted, no name stands beside its
// like. (Looking each name up from the start would take the main window's
// table past clang's constant-evaluation step limit.)
template <size_t N>
constexpr bool NamesOnce(const ControlEntry (&table)[N]) {
    // The sort needs a copy it may reorder, as the table is constant. Only the names are copied,
    // and these are views, so no text is duplicated.
    std::array<std::string_view, N> names{};
    // The projection takes the name out of each entry; its kind plays no part, so two controls of
    // one name but different kinds still count as a clash.
    std::ranges::transform(table, names.begin(), &ControlEntry::name);
    // Sorting brings equal names together: "b", "a", "b" becomes "a", "b", "b", and one pass over
    // neighbours is then enough.
    std::ranges::sort(names);
    // Reaching the end means no two neighbours are equal. Without the sort above, the two "b" in
    // the example would be missed, because "a" stands between them.
    return std::ranges::adjacent_find(names) == names.end();
}
// A clash stops the build. Everything that looks a control up by its name relies on this, since a
// name held twice could not tell which control is meant. A window added later needs its own table
// listed here.
static_assert(NamesOnce(detail::kForm1Controls) && NamesOnce(detail::kFormProgressControls) &&
              NamesOnce(detail::kForm2Controls) && NamesOnce(detail::kForm3Controls));

// Every caption names a control of its window's table, of the same kind
// (the window's own caption names the window).
constexpr bool NamesControls(std::span<const CaptionEntry> table) {
    // An empty table passes, because all_of is true when there is nothing to test. The result is
    // one yes or no for the whole table, so a failed assertion does not say which row is at fault;
    // look first at the rows changed last.
    return std::ranges::all_of(table, [](const CaptionEntry& e) {
        // This has to come before the lookup: a title such as "TFormProgress" names the form and
        // not a control on it, so it would be reported as unknown.
        if (e.kind == Kind::Window) return true;
        // The window comes from the row itself, so a row put into the wrong table is checked
        // against the window it claims.
        const auto index = IndexOf(e.window, e.control);
        // The test of index comes first because it is empty for an unknown name and must not be
        // dereferenced then. The kind is compared as well, so declaring a label as a button fails
        // the build even though the name exists.
        return index && Controls(e.window)[*index].kind == e.kind;
    });
}
// Each caption table has to be listed here by hand; one left out would compile with misspelt names
// in it, and these would show only as captions that are never found.
static_assert(NamesControls(kMain) && NamesControls(kProgress) && NamesControls(kAbout) && NamesControls(kEncoderTest));
// The lists have one table for all windows, so a single pass covers them. Every row must name a
// control of kind List; nothing here demands the reverse, that every list control has a row.
static_assert(std::ranges::all_of(kItems, [](const ItemsEntry& e) {
    const auto index = IndexOf(e.window, e.control);
    return index && Controls(e.window)[*index].kind == Kind::List;
}));

}  // namespace

// The result views a constant table, so the caller need not copy it, and the span and the texts in
// it stay valid as long as the program runs. The rows come in the order written above.
std::span<const CaptionEntry> Captions(Window window) {
    // There is no default branch, which lets a compiler that checks switches over enumerations
    // warn when a new window has no case.
    switch (window) {
    case Window::Main:
        return kMain;
    case Window::Progress:
        return kProgress;
    case Window::About:
        return kAbout;
    case Window::EncoderTest:
        return kEncoderTest;
    }
    // Reached for a value without a case. The empty span carries on through the lookups:
    // FindCaption() then finds nothing and Caption() returns an empty text.
    return {};
}

// The pointer leads into the constant table, so it stays valid and is the same for every call with
// the same key. It is null for an unknown name or a name of another window, so check it before
// use.
const CaptionEntry* FindCaption(Window window, std::string_view control) {
    const auto table = Captions(window);
    // The search runs from the start and compares names exactly, including case: "BtnR50" and
    // "btnR52" are both right as written, while "btnR50" would find nothing.
    const auto it = std::ranges::find(table, control, &CaptionEntry::control);
    // &*it turns the iterator into a plain pointer, which is allowed only when it is not the end;
    // hence the test first.
    return it != table.end() ? &*it : nullptr;
}

// An empty result means that the key is unknown and never that a caption is blank, because the
// tests require a Polish text in every row. A control without English returns its Polish text for
// either language.
std::string_view Caption(Window window, std::string_view control, Language language) {
    const CaptionEntry* entry = FindCaption(window, control);
    return entry ? entry->Text(language) : std::string_view();
}

// Unlike Captions(), this returns the rows of all windows together, so a caller interested in one
// window has to compare each row's window.
std::span<const ItemsEntry> ItemsTable() { return kItems; }

// Gives the entries in list order, so a position in the result is the index in the control. The
// span views the constant arrays; repeated calls return the same data and nothing has to be freed.
std::span<const std::string_view> Items(Window window, std::string_view control, Language language) {
    // Window and control must both match, since a name alone belongs to no particular window. The
    // few rows make a search from the start good enough.
    const auto it =
        std::ranges::find_if(kItems, [&](const ItemsEntry& e) { return e.window == window && e.control == control; });
    // An unknown key gives an empty span, so test for that before indexing: Items(Window::About,
    // "ComboBox_Units") has no entry 0, although the main window has a list of that name.
    return it != kItems.end() ? it->Entries(language) : std::span<const std::string_view>();
}

}  // namespace tqv::texts

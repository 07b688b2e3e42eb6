// The context help of the main window: which control shows which hint in
// the help pane, and the window's tool tips. The texts are exactly as the
// window holds them, spelling and blanks included.
#include <algorithm>

#include "tqv/texts/controls.h"
#include "tqv/texts/texts.h"

namespace tqv::texts {
namespace {

// A hint kept in the translation tables is held by its number alone, with the fixed text left
// empty, so the wording can follow the language.
constexpr HelpText I(int ids) { return {ids, {}}; }
// A hint with wording of its own leaves the number at 0. It has only this one text, so it has no
// English counterpart here.
constexpr HelpText F(std::string_view fixed) { return {0, fixed}; }

// Takes any mix of I() and F() and keeps them in the order passed. sizeof... records how many
// there are, so the count cannot drift from the texts: GroupBox3 gets 1 and GroupBox_Homing 4.
template <typename... Texts>
constexpr HelpBinding Move(std::string_view control, Texts... texts) {
    return {control, HelpTrigger::MouseMove, {texts...}, sizeof...(texts)};
}

// Built like Move(), but bound to the choice of a list entry. The trigger is part of the row, so
// whoever handles mouse movement must tell these rows from the others.
template <typename... Texts>
constexpr HelpBinding Click(std::string_view control, Texts... texts) {
    return {control, HelpTrigger::ListClick, {texts...}, sizeof...(texts)};
}

// One row per control: FindHelp() stops at the first match, so a second row for the same name
// would never be found. To show more, add texts to the existing row. The raw strings are there
// because their texts contain quotation marks, and the x in the delimiter lets a bracket followed
// by a quotation mark stand inside the text.
constexpr auto kHelp = std::to_array<HelpBinding>({
    // The mouse over a control (a group: over its own free area).
    Move("GroupBoxSpeedSets", F("Zadanie prędkosci")),
    Move("GroupBox_PosSets",
         F("Zadanie pozycji absolutnej. Np zadanie wartosci 2 powoduje ruch na pozycję 2 (np. obr.), nastepnie zadanie "
           "0 powoduje ruch na pozycję 0 (powrót do pozycji początkowej)")),
    Move("GroupBox_PosRelSet",
         F("Zadanie pozycji relatywnej (względnej). Np zadanie wartosci 2 powoduje zmiane pozycji o 2 (np. obr).")),
    Move("GroupBox3", I(183)),
    Move("cb_AutoRed", I(207)),
    Move("GroupBox2", I(182)),
    Move("GroupBox_Encoder", I(185), I(186)),
    Move("GroupBox_Homing", F("Konfiguracja trybu bazowania"),
         F("Bazowanie proste - po wykryciu sygnału z wejścia K1 (Home1) silnik jest automatycznie zatrzymywany i "
           "ustalana jest pozycja 0."),
         F("Bazowanie precyzyjne - po wykryciu sygnału z wejścia K1 (Home1) silnik jest automatycznie zatrzymywany, a "
           "następnie cofa się z prędkością 0,05 [obr/s], aż do zaniknięcia sygnału z wejścia Home1 (odjazd od "
           "czujnika krańcowego"),
         F("Bazowanie inteligentne - nie jest wymagane podłączanie czujnika krańcowego do wejścia Home1. Bazowanie "
           "wykorzystuje sygnał z enkodera. Pozycja jest automatycznie zerowana po mechanicznym zatrzymaniu silnika.")),
    Move("RadioButtonHome0", I(205)),
    Move("RadioButtonHome1", I(206)),
    Move("RadioButtonHome2", I(111)),
    Move("cb_HomeAsLimitSwitch", I(187), I(188)),
    Move("cb_MotorAutoOff", I(173)),
    Move("cb_InStartStopMode", I(184)),
    Move("Edit_RevToLinearCoef",
         F("Współczynnik skalujący - pozwala przeskalowac obroty silnika na inne jednostki (np. w przypadku zamiany "
           "ruch obrotowego na liniowy. Dodatkowo ustawiana jednostka obok pola wspólczynnika słuzy jedynie wizualnemu "
           "okresleniu ustawionej jednostki"),
         F("Np. silnik napędza mechanizm ze srubą o skoku 10mm - 1 obrót silnika powoduje przesunięcie o 10mm. "
           "Wprowadzamy wspólczynnik = 10. Wówczas wszystkie jednostki ruchu mogą byc podawane w [mm].")),
    Move("Edit_KP", F("Wzmocnienie regulatora pozycji"), F("Parametr aktywny tylko dla pracy z enkoderem."),
         F("Pozwala okreslic szybkosc korekcji pozycji po utracie pozycji przez silnik. "),
         F("Uwaga, ustawiona zbyt duza wartosc współczynnika (>10) moze powodowac problemy z ruchem silnika w trakcie "
           "korekcji")),
    Move(
        "GroupBox_Ain", F("Konfiguracja wejscia analogowego 0-10V"),
        F(R"x(Tryb pracy wejscia "Predkosc" umożliwia sterowanie predkoscią silnika poprzez wejscie analogowe 0-10V. By załączyc napęd należy aktywowac wejscie RUN sterownika.)x"),
        F("Prędkosc w stosunku do wartosci napięcia z wejscia 0-10V może zostac przeskalowana."),
        F(R"x( "Pole "Wartosc dla Vin = 0V" okresla prędkosc dla wartosci napięcia = 0, natomiast pole "Wartosc dla Vin = 0V" okresla prędkosc dla wartosci napięcia wejsciowego = 10V)x"),
        F("Wprowadzone wartosci mogą byc takze ujemne, np. ")),
    Move("btn_ProgOpen", I(64)),
    Move("btn_SendProg", I(141)),
    Move("JvXPButton3", I(142)),
    Move("Panel1", I(60), I(61)),
    // The user chooses a list entry.
    Click("ComboBoxModulNumer", I(213)),
    Click("ComboBox_MBusRate", I(214), I(215)),
});

// Shared by two rows below. The row for Edit_RevToLinearCoef spells its text out because that one
// ends with a full stop, and the texts are kept to the character.
constexpr std::string_view kScalingTip =
    "Pozwala przeskalowac obroty napędu na drogę liniowa lub obroty za przekładnią";

// Independent of kHelp: a control may be in both tables with different wording, as cb_MotorAutoOff
// is, so changing a hint in one place leaves the other as it was.
constexpr auto kToolTips = std::to_array<ToolTipEntry>({
    {"Label2", kScalingTip, true},
    {"Label12", kScalingTip, true},
    {"Edit_RevToLinearCoef", "Pozwala przeskalowac obroty napędu na drogę liniowa lub obroty za przekładnią.", true},
    {"cb_HomeAsLimitSwitch",
     "Gdy zaznaczone sygnały na wejsciach HOME1 (K1)  i HOME2 (K2)  działają jako sygnały krańcowe zatrzymujące ruch "
     "silnika.",
     true},
    {"cb_MotorAutoOff",
     "Automatycznie wyłącza napęd w przypadku, gdy silnik zostanie mechanicznie zablokowany podczas ruchu.", true},
    {"cb_AutoSavePos",
     "Automatycznie zapamiętuje pozycję napędu przed wyłączeniem zasilania. Pozycja jest przywracana po właczeniu "
     "zasilania sterownika.",
     true},
    {"cb_InStartStopMode",
     "Gdy zaznaczone wejscie START uruchamia program (gdy aktywne) i zatrzymuje (gdy nieaktywne).", true},
    {"btn_MlProg", "Uruchamia program KQ-PROG do tworzenia programów ruchu dla sterownika (kontrolera)", true},
    {"GroupBox_Ain", "Konfiguracja wejscia analogowego 0-10V", false},
    {"Edit_AinMin", "Skalowanie wejscia analogowego. Wartosc prędkosci dla napięcia = 0V.", false},
    {"Edit_AinMax", "Skalowanie wejscia analogowego. Wartosc prędkosci dla napięcia = 10V", false},
    {"cb_AINmode", "Wybór trybu pracy. Predkosc - sterowanie prędkoscią silnika za pomocą wejscia 0-10V.", false},
});

// The help and the tool tips name controls of the main window's table.
static_assert(std::ranges::all_of(kHelp,
                                  [](const HelpBinding& b) { return IndexOf(Window::Main, b.control).has_value(); }));
// A misspelt name would otherwise only show as a tip that never appears; this way it stops the
// build. Only the main window is searched, so a control of another window cannot be given a tip
// here. The kind is not compared, as a tip may belong to a label, a group or an edit field alike.
static_assert(std::ranges::all_of(kToolTips,
                                  [](const ToolTipEntry& t) { return IndexOf(Window::Main, t.control).has_value(); }));

}  // namespace

// A view of the constant table, valid as long as the program runs, for callers that go through all
// the bindings.
std::span<const HelpBinding> HelpBindings() { return kHelp; }

// Returns null for a control without help, which is an ordinary case. The trigger is not part of
// the search: "ComboBox_MBusRate" returns its ListClick row even when the mouse merely passes over
// the control, so the caller has to compare the trigger itself.
const HelpBinding* FindHelp(std::string_view control) {
    const auto it =
        std::find_if(kHelp.begin(), kHelp.end(), [control](const HelpBinding& b) { return b.control == control; });
    // The end of the table is turned into null here, so no caller has to know the table to
    // recognise a miss.
    return it == kHelp.end() ? nullptr : &*it;
}

// There is no lookup by name for tips; a caller goes through the rows and takes the control's name
// from each.
std::span<const ToolTipEntry> ToolTips() { return kToolTips; }

}  // namespace tqv::texts

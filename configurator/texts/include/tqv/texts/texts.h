// TQV's texts in Polish and English: the run-time texts fetched by name
// ("IDS_" and a number) and the designed captions of the windows' controls.
// Pure C++, no Qt; the texts are UTF-8.
//
// Every entry holds its Polish text and, where the window's translation
// table has one, its English text. The captions the table holds in Polish
// only carry English of ours (CaptionEntry::englishOurs); a caption that
// reads the same in both languages has none and shows its Polish text.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tqv::texts {

enum class Language { Polish, English };

// Each window has its own translation table; IDS numbers repeat across them.
enum class Window {
    Main,         // TForm1
    Progress,     // TFormProgress
    About,        // TForm2
    EncoderTest,  // TForm3
};

// The version text: in the main window's caption, the about window and the
// settings file.
inline constexpr std::string_view kVersion = "1.30";
// The main window's caption is this followed by kVersion.
inline constexpr std::string_view kMainCaptionPrefix = "TQV-KONFIGURATOR v";
inline constexpr std::string_view kApplicationTitle = "TQV962-KONFIGURATOR";

// A text fetched by name. The stored form keeps a line break as the two
// characters backslash and "n"; Ids() turns them into line breaks.
struct IdsEntry {
    Window window;
    int number;
    std::string_view polish;
    std::string_view english;  // empty when !englishGiven
    bool englishGiven;

    // The stored text in that language (Polish where no English is given).
    std::string_view Stored(Language language) const {
        return language == Language::English && englishGiven ? english : polish;
    }
};

// What kind of control a caption belongs to, so the window knows where the
// text goes (window title, tab text, menu title, file-dialog filter, ...);
// the control table (controls.h) gives every control its kind.
enum class Kind {
    Window,  // the window's own caption, keyed by its class name
    Menu,    // a top-level menu
    MenuItem,
    Tab,    // a tab sheet of the page control
    Group,  // a group box
    Label,
    Button,
    CheckBox,
    RadioButton,
    Edit,        // the designed text of an edit
    Memo,        // the designed text of a memo
    FileFilter,  // the filter of a file dialog
    // Kinds without a designed caption.
    List,  // a drop-down list
    ListBox,
    ScrollBar,
    ProgressBar,
    Grid,
    Image,
    Panel,
    PageControl,
    MenuBar,
    StatusBar,
    Timer,
};

// The designed caption (or text) of one control, keyed by window and the
// control's object name.
struct CaptionEntry {
    Window window;
    std::string_view control;
    Kind kind;
    std::string_view polish;
    // The window's translation table's English (englishGiven), or ours
    // (englishOurs) where the table holds the caption in Polish only; empty
    // for a text that reads the same in both languages ("RS485", "OK").
    std::string_view english;
    bool englishGiven;
    // False for a control whose name the window's description does not
    // give; the name here is then the one the window must use.
    bool nameGiven;
    bool englishOurs = false;

    bool HasEnglish() const { return englishGiven || englishOurs; }

    std::string_view Text(Language language) const {
        return language == Language::English && HasEnglish() ? english : polish;
    }

    // Whether a language switch away from `from` rewrites a control showing
    // `shown`: always where the translation table gives English; with
    // English of ours only while it still shows its designed text in
    // `from`, so a text the program wrote into it since stays.
    bool FollowsSwitch(std::string_view shown, Language from) const {
        return englishGiven || (englishOurs && shown == Text(from));
    }

    // This entry with English of ours.
    constexpr CaptionEntry Ours(std::string_view en) const {
        CaptionEntry entry = *this;
        entry.english = en;
        entry.englishOurs = true;
        return entry;
    }
};

// The designed entries of a list control: Polish, and English of ours for
// the lists whose entries are words (none for numbers, fractions and the
// language names, which read the same in both languages).
struct ItemsEntry {
    Window window;
    std::string_view control;
    std::span<const std::string_view> items;
    std::span<const std::string_view> english = {};

    std::span<const std::string_view> Entries(Language language) const {
        return language == Language::English && !english.empty() ? english : items;
    }
};

// --- IDS texts -------------------------------------------------------------

// All IDS entries of one window, in rising number order.
std::span<const IdsEntry> IdsTable(Window window);

// The entry, or nullptr when the window has no text of that number.
const IdsEntry* FindIds(Window window, int number);

// The text as shown: stored backslash-n pairs become line breaks. Empty
// when the window has no text of that number (no text is empty).
std::string Ids(Window window, int number, Language language);

// Turns every backslash followed by "n" into a line break.
std::string ExpandLineBreaks(std::string_view stored);

// --- Captions --------------------------------------------------------------
// (by a control's identity: FindCaption, Caption and Items in controls.h)

// All captions of one window, for building the window and for walking it
// when the language changes. A language switch sets only the entries with
// English, and of those with English of ours only the ones still showing
// their designed text (FollowsSwitch): setting the others would undo what
// the program wrote into them since.
std::span<const CaptionEntry> Captions(Window window);

// The entry, or nullptr when the window has no caption for that control.
const CaptionEntry* FindCaption(Window window, std::string_view control);

// The caption in that language; empty when there is none for the control.
std::string_view Caption(Window window, std::string_view control, Language language);

// --- List entries ----------------------------------------------------------

std::span<const ItemsEntry> ItemsTable();

// The designed entries of a list in that language; empty when the control
// has none here.
std::span<const std::string_view> Items(Window window, std::string_view control, Language language = Language::Polish);

// The unit the unit captions name, by the index of ComboBox_Units: in
// Polish the list's own entry ("obr."), in English these words.
inline constexpr std::array<std::string_view, 4> kUnitWordsEnglish = {"rev", "mm", "cm", "m"};

// The step-division lists that the model adaptation puts into
// ComboBox_StepDiv (the designed list is Items(F1::ComboBox_StepDiv)).
inline constexpr std::array<std::string_view, 9> kStepDivisionsTqv962 = {"1/2",  "1/8",  "1/10", "1/16", "1/20",
                                                                         "1/32", "1/40", "1/64", "1/128"};
inline constexpr std::array<std::string_view, 8> kStepDivisionsTqv952 = {"1/2",  "1/8",  "1/10", "1/16",
                                                                         "1/20", "1/32", "1/64", "1/128"};

// The register grid's headers, rows 1 to 5 and columns 1 to 5 (the corner
// cell is IDS_1 of the main window).
inline constexpr std::array<std::string_view, 5> kRegisterGridRowHeaders = {"50-59", "60-69", "70-79", "80-89",
                                                                            "90-99"};
inline constexpr std::array<std::string_view, 5> kRegisterGridColumnHeaders = {"+ 0-1", "+ 2-3", "+ 4-5", "+ 6-7",
                                                                               "+ 8-9"};

// --- Texts of the program's own -------------------------------------------

// Texts the windows' translation tables do not hold.
struct OwnText {
    std::string_view polish;
    std::string_view english;
    std::string_view Text(Language language) const { return language == Language::English ? english : polish; }
};

// A noun as a count needs it. Polish has three forms: one ("1 komendę"),
// few (counts ending in 2 to 4, but not in 12 to 14: "22 komendy") and
// many (every other count, 0 included: "5 komend", "12 komend"); English
// has one and many.
enum class PluralForm { One, Few, Many };
PluralForm PluralOf(Language language, unsigned long long count);

struct CountedNoun {
    std::string_view polishOne, polishFew, polishMany;
    std::string_view englishOne, englishMany;
    std::string_view Form(Language language, unsigned long long count) const;
};

// The count followed by the noun in the form the count needs: "2 komendy".
std::string Counted(Language language, unsigned long long count, const CountedNoun& noun);

// Commands of a program, as the object of a verb ("zgłosił 1 komendę").
inline constexpr CountedNoun kCommands = {"komendę", "komendy", "komend", "command", "commands"};

// The RS485 parameters are not sent while the rate or the address is not
// chosen (the rate would go out as 255, the address as 0, the broadcast).
inline constexpr OwnText kModbusChoiceMissing = {"Wybierz adres modbus sterownika i prędkosc transmisji.",
                                                 "Choose the controller's Modbus address and the transmission rate."};

// "Zapisz" on the tab "Konfiguracja" with nothing chosen in a list or an
// option group: the warning naming it.
inline constexpr OwnText kStepDivisionMissing = {"Wybierz podział kroku.", "Choose the step division."};
inline constexpr OwnText kEncoderMissing = {"Wybierz rodzaj enkodera.", "Choose the kind of encoder."};
inline constexpr OwnText kAnalogModeMissing = {"Wybierz tryb pracy wejscia analogowego.",
                                               "Choose the mode of the analog input."};
inline constexpr OwnText kUnitMissing = {"Wybierz jednostkę.", "Choose the unit."};

// --- Controller settings file ---------------------------------------------

// The settings file's texts (Polish in both languages).
inline constexpr std::string_view kSettingsFileCaption = "Ustawienia sterownika";
inline constexpr std::string_view kSettingsFileQuestion =
    "Aktualne ustawienia w programie zostaną napisanem ustawieniami z pliku, kontynuowac? ";
inline constexpr std::string_view kSettingsFileLoaded =
    "Ustawienia wczytane.\n\n By przesłac je do sterownika należy klikną w:\n -zakładka Konfiguracja->Zapisz\n"
    " -zakładka RS485->Zapisz";
// A key left out of loading, "%1" its name and "%2" its value: a text
// that is no number, for an edit the user could not mend.
inline constexpr OwnText kSettingsFileSkipped = {"Pominięto %1=%2: to nie jest liczba",
                                                 "Skipped %1=%2: not a number"};
// The settings file could not be written; "%s" stands for its name.
inline constexpr std::string_view kSettingsFileWriteError = "Unable to write to %s";
// A folder under the name chosen for the settings file; "%1" its name.
inline constexpr OwnText kSettingsFileIsFolder = {"Ustawienia nie zostały zapisane: %1 jest folderem.",
                                                  "The settings were not saved: %1 is a folder."};
// A settings file that cannot be loaded is refused with nothing changed;
// "%1" stands for its name.
inline constexpr OwnText kSettingsFileUnreadable = {"Nie można odczytać pliku ustawień %1.",
                                                    "The settings file %1 cannot be read."};
inline constexpr OwnText kSettingsFileForeign = {"Plik %1 nie zawiera ustawień sterownika.",
                                                 "The file %1 holds no controller settings."};

// --- Context help -------------------------------------------------------------

// One text of a hint: an IDS number of the main window, or (ids 0) a fixed
// Polish text shown in either language.
struct HelpText {
    int ids = 0;
    std::string_view fixed;
};

// What shows a hint in the help pane MemoHelp.
enum class HelpTrigger {
    MouseMove,  // the mouse moves over the control's own area
    ListClick,  // the user chooses an entry of the list
};

// A control's hint: the first text replaces the pane's text, each further
// one is added as a new line.
struct HelpBinding {
    std::string_view control;
    HelpTrigger trigger;
    std::array<HelpText, 5> texts;
    size_t count;

    std::span<const HelpText> Texts() const { return {texts.data(), count}; }
};

std::span<const HelpBinding> HelpBindings();
// The binding of a control, or nullptr when it has none.
const HelpBinding* FindHelp(std::string_view control);

// The tool tips of the main window (Polish only); those not shown are kept
// for the record and never set on their controls.
struct ToolTipEntry {
    std::string_view control;
    std::string_view text;
    bool shown;
};
std::span<const ToolTipEntry> ToolTips();

}  // namespace tqv::texts

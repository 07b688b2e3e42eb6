/*
 * Checks the text tables as a whole and the lookups on chosen examples. One test walks every table
 * of every window for rules that hold for each row, such as unique keys and valid UTF-8; the
 * others compare exact texts, blanks included, so an edit that tidies a text fails here. The
 * language tests cover three sources of English: given by the translation tables, ours, or none,
 * where the Polish is shown. The tests share no state that changes and can run in any order.
 */
#include "tqv/texts/texts.h"
#include "tqv/texts/controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tqv::texts;

namespace {

// Kept by hand: a window missing from this list has its tables skipped by the walk below without
// any failure.
constexpr Window kWindows[] = {Window::Main, Window::Progress, Window::About, Window::EncoderTest};

// Reads the text one character at a time from the bit patterns of its bytes. For "ę", the bytes C4
// 99, the first byte shifted right by 5 is 6, so two bytes are expected, and 99 passes as a
// continuation byte.
bool ValidUtf8(std::string_view s) {
    // The header has no step, because the step depends on the length of the character just read.
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The leading bits give the length, from 1 to 4 bytes. A byte that cannot start a
        // character gives 0: a lone 99 matches none of the patterns.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Must come before the inner loop: it makes sure that all the expected bytes are there, so
        // a text cut off after C4 is refused and not read past its end.
        if (n == 0 || i + n > s.size()) return false;
        // Starts at 1, since the first byte was judged above; each of the rest must have 10 as its
        // top two bits.
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        // n is at least 1 here, so the loop always moves on and ends.
        i += n;
    }
    return true;
}

// Keys are unique per window, no text is empty (so an empty lookup means an
// unknown key), English is there exactly when it is marked given, and every
// text is UTF-8.
TEST(TextTables, KeysUniqueAndTextsWellFormed) {
    for (Window w : kWindows) {
        // A new set for each window, because numbers need to be unique only within one: number 1
        // exists in the main window and in the encoder test with different texts.
        std::set<int> numbers;
        for (const IdsEntry& e : IdsTable(w)) {
            EXPECT_EQ(e.window, w) << e.number;
            // insert() reports false when the number is already there, so the message names the
            // second of the two rows.
            EXPECT_TRUE(numbers.insert(e.number).second) << "IDS_" << e.number << " twice";
            EXPECT_FALSE(e.polish.empty()) << e.number;
            // An English text of a single blank counts as given, because it is not empty.
            EXPECT_EQ(e.englishGiven, !e.english.empty()) << e.number;
            EXPECT_TRUE(ValidUtf8(e.polish) && ValidUtf8(e.english)) << e.number;
        }
        std::set<std::string_view> controls;
        for (const CaptionEntry& e : Captions(w)) {
            EXPECT_EQ(e.window, w) << e.control;
            EXPECT_TRUE(controls.insert(e.control).second) << e.control << " twice";
            EXPECT_FALSE(e.polish.empty()) << e.control;
            EXPECT_EQ(e.HasEnglish(), !e.english.empty()) << e.control;
            // The two sources exclude each other, which catches a row built with Both() and then
            // chained with .Ours().
            EXPECT_FALSE(e.englishGiven && e.englishOurs) << e.control;
            EXPECT_TRUE(ValidUtf8(e.polish) && ValidUtf8(e.english)) << e.control;
        }
    }
    // One set for all windows, since the lists share one table; the window is therefore part of
    // the key.
    std::set<std::pair<Window, std::string_view>> lists;
    for (const ItemsEntry& e : ItemsTable()) {
        EXPECT_TRUE(lists.insert({e.window, e.control}).second) << e.control << " twice";
        // A control has either a caption or a list, so a name found in both tables is a mistake in
        // one of them.
        EXPECT_TRUE(FindCaption(e.window, e.control) == nullptr) << e.control;
    }
}

struct IdsCase {
    Window window;
    int number;
    Language language;
    std::string expected;
};

TEST(Ids, TextsAsShown) {
    // Each case stands for one rule about blanks, line breaks, backslashes or missing English, so
    // a failure points to the rule that was broken.
    const IdsCase cases[] = {
        // Trailing blanks stay; so do leading and double ones.
        {Window::Main, 20, Language::Polish, "Połączony z "},
        {Window::Main, 211, Language::Polish, "Program "},
        {Window::Main, 211, Language::English, "Program"},
        {Window::Main, 95, Language::English, "  ->>  read Outputs "},
        {Window::Main, 138, Language::English, "Device  programming continues .."},
        {Window::About, 0, Language::Polish, "TQV-Zevirerudere wersja:  "},
        // An English single blank stays one blank.
        {Window::Main, 209, Language::English, " "},
        {Window::Main, 200, Language::English, " "},
        // Backslash-n breaks the line, in either language.
        {Window::Main, 26, Language::Polish,
         "Sterownik posiada starszą wersję oprogramowania.\nNiektóre funkcje moga być "
         "niedostępne.\nZaleca się zaktualizowac oprogramowanie sterownika do najnowszej "
         "wersji."},
        {Window::Main, 26, Language::English,
         "The controller has an older version of the software. \n It is recommended to update "
         "the driver software to version 1.10 or higher."},
        // Other backslashes are kept.
        {Window::Main, 64, Language::Polish,
         "Wczytanie programu ruchu \"program_data.kqp\" wygenerowanego przez program KQ-PROG. "
         "Plik znaleźc można w katalogu aplikacji KQ-PROG: ..\\KQ-Prog\\build\\program_data.kqp"},
        // The same number in different windows.
        {Window::Main, 1, Language::English, "Registers"},
        {Window::EncoderTest, 1, Language::Polish, "Enkoder powinien byc sprzegnięty ze silnikiem krokowym."},
        {Window::About, 1, Language::English, "The latest versions can be found at: "},
        {Window::EncoderTest, 3, Language::English, "Test started"},
        // A number follows with a blank between, as in Polish.
        {Window::Main, 86, Language::English, "Read encoder resolutions "},
        // No English given: the Polish text in both languages.
        {Window::Main, 120, Language::English, "Program"},
    };
    // EXPECT lets the loop go on after a failure, so one run shows all wrong texts. The window is
    // printed as a number because the enumeration has no text form of its own here.
    for (const IdsCase& c : cases)
        EXPECT_EQ(Ids(c.window, c.number, c.language), c.expected)
            << "IDS_" << c.number << " of window " << static_cast<int>(c.window);
    // The text alone cannot show this: English returns "Program" for 120, which might be a
    // translation. The flag tells that it is the Polish text standing in.
    EXPECT_FALSE(FindIds(Window::Main, 120)->englishGiven);
    // The opposite case: a blank is a given translation, so the Polish must not take its place.
    EXPECT_TRUE(FindIds(Window::Main, 209)->englishGiven);
}

TEST(Ids, ExpandLineBreaks) {
    // The raw string holds a backslash and the letter n as two characters; each such pair becomes
    // one line break, also at the very end.
    EXPECT_EQ(ExpandLineBreaks(R"(a\nb\n)"), "a\nb\n");
    // Three characters go in: two backslashes and an n. The first backslash is not followed by n
    // and stays; the second forms a pair with the n, so a backslash and a line break come out.
    EXPECT_EQ(ExpandLineBreaks(R"(\\n)"), "\\\n");
    // A backslash at the end has nothing after it to form a pair with and is kept.
    EXPECT_EQ(ExpandLineBreaks(R"(a\)"), "a\\");
    // Only the pair with n is replaced, so the backslashes before "build" and "x" survive and a
    // path stays readable.
    EXPECT_EQ(ExpandLineBreaks(R"(C:\build\x)"), "C:\\build\\x");
}

TEST(Captions, TextsInBothLanguages) {
    EXPECT_EQ(Caption(Window::Main, "TabSheet4", Language::Polish), "Sterowanie");
    EXPECT_EQ(Caption(Window::Main, "TabSheet4", Language::English), "Control");
    EXPECT_EQ(Caption(Window::Main, "MemoHelp", Language::English), "Help");
    EXPECT_EQ(Caption(Window::EncoderTest, "TForm3", Language::English), "Encoder test");
    EXPECT_EQ(Caption(Window::Main, "cb_InStartStopMode", Language::Polish), "Wejscie START jako Start/Stop programu ");
    EXPECT_EQ(Caption(Window::Main, "GroupBox_Ain", Language::Polish), "Wejscie analogowe 0-10V  (wejscie *CS)");
    EXPECT_EQ(Caption(Window::Main, "OpenDialog2", Language::English), "KQ-PROG file|*.kqp");
    // Polish only in the translation table: English of ours, marked so.
    const CaptionEntry* inkr = FindCaption(Window::Main, "RadioButton_EncINKR");
    // ASSERT and not EXPECT, because the lines below dereference the pointer and the test has to
    // stop if the row is gone.
    ASSERT_NE(inkr, nullptr);
    EXPECT_FALSE(inkr->englishGiven);
    EXPECT_TRUE(inkr->englishOurs);
    EXPECT_EQ(inkr->Text(Language::Polish), "Enkoder inkrementalny");
    EXPECT_EQ(inkr->Text(Language::English), "Incremental encoder");
    EXPECT_EQ(Caption(Window::Main, "Konfiguracja1", Language::English), "Configuration");
    EXPECT_EQ(Caption(Window::About, "btn_Close", Language::English), "Close");
    // The same in both languages: no English, the Polish text shown.
    EXPECT_FALSE(FindCaption(Window::Main, "TabSheet2")->HasEnglish());
    EXPECT_EQ(Caption(Window::Main, "BtnR50", Language::English), "R50");
    // The same control name in two windows.
    EXPECT_EQ(Caption(Window::Main, "btn_EncoderTest", Language::Polish), "Testuj");
    // Same name and same language as the line before, but another window and so another text: a
    // lookup that ignored the window would fail here.
    EXPECT_EQ(Caption(Window::EncoderTest, "btn_EncoderTest", Language::Polish), "START");
    // Position 4 is the fifth entry; the run of blanks that lines up the brackets is part of the
    // text.
    EXPECT_EQ(Items(Window::Main, "ComboBox_MotorResol")[4], "48     (7,5°)");
    EXPECT_EQ(Items(Window::Main, "cb_AINmode")[0], "Off ");
}

// By a control's identity: its window comes with it.
TEST(Captions, ByIdentity) {
    // F1 and F3 stand for the main window and the encoder test, so no window is passed and the two
    // cannot be mismatched.
    EXPECT_EQ(Caption(F1::TabSheet4, Language::English), "Control");
    EXPECT_EQ(Caption(F1::btn_EncoderTest, Language::Polish), "Testuj");
    EXPECT_EQ(Caption(F3::btn_EncoderTest, Language::Polish), "START");
    // Compares pointers: both ways of asking must reach the same row, not merely an equal text.
    EXPECT_EQ(FindCaption(F1::RadioButton_EncINKR), FindCaption(Window::Main, "RadioButton_EncINKR"));
    EXPECT_EQ(Items(F1::cb_AINmode)[0], "Off ");
    // data() is compared for the same reason: both calls have to return the one constant list.
    EXPECT_EQ(Items(F1::ComboBox_Units, Language::English).data(),
              Items(Window::Main, "ComboBox_Units", Language::English).data());
}

// A switch rewrites a caption with English of ours only while it shows its
// designed text in the language switched from.
TEST(Captions, SwitchLeavesWhatTheProgramWrote) {
    // The three rows stand for the three sources of English: ours, given, and none. They are
    // dereferenced straight away, so the names must exist in the table.
    const CaptionEntry& posSets = *FindCaption(Window::Main, "GroupBox_PosSets");
    const CaptionEntry& given = *FindCaption(Window::Main, "TabSheet4");
    const CaptionEntry& neutral = *FindCaption(Window::Main, "TabSheet2");
    struct Case {
        const CaptionEntry& entry;
        std::string_view shown;
        Language from;
        // Whether a switch may rewrite the control. With English of ours, "Pozycja zadana [mm]"
        // has to stay, as it matches the designed text in neither language. The given row follows
        // even when it shows something else, and the row without English has nothing to change to.
        bool follows;
    } const cases[] = {
        {posSets, "Pozycja absolutna [obr]", Language::Polish, true},
        {posSets, "Absolute position [rev]", Language::English, true},
        {posSets, "Pozycja zadana [mm]", Language::Polish, false},
        {posSets, "Pozycja zadana [mm]", Language::English, false},
        // Polish shown while switching from English: written by the program.
        {posSets, "Pozycja absolutna [obr]", Language::English, false},
        // The translation table's English replaces whatever is shown.
        {given, "Sterowanie", Language::Polish, true},
        {given, "Program ", Language::Polish, true},
        {neutral, "RS485", Language::Polish, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.entry.FollowsSwitch(c.shown, c.from), c.follows) << c.entry.control << " " << c.shown;
}

TEST(Lookup, UnknownKeysAreEmpty) {
    // The numbers have gaps: the main window has 1 but not 2, so a number between two known ones
    // can still be unknown.
    EXPECT_EQ(FindIds(Window::Main, 2), nullptr);
    EXPECT_EQ(Ids(Window::Main, 2, Language::Polish), "");
    EXPECT_EQ(Ids(Window::Main, -1, Language::English), "");
    // Number 0 exists in the About window, so this also shows that a lookup does not stray into
    // another window.
    EXPECT_EQ(Ids(Window::Progress, 0, Language::Polish), "");
    EXPECT_EQ(Ids(Window::EncoderTest, 4, Language::Polish), "");
    EXPECT_EQ(FindCaption(Window::Main, "btn_Nothing"), nullptr);
    // TabSheet1 is a control of the main window only, so the empty text comes from the window and
    // not from a misspelt name.
    EXPECT_EQ(Caption(Window::About, "TabSheet1", Language::Polish), "");
    EXPECT_TRUE(Items(Window::About, "ComboBox_Units").empty());
}

// A count takes the noun's form by its last digits in Polish and by
// "one or not" in English.
TEST(Plural, CountedCommands) {
    struct Case {
        unsigned long long count;
        const char* polish;
        const char* english;
    };
    // The counts sit where the form changes: 1, 2 to 4, then 5; 12 and 14 against 22 and 24; and
    // the same endings above 100 and 300. 65534 ends in 34 and takes "komendy", while 65535 ends
    // in 5 and takes "komend". 21, 101 and 301 make sure that a final 1 does not bring back the
    // singular.
    const Case cases[] = {
        {0, "0 komend", "0 commands"},       {1, "1 komendę", "1 command"},       {2, "2 komendy", "2 commands"},
        {4, "4 komendy", "4 commands"},      {5, "5 komend", "5 commands"},       {11, "11 komend", "11 commands"},
        {12, "12 komend", "12 commands"},    {14, "14 komend", "14 commands"},    {21, "21 komend", "21 commands"},
        {22, "22 komendy", "22 commands"},   {24, "24 komendy", "24 commands"},   {25, "25 komend", "25 commands"},
        {101, "101 komend", "101 commands"}, {102, "102 komendy", "102 commands"}, {104, "104 komendy", "104 commands"},
        {112, "112 komend", "112 commands"}, {300, "300 komend", "300 commands"}, {301, "301 komend", "301 commands"},
        {302, "302 komendy", "302 commands"}, {304, "304 komendy", "304 commands"}, {312, "312 komend", "312 commands"},
        {322, "322 komendy", "322 commands"}, {400, "400 komend", "400 commands"},
        {65535, "65535 komend", "65535 commands"}, {65534, "65534 komendy", "65534 commands"},
    };
    for (const Case& c : cases) {
        // The expected texts include the number and the single blank, so the joining in Counted()
        // is checked together with the choice of the form.
        EXPECT_EQ(Counted(Language::Polish, c.count, kCommands), c.polish);
        EXPECT_EQ(Counted(Language::English, c.count, kCommands), c.english);
    }
}

}  // namespace

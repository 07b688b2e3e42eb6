// The controller settings file: the exact bytes written from the controls,
// a file read back into the controls, partial files, files refused, and
// writes that keep the rest of a file or leave it as it was.
#include "tqv/core/configurator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <span>

#include "common/ini_file.h"
#include "common/testing/hostile_files.h"
#include "config_rig.h"

namespace tqv {
namespace {

using testing::ConfigRig;

// One control's state as the file keeps it.
struct Set {
    // Picks the control through `rig.C()`, so the same table can be written into a rig and later
    // compared with it.
    F1 control;
    // Says which member of the control the row is about. `number` serves Value, Index and Checked,
    // where 0 is unchecked and anything else checked; Text rows use `text` and carry 0 as a filler
    // in `number`.
    enum What { Value, Index, Checked, Text } what;
    int number;
    // UTF-8, converted with `QString::fromUtf8`. The null default lets the numeric rows stop after
    // three fields.
    const char* text = nullptr;
};

// Assigns the members directly and calls no handler of the program. A test that needs the rules
// run on the new state has to call them itself, as ReadBackRestoresEveryControl does for the
// encoder option. Controls without a row keep what they had.
void Apply(ConfigRig& rig, std::span<const Set> state) {
    for (const Set& s : state) {
        Control& c = rig.C(s.control);
        switch (s.what) {
        case Set::Value:
            c.value = s.number;
            break;
        case Set::Index:
            c.index = s.number;
            break;
        case Set::Checked:
            c.checked = s.number != 0;
            break;
        case Set::Text:
            c.text = QString::fromUtf8(s.text);
            break;
        }
    }
}

// The counterpart of Apply. It compares just the member each row names, so a Text row says nothing
// about whether the edit is enabled. The checks are EXPECT, so one wrong control does not hide the
// next, and the trace tells which control failed.
void ExpectShows(ConfigRig& rig, std::span<const Set> state) {
    for (const Set& s : state) {
        SCOPED_TRACE(s.control);
        const Control& c = rig.C(s.control);
        switch (s.what) {
        case Set::Value:
            EXPECT_EQ(c.value, s.number);
            break;
        case Set::Index:
            EXPECT_EQ(c.index, s.number);
            break;
        case Set::Checked:
            EXPECT_EQ(c.checked, s.number != 0);
            break;
        case Set::Text:
            EXPECT_EQ(c.text, QString::fromUtf8(s.text));
            break;
        }
    }
}

// Every control of the file, and the file those states give (Polish
// letters in code page 1250; no rate chosen).
const Set kStateA[] = {
    {F1::ScrollBar_Current, Set::Value, 45},
    {F1::ScrollBar_RedCurrent, Set::Value, 25},
    {F1::cb_AutoRed, Set::Checked, 1},
    {F1::ComboBox_StepDiv, Set::Index, 7},
    {F1::ComboBox_MotorResol, Set::Index, 4},
    {F1::Edit_Vmin, Set::Text, 0, "0,5"},
    {F1::Edit_Vmax, Set::Text, 0, "12.5"},
    {F1::Edit_Amax, Set::Text, 0, "7,25"},
    {F1::RadioButton_EncOFF, Set::Checked, 0},
    {F1::RadioButton_EncINKR, Set::Checked, 1},
    {F1::RadioButton_EncABS, Set::Checked, 0},
    {F1::Edit_EncResol, Set::Text, 0, "1000"},
    {F1::RadioButtonHome0, Set::Checked, 0},
    {F1::RadioButtonHome1, Set::Checked, 0},
    {F1::RadioButtonHome2, Set::Checked, 1},
    {F1::cb_AINmode, Set::Index, 1},
    {F1::Edit_AinMin, Set::Text, 0, "-1,5"},
    {F1::Edit_AinMax, Set::Text, 0, "10"},
    {F1::cb_HomeAsLimitSwitch, Set::Checked, 1},
    {F1::cb_InStartStopMode, Set::Checked, 0},
    {F1::cb_MotorAutoOff, Set::Checked, 1},
    {F1::cb_AutoSavePos, Set::Checked, 1},
    {F1::Edit_RevToLinearCoef, Set::Text, 0, "2,5 łódź"},
    {F1::Edit_KP, Set::Text, 0, "12"},
    {F1::ComboBox_Units, Set::Index, 1},
    {F1::ComboBox_Decp, Set::Index, 4},
    {F1::ComboBox_MBusRate, Set::Index, -1},
    {F1::ComboBox_ModbusAdr, Set::Index, 31},
};
// The coefficient "2,5 łódź" becomes B3 F3 64 9F after the space. The plain letter d is written as
// \x64 because a literal d right after \xF3 would be taken as a further hex digit of that escape.
// Edit texts are kept as typed, so "0,5" and "12.5" stand side by side with different decimal
// marks, and a combo box with nothing chosen is stored as -1.
const char kFileA[] =
    "[TQV-konfigurator ]\r\nversion=1.30\r\n"
    "[DRIVERconfig]\r\nMaxCurrent=45\r\nRedCurrent=25\r\nRedCurrentON=1\r\nMicrostep=7\r\nMotorResol=4\r\n"
    "[MOTIONconfig]\r\nDefMinVel=0,5\r\nDefMaxVel=12.5\r\nDefAcc=7,25\r\n"
    "[ENCODRconfig]\r\nModeOff=0\r\nModeInc=1\r\nModeAbs=0\r\nEncoderResol=1000\r\n"
    "[HOMINGconfig]\r\nModeSimple=0\r\nModePrecision=0\r\nModeIntelligent=1\r\n"
    "[AINconfig]\r\nMode=1\r\nMinVal=-1,5\r\nMaxVal=10\r\n"
    "[OTHERconfig]\r\nHomieAsLimitSw=1\r\nStartStopMode=0\r\nOffAfterError=1\r\nPositionMem=1\r\n"
    "RevToLinCoef=2,5 \xB3\xF3\x64\x9F\r\nKp=12\r\nUnits=1\r\n"
    "[PCPROGconfig]\r\nDecp=4\r\n"
    "[RS485config]\r\nBaudrate=-1\r\nAddress=31\r\n";

// Every control of the file in another state.
const Set kStateB[] = {
    {F1::ScrollBar_Current, Set::Value, 80},
    {F1::ScrollBar_RedCurrent, Set::Value, 60},
    {F1::cb_AutoRed, Set::Checked, 0},
    {F1::ComboBox_StepDiv, Set::Index, 2},
    {F1::ComboBox_MotorResol, Set::Index, 0},
    {F1::Edit_Vmin, Set::Text, 0, "1"},
    {F1::Edit_Vmax, Set::Text, 0, "3"},
    {F1::Edit_Amax, Set::Text, 0, "9"},
    {F1::RadioButton_EncOFF, Set::Checked, 1},
    {F1::RadioButton_EncINKR, Set::Checked, 0},
    {F1::RadioButton_EncABS, Set::Checked, 0},
    {F1::Edit_EncResol, Set::Text, 0, "500"},
    {F1::RadioButtonHome0, Set::Checked, 1},
    {F1::RadioButtonHome1, Set::Checked, 0},
    {F1::RadioButtonHome2, Set::Checked, 0},
    {F1::cb_AINmode, Set::Index, 2},
    {F1::Edit_AinMin, Set::Text, 0, "0"},
    {F1::Edit_AinMax, Set::Text, 0, "5"},
    {F1::cb_HomeAsLimitSwitch, Set::Checked, 0},
    {F1::cb_InStartStopMode, Set::Checked, 1},
    {F1::cb_MotorAutoOff, Set::Checked, 0},
    {F1::cb_AutoSavePos, Set::Checked, 0},
    {F1::Edit_RevToLinearCoef, Set::Text, 0, "1"},
    {F1::Edit_KP, Set::Text, 0, "7"},
    {F1::ComboBox_Units, Set::Index, 3},
    {F1::ComboBox_Decp, Set::Index, 0},
    {F1::ComboBox_MBusRate, Set::Index, 1},
    {F1::ComboBox_ModbusAdr, Set::Index, 5},
};

// The dialogs answered by the test.
struct FileView : testing::BoxRecorder {
    // Adds three entries to `asked` per call, where SaveFileName adds one; a test that reads
    // `asked` by position depends on this. With no file left in the queue the answer is a null
    // string, which stands for Cancel.
    QString OpenFileName(const QString& filter, const QString& folder, const QString& proposed) override {
        asked << filter << folder << proposed;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QString SaveFileName(const QString& filter) override {
        asked << filter;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    // Keeps caption and text as one string with a bar between them, so a single comparison covers
    // both. The answer is whatever the test put in `ok` beforehand.
    bool AskWarningOkCancel(const QString& caption, const QString& text) override {
        questions << caption + QLatin1Char('|') + text;
        return ok;
    }
    // `files` is a queue: each dialog takes its first entry, so a test must fill it again before
    // the next click unless it wants that click cancelled.
    QStringList files, asked, questions;
    bool ok = true;
};

// Opened in binary so that CR LF pairs reach the comparison unchanged. A file that cannot be
// opened gives an empty string, not a failure.
std::string ReadAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The length comes from the view, so bytes after a NUL are
// written too; the "binary" case below relies on it by building its string with an explicit length
// of 13.
void WriteAll(const QString& path, std::string_view bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Compared character for character in several tests, so it has to match the program's text
// exactly, line breaks and spelling included.
const QString kLoaded = QStringLiteral(
    "Ustawienia wczytane.\n\n By przesłac je do sterownika należy klikną w:\n -zakładka Konfiguracja->Zapisz\n"
    " -zakładka RS485->Zapisz");

TEST(SettingsFile, WritesEveryKeyInTableOrder) {
    ConfigRig rig;
    QTemporaryDir dir;
    Apply(rig, kStateA);
    const QString path = dir.filePath("a.tqv");
    // On success the result equals the path written, here unchanged because the name already ends
    // in ".tqv". Other tests use only whether it counts as true or false.
    ASSERT_EQ(rig.tqv.SaveSettingsFile(path), path);
    // A comparison of the whole file fixes section order, key order, line ends and encoding at
    // once; moving or adding a key in the program means changing kFileA as well.
    EXPECT_EQ(ReadAll(path), kFileA);
    EXPECT_TRUE(rig.view.boxes.empty()) << "no message after writing";
}

// The menu: the designed filter, ".tqv" added unless the name ends exactly
// so, Cancel writing nothing.
TEST(SettingsFile, MenuSaveNamesTheFile) {
    ConfigRig rig;
    QTemporaryDir dir;
    FileView view;
    // From here on dialogs and message boxes go to `view`, so the checks read `view.boxes` and not
    // `rig.view.boxes`.
    rig.tqv.SetView(&view);
    // "a.TQV" gets a second ending because the comparison is case sensitive, and "b.xtqv" gets one
    // because it ends in "tqv" without the dot before it.
    const std::pair<const char*, const char*> names[] = {
        {"ustawienia", "ustawienia.tqv"}, {"a.TQV", "a.TQV.tqv"}, {"a.tqv", "a.tqv"}, {"b.xtqv", "b.xtqv.tqv"}};
    for (const auto& [chosen, written] : names) {
        SCOPED_TRACE(chosen);
        view.files = {dir.filePath(chosen)};
        rig.tqv.Zapiszdopliku1Click();
        EXPECT_TRUE(QFile::exists(dir.filePath(written)));
    }
    EXPECT_EQ(view.asked.first(), "TQV configuration file (tqv)|*tqv");
    // Four names chosen, four files found: this shows that no file was also left under the name as
    // typed, for example a bare "ustawienia".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
    // The loop used up the queue, so this dialog returns an empty name. The count after it must
    // still be four.
    rig.tqv.Zapiszdopliku1Click();  // cancelled
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(view.boxes.empty());
}

// Written and read back through the menu: every control of the file, the
// encoder rule run, the unit captions and the reduced bar refreshed, the
// tab "Konfiguracja" in front, the message; the decimal places stay.
TEST(SettingsFile, ReadBackRestoresEveryControl) {
    ConfigRig rig;
    QTemporaryDir dir;
    FileView view;
    rig.tqv.SetView(&view);
    Apply(rig, kStateA);
    const QString path = dir.filePath("a.tqv");
    ASSERT_TRUE(rig.tqv.SaveSettingsFile(path));
    Apply(rig, kStateB);
    // Apply only set the members, so the encoder rule is run here for state B, whose option is
    // EncOFF. Without this step the later check that Edit_EncResol is enabled could pass without
    // the load having run the rule.
    rig.tqv.RadioButton_EncModeSelected();
    // Any page other than TabSheet3 will do; it makes the switch after loading visible.
    rig.tqv.ActivePage = Tab::TabSheet2;
    // Taken before loading because the file holds Decp=4: the load must set the combo box without
    // changing the decimal places in use.
    const uint8_t decimals = rig.tqv.DecimalPlaces;

    view.files = {path};
    // First pass: a file is chosen but the question is answered with Cancel, so state B must
    // survive in full.
    view.ok = false;
    rig.tqv.Odczytajzpliku1Click();
    ExpectShows(rig, kStateB);
    ASSERT_EQ(view.questions.size(), 1);
    EXPECT_EQ(view.questions[0],
              "Ustawienia sterownika|Aktualne ustawienia w programie zostaną napisanem "
              "ustawieniami z pliku, kontynuowac? ");
    // The first three entries are one call's filter, folder and proposed name; the last two are
    // empty.
    EXPECT_EQ(view.asked.mid(0, 3), (QStringList{"TQV configuration file (tqv)|*tqv", "", ""}));

    // The declined attempt already took the path out of the queue, so it is put back for the
    // second pass.
    view.files = {path};
    view.ok = true;
    rig.tqv.Odczytajzpliku1Click();
    ExpectShows(rig, kStateA);
    EXPECT_TRUE(rig.C(F1::Edit_EncResol).enabled);
    EXPECT_TRUE(rig.C(F1::ScrollBar_RedCurrent).enabled);
    // State A has Units at index 1, and this caption shows that the unit texts were refreshed for
    // it.
    EXPECT_EQ(rig.C(F1::Label_ConfigSpeedMax).text, "Prędkosc maks. [mm/s]");
    EXPECT_EQ(rig.tqv.DecimalPlaces, decimals);
    EXPECT_EQ(rig.tqv.ActivePage, Tab::TabSheet3);
    // One box in total also proves that the declined attempt showed none, since the list was not
    // cleared in between.
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(view.boxes[0].caption, "Ustawienia sterownika");
    EXPECT_EQ(view.boxes[0].text, kLoaded);

    // The next "Zapisz" checks the loaded edits and sends them.
    rig.C(F1::Edit_RevToLinearCoef).text = "2,5";
    // The coefficient was replaced just before because "2,5 łódź" is no number, and an edit with
    // such text keeps the block from being sent.
    rig.Save();
    const std::vector<uint8_t> block = rig.LastBlock();
    ASSERT_EQ(block.size(), 63u);
    // The float at offset 9 is the maximum speed, "12.5" in the file, and byte 1 is the current,
    // 45. Both come from state A, so the block was built from the loaded controls and not from
    // state B.
    EXPECT_EQ(testing::F32At(block, 9), 12.5f);
    EXPECT_EQ(block[1], 45);
    EXPECT_EQ(block[21], 1);
}

// An edit that reads as the program wrote it stands for the exact float
// behind it; once a file wrote it, the next "Zapisz" parses its text.
TEST(SettingsFile, LoadedEditsAreParsedAtTheNextSave) {
    // The rig starts unconnected so that the next line can set the simulated controller's speed
    // before the program reads it.
    ConfigRig rig("TQV962", false);
    rig.Connect("TQV962", [](sim::ControllerState& s) { s.settings.maxSpeed = 2.0001f; });
    // 2.0001 is shown with three decimals as "2,000", so the text alone no longer holds the exact
    // value. The rest of the test depends on that difference.
    ASSERT_EQ(rig.C(F1::Edit_Vmax).text, "2,000");
    QTemporaryDir dir;
    const QString path = dir.filePath("b.tqv");
    ASSERT_TRUE(rig.tqv.SaveSettingsFile(path));
    rig.Save();
    // The edit was not touched, so the exact 2.0001 goes back to the controller although the text
    // reads 2,000. Saving the settings file in between must not disturb this.
    EXPECT_EQ(testing::F32At(rig.LastBlock(), 9), 2.0001f);
    ASSERT_TRUE(rig.tqv.LoadSettingsFile(path));
    rig.Save();
    // The file held "2,000", so the edit looks the same as before the load; only the sent value
    // shows that it is now parsed from its text.
    EXPECT_EQ(testing::F32At(rig.LastBlock(), 9), 2.0f);
}

// A file with some of the sections loads; a key it lacks, or holds no
// number in, takes the reader's default, and each value goes through its
// control's rules.
TEST(SettingsFile, PartialFilesLoadWithDefaults) {
    struct Case {
        const char* name;
        // Chooses the controller type the rig imitates, since the ranges of some controls differ
        // by product.
        const char* product;
        const char* file;
        // Lists just the controls the case is about; those left out are not checked.
        std::vector<Set> expected;
    };
    // Two kinds of correction meet here. A missing or unreadable key takes the default:
    // MaxCurrent=abc gives 30 and an empty Microstep gives 6. A number that was read but does not
    // fit follows its control: RedCurrent=70 with MaxCurrent=40 ends at 40, MaxCurrent=100 on the
    // KQA-TQV at 80, and Baudrate=5 leaves nothing chosen (-1) instead of the default 2.
    // ModePrecision=2 counts as true, and three encoder options at 0 stay all off.
    const Case cases[] = {
        {"defaults",
         "TQV962",
         "[tqv-konfigurator]\r\nversion=9\r\n[PCPROGconfig]\r\nDecp=3\r\n",
         {{F1::ScrollBar_Current, Set::Value, 30},   {F1::ScrollBar_RedCurrent, Set::Value, 20},
          {F1::cb_AutoRed, Set::Checked, 0},         {F1::ComboBox_StepDiv, Set::Index, 6},
          {F1::ComboBox_MotorResol, Set::Index, 2},  {F1::Edit_Vmin, Set::Text, 0, "0"},
          {F1::Edit_Vmax, Set::Text, 0, "2"},        {F1::Edit_Amax, Set::Text, 0, "5"},
          {F1::RadioButton_EncOFF, Set::Checked, 1}, {F1::RadioButton_EncINKR, Set::Checked, 0},
          {F1::Edit_EncResol, Set::Text, 0, "200"},  {F1::RadioButtonHome0, Set::Checked, 1},
          {F1::RadioButtonHome2, Set::Checked, 0},   {F1::cb_AINmode, Set::Index, 0},
          {F1::Edit_AinMin, Set::Text, 0, "0"},      {F1::Edit_AinMax, Set::Text, 0, "5"},
          {F1::cb_MotorAutoOff, Set::Checked, 0},    {F1::Edit_RevToLinearCoef, Set::Text, 0, "1"},
          {F1::Edit_KP, Set::Text, 0, "1"},          {F1::ComboBox_Units, Set::Index, 0},
          {F1::ComboBox_Decp, Set::Index, 3},        {F1::ComboBox_MBusRate, Set::Index, 2},
          {F1::ComboBox_ModbusAdr, Set::Index, 0}}},
        {"reduced current above current",
         "TQV962",
         "[DRIVERconfig]\r\nMaxCurrent=40\r\nRedCurrent=70\r\n",
         {{F1::ScrollBar_Current, Set::Value, 40}, {F1::ScrollBar_RedCurrent, Set::Value, 40}}},
        {"no numbers",
         "TQV962",
         "[DRIVERconfig]\r\nMaxCurrent=abc\r\nMicrostep=\r\nRedCurrentON=yes\r\n",
         {{F1::ScrollBar_Current, Set::Value, 30},
          {F1::ComboBox_StepDiv, Set::Index, 6},
          {F1::cb_AutoRed, Set::Checked, 0}}},
        {"no encoder option",
         "TQV962",
         "[ENCODRconfig]\r\nModeOff=0\r\nModeInc=0\r\nModeAbs=0\r\n",
         {{F1::RadioButton_EncOFF, Set::Checked, 0},
          {F1::RadioButton_EncINKR, Set::Checked, 0},
          {F1::RadioButton_EncABS, Set::Checked, 0}}},
        {"two options read true: the later",
         "TQV962",
         "[HOMINGconfig]\r\nModeSimple=1\r\nModePrecision=2\r\n",
         {{F1::RadioButtonHome0, Set::Checked, 0}, {F1::RadioButtonHome1, Set::Checked, 1}}},
        {"step division TQV952 lacks",
         "TQV952",
         "[DRIVERconfig]\r\nMicrostep=8\r\n",
         {{F1::ComboBox_StepDiv, Set::Index, -1}}},
        {"current above the KQA-TQV's",
         "KQA-TQV",
         "[DRIVERconfig]\r\nMaxCurrent=100\r\n",
         {{F1::ScrollBar_Current, Set::Value, 80}}},
        {"address and rate out of range",
         "TQV962",
         "[RS485config]\r\nBaudrate=5\r\nAddress=-2\r\n",
         {{F1::ComboBox_MBusRate, Set::Index, -1}, {F1::ComboBox_ModbusAdr, Set::Index, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRig rig(c.product);
        // Fills the controls with other values first, so that a default seen afterwards must come
        // from the load. For example, the current stands at 45 and has to become 30.
        Apply(rig, kStateA);
        QTemporaryDir dir;
        WriteAll(dir.filePath("p.tqv"), c.file);
        EXPECT_TRUE(rig.tqv.LoadSettingsFile(dir.filePath("p.tqv")));
        ExpectShows(rig, c.expected);
        ASSERT_FALSE(rig.view.boxes.empty());
        // Equality with the plain message shows that defaults and clamped values are taken without
        // a note.
        EXPECT_EQ(rig.view.boxes.back().text, kLoaded);
    }
}

// A text that is no number, read into a number edit the user cannot change
// at the time (disabled or hidden by the firmware, or disabled by the
// encoder option read before it), is left out and named after loading, so
// "Zapisz" still goes through. An edit the user can mend takes any text, and
// a number out of range loads (the next "Zapisz" clamps it).
TEST(SettingsFile, NoNumberForAnEditOutOfReachIsLeftOut) {
    struct Case {
        const char* name;
        float firmware;
        const char* file;
        // Edits whose text must be the same after loading as it was after connecting.
        std::vector<F1> kept;
        // Edits that must show the file's text, even where that text is no number.
        std::vector<Set> took;
        const char* note;  // the lines after the message, nullptr for none
        bool saves;        // "Zapisz" sends the block afterwards
    };
    // Whether a bad text is skipped depends on the edit's state when its key is read, so
    // DefMinVel=abc is left out under firmware 2.04 and loaded under 1.2. In the encoder case
    // ModeOff=1 comes first and has already disabled the edit when EncoderResol is reached. 1e39
    // exceeds the largest float, about 3.4e38, and counts as no number, while 1e30 fits and is
    // loaded. An empty value counts as no number too.
    const Case cases[] = {
        {"firmware 2: minimum speed disabled",
         2.04f,
         "[MOTIONconfig]\r\nDefMinVel=abc\r\nDefMaxVel=3,5\r\n",
         {F1::Edit_Vmin},
         {{F1::Edit_Vmax, Set::Text, 0, "3,5"}},
         "Pominięto DefMinVel=abc: to nie jest liczba",
         true},
        {"firmware 1: analog values and coefficient hidden, several in one message",
         1.2f,
         "[AINconfig]\r\nMinVal=abc\r\nMaxVal=\r\n[OTHERconfig]\r\nRevToLinCoef=1e39\r\nKp=5\r\n",
         {F1::Edit_AinMin, F1::Edit_AinMax, F1::Edit_RevToLinearCoef},
         {{F1::Edit_KP, Set::Text, 0, "5"}},
         "Pominięto MinVal=abc: to nie jest liczba\nPominięto MaxVal=: to nie jest liczba\n"
         "Pominięto RevToLinCoef=1e39: to nie jest liczba",
         true},
        {"encoder resolution disabled by the option read before it",
         2.04f,
         "[ENCODRconfig]\r\nModeOff=1\r\nModeInc=0\r\nEncoderResol=x\r\n",
         {F1::Edit_EncResol},
         {},
         "Pominięto EncoderResol=x: to nie jest liczba",
         true},
        {"out of range loads",
         2.04f,
         "[MOTIONconfig]\r\nDefMinVel=-5\r\n[AINconfig]\r\nMinVal=1e30\r\n",
         {},
         {{F1::Edit_Vmin, Set::Text, 0, "-5"}, {F1::Edit_AinMin, Set::Text, 0, "1e30"}},
         nullptr,
         true},
        {"firmware 1: minimum speed enabled takes the text",
         1.2f,
         "[MOTIONconfig]\r\nDefMinVel=abc\r\n",
         {},
         {{F1::Edit_Vmin, Set::Text, 0, "abc"}},
         nullptr,
         false},
        {"firmware 2: analog value shown takes the text",
         2.04f,
         "[AINconfig]\r\nMinVal=abc\r\n",
         {},
         {{F1::Edit_AinMin, Set::Text, 0, "abc"}},
         nullptr,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRig rig("TQV962", false);
        // The firmware version has to be set before the program connects, because it decides which
        // edits are disabled or hidden.
        rig.Connect("TQV962", [&c](sim::ControllerState& s) { s.firmwareVersion = c.firmware; });
        // Read after connecting, so it holds the controller's values; entry i belongs to
        // `c.kept[i]`.
        std::vector<QString> before;
        for (F1 edit : c.kept) before.push_back(rig.C(edit).text);
        QTemporaryDir dir;
        WriteAll(dir.filePath("s.tqv"), c.file);
        ASSERT_TRUE(rig.tqv.LoadSettingsFile(dir.filePath("s.tqv")));
        for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(rig.C(c.kept[i]).text, before[i]) << c.kept[i];
        ExpectShows(rig, c.took);
        // Exactly one box: skipped keys are gathered under the loaded message, not reported one by
        // one.
        ASSERT_EQ(rig.view.boxes.size(), 1u);
        EXPECT_EQ(rig.view.boxes[0].text, c.note ? kLoaded + "\n\n" + QString::fromUtf8(c.note) : kLoaded);
        // Drops the loaded message, so that the boxes examined below come from Save alone.
        rig.view.boxes.clear();
        rig.Save();
        // Nothing was sent earlier in this rig, so an empty block means that Save stopped before
        // sending.
        EXPECT_EQ(rig.LastBlock().empty(), !c.saves);
        // Notices are allowed after a successful save; only a box that is not a notice counts as a
        // warning. It must appear exactly when no block was sent.
        const bool warned = std::ranges::any_of(rig.view.boxes, [](const testing::Box& b) { return !b.notice; });
        EXPECT_EQ(warned, !c.saves);
    }
    // In English, the note too.
    ConfigRig rig("TQV962", false);
    rig.Connect("TQV962", [](sim::ControllerState& s) { s.firmwareVersion = 2.04f; });
    // Language 1 is English. The expected text keeps the loaded message as it is and changes only
    // the note after it.
    rig.tqv.siLangCombo1Change(1);
    QTemporaryDir dir;
    WriteAll(dir.filePath("e.tqv"), "[MOTIONconfig]\r\nDefMinVel=abc\r\n");
    ASSERT_TRUE(rig.tqv.LoadSettingsFile(dir.filePath("e.tqv")));
    ASSERT_FALSE(rig.view.boxes.empty());
    EXPECT_EQ(rig.view.boxes.back().text, kLoaded + "\n\nSkipped DefMinVel=abc: not a number");
}

// A file that cannot be read or holds none of the sections is refused:
// an error box, and nothing changes (the settings shown stay).
std::function<void(const QString&)> Hostile(hostile::Kind kind) {
    // `kind` is captured by value because the returned function runs after this call has ended.
    // The size is one byte above the limit, the smallest that is too large.
    return [kind](const QString& p) { hostile::Make(kind, p.toStdString(), ini::kMaxFileBytes + 1); };
}

TEST(SettingsFile, UnreadableAndForeignFilesChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        // %1 stands for the path, which is known only once the temporary folder exists.
        const char* text;
    };
    // The first five cannot be read as a settings file, the other four are readable but hold no
    // settings section. A plain read of the fifo could wait forever and one of /dev/zero would
    // never end, so the loader has to refuse them without trying to read to the end. MaxCurrent
    // under [Options] does not count, because keys belong to their section, and the version
    // section alone is not enough either.
    const Case cases[] = {
        {"missing", [](const QString&) {}, "Nie można odczytać pliku ustawień %1."},
        {"folder", [](const QString& p) { QDir().mkpath(p); }, "Nie można odczytać pliku ustawień %1."},
        {"fifo", Hostile(hostile::Kind::Fifo), "Nie można odczytać pliku ustawień %1."},
        {"link to /dev/zero", Hostile(hostile::Kind::LinkToDevZero), "Nie można odczytać pliku ustawień %1."},
        {"oversized", Hostile(hostile::Kind::Oversized), "Nie można odczytać pliku ustawień %1."},
        {"empty", [](const QString& p) { WriteAll(p, ""); }, "Plik %1 nie zawiera ustawień sterownika."},
        {"binary", [](const QString& p) { WriteAll(p, std::string("\x00\x01\xFF[\x89PNG\r\n\x1A\n=", 13)); },
         "Plik %1 nie zawiera ustawień sterownika."},
        {"foreign", [](const QString& p) { WriteAll(p, "[Options]\r\nTop=1\r\nMaxCurrent=5\r\n"); },
         "Plik %1 nie zawiera ustawień sterownika."},
        {"version only", [](const QString& p) { WriteAll(p, "[TQV-konfigurator ]\r\nversion=1.30\r\n"); },
         "Plik %1 nie zawiera ustawień sterownika."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigRig rig;
        FileView view;
        rig.tqv.SetView(&view);
        Apply(rig, kStateA);
        rig.tqv.ActivePage = Tab::TabSheet2;
        // A copy of all the controls, so the comparison after the click covers more than the
        // members listed in kStateA.
        const auto before = rig.tqv.Form1.controls;
        QTemporaryDir dir;
        const QString path = dir.filePath("x.tqv");
        // The path must be prepared before the click; in the "missing" case nothing is created on
        // purpose.
        c.make(path);
        view.files = {path};
        rig.tqv.Odczytajzpliku1Click();
        EXPECT_TRUE(rig.tqv.Form1.controls == before);
        EXPECT_EQ(rig.tqv.ActivePage, Tab::TabSheet2);
        ASSERT_EQ(view.boxes.size(), 1u);
        EXPECT_EQ(view.boxes[0].icon, MessageIcon::Error);
        EXPECT_EQ(view.boxes[0].caption, "Ustawienia sterownika");
        EXPECT_EQ(view.boxes[0].text, QString::fromUtf8(c.text).arg(path));
    }
}

// Saving into a file keeps its other sections and keys, and the version
// section stays one however its name is spelt.
TEST(SettingsFile, SavingKeepsTheRestOfTheFile) {
    ConfigRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("c.tqv");
    // The section name differs from the program's in case and in where its space stands, yet has
    // to be recognised as the same section.
    WriteAll(path, "; mine\r\n[ tqv-KONFIGURATOR]\r\nversion=1.00\r\nnote=kept\r\n[Other]\r\nx=1\r\n");
    Apply(rig, kStateA);
    ASSERT_TRUE(rig.tqv.SaveSettingsFile(path));
    // The second save meets the keys written by the first, so it tests replacing a key where the
    // first mostly tested adding them.
    rig.C(F1::ScrollBar_Current).value = 50;
    ASSERT_TRUE(rig.tqv.SaveSettingsFile(path));
    const std::string text = ReadAll(path);
    // Searching backwards from position 0 can only match at the start, so this is a "starts with"
    // check. Only the version value changes, from 1.00 to 1.30; the comment, the unknown key and
    // the other section keep their places.
    EXPECT_EQ(text.rfind("; mine\r\n[ tqv-KONFIGURATOR]\r\nversion=1.30\r\nnote=kept\r\n[Other]\r\nx=1\r\n", 0), 0u)
        << text;
    EXPECT_EQ(text.find("[TQV-konfigurator ]"), std::string::npos);
    EXPECT_NE(text.find("MaxCurrent=50\r\n"), std::string::npos);
    // The old value must be gone: a second MaxCurrent line added beside the first would pass the
    // check above.
    EXPECT_EQ(text.find("MaxCurrent=45"), std::string::npos);

    // A file reached through a link is saved there; the link stays.
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.tqv")));
    rig.C(F1::ScrollBar_Current).value = 40;
    ASSERT_TRUE(rig.tqv.SaveSettingsFile(dir.filePath("link.tqv")));
    // Replacing the link by a regular file would also give the right contents under its name, so
    // the link itself and the target's text are both checked.
    EXPECT_TRUE(QFileInfo(dir.filePath("link.tqv")).isSymLink());
    EXPECT_NE(ReadAll(path).find("MaxCurrent=40\r\n"), std::string::npos);
}

// A folder under the name the file would take is refused with its own
// error, however the name was typed; nothing is written into it.
TEST(SettingsFile, SavingOntoAFolderIsRefused) {
    ConfigRig rig;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("f.tqv"));
    ASSERT_TRUE(QFile::link(dir.filePath("f.tqv"), dir.filePath("link.tqv")));
    // The folder's own name, the name before ".tqv" is added, and a link that leads to the folder.
    for (const char* chosen : {"f.tqv", "f", "link.tqv"}) {
        SCOPED_TRACE(chosen);
        rig.view.boxes.clear();
        EXPECT_FALSE(rig.tqv.SaveSettingsFile(dir.filePath(chosen)));
        ASSERT_EQ(rig.view.boxes.size(), 1u);
        EXPECT_EQ(rig.view.boxes[0].icon, MessageIcon::Error);
        // The message names the path after the ending is added, so "f" is reported as "f.tqv",
        // while the link is reported under its own name and not its target's. The string_view
        // makes the comparison one of characters, not of pointers.
        const QString name = dir.filePath(chosen == std::string_view("f") ? "f.tqv" : chosen);
        EXPECT_EQ(rig.view.boxes[0].text, "Ustawienia nie zostały zapisane: " + name + " jest folderem.");
    }
    EXPECT_TRUE(QDir(dir.filePath("f.tqv")).isEmpty());
}

// A write that fails leaves the file as it was, none of the keys written,
// and shows the error with the file's name.
TEST(SettingsFile, FailedWriteLeavesTheOldFile) {
    ConfigRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("d.tqv");
    const std::string old = "[DRIVERconfig]\r\nMaxCurrent=10\r\n";
    WriteAll(path, old);
    Apply(rig, kStateA);
    // A line break would split the value over two lines. Kp comes after MaxCurrent in the file, so
    // a program that wrote key by key would already have turned 10 into 45 before failing; the
    // unchanged file shows that it does not.
    rig.C(F1::Edit_KP).text = "1\n2";  // no edit holds this; the file cannot either
    EXPECT_FALSE(rig.tqv.SaveSettingsFile(path));
    EXPECT_EQ(ReadAll(path), old);
    // The folder "missing" does not exist, and saving must not create it. The name has no ending,
    // so the message shows it with ".tqv" added.
    const QString nowhere = dir.filePath("missing/e");
    rig.C(F1::Edit_KP).text = "1";
    EXPECT_FALSE(rig.tqv.SaveSettingsFile(nowhere));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    // The boxes of both attempts are kept in order: the refused value with EINVAL first, then the
    // missing folder with ENOENT.
    ASSERT_EQ(rig.view.boxes.size(), 2u);
    EXPECT_EQ(rig.view.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(rig.view.boxes[0].text, "Unable to write to " + path + "\n" + qt_error_string(EINVAL));
    EXPECT_EQ(rig.view.boxes[1].text, "Unable to write to " + nowhere + ".tqv\n" + qt_error_string(ENOENT));
}

// A file that cannot be read is not replaced, and the box gives the reason
// that applies, in the window's language, not what an earlier call left in
// errno.
TEST(SettingsFile, ASaveOverAFileThatCannotBeReadSaysWhy) {
    // clang-format off
    const struct { hostile::Kind kind; const char* polish; const char* english; } cases[] = {
        {hostile::Kind::Fifo,          "To nie jest zwykły plik.", "It is not a regular file."},
        {hostile::Kind::LinkToDevZero, "To nie jest zwykły plik.", "It is not a regular file."},
        {hostile::Kind::Oversized,     "Plik ustawień może mieć najwyżej 1 MiB (ograniczenie programu).",
                                       "A settings file may hold at most 1 MiB (the program's limit)."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(hostile::Name(c.kind));
        ConfigRig rig;
        QTemporaryDir dir;
        const QString path = dir.filePath("d.tqv");
        hostile::Make(c.kind, path.toStdString(), ini::kMaxFileBytes + 1);
        // 0 is Polish and 1 English. Both run on the same file, so the second round also needs the
        // first to have left it in place.
        for (const int language : {0, 1}) {
            rig.tqv.siLangCombo1Change(language);
            rig.view.boxes.clear();
            // Leaves a false reason behind on purpose: a message built from errno without a fresh
            // failure would speak of a missing file.
            errno = ENOENT;
            EXPECT_FALSE(rig.tqv.SaveSettingsFile(path));
            ASSERT_EQ(rig.view.boxes.size(), 1u);
            EXPECT_EQ(rig.view.boxes[0].text,
                      "Unable to write to " + path + "\n" + QString::fromUtf8(language == 0 ? c.polish : c.english));
        }
        // `symlink_status` looks at the link itself and does not follow it, so a link replaced by
        // a new settings file would show up as regular, as would a replaced fifo.
        EXPECT_EQ(std::filesystem::symlink_status(path.toStdString()).type(),
                  c.kind == hostile::Kind::LinkToDevZero ? std::filesystem::file_type::symlink
                  : c.kind == hostile::Kind::Fifo        ? std::filesystem::file_type::fifo
                                                         : std::filesystem::file_type::regular);
    }
}

// A file that the change would take past the settings files' size limit
// stays as it was, and the box says why.
TEST(SettingsFile, AFileAtTheSizeLimitIsNotGrown) {
    ConfigRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("d.tqv");
    // The section header, its line end and "; " take 18 bytes and the closing CR LF 2, so the
    // comment is filled with x up to exactly the limit: 18 + (limit - 20) + 2.
    std::string old = "[DRIVERconfig]\r\n; ";
    old += std::string(ini::kMaxFileBytes - old.size() - 2, 'x') + "\r\n";
    // Guards the set-up: one byte more and the file would be refused as too large to read, which
    // is another case.
    ASSERT_EQ(old.size(), ini::kMaxFileBytes);
    WriteAll(path, old);
    Apply(rig, kStateA);
    // The file itself is still within the limit, but the keys it lacks would have to be added, and
    // any addition goes past it.
    EXPECT_FALSE(rig.tqv.SaveSettingsFile(path));
    EXPECT_EQ(ReadAll(path), old);
    ASSERT_EQ(rig.view.boxes.size(), 1u);
    EXPECT_EQ(rig.view.boxes[0].text,
              "Unable to write to " + path + "\nPlik ustawień może mieć najwyżej 1 MiB (ograniczenie programu).");
}

}  // namespace
}  // namespace tqv

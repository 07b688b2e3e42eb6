// Pardex's settings model against config.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "common/cp1250.h"
#include "common/ini_file.h"
#include "settings.h"

namespace {

// The values that tell one model from another.
auto Fields(const PardexSettings& s) {
    return std::tuple(s.LogParameters, s.LogFunctions, s.AutoSave, s.AutoSaveTime, s.AutoLoad, s.AutoLoadFile,
                      s.DebugFile, s.SaveComp, s.CommentLine, s.AutoConnect, s.CommandHelp, s.ConUsb, s.ConRS, s.ConCom,
                      s.ConBr, s.ProgKq, s.Top, s.Left);
}

// The file's lines, each ended with CR LF as the file has them.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct SettingsTest : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::path path = dir / "config.ini";

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST_F(SettingsTest, MissingFileAndFirstContentsGiveTheDefaults) {
    ini::IniFile ini(path);
    EXPECT_EQ(Fields(PardexSettings::Load(ini)), Fields(PardexSettings{}));

    ASSERT_TRUE(PardexSettings::WriteDefaults(ini));
    PardexSettings expected;
    expected.AutoConnect = false;  // a new file does not connect at start
    EXPECT_EQ(Fields(PardexSettings::Load(ini)), Fields(expected));
    EXPECT_FALSE(ini.ReadBool("Options", "ProgKq15", true));
    EXPECT_FALSE(ini.Value("Options", "Top").has_value());  // the position only at the end of a run
}

TEST_F(SettingsTest, IndexesOutsideTheirListsReadAsNoSelection) {
    ini::IniFile ini(path);
    ini::IniFile::Batch(ini)
        .WriteInteger("Options", "AutoSaveTime", 7)
        .WriteInteger("Options", "CommentLine", 100)
        .WriteInteger("Options", "CommandHelp", -1)
        .WriteInteger("Options", "ConCom", 9)
        .WriteInteger("Options", "ConBr", 4)
        .WriteBool("Options", "ConUsb", true)
        .WriteBool("Options", "ConRS", true)
        .Commit();
    const PardexSettings s = PardexSettings::Load(ini);
    EXPECT_EQ(s.AutoSaveTime, -1);
    EXPECT_EQ(s.CommentLine, 100);
    EXPECT_EQ(s.CommandHelp, -1);
    EXPECT_EQ(s.ConCom, -1);
    EXPECT_EQ(s.ConBr, 4);
    // Of two ticked connection types the plain port stays.
    EXPECT_FALSE(s.ConUsb);
    EXPECT_TRUE(s.ConRS);

    EXPECT_EQ(AutoSaveInterval(0), 30000);
    EXPECT_EQ(AutoSaveInterval(6), 1800000);
    EXPECT_EQ(AutoSaveInterval(7), 0);
    EXPECT_EQ(AutoSaveInterval(-1), 0);
}

TEST_F(SettingsTest, SavedValuesReadBackAndEachSaveKeepsTheOthersKeys) {
    ini::IniFile ini(path);
    ASSERT_TRUE(PardexSettings::WriteDefaults(ini));
    PardexSettings s;
    s.LogParameters = s.LogFunctions = s.AutoSave = s.AutoLoad = s.DebugFile = s.SaveComp = false;
    s.AutoSaveTime = 0;
    s.CommentLine = -1;
    s.AutoConnect = true;
    s.CommandHelp = 2;
    ASSERT_TRUE(s.SaveOptions(ini));
    s.ConUsb = true;
    s.ConRS = false;
    s.ConCom = 8;
    s.ConBr = 3;
    ASSERT_TRUE(s.SaveConnection(ini));
    s.AutoLoadFile = "d:\\prog.txt";
    s.ProgKq[0] = s.ProgKq[15] = true;
    s.Top = -20;
    s.Left = 3000;
    ASSERT_TRUE(s.SaveEndOfRun(ini, true));

    ini::IniFile again(path);
    EXPECT_EQ(Fields(PardexSettings::Load(again)), Fields(s));
}

// What each save adds to a file without its keys: the keys it owns, in the
// file's order and forms (the first contents are pinned by the window test).
TEST_F(SettingsTest, EachSaveWritesItsKeysInTheFileOrder) {
    ini::IniFile ini(path);
    PardexSettings s;
    s.CommentLine = -1;
    s.ConBr = 3;
    s.ProgKq[2] = true;
    s.Top = 7;
    ASSERT_TRUE(s.SaveOptions(ini));
    ASSERT_TRUE(s.SaveConnection(ini));
    ASSERT_TRUE(s.SaveEndOfRun(ini, false));  // no program's name to store
    ASSERT_TRUE(s.SaveEndOfRun(ini, true));
    // clang-format off
    EXPECT_EQ(FileText(path), Lines({
        "[Options]", "LogParameters=1", "LogFunctions=1", "AutoSave=1", "AutoSaveTime=5", "AutoLoad=1",
        "DebugFile=1", "SaveComp=1", "CommentLine=-1", "AutoConnect=1", "CommandHelp=0",
        "ConUsb=0", "ConRS=1", "ConCom=0", "ConBr=3",
        "ProgKq0=0", "ProgKq1=0", "ProgKq2=1", "ProgKq3=0", "ProgKq4=0", "ProgKq5=0", "ProgKq6=0", "ProgKq7=0",
        "ProgKq8=0", "ProgKq9=0", "ProgKq10=0", "ProgKq11=0", "ProgKq12=0", "ProgKq13=0", "ProgKq14=0",
        "ProgKq15=0", "Top=7", "Left=10", "AutoLoadFile=c:\\"}));
    // clang-format on
}

// An AutoLoadFile value names the file its code page 1250 text names, as it
// always has; only when that is no regular file are its bytes the path.
TEST_F(SettingsTest, AnAutoLoadValueIsReadAsCodePage1250First) {
    const std::string utf8 = (dir / "\xC3\xB1.txt").native();  // "ñ" in UTF-8, "Ă±" in code page 1250
    const std::filesystem::path local = dir / "\xC4\x82\xC2\xB1.txt";
    std::ofstream(utf8) << "x";
    EXPECT_EQ(AutoLoadPath(utf8), std::filesystem::path(utf8));
    std::ofstream(local) << "x";
    EXPECT_EQ(AutoLoadPath(utf8), local);
    EXPECT_EQ(AutoLoadPath(cp1250::FromUtf8(local.native())), local);

    EXPECT_EQ(AutoLoadValue("/a/\xC5\xBC\xC3\xB3\xC5\x82w.txt"), "/a/\xBF\xF3\xB3w.txt");  // "żółw": code page 1250
    EXPECT_EQ(AutoLoadValue(utf8), utf8);
    EXPECT_EQ(AutoLoadValue("/a/\xB1"), "/a/\xB1");  // no UTF-8: the bytes
    EXPECT_EQ(AutoLoadValue("/a\nb"), std::nullopt);
    EXPECT_EQ(AutoLoadValue("/a\rb"), std::nullopt);
}

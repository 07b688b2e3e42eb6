#include "settings.h"

#include <array>

#include "common/ini_file.h"

namespace {

constexpr const char* kSection = "Options";
constexpr std::array<int, kAutoSaveTimeCount> kIntervals = {30000, 60000, 120000, 300000, 600000, 1200000, 1800000};

int Index(const ini::IniFile& ini, const char* key, int fallback, int count) {
    const int index = ini.ReadInteger(kSection, key, fallback);
    return index >= 0 && index < count ? index : -1;
}

}  // namespace

int AutoSaveInterval(int index) {
    return index >= 0 && index < static_cast<int>(kIntervals.size()) ? kIntervals[static_cast<size_t>(index)] : 0;
}

PardexSettings PardexSettings::Load(const ini::IniFile& ini) {
    PardexSettings s;
    s.LogParameters = ini.ReadBool(kSection, "LogParameters", true);
    s.LogFunctions = ini.ReadBool(kSection, "LogFunctions", true);
    s.AutoSave = ini.ReadBool(kSection, "AutoSave", true);
    s.AutoSaveTime = Index(ini, "AutoSaveTime", 5, kAutoSaveTimeCount);
    s.AutoLoad = ini.ReadBool(kSection, "AutoLoad", true);
    s.AutoLoadFile = ini.ReadString(kSection, "AutoLoadFile", "c:\\");
    s.DebugFile = ini.ReadBool(kSection, "DebugFile", true);
    s.SaveComp = ini.ReadBool(kSection, "SaveComp", true);
    s.CommentLine = Index(ini, "CommentLine", 50, kCommentLineCount);
    s.AutoConnect = ini.ReadBool(kSection, "AutoConnect", true);
    s.CommandHelp = Index(ini, "CommandHelp", 0, kCommandHelpCount);
    s.ConUsb = ini.ReadBool(kSection, "ConUsb", false);
    s.ConRS = ini.ReadBool(kSection, "ConRS", true);
    if (s.ConUsb && s.ConRS) s.ConUsb = false;
    s.ConCom = Index(ini, "ConCom", 0, kConComCount);
    s.ConBr = Index(ini, "ConBr", 0, kConBrCount);
    return s;
}

bool PardexSettings::WriteDefaults(ini::IniFile& ini) {
    ini::IniFile::Batch batch(ini);
    batch.WriteBool(kSection, "LogParameters", true)
        .WriteBool(kSection, "LogFunctions", true)
        .WriteBool(kSection, "AutoSave", true)
        .WriteInteger(kSection, "AutoSaveTime", 5)
        .WriteBool(kSection, "AutoLoad", true)
        .WriteString(kSection, "AutoLoadFile", "c:\\")
        .WriteBool(kSection, "DebugFile", true)
        .WriteBool(kSection, "SaveComp", true)
        .WriteInteger(kSection, "CommentLine", 50);
    for (int i = 0; i < 16; ++i) batch.WriteBool(kSection, "ProgKq" + std::to_string(i), false);
    batch.WriteBool(kSection, "AutoConnect", false)
        .WriteInteger(kSection, "CommandHelp", 0)
        .WriteBool(kSection, "ConUsb", false)
        .WriteBool(kSection, "ConRS", true)
        .WriteInteger(kSection, "ConCom", 0)
        .WriteInteger(kSection, "ConBr", 0);
    return batch.Commit();
}

bool PardexSettings::SaveOptions(ini::IniFile& ini) const {
    return ini::IniFile::Batch(ini)
        .WriteBool(kSection, "LogParameters", LogParameters)
        .WriteBool(kSection, "LogFunctions", LogFunctions)
        .WriteBool(kSection, "AutoSave", AutoSave)
        .WriteInteger(kSection, "AutoSaveTime", AutoSaveTime)
        .WriteBool(kSection, "AutoLoad", AutoLoad)
        .WriteBool(kSection, "DebugFile", DebugFile)
        .WriteBool(kSection, "SaveComp", SaveComp)
        .WriteInteger(kSection, "CommentLine", CommentLine)
        .WriteBool(kSection, "AutoConnect", AutoConnect)
        .WriteInteger(kSection, "CommandHelp", CommandHelp)
        .Commit();
}

bool PardexSettings::SaveConnection(ini::IniFile& ini) const {
    return ini::IniFile::Batch(ini)
        .WriteBool(kSection, "ConUsb", ConUsb)
        .WriteBool(kSection, "ConRS", ConRS)
        .WriteInteger(kSection, "ConCom", ConCom)
        .WriteInteger(kSection, "ConBr", ConBr)
        .Commit();
}

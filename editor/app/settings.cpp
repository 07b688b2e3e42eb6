#include "settings.h"

#include <array>
#include <variant>

#include "common/ini_file.h"

namespace {

constexpr const char* kSection = "Options";
constexpr std::array<int, kAutoSaveTimeCount> kIntervals = {30000, 60000, 120000, 300000, 600000, 1200000, 1800000};

// Which write stores a key besides the file's first contents.
enum class SavedBy {
    Options,     // SaveOptions (the settings window's OK)
    Connection,  // SaveConnection (a change of the connection controls)
    Elsewhere,   // its owner: the settings window (AutoLoadFile), the main window (ProgKq0..15)
};

// A setting's value in the model; none for the main window's module
// selection, which only the first contents write here, as ProgKq0..ProgKq15.
using Field =
    std::variant<std::monostate, bool PardexSettings::*, int PardexSettings::*, std::string PardexSettings::*>;

struct SettingKey {
    const char* key;
    Field field;
    int listCount;  // an index field: the entries of its list
    SavedBy savedBy;
};

// The keys in the order they are written; the defaults are PardexSettings'.
// clang-format off
constexpr SettingKey kKeys[] = {
    {"LogParameters", &PardexSettings::LogParameters, 0,                  SavedBy::Options},
    {"LogFunctions",  &PardexSettings::LogFunctions,  0,                  SavedBy::Options},
    {"AutoSave",      &PardexSettings::AutoSave,      0,                  SavedBy::Options},
    {"AutoSaveTime",  &PardexSettings::AutoSaveTime,  kAutoSaveTimeCount, SavedBy::Options},
    {"AutoLoad",      &PardexSettings::AutoLoad,      0,                  SavedBy::Options},
    {"AutoLoadFile",  &PardexSettings::AutoLoadFile,  0,                  SavedBy::Elsewhere},
    {"DebugFile",     &PardexSettings::DebugFile,     0,                  SavedBy::Options},
    {"SaveComp",      &PardexSettings::SaveComp,      0,                  SavedBy::Options},
    {"CommentLine",   &PardexSettings::CommentLine,   kCommentLineCount,  SavedBy::Options},
    {"ProgKq",        std::monostate{},               0,                  SavedBy::Elsewhere},
    {"AutoConnect",   &PardexSettings::AutoConnect,   0,                  SavedBy::Options},
    {"CommandHelp",   &PardexSettings::CommandHelp,   kCommandHelpCount,  SavedBy::Options},
    {"ConUsb",        &PardexSettings::ConUsb,        0,                  SavedBy::Connection},
    {"ConRS",         &PardexSettings::ConRS,         0,                  SavedBy::Connection},
    {"ConCom",        &PardexSettings::ConCom,        kConComCount,       SavedBy::Connection},
    {"ConBr",         &PardexSettings::ConBr,         kConBrCount,        SavedBy::Connection},
};
// clang-format on

constexpr int kModuleCount = 16;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

void Write(ini::IniFile::Batch& batch, const SettingKey& k, const PardexSettings& s) {
    std::visit(Overloaded{
                   [&](std::monostate) {
                       for (int i = 0; i < kModuleCount; ++i)
                           batch.WriteBool(kSection, k.key + std::to_string(i), false);
                   },
                   [&](bool PardexSettings::*f) { batch.WriteBool(kSection, k.key, s.*f); },
                   [&](int PardexSettings::*f) { batch.WriteInteger(kSection, k.key, s.*f); },
                   [&](std::string PardexSettings::*f) { batch.WriteString(kSection, k.key, s.*f); },
               },
               k.field);
}

void Read(const ini::IniFile& ini, const SettingKey& k, PardexSettings& s) {
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](bool PardexSettings::*f) { s.*f = ini.ReadBool(kSection, k.key, s.*f); },
                   // An index a list does not have reads as -1.
                   [&](int PardexSettings::*f) {
                       const int index = ini.ReadInteger(kSection, k.key, s.*f);
                       s.*f = index >= 0 && index < k.listCount ? index : -1;
                   },
                   [&](std::string PardexSettings::*f) { s.*f = ini.ReadString(kSection, k.key, s.*f); },
               },
               k.field);
}

bool Save(ini::IniFile& ini, const PardexSettings& s, SavedBy which) {
    ini::IniFile::Batch batch(ini);
    for (const SettingKey& k : kKeys)
        if (k.savedBy == which) Write(batch, k, s);
    return batch.Commit();
}

}  // namespace

int AutoSaveInterval(int index) {
    return index >= 0 && index < static_cast<int>(kIntervals.size()) ? kIntervals[static_cast<size_t>(index)] : 0;
}

PardexSettings PardexSettings::Load(const ini::IniFile& ini) {
    PardexSettings s;
    for (const SettingKey& k : kKeys) Read(ini, k, s);
    if (s.ConUsb && s.ConRS) s.ConUsb = false;
    return s;
}

bool PardexSettings::WriteDefaults(ini::IniFile& ini) {
    PardexSettings first;
    first.AutoConnect = false;  // a new file does not connect at start
    ini::IniFile::Batch batch(ini);
    for (const SettingKey& k : kKeys) Write(batch, k, first);
    return batch.Commit();
}

bool PardexSettings::SaveOptions(ini::IniFile& ini) const { return Save(ini, *this, SavedBy::Options); }

bool PardexSettings::SaveConnection(ini::IniFile& ini) const { return Save(ini, *this, SavedBy::Connection); }

/*
 * Maps the settings model to the keys of one ini section through a single table, kKeys. A row ties
 * a key to a member of PardexSettings and says which save writes it; Read and Write pick the ini
 * call from the member's type. Load runs over the whole table, while a save batches and commits
 * only the rows of its own group, so it does not store another group's pending changes. The
 * remaining functions turn stored values into an interval or a file path and back.
 */
#include "settings.h"

#include <array>
#include <optional>
#include <variant>

#include "common/cp1250.h"
#include "common/ini_file.h"

namespace {

constexpr const char* kSection = "Options";
// Milliseconds, indexed by AutoSaveTime; the order must match the entries the settings window puts
// in its list.
constexpr std::array<int, kAutoSaveTimeCount> kIntervals = {30000, 60000, 120000, 300000, 600000, 1200000, 1800000};

// Which write stores a key besides the file's first contents.
enum class SavedBy {
    Options,      // SaveOptions (the settings window's OK)
    Connection,   // SaveConnection (a change of the connection controls)
    ProgramName,  // SaveEndOfRun, when the settings window has a program's name
    Window,       // SaveEndOfRun (the main window at the end of the run)
};

// A setting's value in the model; the module selection is one key per box,
// its name followed by the box's number (ProgKq0..ProgKq15).
using Modules = std::array<bool, kModuleBoxCount>;
using Field = std::variant<bool PardexSettings::*, int PardexSettings::*, std::string PardexSettings::*,
                           Modules PardexSettings::*>;

// To add a setting, give PardexSettings a member with its default and add a row to kKeys; the
// loops here pick it up as long as its type is in Field.
struct SettingKey {
    const char* key;
    Field field;
    int listCount;  // an index field: the entries of its list; 0 any number
    SavedBy savedBy;
    bool firstContents;  // written into a new file
};

// The keys in the order they are written; the defaults are PardexSettings'.
// clang-format off
constexpr SettingKey kKeys[] = {
    {"LogParameters", &PardexSettings::LogParameters, 0,                  SavedBy::Options,     true},
    {"LogFunctions",  &PardexSettings::LogFunctions,  0,                  SavedBy::Options,     true},
    {"AutoSave",      &PardexSettings::AutoSave,      0,                  SavedBy::Options,     true},
    {"AutoSaveTime",  &PardexSettings::AutoSaveTime,  kAutoSaveTimeCount, SavedBy::Options,     true},
    {"AutoLoad",      &PardexSettings::AutoLoad,      0,                  SavedBy::Options,     true},
    {"AutoLoadFile",  &PardexSettings::AutoLoadFile,  0,                  SavedBy::ProgramName, true},
    {"DebugFile",     &PardexSettings::DebugFile,     0,                  SavedBy::Options,     true},
    {"SaveComp",      &PardexSettings::SaveComp,      0,                  SavedBy::Options,     true},
    {"CommentLine",   &PardexSettings::CommentLine,   kCommentLineCount,  SavedBy::Options,     true},
    {"ProgKq",        &PardexSettings::ProgKq,        0,                  SavedBy::Window,      true},
    {"AutoConnect",   &PardexSettings::AutoConnect,   0,                  SavedBy::Options,     true},
    {"CommandHelp",   &PardexSettings::CommandHelp,   kCommandHelpCount,  SavedBy::Options,     true},
    {"ConUsb",        &PardexSettings::ConUsb,        0,                  SavedBy::Connection,  true},
    {"ConRS",         &PardexSettings::ConRS,         0,                  SavedBy::Connection,  true},
    {"ConCom",        &PardexSettings::ConCom,        kConComCount,       SavedBy::Connection,  true},
    {"ConBr",         &PardexSettings::ConBr,         kConBrCount,        SavedBy::Connection,  true},
    {"Top",           &PardexSettings::Top,           0,                  SavedBy::Window,      false},
    {"Left",          &PardexSettings::Left,          0,                  SavedBy::Window,      false},
};
// clang-format on

std::string ModuleKey(const SettingKey& k, size_t box) { return k.key + std::to_string(box); }

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

void Write(ini::IniFile::Batch& batch, const SettingKey& k, const PardexSettings& s) {
    std::visit(Overloaded{
                   [&](bool PardexSettings::*f) { batch.WriteBool(kSection, k.key, s.*f); },
                   [&](int PardexSettings::*f) { batch.WriteInteger(kSection, k.key, s.*f); },
                   [&](std::string PardexSettings::*f) { batch.WriteString(kSection, k.key, s.*f); },
                   [&](Modules PardexSettings::*f) {
                       for (size_t i = 0; i < (s.*f).size(); ++i) batch.WriteBool(kSection, ModuleKey(k, i), (s.*f)[i]);
                   },
               },
               k.field);
}

// The value already in s is the fallback for the ini call, so s must come in holding the defaults.
void Read(const ini::IniFile& ini, const SettingKey& k, PardexSettings& s) {
    std::visit(Overloaded{
                   [&](bool PardexSettings::*f) { s.*f = ini.ReadBool(kSection, k.key, s.*f); },
                   // An index a list does not have reads as -1.
                   [&](int PardexSettings::*f) {
                       const int value = ini.ReadInteger(kSection, k.key, s.*f);
                       // In a list of 7 entries 6 is kept, while 7 and -3 become -1. With
                       // listCount 0, as for Top and Left, negative numbers pass unchanged.
                       s.*f = k.listCount == 0 || (value >= 0 && value < k.listCount) ? value : -1;
                   },
                   [&](std::string PardexSettings::*f) { s.*f = ini.ReadString(kSection, k.key, s.*f); },
                   [&](Modules PardexSettings::*f) {
                       for (size_t i = 0; i < (s.*f).size(); ++i)
                           (s.*f)[i] = ini.ReadBool(kSection, ModuleKey(k, i), (s.*f)[i]);
                   },
               },
               k.field);
}

bool Save(ini::IniFile& ini, const PardexSettings& s, SavedBy which, std::optional<SavedBy> also = std::nullopt) {
    ini::IniFile::Batch batch(ini);
    for (const SettingKey& k : kKeys)
        if (k.savedBy == which || k.savedBy == also) Write(batch, k, s);
    return batch.Commit();
}

}  // namespace

// Index 2 gives 120000; -1, which Read leaves for an unusable index, gives 0 instead of reading
// outside the table.
int AutoSaveInterval(int index) {
    return index >= 0 && index < static_cast<int>(kIntervals.size()) ? kIntervals[static_cast<size_t>(index)] : 0;
}

std::optional<std::string> AutoLoadValue(const std::string& path) {
    if (path.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    std::string local = cp1250::FromUtf8(path);
    // The code page 1250 form is used only if it converts back to the same path. A name with
    // Polish letters passes; one with Cyrillic letters does not and is stored unconverted.
    if (cp1250::ToUtf8(local) == path) return local;
    return path;
}

std::filesystem::path AutoLoadPath(const std::string& value) {
    const std::filesystem::path local = cp1250::ToUtf8(value);
    std::error_code error;
    // The stored value does not say which form AutoLoadValue chose: the code page 1250 reading
    // wins if a regular file is there, else the bytes are taken as they stand. The error_code
    // overload keeps a failed lookup from throwing, and the result may name no file.
    return std::filesystem::is_regular_file(local, error) ? local : std::filesystem::path(value);
}

PardexSettings PardexSettings::Load(const ini::IniFile& ini) {
    PardexSettings s;
    for (const SettingKey& k : kKeys) Read(ini, k, s);
    // The exclusive radio pair cannot show both flags set, so ConRS wins; both clear is left as it
    // is.
    if (s.ConUsb && s.ConRS) s.ConUsb = false;
    return s;
}

bool PardexSettings::WriteDefaults(ini::IniFile& ini) {
    PardexSettings first;
    first.AutoConnect = false;  // a new file does not connect at start
    ini::IniFile::Batch batch(ini);
    // Top and Left are left out, so until SaveEndOfRun writes them Load falls back to the model's
    // defaults for them.
    for (const SettingKey& k : kKeys)
        if (k.firstContents) Write(batch, k, first);
    return batch.Commit();
}

bool PardexSettings::SaveOptions(ini::IniFile& ini) const { return Save(ini, *this, SavedBy::Options); }

bool PardexSettings::SaveConnection(ini::IniFile& ini) const { return Save(ini, *this, SavedBy::Connection); }

bool PardexSettings::SaveEndOfRun(ini::IniFile& ini, bool withProgramName) const {
    // Without a program name the AutoLoadFile row is skipped, so that key is not written.
    return Save(ini, *this, SavedBy::Window, withProgramName ? std::optional(SavedBy::ProgramName) : std::nullopt);
}

// Pardex's settings: the plain values of config.ini's section "Options"
// that the settings window shows and edits and that the compile command,
// the bus and the start-up read, and the main window's own keys (module
// selection, position), which it reads at start and stores at the end of
// the run (TFMain::FormCreate/FormDestroy, with the program's name for
// auto-load). Every key of the file is in
// the one table of settings.cpp.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace ini {
class IniFile;
}

// Entries of the settings window's lists; an index read from the file that
// a list does not have reads as -1 (no selection).
inline constexpr int kAutoSaveTimeCount = 7;
inline constexpr int kCommentLineCount = 101;
inline constexpr int kCommandHelpCount = 3;
inline constexpr int kConComCount = 9;
inline constexpr int kConBrCount = 5;
// The main window's module check boxes m0..m15, keys ProgKq0..ProgKq15.
inline constexpr int kModuleBoxCount = 16;

// Auto-save interval (ms) of an AutoSaveTime index; 0 for an index out of range.
int AutoSaveInterval(int index);

// The AutoLoadFile value for a program's path (the file system's bytes):
// its code page 1250 text when that holds every character of it, as the
// file has always had it, else the path's own bytes; nothing for a path
// with a line break, which no line of the file can hold.
std::optional<std::string> AutoLoadValue(const std::string& path);
// The path an AutoLoadFile value names: the value read as code page 1250
// when that names a regular file, else the value's own bytes.
std::filesystem::path AutoLoadPath(const std::string& value);

struct PardexSettings {
    bool LogParameters = true;  // the constant list file at each compile
    bool LogFunctions = true;   // the command list file
    bool AutoSave = true;
    int AutoSaveTime = 5;               // index of the interval list
    bool AutoLoad = true;               // load AutoLoadFile at start
    std::string AutoLoadFile = "c:\\";  // as AutoLoadValue gives it
    bool DebugFile = true;              // the compiled-program files
    bool SaveComp = true;               // save before a compile
    int CommentLine = 50;               // the editor's right edge; -1 none
    bool AutoConnect = true;
    int CommandHelp = 0;  // insertion style of the hint window
    bool ConUsb = false;  // the maker's converter
    bool ConRS = true;    // a plain converter port
    int ConCom = 0;
    int ConBr = 0;  // baud-rate list index
    // The main window's keys.
    std::array<bool, kModuleBoxCount> ProgKq{};  // module check boxes
    int Top = 10;                                // window position
    int Left = 10;

    // Reads the section; missing keys give the defaults above, an index a
    // list does not have gives -1, and of two ticked connection types the
    // plain port stays.
    static PardexSettings Load(const ini::IniFile& ini);
    // The file's first contents when it does not exist (the module keys
    // included, the position not); false when it could not be written.
    static bool WriteDefaults(ini::IniFile& ini);
    // What the settings window's OK stores.
    bool SaveOptions(ini::IniFile& ini) const;
    // What a change of the connection controls stores.
    bool SaveConnection(ini::IniFile& ini) const;
    // What the end of the run stores, in one replace of the file:
    // AutoLoadFile when the settings window has a program's name to store,
    // then the main window's module keys, Top and Left.
    bool SaveEndOfRun(ini::IniFile& ini, bool withProgramName) const;
};

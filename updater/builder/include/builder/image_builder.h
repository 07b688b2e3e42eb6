// The firmware image builder.
//
// Converts an Intel HEX file into a firmware image: the HEX file X.hex is
// converted into the binary X.bin (written afresh), which is read back,
// padded with 0xFF to whole pages, optionally preceded by the information
// page, and written as X_org.bin; with enciphering on, the whole image is
// also enciphered with XTEA and written as X_final.bin. Every step adds a
// 40-column line to the log. The builder keeps its own image buffer and
// touches no other state.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "builder/file_io.h"
#include "builder/intel_hex.h"
#include "builder/log_line.h"

namespace fenwoll {

struct FlashSizeItem {
    std::string_view text;  // as listed and logged
    unsigned kb;
};

// The flash size list, in order; "256 KB" is selected by default.
inline constexpr std::array<FlashSizeItem, 6> kFlashSizes = {{
    {"64 KB", 64},
    {"128 KB", 128},
    {"256 KB", 256},
    {"384 KB", 384},
    {"768 KB", 768},
    {"1  MB", 1024},
}};
inline constexpr int kDefaultFlashItem = 2;

struct BuildDate {
    int year = 1900;
    int month = 1;
    int day = 1;
};

// Today's local date; tests pin it.
class BuildClock {
public:
    virtual ~BuildClock() = default;
    virtual BuildDate Today() const = 0;
};

class SystemBuildClock : public BuildClock {
public:
    BuildDate Today() const override;
};

// The key text: a setting whose first 16 bytes (8-bit characters) are the
// cipher key. It is never logged or shown.
class KeyTextSource {
public:
    virtual ~KeyTextSource() = default;
    virtual std::string KeyText() const = 0;
    // True when the last KeyText() gave the default because the settings
    // could not be read (a folder in the file's place, an I/O error).
    virtual bool SettingsUnreadable() const { return false; }
};

// The key text the device bootloaders use unless the settings say otherwise.
inline constexpr std::string_view kDefaultKeyText = "0x5D3E0B7A, 0x4C1F6A0E, 0x3B0D5C8F, 0x6E2A1D4B";

// Fenwoll's settings file next to the program holds the key text as
// [Builder] KeyText=...; without that key, or when the file cannot be read,
// the default applies (the log then says so).
inline constexpr std::string_view kSettingsFileName = "Fenwoll.ini";

class IniKeyText : public KeyTextSource {
public:
    explicit IniKeyText(std::filesystem::path iniPath) : path_(std::move(iniPath)) {}
    std::string KeyText() const override;  // read afresh on every build
    bool SettingsUnreadable() const override { return unreadable_; }

private:
    std::filesystem::path path_;
    mutable bool unreadable_ = false;
};

class FixedKeyText : public KeyTextSource {
public:
    explicit FixedKeyText(std::string text = std::string(kDefaultKeyText)) : text_(std::move(text)) {}
    std::string KeyText() const override { return text_; }

private:
    std::string text_;
};

// The panel's choices. Texts are UTF-8 as typed; name and info go into the
// information page in code page 1250.
struct BuildSettings {
    unsigned pageSize = 2048;  // 1024 or 2048
    unsigned flashKb = 256;    // one of kFlashSizes
    bool xtea = false;
    bool infoPage = true;
    std::string name;
    std::string info;
    std::string versionText = "1,00";
    NumberStyle numberStyle;  // separators of the sizes in the log
};

enum class BuildOutcome {
    Done,
    BadSettings,       // page or flash size not offered by the panel
    BadVersion,        // version text is not a number
    Cancelled,         // no HEX file chosen
    BadHexName,        // the chosen name does not end in ".hex"
    ConversionFailed,  // HEX unreadable or invalid, or no data
    TooLarge,          // binary above the limit
    WriteFailed,       // an output file could not be written
    KeyTooShort,       // key text shorter than 16 bytes; no X_final.bin
};

struct BuildResult {
    BuildOutcome outcome = BuildOutcome::BadSettings;
    uint8_t processorNumber = 0;
    std::vector<std::string> log;        // the 40-column lines, UTF-8
    std::filesystem::path binPath;       // X.bin when it was written
    std::filesystem::path orgPath;       // X_org.bin when it was written
    std::filesystem::path finalPath;     // X_final.bin when it was written
    HexError hexError = HexError::None;  // why the conversion failed
    size_t hexErrorLine = 0;
};

// Shows the file dialog; nullopt when it is cancelled.
using ChooseHexFile = std::function<std::optional<std::filesystem::path>()>;

// Receives each log line as it is made (the result holds them all as well).
using LogSink = std::function<void(const std::string& line)>;

// Writes one output file whole, waiting for its folder's lock until the
// deadline (WriteFileAtomic); false when it could not be written.
using OutputWriter =
    std::function<bool(const std::filesystem::path&, std::span<const uint8_t>, atomic_file::Deadline)>;

class ImageBuilder {
public:
    ImageBuilder(const BuildClock& clock, const KeyTextSource& key, LogSink sink = {},
                 OutputWriter write = WriteFileAtomic)
        : clock_(clock), key_(key), sink_(std::move(sink)), write_(std::move(write)) {}

    // Runs the whole conversion. The file dialog is asked for only after the
    // settings were logged and found valid. Its outputs (X.bin, X_org.bin,
    // X_final.bin) are written with one lock deadline, taken at the first
    // of them: together they wait at most atomic_file::kLockWait.
    BuildResult Build(const BuildSettings& settings, const ChooseHexFile& chooseHexFile) const;

private:
    const BuildClock& clock_;
    const KeyTextSource& key_;
    LogSink sink_;
    OutputWriter write_;
};

// The largest binary the settings allow: flash KB x page size, less the
// information page when it is on.
uint64_t BinaryLimit(const BuildSettings& settings);

// Writes the binary image of a HEX file to binPath through `write` (afresh,
// via a temporary file). False when the HEX file cannot be read or is
// invalid (the reason in error/line) or when the binary cannot be written.
struct HexConversion {
    bool ok = false;
    bool writeFailed = false;
    HexError error = HexError::None;
    size_t line = 0;
};
HexConversion ConvertHexToBin(
    const std::filesystem::path& hexPath, const std::filesystem::path& binPath,
    const std::function<bool(const std::filesystem::path&, std::span<const uint8_t>)>& write);

}  // namespace fenwoll

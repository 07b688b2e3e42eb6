// INI settings files as the programs have always kept them.
//
// The file is plain 8-bit text (code page 1250): "[Section]" lines and
// "key=value" lines. Section and key names compare without regard to case;
// values are read with surrounding blanks removed (and one pair of matching
// quotes around them). Every write goes to the disk at once: the file is
// read again, the one line is changed in place (or the key is appended to
// the end of its section, the section to the end of the file), and the whole
// file is written to a temporary file that then replaces the old one, so a
// failed write never leaves a half-written file. Lines the class does not
// change keep their bytes.
//
// Numbers are written in decimal; booleans as 1 or 0 and read as true for
// any number other than 0. An integer is read in the decimal form or the
// hexadecimal forms "$1F" / "0x1F"; a missing key or a value that is not a
// number reads as the default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ini {

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    // True when the file exists (whatever it holds).
    bool Exists() const;

    // The trimmed value, or nothing when the section or the key is missing
    // (or the file cannot be read).
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Each returns false when the file could not be written, or when the
    // section, key or value holds a line break; the file on the disk is then
    // the one from before the call.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);

private:
    std::filesystem::path path_;
};

}  // namespace ini

// Settings files: the INI class reading and rewriting a file of any bytes.
//
// The input is the file. Its sections and keys are read back (as many as
// the file names, up to a few dozen), then two keys of a new section (one
// holding the input's first line) and one of its keys are written. What
// must hold: a value never holds a line break; a written key reads back as
// written, whatever the value; every other key reads as before the write;
// a new section at the end keeps every byte before it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini_file.h"
#include "scratch_dir.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The settings file of this run, in a scratch folder removed when it ends.
const std::filesystem::path& SettingsPath() {
    static const std::filesystem::path path = fuzz::ScratchDir("ini-fuzz") / "config.ini";
    return path;
}

std::string Bytes() {
    std::ifstream in(SettingsPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct Entry {
    std::string section, key;
    std::optional<std::string> value;

    bool Is(std::string_view s, std::string_view k) const {
        return Lower(section) == Lower(s) && Lower(key) == Lower(k);
    }
};

// The (section, key) pairs the text seems to name: "[name]" lines and the
// part before "=" of other lines.
std::vector<Entry> NamedKeys(std::string_view text) {
    std::vector<Entry> out;
    std::string section;
    while (!text.empty() && out.size() < 32) {
        const std::size_t eol = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        const std::string_view t = Trim(line);
        const std::size_t close = t.find(']');
        if (t.size() >= 2 && t.front() == '[' && close != std::string_view::npos) {
            section = Trim(t.substr(1, close - 1));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (t.empty() || t.front() == ';' || eq == std::string_view::npos) continue;
        out.push_back({section, std::string(Trim(line.substr(0, eq))), std::nullopt});
    }
    return out;
}

void CheckValue(const std::optional<std::string>& value) {
    if (value) Require(value->find_first_of("\r\n") == std::string::npos);
}

// Writes one key and checks it and every other known key afterwards.
void WriteAndCheck(ini::IniFile& file, std::vector<Entry>& known, const std::string& section, const std::string& key,
                   const std::string& value) {
    if (!file.WriteString(section, key, value)) return;
    Require(file.Value(section, key) == value);
    for (Entry& e : known) {
        if (e.Is(section, key)) {
            e.value = value;
            continue;
        }
        Require(file.Value(e.section, e.key) == e.value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096) return -1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        Require(static_cast<bool>(out));
    }
    ini::IniFile file(SettingsPath());
    Require(file.Exists());

    std::vector<Entry> known = NamedKeys(text);
    for (Entry& e : known) {
        e.value = file.Value(e.section, e.key);
        CheckValue(e.value);
        (void)file.ReadInteger(e.section, e.key, -1);
        (void)file.ReadBool(e.section, e.key, true);
    }

    // A line break in a name or value is refused and changes nothing.
    Require(!file.WriteString("Fuzz", "Key", "two\nlines"));
    for (const Entry& e : known) Require(file.Value(e.section, e.key) == e.value);

    WriteAndCheck(file, known, "Fuzz Section", "Key", "0x1F");
    Require(file.ReadInteger("Fuzz Section", "Key", 0) == 31);
    // Where no such section stood, it was added after the file's bytes.
    if (Lower(text).find("fuzz section") == std::string::npos) Require(Bytes().starts_with(text));

    // Any value without a line break, blanks at its ends and quotes around
    // it included: here the input's first line.
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    WriteAndCheck(file, known, "Fuzz Section", "Raw", std::string(firstLine.substr(0, 64)));

    if (!known.empty()) {
        const Entry first = known.front();
        WriteAndCheck(file, known, first.section, first.key, "nowa wartość 12");
    }
    return 0;
}

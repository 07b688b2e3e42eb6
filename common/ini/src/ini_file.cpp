#include "common/ini_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "common/atomic_file.h"
#include "common/numtext.h"
#include "common/text_lines.h"

namespace ini {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The file as lines without their breaks, and the break it uses.
bool ReadText(const std::filesystem::path& path, textlines::SplitText& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    text = textlines::SplitLines(bytes);
    // Every line is written back with a break after it: the empty "line"
    // after the final break is no line of the file.
    if (!text.Lines.empty() && text.Lines.back().empty()) text.Lines.pop_back();
    return true;
}

// "[name]" -> name; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// "key=value" -> key; nothing for comments and lines without "=".
std::optional<std::string_view> KeyName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';') return std::nullopt;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(0, eq));
}

struct Place {
    bool sectionFound = false;
    size_t keyLine = 0;      // valid when keyFound
    bool keyFound = false;
    size_t insertAt = 0;     // where a new key of the section goes
};

Place Find(const textlines::SplitText& text, std::string_view section, std::string_view key) {
    Place p;
    bool inSection = false;
    for (size_t i = 0; i < text.Lines.size(); ++i) {
        const std::string& line = text.Lines[i];
        if (auto name = SectionName(line)) {
            if (p.sectionFound && inSection) break;  // the section ended
            inSection = SameName(*name, section);
            if (inSection) {
                p.sectionFound = true;
                p.insertAt = i + 1;
            }
            continue;
        }
        if (!inSection) continue;
        if (!Trim(line).empty()) p.insertAt = i + 1;
        auto k = KeyName(line);
        if (k && SameName(*k, key)) {
            p.keyFound = true;
            p.keyLine = i;
            return p;
        }
    }
    return p;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

bool IniFile::Exists() const {
    std::error_code ec;
    return std::filesystem::exists(path_, ec);
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    textlines::SplitText text;
    if (!ReadText(path_, text)) return std::nullopt;
    Place p = Find(text, section, key);
    if (!p.keyFound) return std::nullopt;
    std::string_view line = text.Lines[p.keyLine];
    std::string_view v = Trim(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    auto v = Value(section, key);
    return v ? *v : std::string(def);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    auto v = Value(section, key);
    if (!v) return def;
    return numtext::ParseLibraryInt(*v).value_or(def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // One key is one line: a line break would split it and add lines of its own.
    for (std::string_view part : {section, key, value})
        if (part.find_first_of("\r\n") != std::string_view::npos) return false;
    textlines::SplitText text;
    if (Exists() && !ReadText(path_, text)) return false;
    std::string entry = std::string(key) + "=" + std::string(value);
    Place p = Find(text, section, key);
    if (p.keyFound) {
        text.Lines[p.keyLine] = entry;
    } else if (p.sectionFound) {
        text.Lines.insert(text.Lines.begin() + static_cast<std::ptrdiff_t>(p.insertAt), entry);
    } else {
        text.Lines.push_back("[" + std::string(section) + "]");
        text.Lines.push_back(entry);
    }
    std::string bytes;
    for (const std::string& line : text.Lines) bytes += line + textlines::BreakText(text.Break);
    return atomic_file::Write(path_, bytes);
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

}  // namespace ini

#include "common/ini_file.h"

#include <cerrno>
#include <unordered_map>

#include "common/atomic_file.h"
#include "common/file_read.h"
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

// A name as it is compared: without blanks around it, in small letters.
std::string Folded(std::string_view name) {
    std::string out(Trim(name));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "[name]" -> name; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return t.substr(1, close - 1);
}

// "key=value" -> key; nothing for comments and lines without "=".
std::optional<std::string_view> KeyName(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';') return std::nullopt;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return line.substr(0, eq);
}

// Whether a write of these names and value reads back as written.
bool Writable(std::string_view section, std::string_view key, std::string_view value) {
    for (std::string_view part : {section, key, value})
        if (part.find_first_of("\r\n") != std::string_view::npos) return false;
    const std::string_view k = Trim(key);
    if (key.find('=') != std::string_view::npos || (!k.empty() && (k.front() == ';' || k.front() == '['))) return false;
    return section.find(']') == std::string_view::npos;
}

// The file's bytes; a missing file reads as none.
std::error_code ReadBytes(const std::filesystem::path& path, std::string& bytes,
                          std::optional<atomic_file::Stamp>& stamp) {
    bytes.clear();
    stamp.reset();
    file_read::File file;
    file_read::Result read = file_read::Open(path, file);
    if (read.Kind == file_read::Error::CannotOpen && read.SystemError == ENOENT) return {};
    if (read) {
        // The stamp of what is read, taken before reading it.
        stamp = atomic_file::StampOf(file.Descriptor());
        read = file_read::Read(file, kMaxFileBytes, bytes);
    }
    if (!read) stamp.reset();
    return read.Code();
}

}  // namespace

// The file as sections of lines, with the names indexed.
struct IniFile::Text {
    struct Section {
        std::string Header;  // the "[name]" line as it stands; none before the first section
        std::vector<std::string> Lines;
        size_t InsertAt = 0;                           // after the last line that is not blank: where a new key goes
        std::unordered_map<std::string, size_t> Keys;  // folded name -> its first line
    };

    std::optional<atomic_file::Stamp> Stamp;  // of the file as read or written; none when missing
    std::error_code Error;
    textlines::LineBreak Break = textlines::LineBreak::CrLf;
    std::vector<Section> Sections = std::vector<Section>(1);
    std::unordered_map<std::string, size_t> Index;  // folded name -> its first section

    void Parse(std::string_view bytes) {
        textlines::SplitText split = textlines::SplitLines(bytes);
        // Every line is written back with a break after it: the empty "line"
        // after the final break is no line of the file.
        if (!split.Lines.empty() && split.Lines.back().empty()) split.Lines.pop_back();
        Break = split.Break;
        for (std::string& line : split.Lines) {
            if (auto name = SectionName(line)) {
                Index.try_emplace(Folded(*name), Sections.size());
                Sections.push_back({std::move(line), {}, 0, {}});
            } else {
                Add(Sections.back(), std::move(line));
            }
        }
    }

    static void Add(Section& s, std::string line) {
        if (auto key = KeyName(line)) s.Keys.try_emplace(Folded(*key), s.Lines.size());
        if (!Trim(line).empty()) s.InsertAt = s.Lines.size() + 1;
        s.Lines.push_back(std::move(line));
    }

    const std::string* Line(std::string_view section, std::string_view key) const {
        auto s = Index.find(Folded(section));
        if (s == Index.end()) return nullptr;
        const Section& sec = Sections[s->second];
        auto k = sec.Keys.find(Folded(key));
        return k == sec.Keys.end() ? nullptr : &sec.Lines[k->second];
    }

    void Set(const Setting& w) {
        std::string entry = w.Key + "=" + w.Value;
        auto s = Index.find(Folded(w.Section));
        if (s == Index.end()) {
            Index.emplace(Folded(w.Section), Sections.size());
            Sections.push_back({"[" + w.Section + "]", {}, 0, {}});
            Add(Sections.back(), std::move(entry));
            return;
        }
        Section& sec = Sections[s->second];
        auto k = sec.Keys.find(Folded(w.Key));
        if (k != sec.Keys.end()) {
            sec.Lines[k->second] = std::move(entry);
            return;
        }
        // Only blank lines follow InsertAt, so no key's line moves.
        sec.Keys.emplace(Folded(w.Key), sec.InsertAt);
        sec.Lines.insert(sec.Lines.begin() + static_cast<std::ptrdiff_t>(sec.InsertAt), std::move(entry));
        ++sec.InsertAt;
    }

    std::string Bytes() const {
        const std::string_view brk = textlines::BreakText(Break);
        std::string out;
        for (const Section& s : Sections) {
            if (!s.Header.empty()) (out += s.Header) += brk;
            for (const std::string& line : s.Lines) (out += line) += brk;
        }
        return out;
    }
};

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

const IniFile::Text* IniFile::Current() const {
    if (text_ && atomic_file::StampOf(path_) == text_->Stamp) return text_.get();
    std::string bytes;
    auto text = std::make_unique<Text>();
    text->Error = ReadBytes(path_, bytes, text->Stamp);
    text->Parse(bytes);
    text_ = std::move(text);
    return text_.get();
}

bool IniFile::Exists() const {
    std::error_code ec;
    return std::filesystem::exists(path_, ec);
}

std::error_code IniFile::ReadError() const { return Current()->Error; }

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const std::string* line = Current()->Line(section, key);
    if (line == nullptr) return std::nullopt;
    std::string_view v = Trim(std::string_view(*line).substr(line->find('=') + 1));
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

bool IniFile::Apply(const std::vector<Setting>& writes) {
    if (writes.empty()) return true;
    for (const Setting& w : writes)
        if (!Writable(w.Section, w.Key, w.Value)) return false;
    // Another program's write between this read and the replace would be
    // lost: both run under the folder's lock, and the file is read afresh
    // under it.
    const atomic_file::FolderLock lock(path_);
    text_.reset();
    if (Current()->Error) return false;  // what cannot be read is not replaced
    for (const Setting& w : writes) text_->Set(w);
    atomic_file::Stamp written;
    if (!atomic_file::Write(path_, text_->Bytes(), &written, lock)) {
        text_.reset();  // read the file afresh next time
        return false;
    }
    text_->Stamp = written;
    return true;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    return Batch(*this).WriteString(section, key, value).Commit();
}

bool IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

bool IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

IniFile::Batch& IniFile::Batch::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    writes_.push_back({std::string(section), std::string(key), std::string(value)});
    return *this;
}

IniFile::Batch& IniFile::Batch::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    return WriteString(section, key, std::to_string(value));
}

IniFile::Batch& IniFile::Batch::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1" : "0");
}

bool IniFile::Batch::Commit() {
    const bool ok = file_.Apply(writes_);
    writes_.clear();
    return ok;
}

}  // namespace ini

#include "common/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <string>
#include <unordered_map>

#include "common/atomic_file.h"
#include "common/file_read.h"
#include "common/numtext.h"

namespace ini {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Names compare without regard to case; the maps hold them trimmed.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct NameHash {
    size_t operator()(std::string_view name) const {
        uint64_t h = 14695981039346656037u;  // FNV-1a
        for (char c : name) h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211u;
        return static_cast<size_t>(h);
    }
};

struct SameName {
    bool operator()(std::string_view a, std::string_view b) const {
        return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
    }
};

// The value a trimmed value text stands for: one pair of matching quotes
// around it is taken off.
std::string_view Unquoted(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// The value as it goes into its line, so that it reads back as given: in
// double quotes when reading would take blanks off its ends or a pair of
// quotes from around it; else as it is.
std::string ValueText(std::string_view value) {
    const std::string_view trimmed = Trim(value);
    if (trimmed.size() == value.size() && Unquoted(trimmed).size() == trimmed.size()) return std::string(value);
    return '"' + std::string(value) + '"';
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

// The file's lines, each viewed with its own line break (the last line may
// have none), in sections, with the names indexed. The lines are views of
// the bytes read, or of a line written since, so that a line costs a view
// and unchanged lines go back to the disk byte for byte.
struct IniFile::Text {
    struct Section {
        // Its lines in Lines: the "[name]" line (none before the first
        // section) and those under it.
        size_t Begin = 0, End = 0;
        size_t InsertAt = 0;  // after its last line that is not blank: where a new key goes
    };
    struct KeyOf {
        size_t Section;
        std::string_view Name;  // trimmed; compared without regard to case
    };
    struct KeyHash {
        size_t operator()(const KeyOf& k) const { return NameHash{}(k.Name) * 31 + k.Section; }
    };
    struct SameKey {
        bool operator()(const KeyOf& a, const KeyOf& b) const {
            return a.Section == b.Section && SameName{}(a.Name, b.Name);
        }
    };

    std::optional<atomic_file::Stamp> Stamp;  // of the file as read or written; none when missing
    std::error_code Error;
    std::string FileBytes;                // the file as read
    std::deque<std::string> Written;      // the text of lines written since, with their breaks
    std::string_view LastBreak = "\r\n";  // the file's last break: for a last line that gets one
    std::vector<std::string_view> Lines;  // the file's lines, then the lines added, each with its break
    std::vector<Section> Sections = std::vector<Section>(1);
    std::unordered_map<size_t, std::vector<size_t>> Added;  // section -> lines added at its InsertAt, in order
    std::unordered_map<std::string_view, size_t, NameHash, SameName> Index;  // name -> its first section
    std::unordered_map<KeyOf, size_t, KeyHash, SameKey> Keys;                // -> its first line

    Text() = default;
    Text(const Text&) = delete;  // the lines view the object's own bytes
    Text& operator=(const Text&) = delete;

    void Parse() {
        const std::string_view bytes = FileBytes;
        Lines.reserve(LineCount(bytes));
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
            size_t next = end;
            if (next < bytes.size()) {
                next += bytes.compare(next, 2, "\r\n") == 0 ? 2 : 1;
                LastBreak = bytes.substr(end, next - end);
            }
            const std::string_view text = bytes.substr(at, end - at);
            const size_t line = Lines.size();
            Lines.push_back(bytes.substr(at, next - at));
            at = next;
            if (auto name = SectionName(text)) {
                Index.try_emplace(Trim(*name), Sections.size());
                Sections.push_back({line, line + 1, line + 1});
                continue;
            }
            Section& s = Sections.back();
            if (auto key = KeyName(text)) Keys.try_emplace({Sections.size() - 1, Trim(*key)}, line);
            if (!Trim(text).empty()) s.InsertAt = line + 1;
            s.End = line + 1;
        }
    }

    // The lines of a text split as Parse does.
    static size_t LineCount(std::string_view bytes) {
        size_t count = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++count;
        return count + (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r');
    }

    static std::string_view BreakOf(std::string_view line) {
        if (line.ends_with("\r\n")) return line.substr(line.size() - 2);
        if (line.ends_with('\n') || line.ends_with('\r')) return line.substr(line.size() - 1);
        return {};
    }

    static std::string_view TextOf(std::string_view line) { return line.substr(0, line.size() - BreakOf(line).size()); }

    std::string_view Own(std::string text) { return Written.emplace_back(std::move(text)); }

    // The break for a line added after this one: its own, which the file's
    // last line, when it has none, now gets.
    std::string_view BreakAfter(size_t line) {
        if (BreakOf(Lines[line]).empty()) Lines[line] = Own(std::string(Lines[line]) + std::string(LastBreak));
        return BreakOf(Lines[line]);
    }

    // The line that ends the section as written, if any.
    std::optional<size_t> LastLine(size_t section) const {
        const Section& s = Sections[section];
        auto added = Added.find(section);
        if (added != Added.end() && s.InsertAt == s.End) return added->second.back();
        if (s.End > s.Begin) return s.End - 1;
        return std::nullopt;
    }

    // Adds the line at the section's InsertAt, after those added before,
    // with the break of the line before it.
    size_t AddLine(size_t section, std::string_view text) {
        const Section& s = Sections[section];
        std::optional<size_t> before = s.InsertAt > s.Begin ? std::optional(s.InsertAt - 1) : std::nullopt;
        auto added = Added.find(section);
        if (added != Added.end()) before = added->second.back();
        // A new section follows the file's end.
        for (size_t i = section; !before && i-- > 0;) before = LastLine(i);
        const std::string_view brk = before ? BreakAfter(*before) : "\r\n";
        Lines.push_back(Own(std::string(text) + std::string(brk)));
        Added[section].push_back(Lines.size() - 1);
        return Lines.size() - 1;
    }

    const std::string_view* Line(std::string_view section, std::string_view key) const {
        auto s = Index.find(Trim(section));
        if (s == Index.end()) return nullptr;
        auto k = Keys.find({s->second, Trim(key)});
        return k == Keys.end() ? nullptr : &Lines[k->second];
    }

    void Set(const Setting& w) {
        const std::string entry = w.Key + "=" + ValueText(w.Value);
        auto s = Index.find(Trim(w.Section));
        if (s == Index.end()) {
            const size_t end = Lines.size();
            Sections.push_back({end, end, end});
            const size_t header = AddLine(Sections.size() - 1, "[" + w.Section + "]");
            s = Index.emplace(Trim(Lines[header].substr(1, w.Section.size())), Sections.size() - 1).first;
        }
        auto k = Keys.find({s->second, Trim(w.Key)});
        if (k != Keys.end()) {
            // The line keeps its break, or its lack of one.
            std::string_view& line = Lines[k->second];
            line = Own(entry + std::string(BreakOf(line)));
            return;
        }
        const size_t line = AddLine(s->second, entry);
        Keys.emplace(KeyOf{s->second, Trim(Lines[line].substr(0, w.Key.size()))}, line);
    }

    std::string Bytes() const {
        std::string out;
        size_t size = 0;
        for (std::string_view line : Lines) size += line.size();
        out.reserve(size);
        for (size_t i = 0; i < Sections.size(); ++i) {
            const Section& s = Sections[i];
            for (size_t l = s.Begin; l < s.InsertAt; ++l) out += Lines[l];
            if (auto added = Added.find(i); added != Added.end())
                for (size_t l : added->second) out += Lines[l];
            for (size_t l = s.InsertAt; l < s.End; ++l) out += Lines[l];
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
    auto text = std::make_unique<Text>();
    text->Error = ReadBytes(path_, text->FileBytes, text->Stamp);
    text->Parse();
    text_ = std::move(text);
    return text_.get();
}

bool IniFile::Exists() const {
    std::error_code ec;
    return std::filesystem::exists(path_, ec);
}

std::error_code IniFile::ReadError() const { return Current()->Error; }

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const std::string_view* line = Current()->Line(section, key);
    if (line == nullptr) return std::nullopt;
    const std::string_view text = Text::TextOf(*line);
    return std::string(Unquoted(Trim(text.substr(text.find('=') + 1))));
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
    writeError_.clear();  // the failures below that errno does not tell set it
    if (writes.empty()) return true;
    for (const Setting& w : writes)
        if (!Writable(w.Section, w.Key, w.Value)) return errno = EINVAL, false;
    // Another program's write between this read and the replace would be
    // lost: both run under the folder's lock, and the file is read afresh
    // under it. Without the lock no read can promise that, so a change that
    // finds it held by others until the deadline fails. Where it does not
    // keep every writer of the file out (a file with names in other
    // folders, a folder that cannot be locked: one the user may not read)
    // the file's own lock is held from the read to the write as well.
    const atomic_file::FolderLock lock(path_);
    if (lock.Busy()) return errno = EWOULDBLOCK, false;
    const atomic_file::FileLock fileLock(path_, lock);
    if (fileLock.Busy()) return errno = EWOULDBLOCK, false;
    text_.reset();
    if (Current()->Error) return writeError_ = text_->Error, false;  // what cannot be read is not replaced
    for (const Setting& w : writes) text_->Set(w);
    const std::string bytes = text_->Bytes();
    atomic_file::Stamp written;
    // A file past the limit would not be read again.
    if (bytes.size() > kMaxFileBytes) writeError_ = file_read::Error::TooLarge;
    if (bytes.size() > kMaxFileBytes || !atomic_file::Write(path_, bytes, &written, lock, fileLock)) {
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
    if (!ok && !file_.writeError_) file_.writeError_ = std::error_code(errno, std::generic_category());
    writes_.clear();
    return ok;
}

}  // namespace ini

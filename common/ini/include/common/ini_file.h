// INI settings files as the programs have always kept them.
//
// The file is plain 8-bit text (code page 1250): "[Section]" lines and
// "key=value" lines. Section and key names compare without regard to case
// and to blanks around them, on the caller's side as in the file; a section
// or key the class adds is written with the caller's name as given (so the
// section "TQV-konfigurator " keeps its blank). Values are read with
// surrounding blanks removed (and one pair of matching quotes around them);
// a value written with blanks at its ends, or with such quotes around it,
// goes into the file inside double quotes, so that it reads back as given
// (every other value is written as it is).
//
// Lines the class does not change keep their bytes, their line breaks (CR LF,
// LF or CR, mixed as they may be) included, and a last line without a break
// keeps having none unless a line is added after it. A changed line keeps
// its break; a line the class adds takes the break of the line before it
// (for a last line without one, which then gets it, the file's last break),
// and CR LF in an empty file.
//
// The file is read once and kept; it is read again only when it has changed
// on the disk (another inode, size or modification time). Every write call
// goes to the disk at once: the changed text is written to a temporary file
// that then replaces the old one (atomic_file::Write), so a failed write
// never leaves a half-written file. A Batch writes many keys with one such
// replace.
//
// Every write call is a read-modify-write under the lock of the file's
// folder (atomic_file::FolderLock) with the file read again under it, so
// programs writing keys of one file at once lose none of each other's; a
// write that finds the lock held by others until its deadline fails. Where
// that lock does not keep every writer out (the file has names in other
// folders, or the folder cannot be locked: one the user may not read) the
// file's own lock (atomic_file::FileLock) is held from the read to the
// write too, within the same deadline. Not kept apart: the first writers of
// a file that does not exist yet in such a folder, and writers on a file
// system without locks, whose writes go on without them.
// A symbolic link at the path is read and written through.
//
// A file that cannot be read (a folder, a named pipe or a device in its
// place, a file of more than kMaxFileBytes, an I/O error) reads as empty:
// every key gives its default, ReadError() tells why, and writes fail rather
// than replace it. A missing file is no error.
//
// Numbers are written in decimal; booleans as 1 or 0 and read as true for
// any number other than 0. An integer is read in the decimal form or the
// hexadecimal forms "$1F" / "0x1F"; a missing key or a value that is not a
// number reads as the default.
//
// One object is used from one thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ini {

// The largest settings file read. The programs' own files hold a few
// kilobytes; a file of more than a megabyte is no settings file, and
// refusing it bounds what a read may take on the window's thread: the bytes
// and a view of each line (what a file of one-byte lines costs most), under
// 20 MB and a few tens of milliseconds whatever the file holds.
inline constexpr uint64_t kMaxFileBytes = uint64_t{1} << 20;

class IniFile {
public:
    explicit IniFile(std::filesystem::path path);
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    const std::filesystem::path& Path() const { return path_; }

    // True when the file exists (whatever it holds).
    bool Exists() const;

    // Why the file could not be read (errno's code for a failed open or read,
    // e.g. permission_denied, io_error; file_read::Error::NotRegularFile or
    // TooLarge for a refused file); empty when it was read or does not exist.
    std::error_code ReadError() const;

    // The trimmed value, or nothing when the section or the key is missing
    // (or the file cannot be read).
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Each returns false when the file could not be read or written, when
    // the folder's or the file's lock stayed held by others (errno
    // EWOULDBLOCK), when the file would grow past kMaxFileBytes, or when the
    // names or the value cannot stand in one line of the file (a line break
    // anywhere, "=" or a leading ";" or "[" in the key, "]" in the section:
    // EINVAL); the file on the disk is then the one from before the call.
    // WriteError() tells why.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    // Why the last write (or Commit) failed; empty after one that succeeded.
    // ReadError()'s code when the file could not be read (such a file is not
    // replaced), file_read::Error::TooLarge also when the change would grow
    // the file past kMaxFileBytes, else errno's code as the call left it.
    std::error_code WriteError() const { return writeError_; }

private:
    struct Setting {
        std::string Section, Key, Value;
    };

public:
    // Many keys written in one go: the writes are collected and Commit puts
    // them into the file in their order with a single replace, all or none.
    class Batch {
    public:
        explicit Batch(IniFile& file) : file_(file) {}

        Batch& WriteString(std::string_view section, std::string_view key, std::string_view value);
        Batch& WriteInteger(std::string_view section, std::string_view key, int32_t value);
        Batch& WriteBool(std::string_view section, std::string_view key, bool value);

        // False as for a single write, with the file as before; the batch is
        // empty afterwards either way.
        bool Commit();

    private:
        IniFile& file_;
        std::vector<Setting> writes_;
    };

private:
    struct Text;

    const Text* Current() const;
    bool Apply(const std::vector<Setting>& writes);

    std::filesystem::path path_;
    mutable std::unique_ptr<Text> text_;
    std::error_code writeError_;
};

}  // namespace ini

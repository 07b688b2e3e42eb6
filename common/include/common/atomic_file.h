// Whole-file writes that never leave half a file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace atomic_file {

// What tells one state of a file from another without reading it: a file
// replaced by another gets a new inode, one changed in place a new size or
// modification time.
struct Stamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;

    friend bool operator==(const Stamp&, const Stamp&) = default;
};

// The stamp of the file at path (following a link); nothing when there is no
// file there or it cannot be examined.
std::optional<Stamp> StampOf(const std::filesystem::path& path);
// The stamp of an open file.
std::optional<Stamp> StampOf(int fd);

// The file a path names: a symbolic link followed to the file it points at
// (link by link, a relative target taken from the link's folder), so that a
// save through a link changes the file it names and the link stays. A path
// that is no link, or a link that cannot be read, is its own target.
std::filesystem::path Target(const std::filesystem::path& path);

// An advisory lock (flock) on the folder that holds a file's target, held
// while the object lives: writers of one folder that take it run one at a
// time. The folder is the lock's object because a save replaces the file,
// never the folder. Held() is false when the folder cannot be locked (no
// read access, a file system without locks); the caller then goes on
// without it.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }
    // Whether this lock is on the folder of the file's target.
    bool Covers(const std::filesystem::path& file) const;

private:
    int fd_ = -1;
    bool held_ = false;
};

// Writes the bytes to a new temporary file beside path's target, syncs it
// to the disk, renames it over the target and syncs the folder, so the
// target holds either its old content or all the new bytes. A symbolic
// link at path is followed (Target) and stays a link.
//
// The temporary file is unnamed while it is written (O_TMPFILE) and gets a
// name of its own ("<name>.XXXXXX.tmp") only for the moment between its
// link into the folder and the rename; where the file system has no
// unnamed files it is created under that name at once. Either way it never
// has wider access than the target: it is created with the target's mode
// (a new file: 0666 less the umask) and set to it before the first byte.
// No other file or link has the name, so nothing planted beside the target
// is followed and two writers never share one.
//
// The naming and the rename run under the target folder's FolderLock (the
// one given, when it covers the target; else one taken here), and under it
// the temporary files of this target that a killed writer left behind are
// removed.
//
// False on any failure, with errno telling why; the temporary file is then
// removed and the target is untouched (unless only the folder sync failed:
// the new bytes are then in place, but may not survive a power loss). On
// success, `written` (when given) receives the stamp of the new file.
bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written = nullptr);
bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, const FolderLock& held);

// False makes Write act as on a file system without unnamed files (for the
// tests of that way); true (the start) uses them where there are any.
void UseUnnamedTemporaryFiles(bool use);

}  // namespace atomic_file

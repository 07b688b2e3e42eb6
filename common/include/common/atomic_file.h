// Whole-file writes that never leave half a file behind.
#pragma once

#include <cerrno>
#include <chrono>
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

// Linux has no errno of its own for "not a regular file": Write refuses a
// target that is a device node, a named pipe or a socket with this one, the
// kernel's own answer to opening a socket, or a pipe nobody reads, without
// waiting. A caller that shows the reason names it so.
inline constexpr int kNotRegularFile = ENXIO;

// The moment the folder locks of one operation stop waiting. An operation
// that writes several files (a compile's build files) takes one deadline
// for all of them, so that together they wait at most kLockWait; once it
// has passed, a lock is tried once (unless a waiter is before it) and not
// waited for.
using Deadline = std::chrono::steady_clock::time_point;
inline constexpr std::chrono::milliseconds kLockWait{2000};
// kLockWait from now.
Deadline LockDeadline();

// An advisory lock (flock) on the folder that holds a file's target, held
// while the object lives: writers of one folder that take it run one at a
// time. The folder is the lock's object because a save replaces the file,
// never the folder. Any process that can read the folder can take the lock
// and keep it, so it is waited for only until the deadline. Waiters take it
// in turn: one that waits gets it at one of the first releases, even from a
// holder that asks again at once; one that does not run (stopped, or
// starved on a busy machine) is passed over by those after it after a short
// grace (50 ms), so that it keeps none of them from a free lock, and still
// gets the lock when it runs on. Held() is false when the folder cannot be
// locked by then (no read access, a file system without locks, a holder
// that keeps it: Busy()); a plain save then goes on without it.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file, Deadline until = LockDeadline());
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }
    // Whether others held the lock until the deadline (rather than the
    // folder or its file system taking none).
    bool Busy() const { return busy_; }
    // The deadline it was taken with, for the other locks of its operation.
    Deadline Until() const { return until_; }
    // Whether this lock is on the folder of the file's target.
    bool Covers(const std::filesystem::path& file) const;

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
    Deadline until_;
};

// An advisory lock (flock) on the file a path names itself, for writers the
// folder's lock does not keep apart: those of a file with names in other
// folders, and those in a folder that cannot be locked (one the user may
// write but not read). Taken after the folder's lock (never before it, so
// that no two writers wait for each other), within the folder lock's
// deadline, and waited for in turn as that one. Once the file is locked the
// path must still name it: a rename that put another file there meanwhile
// makes the file now at the path be opened and locked in its place, until
// the deadline. Not taken where the folder's lock covers every writer (a
// file of one name in a folder that is locked), nor for a file that does
// not exist (nothing to lock; its first writers are not kept apart), nor on
// a file system without locks.
//
// One process holds one lock per file: a write under it passes it to Write,
// which then takes none of its own (a second flock on another descriptor of
// the file would wait for this one).
class FileLock {
public:
    FileLock(const std::filesystem::path& file, const FolderLock& folder);
    // Always locks (but for a missing file or a file system without locks),
    // within the deadline given.
    FileLock(const std::filesystem::path& file, Deadline until);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Whether others held it until the deadline, or the path kept naming
    // another file by then.
    bool Busy() const { return busy_; }
    // Whether the lock is on the file the path names now.
    bool Covers(const std::filesystem::path& file) const;

private:
    void Take(const std::filesystem::path& file, Deadline until);

    int fd_ = -1;
    bool busy_ = false;
};

// Writes the bytes to a new temporary file beside path's target, syncs it
// to the disk, renames it over the target and syncs the folder, so the
// target holds either its old content or all the new bytes. A symbolic
// link at path is followed (Target) and stays a link.
//
// The target is judged before anything is opened for writing: a folder is
// refused (EISDIR), as is anything else that is no regular file (a device
// node, a named pipe, a socket: kNotRegularFile), a chain of links past the
// system's limit or a loop (ELOOP), and a file the user may not write
// itself (EACCES; root may write any), whatever its folder allows.
//
// The rename is the way only where the new file keeps what the old one had:
// one link, its owner and group (given to the new file before the rename;
// root may give any, a user any group of theirs), its mode, its access list
// and its "user.*" attributes (TakeAttributes; the system's own ones are
// not handed on). Where the target has further links, the new file cannot
// get the old owner, group, list or attributes, or the folder takes no new
// file while the file itself may be written, the bytes go into the existing
// file instead (see WriteInPlace in the source): a failure before the first
// byte changes leaves it as it was, but a kill during the write leaves old
// and new bytes mixed.
//
// The temporary file is unnamed while it is written (O_TMPFILE) and gets a
// name of its own (".<name>.suite-XXXXXX.tmp", hidden and of a form no copy
// a user makes has; of a name too long for that, only as much of it as the
// folder's limit on a name's length leaves) only for the moment between its
// link into the folder and the rename; where the file system has no
// unnamed files it is created under that name at once. Either way it never
// has wider access than the target: it is created with the owner's part of
// the target's mode (a new file: 0666 less the umask) and gets the target's
// mode, list and attributes before the first byte.
// No other file or link has the name, so nothing planted beside the target
// is followed and two writers never share one. The writer holds a lock
// (flock) on it until the rename.
//
// The naming and the rename, or the write in place, run under the target
// folder's FolderLock (the one given, when it covers the target; else one
// taken here with the given lock's deadline, or with the one passed, or
// kLockWait from now), and under it the temporary files of this target
// that a killed writer left behind are removed (only names of that form,
// and only those whose lock can be taken; on a file system without locks
// those older than an hour). A
// write in place also locks the file itself within the same deadline (its
// other names may be in other folders), judges it again under that lock
// and writes only into the file the path names under that lock (the given
// FileLock, when it holds that file); a lock held by others until the
// deadline fails it with EAGAIN (EWOULDBLOCK). A rename that puts another
// file at the path while the write waits for that lock makes the write go
// into the file now at the path (judged again), never into the one the path
// named before; a path that names no file by then fails it with ENOENT.
//
// False on any failure, with errno telling why; the temporary file is then
// removed and the target is untouched (unless only the folder's fsync
// failed: the new bytes are then in place, but may not survive a power loss;
// or a write in place failed after its first byte, which a full disk does
// only on a file system without fallocate or a copy-on-write one). A folder
// the user cannot open (one they may write but not read) is not synced: the
// save succeeds without, as the user can do no more. On
// success, `written` (when given) receives the stamp of the new file (after
// a write in place the inode is the old one: its size and modification time
// tell the change).
bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written = nullptr);
bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, Deadline lockDeadline);
bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, const FolderLock& held);
bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, const FolderLock& held,
           const FileLock& file);

// False makes Write act as on a file system without unnamed files (for the
// tests of that way); true (the start) uses them where there are any.
void UseUnnamedTemporaryFiles(bool use);

}  // namespace atomic_file

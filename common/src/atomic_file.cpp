#include "common/atomic_file.h"

#include "common/file_attributes.h"
#include "common/file_size_limit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <random>
#include <string>
#include <thread>

namespace atomic_file {
namespace {

Stamp StampFrom(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// Six letters or digits, different on every call.
std::string UniqueTag() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{(uint64_t{std::random_device{}()} << 32) ^ std::random_device{}() ^
                                        static_cast<uint64_t>(::getpid())};
    uint64_t bits = random();
    std::string tag;
    for (int i = 0; i < 6; ++i, bits /= 62) tag += kChars[bits % 62];
    return tag;
}

constexpr size_t kTagLength = 6;

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::filesystem::path TemporaryName(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    tmp += "." + UniqueTag() + ".tmp";
    return tmp;
}

// Creates "<path>.<tag>.tmp" exclusively: an existing file or link of that
// name makes the next tag be tried, never be opened. -1 with errno on failure.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& tmp, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = TemporaryName(path);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Gives the unnamed file fd the name "<path>.<tag>.tmp"; a name that is
// taken (by a file or a planted link) is never replaced nor followed.
bool LinkTemporary(int fd, const std::filesystem::path& path, std::filesystem::path& tmp) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = TemporaryName(path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

bool IsTag(std::string_view tag) {
    if (tag.size() != kTagLength) return false;
    for (char c : tag)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// A temporary file that a writer without the folder lock may still own is
// younger than this: such a writer (on a file system without locks) writes
// its file, syncs it and renames it within seconds, never within an hour.
constexpr time_t kUnlockedLeftoverAge = 3600;

// Removes the temporary files of target that writers killed before their
// rename left behind: regular files named "<name>.<tag>.tmp" with a tag of
// this writer's form; other names, links and folders stay. Under the
// folder lock no live writer owns one; without it only old ones go.
void RemoveLeftovers(const std::filesystem::path& target, bool locked) {
    const std::string name = target.filename().string();
    DIR* dir = ::opendir(FolderOf(target).c_str());
    if (dir == nullptr) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view found = entry->d_name;
        if (found.size() != name.size() + kTagLength + 5 || !found.starts_with(name) || found[name.size()] != '.' ||
            !found.ends_with(".tmp") || !IsTag(found.substr(name.size() + 1, kTagLength)))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!locked && now - st.st_mtim.tv_sec < kUnlockedLeftoverAge) continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return errno = ENOSPC, false;  // a write that takes nothing (a full disk) ends it too
        done += static_cast<size_t>(n);
    }
    return true;
}

// Syncs the folder that holds path, so that the rename survives a power loss.
// File systems that cannot sync a folder (EINVAL) have nothing to sync. A
// folder that cannot be opened (one the user may write but not read) cannot
// be synced by this user at all: the rename is done, and the save with it.
bool SyncFolder(const std::filesystem::path& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

}  // namespace

std::optional<Stamp> StampOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return StampFrom(st);
}

std::optional<Stamp> StampOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return StampFrom(st);
}

namespace {
std::atomic<bool> unnamedTemporaryFiles = true;
}  // namespace

void UseUnnamedTemporaryFiles(bool use) { unnamedTemporaryFiles = use; }

std::filesystem::path Target(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int hop = 0; hop < 40; ++hop) {  // the kernel's own limit on links in a row
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) return target;  // changed while read
        link.resize(static_cast<size_t>(n));
        target = target.parent_path() / link;  // an absolute link replaces the folder
    }
    return target;
}

Deadline LockDeadline() { return std::chrono::steady_clock::now() + kLockWait; }

FolderLock::FolderLock(const std::filesystem::path& file, Deadline until) : until_(until) {
    fd_ = ::open(FolderOf(Target(file)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // Tried again and again rather than waited for: a blocking flock has no
    // bound. The pauses grow to 50 ms, so a lock held for a moment is taken
    // soon after it is let go.
    std::chrono::steady_clock::duration pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return;
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return;
        std::this_thread::sleep_for(std::min(pause, until - now));
        pause = std::min<std::chrono::steady_clock::duration>(pause * 2, std::chrono::milliseconds(50));
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // which releases the lock
}

bool FolderLock::Covers(const std::filesystem::path& file) const {
    struct stat mine {
    }, theirs{};
    return held_ && ::fstat(fd_, &mine) == 0 && ::stat(FolderOf(Target(file)).c_str(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

namespace {

// Fills fd (already of the final mode) with the bytes and syncs it; the
// stamp when asked for.
bool Fill(int fd, std::string_view bytes, std::optional<Stamp>& stamp, bool wantStamp) {
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) return false;
    if (wantStamp) stamp = StampOf(fd);
    return !wantStamp || stamp.has_value();
}

// Closes fd, removes tmp when named, and fails with the errno of the failure.
bool Fail(int fd, const std::filesystem::path& tmp) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    errno = error;
    return false;
}

// Judges path and its target before anything is opened for writing (opening
// a named pipe to write waits for a reader): true when the target is a
// regular file the user may write (`exists`, its status in `old`) or there
// is none yet; false with errno otherwise.
bool Judge(const std::filesystem::path& path, const std::filesystem::path& target, bool& exists, struct stat& old) {
    // The kernel's own walk counts every link on the way, its folders' too:
    // a chain past its limit or a loop is ELOOP there, where Target only
    // stops after hops of its own.
    struct stat followed {};
    if (::stat(path.c_str(), &followed) != 0 && errno != ENOENT) return false;
    exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists) return errno == ENOENT;
    if (S_ISLNK(old.st_mode)) return errno = ELOOP, false;
    if (S_ISDIR(old.st_mode)) return errno = EISDIR, false;
    if (!S_ISREG(old.st_mode)) return errno = kNotRegularFile, false;
    // As the file itself allows, whatever its folder does; root may write any.
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// Gives the new file fd the old one's owner and group where it has other
// ones: root may give any, a user only a group of theirs. False when it
// cannot.
bool TakeOwner(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    return (now.st_uid == old.st_uid && now.st_gid == old.st_gid) || ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Whether a file could not be made in a folder for want of the right to.
bool FolderRefuses(int error) { return error == EACCES || error == EPERM; }

// Writes the bytes into the existing regular file target, for where a
// rename would lose what the file keeps (another link, its owner or group)
// or the folder takes no new file. The new length is reserved first without
// changing the size (fallocate), so that a full disk fails before an old
// byte changes; then the bytes are written, the file cut to their length
// and synced.
//
// What this gives up against the rename: a kill (or a power loss) during
// the write leaves old and new bytes mixed, and so can a full disk on a
// file system without fallocate or a copy-on-write one (which takes new
// blocks for what it overwrites). The stamp keeps the inode: the size and
// the modification time tell the change.
bool WriteInPlace(const std::filesystem::path& target, std::string_view bytes, std::optional<Stamp>& stamp,
                  bool wantStamp) {
    if (!WithinFileSizeLimit(bytes.size())) return false;  // the reservation does not check the limit
    // No O_TRUNC: the old bytes stay until the new length is reserved. What
    // took the file's place since it was judged (a named pipe) is refused,
    // never waited for (O_NONBLOCK, which a regular file ignores).
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Fail(fd, {});
    if (!S_ISREG(st.st_mode)) return errno = kNotRegularFile, Fail(fd, {});
    const auto length = static_cast<off_t>(bytes.size());
    if (length > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        // What was reserved past the end before the disk filled is let go
        // (a cut to the same size frees it).
        const int error = errno;
        (void)::ftruncate(fd, st.st_size);
        errno = error;
        return Fail(fd, {});
    }
    if (!WriteAll(fd, bytes) || ::ftruncate(fd, length) != 0 || ::fsync(fd) != 0) return Fail(fd, {});
    if (wantStamp && !(stamp = StampOf(fd))) return Fail(fd, {});
    return ::close(fd) == 0;
}

bool WriteTarget(const std::filesystem::path& path, std::string_view bytes, Stamp* written, const FolderLock* held,
                 Deadline lockDeadline) {
    const std::filesystem::path target = Target(path);
    bool exists = false;
    struct stat old {};
    if (!Judge(path, target, exists, old)) return false;
    // The created file never has wider access than the old one: it has only
    // the owner's part of the old mode, so that the entries of a default
    // access list of the folder give no one else any either; the exact mode
    // (which the umask may have narrowed), list and attributes are set before
    // the first byte. A new file gets 0666, which the umask (or the folder's
    // default list) narrows as for any other create.
    const mode_t mode = exists ? old.st_mode & 07777 : 0666;
    const mode_t created = exists ? mode & 0700 : 0666;

    std::optional<FolderLock> own;
    bool locked = false;
    auto lock = [&] {
        if (locked) return;
        locked = true;
        if (held == nullptr || !held->Covers(target)) held = &own.emplace(target, lockDeadline);
        RemoveLeftovers(target, held->Held());
    };
    std::optional<Stamp> stamp;
    auto inPlace = [&] {
        lock();
        if (!WriteInPlace(target, bytes, stamp, written != nullptr)) return false;
        if (written != nullptr) *written = *stamp;
        return true;
    };
    // The file's other names would keep the old bytes after a rename.
    if (exists && old.st_nlink > 1) return inPlace();

    std::filesystem::path tmp;
    errno = EOPNOTSUPP;
    int fd = unnamedTemporaryFiles ? ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, created) : -1;
    bool named = fd < 0;
    if (named && exists && FolderRefuses(errno)) return inPlace();
    if (named && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    if (!named) {
        if (exists && !(TakeOwner(fd, old) && TakeAttributes(fd, target))) {
            ::close(fd);
            return inPlace();
        }
        // Written unnamed: a kill leaves nothing; named only for the rename.
        if ((exists && ::fchmod(fd, mode) != 0) || !Fill(fd, bytes, stamp, written != nullptr)) return Fail(fd, tmp);
        lock();
        if (!LinkTemporary(fd, target, tmp)) {
            tmp.clear();
            // Without /proc the unnamed file cannot be linked: write it named.
            if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return Fail(fd, tmp);
            ::close(fd);
            named = true;
        } else if (::close(fd) != 0) {
            return Fail(-1, tmp);
        }
    }
    if (named) {
        // Without unnamed files here (an old kernel or a file system without
        // them): a named one from the start, under the lock throughout.
        lock();
        fd = CreateTemporary(target, tmp, created);
        if (fd < 0) return exists && FolderRefuses(errno) && inPlace();
        if (exists && !(TakeOwner(fd, old) && TakeAttributes(fd, target))) {
            Fail(fd, tmp);
            return inPlace();
        }
        if ((exists && ::fchmod(fd, mode) != 0) || !Fill(fd, bytes, stamp, written != nullptr)) return Fail(fd, tmp);
        if (::close(fd) != 0) return Fail(-1, tmp);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) return Fail(-1, tmp);
    if (written != nullptr) *written = *stamp;
    return SyncFolder(target);
}

}  // namespace

bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written) {
    return WriteTarget(path, bytes, written, nullptr, LockDeadline());
}

bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, Deadline lockDeadline) {
    return WriteTarget(path, bytes, written, nullptr, lockDeadline);
}

bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, const FolderLock& held) {
    return WriteTarget(path, bytes, written, &held, held.Until());
}

}  // namespace atomic_file

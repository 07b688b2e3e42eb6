#include "common/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <random>
#include <string>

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
        if (n <= 0) return false;  // a write that takes nothing (a full disk) ends it too
        done += static_cast<size_t>(n);
    }
    return true;
}

// Syncs the folder that holds path, so that the rename survives a power loss.
// File systems that cannot sync a folder (EINVAL) have nothing to sync.
bool SyncFolder(const std::filesystem::path& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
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

FolderLock::FolderLock(const std::filesystem::path& file) {
    fd_ = ::open(FolderOf(Target(file)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int result;
    while ((result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {}
    held_ = result == 0;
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

bool WriteTarget(const std::filesystem::path& target, std::string_view bytes, Stamp* written, const FolderLock* held) {
    // The created file never has wider access than the old one; the exact
    // mode (which the umask may have narrowed) is set before the first byte.
    // A new file gets 0666, which the umask narrows as for any other create.
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = replacing ? old.st_mode & 07777 : 0666;

    std::optional<FolderLock> own;
    auto lock = [&] {
        if (held == nullptr || !held->Covers(target)) held = &own.emplace(target);
        RemoveLeftovers(target, held->Held());
    };
    std::optional<Stamp> stamp;
    std::filesystem::path tmp;

    errno = EOPNOTSUPP;
    int fd =
        unnamedTemporaryFiles ? ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777) : -1;
    bool named = fd < 0;
    if (named && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    if (!named) {
        // Written unnamed: a kill leaves nothing; named only for the rename.
        if ((replacing && ::fchmod(fd, mode) != 0) || !Fill(fd, bytes, stamp, written != nullptr)) return Fail(fd, tmp);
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
        fd = CreateTemporary(target, tmp, mode & 0777);
        if (fd < 0) return false;
        if ((replacing && ::fchmod(fd, mode) != 0) || !Fill(fd, bytes, stamp, written != nullptr)) return Fail(fd, tmp);
        if (::close(fd) != 0) return Fail(-1, tmp);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) return Fail(-1, tmp);
    if (written != nullptr) *written = *stamp;
    return SyncFolder(target);
}

}  // namespace

bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written) {
    return WriteTarget(Target(path), bytes, written, nullptr);
}

bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, const FolderLock& held) {
    return WriteTarget(Target(path), bytes, written, &held);
}

}  // namespace atomic_file

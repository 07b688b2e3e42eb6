#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Creates "<path>.<tag>.tmp" exclusively: an existing file or link of that
// name makes the next tag be tried, never be opened. -1 with errno on failure.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& tmp, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = path;
        tmp += "." + UniqueTag() + ".tmp";
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written) {
    // The old file's mode is set explicitly below; a new file gets 0666, which
    // the umask narrows as for any other create.
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    std::filesystem::path tmp;
    const int fd = CreateTemporary(path, tmp, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    if (ok && replacing) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    std::optional<Stamp> stamp;
    if (ok && written != nullptr) ok = (stamp = StampOf(fd)).has_value();
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (written != nullptr) *written = *stamp;
    return SyncFolder(path);
}

}  // namespace atomic_file

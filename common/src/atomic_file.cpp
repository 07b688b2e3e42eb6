#include "common/atomic_file.h"

#include "common/file_attributes.h"
#include "common/file_size_limit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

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

// A temporary file is named ".<stem>.suite-<tag>.tmp": hidden, and with a
// word of the programs' own, so that no copy a user makes beside the target
// (such as "config.ini.backup.tmp") has a name of this form, and the
// clean-up removes nothing else. The stem is the target's name, cut where
// the whole would pass the folder's limit on a name's length (so that any
// name that fits the folder can be saved), at a character's start where the
// name is UTF-8. Two long names that begin alike share the stem: the
// clean-up of one may then remove the other's leftovers, never a live
// writer's file nor one a user made.
constexpr std::string_view kTemporaryLead = ".";
constexpr std::string_view kTemporaryWord = ".suite-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr size_t kTemporaryExtra = kTemporaryLead.size() + kTemporaryWord.size() + kTagLength + kTemporaryEnd.size();

// The folder's limit on a name's length in bytes (pathconf answers for a
// folder the user may not read too); NAME_MAX where it does not tell.
size_t NameLimit(long limit) { return limit > 0 ? static_cast<size_t>(limit) : size_t{NAME_MAX}; }

std::string TemporaryStem(const std::string& name, size_t nameLimit) {
    if (name.size() + kTemporaryExtra <= nameLimit) return name;
    size_t cut = nameLimit > kTemporaryExtra ? nameLimit - kTemporaryExtra : 0;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // inside a character
    return name.substr(0, cut);
}

// The stem of the temporary names of path's file.
std::string TemporaryStem(const std::filesystem::path& path) {
    return TemporaryStem(path.filename().string(), NameLimit(::pathconf(FolderOf(path).c_str(), _PC_NAME_MAX)));
}

std::filesystem::path TemporaryName(const std::filesystem::path& path, const std::string& stem) {
    std::string name(kTemporaryLead);
    name += stem;
    name += kTemporaryWord;
    name += UniqueTag();
    name += kTemporaryEnd;
    return path.parent_path() / name;
}

// Whether the name in the folder dir names the file open at fd.
bool NamesFile(int dir, const char* name, int fd) {
    struct stat named {}, open{};
    return ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Locks a writer's own new temporary file fd until the rename, so that a
// clean-up leaves it; the lock is held by the descriptor returned (fd's
// duplicate, so fd itself may be closed before the rename), -1 with errno
// when there is none (EWOULDBLOCK: a clean-up holds it; else a file system
// without locks).
int LockTemporary(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return -1;
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

// A descriptor closed with the object.
struct Descriptor {
    int Fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (Fd >= 0) ::close(Fd);
    }
};

// Creates a temporary file for path (TemporaryName) exclusively: an existing
// file or link of that name makes the next tag be tried, never be opened. -1 with errno on failure.
// The file is locked (LockTemporary, the lock's descriptor in `lock`): a
// clean-up that found the name before the lock and removed it, or holds it
// to remove it, makes the next tag be tried as well.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& tmp, mode_t mode, Descriptor& lock) {
    const std::string stem = TemporaryStem(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = TemporaryName(path, stem);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return fd;
        lock.Fd = LockTemporary(fd);
        const bool taken = lock.Fd < 0 && errno == EWOULDBLOCK;
        if (!taken && (lock.Fd < 0 || NamesFile(AT_FDCWD, tmp.c_str(), fd))) return fd;
        if (lock.Fd >= 0) ::close(std::exchange(lock.Fd, -1));
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file fd a temporary name for path (TemporaryName); a
// name that is taken (by a file or a planted link) is never replaced nor
// followed.
bool LinkTemporary(int fd, const std::filesystem::path& path, std::filesystem::path& tmp) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const std::string stem = TemporaryStem(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = TemporaryName(path, stem);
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

// A temporary file whose writer cannot lock it (a file system without locks)
// is left to it while younger than this: such a writer writes its file,
// syncs it and renames it within seconds, never within an hour.
constexpr time_t kUnlockedLeftoverAge = 3600;

// Removes the temporary files of target that writers killed before their
// rename left behind: regular files named as TemporaryName names them, with
// a tag of this writer's form; other names (a user's copies among them, and
// the "<name>.<tag>.tmp" of earlier versions, which cannot be told from
// them), links and folders stay. A live writer holds a lock on its
// temporary file until the rename (LockTemporary), and one that gave up
// waiting for the folder's lock writes on regardless: so only a file this
// clean-up can lock goes, or, where the file system has no locks, one older
// than kUnlockedLeftoverAge.
void RemoveLeftovers(const std::filesystem::path& target) {
    DIR* dir = ::opendir(FolderOf(target).c_str());
    if (dir == nullptr) return;
    std::string lead(kTemporaryLead);
    lead += TemporaryStem(target.filename().string(), NameLimit(::fpathconf(::dirfd(dir), _PC_NAME_MAX)));
    lead += kTemporaryWord;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view found = entry->d_name;
        if (found.size() != lead.size() + kTagLength + kTemporaryEnd.size() || !found.starts_with(lead) ||
            !found.ends_with(kTemporaryEnd) || !IsTag(found.substr(lead.size(), kTagLength)))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | kFlags);
        if (fd < 0 && errno == EACCES) fd = ::openat(::dirfd(dir), entry->d_name, O_WRONLY | kFlags);
        if (fd < 0) continue;
        bool remove = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (remove && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            remove = errno != EWOULDBLOCK && errno != EINTR && now - st.st_mtim.tv_sec >= kUnlockedLeftoverAge;
        // Still the file locked (not one renamed away and another of the name).
        if (remove && NamesFile(::dirfd(dir), entry->d_name, fd)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
        ::close(fd);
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

namespace {

// The queue of a lock's waiters: shared byte-range locks (open file
// description locks, so each is its descriptor's own and goes with it, a
// killed waiter's too) on the locked file, one byte per ticket from this
// offset on, far past anything a program locks in a file. On a local file
// system they and flock do not meet.
constexpr off_t kTicketBase = off_t{1} << 62;
constexpr int kMostTickets = 256;  // looked past: more waiters than programs

// A ticket another descriptor holds in [start, start + length) (a length of
// 0: to the end); nothing when there is none or it cannot be asked.
std::optional<struct flock> OtherTicket(int fd, off_t start, off_t length) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = start;
    probe.l_len = length;
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) return std::nullopt;
    return probe;
}

bool SetTicket(int fd, off_t ticket, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = ticket;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Network file systems carry flock as a lock on the whole file, which
// every other waiter's ticket would keep out: there the lock is only
// retried.
bool FlockIsByteRange(int fd) {
    constexpr long kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    const long type = static_cast<long>(fs.f_type);
    return type == kNfs || type == kSmb || type == kCifs || type == kSmb2;
}

// Takes the ticket after the last one held; -1 where none can be held (a
// descriptor not open for reading, a file system without such locks or
// whose flock they would meet).
off_t TakeTicket(int fd) {
    if (FlockIsByteRange(fd)) return -1;
    off_t ticket = kTicketBase;
    for (int seen = 0; seen < kMostTickets; ++seen) {
        const auto other = OtherTicket(fd, ticket, 0);
        if (!other || other->l_len <= 0) break;
        ticket = std::max(ticket, other->l_start + other->l_len);
    }
    return SetTicket(fd, ticket, F_RDLCK) ? ticket : -1;
}

// The tickets other descriptors hold before ticket, as ranges [first, end)
// (each one byte; one held by two waiters is seen once): each one found
// splits the rest of the range in two, which is asked again.
std::vector<std::pair<off_t, off_t>> EarlierTickets(int fd, off_t ticket) {
    std::vector<std::pair<off_t, off_t>> found, ranges{{kTicketBase, ticket}};
    while (!ranges.empty() && found.size() < size_t{kMostTickets}) {
        const auto [from, to] = ranges.back();
        ranges.pop_back();
        const auto other = from < to ? OtherTicket(fd, from, to - from) : std::nullopt;
        if (!other) continue;
        const off_t start = std::max(from, other->l_start);
        const off_t end = other->l_len > 0 ? std::min(to, other->l_start + other->l_len) : to;
        found.emplace_back(start, end);
        ranges.emplace_back(from, start);
        ranges.emplace_back(end, to);
    }
    return found;
}

// How long a waiter waits behind an earlier ticket before it passes over
// it: far longer than the pause between two tries of a waiter that runs
// (at most 5 ms), which then takes a free lock well within it, and far
// shorter than kLockWait, so that a waiter that does not run (stopped, or
// starved on a busy machine) keeps the others out for no longer than this.
constexpr std::chrono::milliseconds kTurnGrace{50};

// Takes an exclusive flock on fd, waited for until `until`, in turn: a
// holder that lets the lock go and asks again at once would win every
// retry of a waiter that only retries. So whoever asks takes a ticket and
// tries the lock only while no earlier ticket is held: the first waiter
// gets the lock at the next release (after at most one pause), and a
// holder asking again waits behind it. An earlier ticket that has been
// held for kTurnGrace since this waiter first saw it no longer holds it
// back: its waiter may not run, and the lock be free. Such a waiter keeps
// its ticket and still tries when it runs; a waiter that is passed over
// and one that passes try alike. Where no ticket can be held, the lock is
// only retried. No thread blocks in flock (it could not be ended at the
// deadline without a signal). False with errno: EWOULDBLOCK when others
// held it (or were before it) until the deadline, flock's own error
// otherwise (ENOLCK, EINVAL or EOPNOTSUPP: a file system without locks).
bool LockInTurn(int fd, Deadline until) {
    const off_t ticket = TakeTicket(fd);
    auto done = [&](bool held) {
        const int error = errno;
        if (ticket >= 0) SetTicket(fd, ticket, F_UNLCK);
        errno = error;
        return held;
    };
    struct Earlier {
        std::pair<off_t, off_t> Ticket;
        std::chrono::steady_clock::time_point Since;
    };
    std::vector<Earlier> earlier;  // the earlier tickets held, and since when this waiter has seen them
    std::chrono::steady_clock::duration pause = std::chrono::microseconds(500);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        bool first = true;
        if (ticket > kTicketBase) {
            std::vector<Earlier> held;
            for (const auto& other : EarlierTickets(fd, ticket)) {
                const auto seen = std::find_if(earlier.begin(), earlier.end(),
                                               [&](const Earlier& e) { return e.Ticket == other; });
                held.push_back({other, seen != earlier.end() ? seen->Since : now});
                first = first && now - held.back().Since >= kTurnGrace;
            }
            earlier = std::move(held);
        }
        if (first && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return done(true);
        if (first && errno == EINTR) continue;
        if (first && errno != EWOULDBLOCK) return done(false);
        if (now >= until) return errno = EWOULDBLOCK, done(false);
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, until - now));
        pause = std::min<std::chrono::steady_clock::duration>(pause * 2, std::chrono::milliseconds(5));
    }
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& file, Deadline until) : until_(until) {
    fd_ = ::open(FolderOf(Target(file)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    held_ = LockInTurn(fd_, until);
    busy_ = !held_ && errno == EWOULDBLOCK;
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

// Whether path (following links) names the file open at fd.
bool PathNames(const std::filesystem::path& path, int fd) {
    struct stat named {}, open{};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& file, const FolderLock& folder) {
    // A file of one name is written only by those who lock its folder.
    struct stat st {};
    if (folder.Busy() || (folder.Covers(file) && ::stat(file.c_str(), &st) == 0 && st.st_nlink <= 1)) return;
    Take(file, folder.Until());
}

FileLock::FileLock(const std::filesystem::path& file, Deadline until) { Take(file, until); }

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // which releases the lock
}

void FileLock::Take(const std::filesystem::path& file, Deadline until) {
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (;;) {
        // Only a regular file is opened: opening a device may do more.
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        // For reading where it may be (the turns are read locks on it).
        int fd = ::open(file.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_WRONLY | kFlags);
        if (fd < 0) return;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return (void)::close(fd);
        if (!LockInTurn(fd, until)) {
            const int error = errno;
            busy_ = error == EWOULDBLOCK;
            ::close(fd);
            errno = error;
            return;
        }
        if (PathNames(file, fd)) {
            fd_ = fd;
            return;
        }
        // A rename put another file at the path while this one was waited
        // for: the path's file now is the one to lock.
        ::close(fd);
        if (std::chrono::steady_clock::now() >= until) {
            busy_ = true;
            errno = EWOULDBLOCK;
            return;
        }
    }
}

bool FileLock::Covers(const std::filesystem::path& file) const { return fd_ >= 0 && PathNames(file, fd_); }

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
//
// Two names of one file in two folders are written under two folder locks:
// the file's own lock (FileLock: the caller's, else one taken here within
// `until`) keeps their writes from mixing. Under it the path is judged again
// and the file it names now is written: a rename may have put another file
// there while the lock was waited for, which the lock then follows. When
// others hold the lock until the deadline nothing is written (EAGAIN). On a
// file system without locks the write goes on without it.
bool WriteInPlace(const std::filesystem::path& path, std::string_view bytes, std::optional<Stamp>& stamp,
                  bool wantStamp, Deadline until, const FileLock* held) {
    if (!WithinFileSizeLimit(bytes.size())) return false;  // the reservation does not check the limit
    std::optional<FileLock> own;
    int fd = -1;
    struct stat st {};
    for (;;) {
        // One lock per file in a process: a second one through another
        // descriptor would wait for the first.
        if (held == nullptr || !held->Covers(path)) {
            own.reset();
            held = &own.emplace(path, until);
        }
        if (held->Busy()) return errno = EAGAIN, false;
        const std::filesystem::path target = Target(path);
        bool exists = false;
        if (!Judge(path, target, exists, st)) return false;
        if (!exists) return errno = ENOENT, false;
        // No O_TRUNC: the old bytes stay until the new length is reserved.
        // What took the file's place since it was judged (a named pipe) is
        // refused, never waited for (O_NONBLOCK, which a regular file
        // ignores).
        fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) return Fail(fd, {});
        if (!S_ISREG(opened.st_mode)) return errno = kNotRegularFile, Fail(fd, {});
        // The file judged, and the one locked where there is a lock.
        if (opened.st_dev == st.st_dev && opened.st_ino == st.st_ino && (!held->Held() || held->Covers(target))) {
            st = opened;  // its size and time as the lock found them
            break;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= until) return errno = EAGAIN, false;
    }
    const auto length = static_cast<off_t>(bytes.size());
    if (length > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP && errno != ENOSYS) {
        // What was reserved past the end before the disk filled is let go
        // (a cut to the same size frees it). No byte changed, so the
        // modification time goes back to what it was, which the cut (and
        // the reservation) moved; a foreign writer's change between the
        // failure and this reset would lose its new time too: that one is
        // not covered.
        const int error = errno;
        (void)::ftruncate(fd, st.st_size);
        const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        (void)::futimens(fd, times);
        errno = error;
        return Fail(fd, {});
    }
    if (!WriteAll(fd, bytes) || ::ftruncate(fd, length) != 0 || ::fsync(fd) != 0) return Fail(fd, {});
    if (wantStamp && !(stamp = StampOf(fd))) return Fail(fd, {});
    return ::close(fd) == 0;
}

bool WriteTarget(const std::filesystem::path& path, std::string_view bytes, Stamp* written, const FolderLock* held,
                 Deadline lockDeadline, const FileLock* fileLock) {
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
        // The folder's lock is never waited for under the file's (whose
        // holder may wait for it).
        const bool fileHeld = fileLock != nullptr && fileLock->Held();
        if (held == nullptr || !held->Covers(target))
            held = &own.emplace(target, fileHeld ? std::chrono::steady_clock::now() : lockDeadline);
        RemoveLeftovers(target);
    };
    std::optional<Stamp> stamp;
    auto inPlace = [&] {
        lock();
        if (!WriteInPlace(path, bytes, stamp, written != nullptr, lockDeadline, fileLock)) return false;
        if (written != nullptr) *written = *stamp;
        return true;
    };
    // The file's other names would keep the old bytes after a rename.
    if (exists && old.st_nlink > 1) return inPlace();

    std::filesystem::path tmp;
    Descriptor tmpLock;  // the temporary file's lock, held until the rename
    errno = EOPNOTSUPP;
    int fd = unnamedTemporaryFiles ? ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, created) : -1;
    bool named = fd < 0;
    if (!named) tmpLock.Fd = LockTemporary(fd);  // before it has a name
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
            if (tmpLock.Fd >= 0) ::close(std::exchange(tmpLock.Fd, -1));
            named = true;
        } else if (::close(fd) != 0) {
            return Fail(-1, tmp);
        }
    }
    if (named) {
        // Without unnamed files here (an old kernel or a file system without
        // them): a named one from the start, under the lock throughout.
        lock();
        fd = CreateTemporary(target, tmp, created, tmpLock);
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
    return WriteTarget(path, bytes, written, nullptr, LockDeadline(), nullptr);
}

bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, Deadline lockDeadline) {
    return WriteTarget(path, bytes, written, nullptr, lockDeadline, nullptr);
}

bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, const FolderLock& held) {
    return WriteTarget(path, bytes, written, &held, held.Until(), nullptr);
}

bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written, const FolderLock& held,
           const FileLock& file) {
    return WriteTarget(path, bytes, written, &held, held.Until(), &file);
}

}  // namespace atomic_file

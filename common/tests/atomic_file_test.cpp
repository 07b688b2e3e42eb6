#include "common/atomic_file.h"

#include "common/byte_order.h"
#include "common/file_size_limit.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Extended attributes, the access lists among them, read and set raw.
constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kDefaultList[] = "system.posix_acl_default";

// The attribute's value, nothing when the file has none.
std::optional<std::string> Attribute(const fs::path& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t n = ::lgetxattr(path.c_str(), name, value.data(), value.size());
    if (n < 0) return std::nullopt;
    value.resize(static_cast<size_t>(n));
    return value;
}

// Fails loudly where the test folder's file system takes no such attribute:
// TMPDIR must then name a folder on one that does.
testing::AssertionResult SetAttribute(const fs::path& path, const char* name, const std::string& value) {
    if (::lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << name << " on " << path << ": " << std::strerror(errno)
                                       << " (the tests need a TMPDIR on a file system with access lists and user "
                                          "attributes)";
}

struct AclEntry {
    uint16_t tag;
    uint16_t perm;
    uint32_t id = static_cast<uint32_t>(ACL_UNDEFINED_ID);
};

// An access list in the kernel's form, the entries in its order (tag, id).
std::string AccessList(std::initializer_list<AclEntry> entries) {
    std::string raw(sizeof(posix_acl_xattr_header) + entries.size() * sizeof(posix_acl_xattr_entry), '\0');
    auto* at = reinterpret_cast<uint8_t*>(raw.data());
    byte_order::StoreU32Le(POSIX_ACL_XATTR_VERSION, at);
    at += sizeof(posix_acl_xattr_header);
    for (const AclEntry& e : entries) {
        byte_order::StoreU16Le(e.tag, at);
        byte_order::StoreU16Le(e.perm, at + 2);
        byte_order::StoreU32Le(e.id, at + 4);
        at += sizeof(posix_acl_xattr_entry);
    }
    return raw;
}

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "atomic-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "program_data.kqp";
    }
    void TearDown() override {
        OpenToTheOwner(dir_);
        fs::remove_all(dir_);
    }
    // A row may leave a folder its owner may not change (0555) or not read
    // (0333), which only root could empty as it is.
    static void OpenToTheOwner(const fs::path& folder) {
        ::chmod(folder.c_str(), 0700);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.symlink_status().type() == fs::file_type::directory) OpenToTheOwner(entry.path());
    }

    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }
    static mode_t Mode(const fs::path& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(AtomicFileTest, ReplacesTheFileKeepingItsModeAndLeavesNothingBeside) {
    Put(path_, "old");
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    atomic_file::Stamp stamp;
    ASSERT_TRUE(atomic_file::Write(path_, "new bytes", &stamp));
    EXPECT_EQ(Get(path_), "new bytes");
    EXPECT_EQ(Mode(path_), 0640u);
    EXPECT_EQ(atomic_file::StampOf(path_), stamp);
    EXPECT_EQ(stamp.Size, 9u);
    EXPECT_EQ(Names(), std::set<std::string>{"program_data.kqp"});

    // A new file gets what a plain create gives under the umask.
    const mode_t mask = ::umask(027);
    const bool created = atomic_file::Write(dir_ / "new.txt", "");
    ::umask(mask);
    ASSERT_TRUE(created);
    EXPECT_EQ(Mode(dir_ / "new.txt"), 0640u);
    EXPECT_EQ(Get(dir_ / "new.txt"), "");
}

TEST_F(AtomicFileTest, LinksPlantedAtTemporaryNamesAreNotFollowed) {
    const fs::path victim = dir_ / "victim";
    Put(victim, "keep me");
    Put(path_, "old");
    // The names earlier versions wrote to.
    for (const char* suffix : {".tmp", ".tmp~"}) fs::create_symlink(victim, path_.string() + suffix);

    ASSERT_TRUE(atomic_file::Write(path_, "new"));
    EXPECT_EQ(Get(victim), "keep me");
    EXPECT_EQ(Get(path_), "new");
    EXPECT_FALSE(fs::is_symlink(path_));
    EXPECT_TRUE(fs::is_symlink(path_.string() + ".tmp"));
    EXPECT_EQ(Names().size(), 4u);  // the file, the victim and the two links
}

// The file-size limit makes a write stop part way, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(AtomicFileTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    const std::string old(1000, 'o');
    Put(path_, old);
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(atomic_file::Write(path_, std::string(64 * 1024, 'n')));
        EXPECT_FALSE(atomic_file::Write(dir_ / "fresh", std::string(8192, 'n')));
    }
    EXPECT_EQ(Get(path_), old);
    EXPECT_EQ(Names(), std::set<std::string>{"program_data.kqp"});

    // A folder in the file's place cannot be replaced; no folder, no file.
    fs::create_directories(dir_ / "folder" / "inside");
    EXPECT_FALSE(atomic_file::Write(dir_ / "folder", "x"));
    EXPECT_FALSE(atomic_file::Write(dir_ / "missing" / "file", "x"));
    EXPECT_EQ(Names(), (std::set<std::string>{"program_data.kqp", "folder"}));
    EXPECT_FALSE(atomic_file::StampOf(dir_ / "missing" / "file").has_value());
}

// Past the file-size limit a save fails with EFBIG and changes nothing, in
// place too, in a process that ignores SIGXFSZ as the programs do (a child,
// whose limit and signal are its own).
TEST_F(AtomicFileTest, PastTheFileSizeLimitASaveFailsWithEFBIGAndChangesNothing) {
    const std::string old(1000, 'o');
    const fs::path linked = dir_ / "linked";
    Put(path_, old);
    Put(linked, old);
    fs::create_hard_link(linked, dir_ / "other");  // written in place
    const auto renamedBefore = atomic_file::StampOf(path_), inPlaceBefore = atomic_file::StampOf(linked);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        atomic_file::IgnoreFileSizeSignal();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        const std::string bytes(64 * 1024, 'n');
        if (atomic_file::Write(path_, bytes) || errno != EFBIG) ::_exit(1);
        if (atomic_file::Write(linked, bytes) || errno != EFBIG) ::_exit(2);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the renamed save, 2: the one in place did not fail with EFBIG";
    EXPECT_EQ(Get(path_), old);
    EXPECT_EQ(Get(linked), old);
    EXPECT_EQ(atomic_file::StampOf(path_), renamedBefore);
    EXPECT_EQ(atomic_file::StampOf(linked), inPlaceBefore);
    EXPECT_EQ(Names(), (std::set<std::string>{"program_data.kqp", "linked", "other"}));
}

TEST_F(AtomicFileTest, WritesThroughALinkToTheFileItNames) {
    // A link into another folder, by a relative name, through a second link.
    fs::create_directory(dir_ / "real");
    const fs::path real = dir_ / "real" / "config.ini";
    Put(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_symlink("real/config.ini", dir_ / "first");
    fs::create_symlink(dir_ / "first", path_);
    EXPECT_EQ(atomic_file::Target(path_), dir_ / "real" / "config.ini");

    atomic_file::Stamp stamp;
    ASSERT_TRUE(atomic_file::Write(path_, "new", &stamp));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_TRUE(fs::is_symlink(dir_ / "first"));
    EXPECT_EQ(Get(real), "new");
    EXPECT_EQ(Mode(real), 0640u);
    EXPECT_EQ(atomic_file::StampOf(path_), stamp);
    EXPECT_EQ(Names(), (std::set<std::string>{"program_data.kqp", "first", "real"}));

    // A link whose file is missing gets it made where it points.
    fs::create_symlink("real/made.txt", dir_ / "dangling");
    ASSERT_TRUE(atomic_file::Write(dir_ / "dangling", "made"));
    EXPECT_EQ(Get(dir_ / "real" / "made.txt"), "made");

    // The temporary file goes beside the target: a link on another file
    // system than its target is still written (a rename cannot cross one).
    struct stat shm {
    }, tmp{};
    if (::stat("/dev/shm", &shm) == 0 && ::stat(dir_.c_str(), &tmp) == 0 && shm.st_dev != tmp.st_dev) {
        const fs::path link = fs::path("/dev/shm") / ("atomic-file-link-" + std::to_string(::getpid()));
        fs::create_symlink(real, link);
        EXPECT_TRUE(atomic_file::Write(link, "across"));
        EXPECT_TRUE(fs::is_symlink(link));
        fs::remove(link);
        EXPECT_EQ(Get(real), "across");
    }
}

// The name a writer of the target gives its temporary file: hidden, with
// the suite's word in it, and a tag of six letters or digits.
std::string TemporaryName(const std::string& target, const std::string& tag) {
    return "." + target + ".suite-" + tag + ".tmp";
}

TEST_F(AtomicFileTest, RemovesOnlyThisTargetsOwnLeftovers) {
    Put(path_, "old");
    const std::string name = path_.filename().string();
    const fs::path victim = dir_ / "victim";
    Put(victim, "keep me");
    // What a killed writer of this target leaves, and what must stay: a
    // user's copies of any name (the form earlier versions gave their
    // temporary files among them, which cannot be told from a copy), names
    // of the writers' form that differ in any part, other targets' files.
    Put(dir_ / TemporaryName(name, "Ab3dE9"), "left");
    Put(dir_ / TemporaryName(name, "zzzzzz"), "left");
    const std::set<std::string> kept = {name + ".backup.tmp",
                                        name + ".Notes1.tmp",
                                        name + ".zzzzzz.tmp",
                                        name + ".bak.tmp",
                                        name + ".tmp",
                                        "." + name + ".Ab3dE9.tmp",
                                        name + ".suite-Ab3dE9.tmp",
                                        TemporaryName(name, "Ab3dE"),
                                        TemporaryName(name, "Ab3dE99"),
                                        TemporaryName(name, "Ab-dE9"),
                                        TemporaryName(name, "Ab3dE9") + "~",
                                        TemporaryName("other.kqp", "Ab3dE9"),
                                        TemporaryName(name.substr(1), "Ab3dE9")};
    for (const std::string& k : kept) Put(dir_ / k, "keep");
    fs::create_symlink(victim, dir_ / TemporaryName(name, "Link00"));
    fs::create_directory(dir_ / TemporaryName(name, "Fold00"));
    // The file of a live writer, which holds its lock until its rename (one
    // that gave up waiting for the folder's lock writes on regardless).
    const fs::path live = dir_ / TemporaryName(name, "Live00");
    Put(live, "live");
    const int writer = ::open(live.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    ASSERT_TRUE(atomic_file::Write(path_, "new"));
    std::set<std::string> expected = kept;
    expected.insert({"program_data.kqp", "victim", TemporaryName(name, "Link00"), TemporaryName(name, "Fold00"),
                     live.filename()});
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Get(victim), "keep me");
    // Once its writer is gone it is a leftover like any other.
    ::close(writer);
    ASSERT_TRUE(atomic_file::Write(path_, "again"));
    expected.erase(live.filename());
    EXPECT_EQ(Names(), expected);
}

// Makes Write name its temporary file from the start while it lives.
struct NamedTemporaryFiles {
    NamedTemporaryFiles() { atomic_file::UseUnnamedTemporaryFiles(false); }
    ~NamedTemporaryFiles() { atomic_file::UseUnnamedTemporaryFiles(true); }
};

// Any name the folder takes saves: where the temporary file's name would
// pass the folder's limit on a name's length, it takes less of the
// target's name, never part of a character. A writer killed while it
// writes such a file leaves a leftover the next save removes. Both ways of
// making the temporary file.
TEST_F(AtomicFileTest, ANameOfAnyLengthTheFolderTakesSaves) {
    const long limit = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 40);
    const auto length = static_cast<size_t>(limit);
    std::string twoByte;  // "ł" (two bytes in UTF-8) up to the limit, then one byte
    while (twoByte.size() + 2 <= length) twoByte += "\xc5\x82";
    if (twoByte.size() < length) twoByte += "a";
    const std::vector<std::string> names = {std::string(length - 18, 'a'), std::string(length - 17, 'b'),
                                            std::string(length - 11, 'c'), std::string(length - 10, 'd'),
                                            std::string(length, 'e'), twoByte, "x" + twoByte.substr(0, length - 1)};
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary files" : "named temporary files");
        std::optional<NamedTemporaryFiles> named;
        if (!unnamed) named.emplace();
        for (const std::string& name : names) {
            SCOPED_TRACE(name.size());
            const fs::path path = dir_ / name;
            Put(path, "old");
            ASSERT_TRUE(atomic_file::Write(path, "new")) << std::strerror(errno);
            EXPECT_EQ(Get(path), "new");
            EXPECT_EQ(Names(), std::set<std::string>{name});
            fs::remove(path);
        }
    }

    // A writer of the longest name, killed once its temporary file is there.
    NamedTemporaryFiles named;
    const fs::path path = dir_ / twoByte;
    const std::string big(1 << 20, 'n');
    std::string leftover;
    for (int attempt = 0; attempt < 100 && leftover.empty(); ++attempt) {
        Put(path, "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                if (!atomic_file::Write(path, big)) ::_exit(1);
        }
        int status = 0;
        pid_t ended = 0;
        while (Names().size() < 2 && (ended = ::waitpid(child, &status, WNOHANG)) == 0) std::this_thread::yield();
        ASSERT_EQ(ended, 0) << "the saves failed";
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);
        for (const std::string& n : Names())
            if (n != twoByte) leftover = n;
    }
    ASSERT_FALSE(leftover.empty()) << "no kill left a temporary file";
    ASSERT_LE(leftover.size(), length);
    const size_t word = leftover.find(".suite-");
    ASSERT_TRUE(leftover.starts_with(".") && word != std::string::npos) << leftover;
    const std::string stem = leftover.substr(1, word - 1);
    EXPECT_TRUE(twoByte.starts_with(stem)) << leftover;
    EXPECT_EQ(stem.size() % 2, 0u) << "a character cut: " << leftover;
    ASSERT_TRUE(atomic_file::Write(path, "new"));
    EXPECT_EQ(Names(), std::set<std::string>{twoByte});
}

// A child saves the file over and over and is killed at a random moment
// within a save, again and again: the file is always one whole version, a
// leftover is never more open than the file, and each save removes what
// the killed one before it left. Both ways of making the temporary file.
TEST_F(AtomicFileTest, KillsDuringSavesLeaveAWholeFileAndAtMostOneLeftover) {
    const char* env = std::getenv("ATOMIC_FILE_KILLS");
    const int kills = env != nullptr ? std::atoi(env) : 30;
    auto version = [](int i) { return std::string(32 * 1024 + i % 7, static_cast<char>('a' + i % 26)); };
    const std::string name = path_.filename().string();
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary files" : "named temporary files");
        std::optional<NamedTemporaryFiles> named;
        if (!unnamed) named.emplace();
        Put(path_, version(0));
        ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
        // Kills land anywhere in the first two saves' time after the child's
        // first save.
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) ASSERT_TRUE(atomic_file::Write(path_, version(i)));
        const auto save = (std::chrono::steady_clock::now() - start) / 20;
        std::mt19937_64 random(12345);
        int leftovers = 0, leftoverMax = 0, saves = 0;
        for (int k = 0; k < kills; ++k) {
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int i = 1;; ++i) {
                    if (!atomic_file::Write(path_, version(i))) ::_exit(1);
                    if (i == 1 && ::write(ready[1], "r", 1) != 1) ::_exit(1);
                }
            }
            ::close(ready[1]);
            char byte = 0;
            const bool started = ::read(ready[0], &byte, 1) == 1;
            ::close(ready[0]);
            std::this_thread::sleep_for(save * 2 * static_cast<int64_t>(random() % 1000) / 1000);
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(started && WIFSIGNALED(status)) << "the saves failed";

            const std::string now = Get(path_);
            ASSERT_TRUE(now.size() >= 32 * 1024 && now.size() < 32 * 1024 + 7 && now == std::string(now.size(), now[0]))
                << "torn file after kill " << k;
            EXPECT_EQ(Mode(path_), 0640u);
            leftovers = 0;
            for (const std::string& n : Names()) {
                if (n == name) continue;
                ++leftovers;
                EXPECT_EQ(Mode(dir_ / n) & ~0640u, 0u) << n << " is more open than the file";
            }
            leftoverMax = std::max(leftoverMax, leftovers);
            saves += leftovers;
        }
        EXPECT_LE(leftoverMax, 1);
        std::cout << (unnamed ? "unnamed: " : "named: ") << kills << " kills, " << saves
                  << " left a file until the next save; " << leftovers << " at the end\n";
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }
}

// What a save is tried on: the kinds of target a user can point a save at,
// named directly or through links, and the users who save.

// Who saves: the test itself (root, where the tests run as root), or a
// user who is not root and belongs to the group kGroup.
enum class Saver { Self, User };
constexpr uid_t kOtherOwner = 4321;
constexpr gid_t kGroup = 4322;

struct User {
    uid_t uid;
    gid_t gid;
};
// The user who is not root: "nobody" when the tests run as root, else the
// tests' own user.
User TheUser() { return ::geteuid() == 0 ? User{65534, 65534} : User{::getuid(), ::getgid()}; }

struct TargetKind {
    const char* name;
    Saver saver;
    // Makes the target in the folder; the path to save to, or empty with
    // `skip` telling why the row cannot be made here.
    std::function<fs::path(const fs::path& dir, std::string& skip)> make;
    int error;  // the errno of the failed save; 0: it succeeds
    // What holds after a save that succeeded, besides the new bytes at the path.
    std::function<void(const fs::path& dir, const struct stat& before)> check;
};

std::ostream& operator<<(std::ostream& out, const TargetKind& kind) { return out << kind.name; }

class TargetKindTest : public AtomicFileTest, public testing::WithParamInterface<TargetKind> {
public:
    // A file system mounted for a row, unmounted after it.
    static void Mounted(const fs::path& at) { Mounts().push_back(at); }

protected:
    void TearDown() override {
        for (const fs::path& mount : Mounts()) ::umount2(mount.c_str(), MNT_DETACH);
        Mounts().clear();
        AtomicFileTest::TearDown();
    }
    static std::vector<fs::path>& Mounts() {
        static std::vector<fs::path> mounts;
        return mounts;
    }

    // Every name under the folder with its kind, identity, owner, mode and
    // (for a link) its target or (for a file) its bytes and modification
    // time: equal snapshots mean nothing was changed.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> shot;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) != 0) continue;
            std::string& what = shot[entry.path().lexically_relative(dir_).string()];
            what = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_nlink) +
                   " " + std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
            if (S_ISLNK(st.st_mode)) what += " -> " + fs::read_symlink(entry.path()).string();
            if (S_ISREG(st.st_mode))
                what += " bytes " + std::to_string(std::hash<std::string>{}(Get(entry.path()))) + " modified " +
                        std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        }
        return shot;
    }

    // Saves, as the saver: the errno of the failure, 0 on success; nothing
    // when no user who is not root can be taken.
    static std::optional<int> Save(Saver saver, const fs::path& path, const std::string& bytes) {
        if (saver == Saver::Self) return atomic_file::Write(path, bytes) ? 0 : errno;
        const pid_t child = ::fork();
        if (child < 0) return std::nullopt;
        if (child == 0) {
            if (::geteuid() == 0) {
                const User user = TheUser();
                if (::setgroups(1, &kGroup) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0 ||
                    ::geteuid() == 0)
                    ::_exit(255);
            }
            ::_exit(atomic_file::Write(path, bytes) ? 0 : errno);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
            return std::nullopt;
        return WEXITSTATUS(status);
    }
};

// Builders for the table's rows.
struct TargetKinds {
    static bool Root(std::string& skip) {
        if (::geteuid() != 0) skip = "the tests do not run as root";
        return skip.empty();
    }
    static fs::path Fifo(const fs::path& at) { return ::mkfifo(at.c_str(), 0666) == 0 ? at : fs::path(); }
    static fs::path Socket(const fs::path& at) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);  // the socket's name stays
        return bound ? at : fs::path();
    }
    static fs::path Link(const fs::path& to, const fs::path& at) {
        if (to.empty()) return {};
        fs::create_symlink(to.filename(), at);
        return at;
    }
    // "file", of another owner and the group kGroup.
    static fs::path OthersFile(const fs::path& dir, mode_t mode, std::string& skip) {
        if (!Root(skip)) return {};
        Put(dir / "file", "old");
        Own(dir / "file", kOtherOwner, kGroup, mode);
        return dir / "file";
    }
    // "file" of the user who is not root, in a folder anyone may write.
    static fs::path UsersFile(const fs::path& dir, mode_t mode) {
        EXPECT_EQ(::chmod(dir.c_str(), 0777), 0);
        Put(dir / "file", "old");
        Own(dir / "file", TheUser().uid, TheUser().gid, mode);
        return dir / "file";
    }
    static void Own(const fs::path& path, uid_t uid, gid_t gid, mode_t mode) {
        if (::geteuid() == 0) {
            EXPECT_EQ(::chown(path.c_str(), uid, gid), 0);
        }
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    }
};

// The path keeps its inode (written in place) or gets a new one (renamed).
void ExpectSameFile(const fs::path& path, const struct stat& before, bool same) {
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino == before.st_ino, same) << (same ? "not written in place" : "not renamed");
}

// The file made by OthersFile still has its owner, group and mode.
void ExpectOthersFile(const fs::path& path, const struct stat& before, mode_t mode, bool inPlace) {
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_uid, kOtherOwner);
    EXPECT_EQ(now.st_gid, kGroup);
    EXPECT_EQ(now.st_mode & 07777, mode);
    ExpectSameFile(path, before, inPlace);
}

// The list of a file of the user's that lets another user write and its
// group only read, with the mode 0660.
const std::string kUsersList =
    AccessList({{ACL_USER_OBJ, 6}, {ACL_USER, 6, kOtherOwner}, {ACL_GROUP_OBJ, 4}, {ACL_MASK, 6}, {ACL_OTHER, 0}});

// More than the page the old file of the full file system takes.
const std::string kNew(10000, 'n');

const TargetKind kTargetKinds[] = {
    {"DeviceThroughALink", Saver::Self,
     [](const fs::path& dir, std::string& skip) {
         if (!TargetKinds::Root(skip)) return fs::path();
         // The numbers of /dev/null: a link to it is what the row stands for.
         if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
             skip = "no device node can be made here";
             return fs::path();
         }
         return TargetKinds::Link(dir / "null", dir / "program.txt");
     },
     atomic_file::kNotRegularFile, nullptr},
    {"FifoNamedDirectly", Saver::Self,
     [](const fs::path& dir, std::string&) { return TargetKinds::Fifo(dir / "fifo"); }, atomic_file::kNotRegularFile,
     nullptr},
    {"FifoThroughALink", Saver::Self,
     [](const fs::path& dir, std::string&) { return TargetKinds::Link(TargetKinds::Fifo(dir / "fifo"), dir / "link"); },
     atomic_file::kNotRegularFile, nullptr},
    {"SocketNamedDirectly", Saver::Self,
     [](const fs::path& dir, std::string&) { return TargetKinds::Socket(dir / "socket"); },
     atomic_file::kNotRegularFile, nullptr},
    {"SocketThroughALink", Saver::Self,
     [](const fs::path& dir, std::string&) {
         return TargetKinds::Link(TargetKinds::Socket(dir / "socket"), dir / "link");
     },
     atomic_file::kNotRegularFile, nullptr},
    {"FolderThroughALink", Saver::Self,
     [](const fs::path& dir, std::string&) {
         fs::create_directory(dir / "folder");
         return TargetKinds::Link(dir / "folder", dir / "link");
     },
     EISDIR, nullptr},
    {"ChainOf45Links", Saver::Self,
     [](const fs::path& dir, std::string&) {
         Put(dir / "file", "old");
         fs::path next = dir / "file";
         for (int i = 44; i >= 0; --i) next = TargetKinds::Link(next, dir / ("link" + std::to_string(i)));
         return next;
     },
     ELOOP, nullptr},
    {"LinkLoop", Saver::Self,
     [](const fs::path& dir, std::string&) {
         fs::create_symlink("b", dir / "a");
         fs::create_symlink("a", dir / "b");
         return dir / "a";
     },
     ELOOP, nullptr},
    {"TwoHardLinks", Saver::Self,
     [](const fs::path& dir, std::string&) {
         Put(dir / "file", "old");
         fs::create_hard_link(dir / "file", dir / "other");
         return dir / "file";
     },
     0,
     [](const fs::path& dir, const struct stat& before) {
         EXPECT_EQ(Get(dir / "other"), kNew);
         ExpectSameFile(dir / "file", before, true);
     }},
    {"AnotherOwnersFileSavedByRoot", Saver::Self,
     [](const fs::path& dir, std::string& skip) { return TargetKinds::OthersFile(dir, 0640, skip); }, 0,
     [](const fs::path& dir, const struct stat& before) {
         ExpectOthersFile(dir / "file", before, 0640, false);  // the rename keeps all of it
     }},
    {"GroupWritableFileOfAnotherOwner", Saver::User,
     [](const fs::path& dir, std::string& skip) {
         EXPECT_EQ(::chmod(dir.c_str(), 0777), 0);  // the user may make a file beside it
         return TargetKinds::OthersFile(dir, 0664, skip);
     },
     0, [](const fs::path& dir, const struct stat& before) { ExpectOthersFile(dir / "file", before, 0664, true); }},
    {"WritableFileInAFolderThatTakesNoNewFile", Saver::User,
     [](const fs::path& dir, std::string&) {
         fs::create_directory(dir / "folder");
         Put(dir / "folder" / "file", "old");
         TargetKinds::Own(dir / "folder" / "file", 0, 0, 0666);
         EXPECT_EQ(::chmod((dir / "folder").c_str(), 0555), 0);
         EXPECT_EQ(::chmod(dir.c_str(), 0755), 0);
         return dir / "folder" / "file";
     },
     0, [](const fs::path& dir, const struct stat& before) { ExpectSameFile(dir / "folder" / "file", before, true); }},
    // The folder cannot be opened to sync the rename: it is done all the same.
    {"FileInAFolderTheUserMayWriteButNotRead", Saver::User,
     [](const fs::path& dir, std::string& skip) {
         if (!TargetKinds::Root(skip)) return fs::path();  // the test itself looks into the folder
         fs::create_directory(dir / "folder");
         Put(dir / "folder" / "file", "old");
         TargetKinds::Own(dir / "folder" / "file", TheUser().uid, TheUser().gid, 0644);
         EXPECT_EQ(::chmod((dir / "folder").c_str(), 0333), 0);
         EXPECT_EQ(::chmod(dir.c_str(), 0755), 0);
         return dir / "folder" / "file";
     },
     0,
     [](const fs::path& dir, const struct stat& before) {
         ExpectSameFile(dir / "folder" / "file", before, false);
         EXPECT_EQ(::chmod((dir / "folder").c_str(), 0755), 0);  // so that it can be looked into and removed
     }},
    // The list and the user attributes go with the renamed file; the
    // system's own attributes (a user cannot even list them all) do not hold
    // the rename back.
    {"UsersFileWithAnAccessListAndAttributes", Saver::User,
     [](const fs::path& dir, std::string& skip) {
         if (!TargetKinds::Root(skip)) return fs::path();
         const fs::path file = TargetKinds::UsersFile(dir, 0660);
         EXPECT_TRUE(SetAttribute(file, kAccessList, kUsersList));
         EXPECT_TRUE(SetAttribute(file, "user.comment", "kept"));
         EXPECT_TRUE(SetAttribute(file, "trusted.note", "root's"));
         EXPECT_TRUE(SetAttribute(file, "security.note", "the system's"));
         return file;
     },
     0,
     [](const fs::path& dir, const struct stat& before) {
         ExpectSameFile(dir / "file", before, false);
         EXPECT_EQ(Attribute(dir / "file", kAccessList), kUsersList);
         EXPECT_EQ(Attribute(dir / "file", "user.comment"), "kept");
     }},
    // The user attributes of a file its owner may write but not read cannot
    // be read to be handed on: it is written in place, which keeps them.
    {"UnreadableFileWithUserAttributes", Saver::User,
     [](const fs::path& dir, std::string& skip) {
         if (!TargetKinds::Root(skip)) return fs::path();
         const fs::path file = TargetKinds::UsersFile(dir, 0200);
         EXPECT_TRUE(SetAttribute(file, "user.comment", "kept"));
         return file;
     },
     0,
     [](const fs::path& dir, const struct stat& before) {
         ExpectSameFile(dir / "file", before, true);
         EXPECT_EQ(Attribute(dir / "file", "user.comment"), "kept");
     }},
    {"ReadOnlyFileOfTheUser", Saver::User,
     [](const fs::path& dir, std::string&) { return TargetKinds::UsersFile(dir, 0444); }, EACCES, nullptr},
    {"FullSmallFileSystemWrittenInPlace", Saver::Self,
     [](const fs::path& dir, std::string& skip) {
         const fs::path small = dir / "small";
         fs::create_directory(small);
         if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
             skip = std::string("no file system can be mounted here: ") + std::strerror(errno);
             return fs::path();
         }
         TargetKindTest::Mounted(small);
         Put(small / "file", std::string(2000, 'o'));
         fs::create_hard_link(small / "file", small / "other");  // written in place
         // Filled to the last block.
         const int fd = ::open((small / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
         const std::string block(4096, 'f');
         while (::write(fd, block.data(), block.size()) > 0) {}
         ::close(fd);
         return small / "file";
     },
     ENOSPC, nullptr},
};

TEST_P(TargetKindTest, SavesOnlyWhatCanBeSavedAndChangesNothingElse) {
    const TargetKind& kind = GetParam();
    std::string skip;
    const fs::path path = kind.make(dir_, skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_FALSE(path.empty()) << "cannot make the target";
    const auto before = Snapshot();
    struct stat old {};
    ::stat(path.c_str(), &old);

    const std::optional<int> error = Save(kind.saver, path, kNew);
    if (!error) GTEST_SKIP() << "no user who is not root can be taken";
    if (kind.error != 0) {
        EXPECT_EQ(*error, kind.error) << std::strerror(*error);
        EXPECT_EQ(Snapshot(), before);
        return;
    }
    ASSERT_EQ(*error, 0) << std::strerror(*error);
    EXPECT_EQ(Get(path), kNew);
    kind.check(dir_, old);
    for (const std::string& name : Names()) EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetKindTest, testing::ValuesIn(kTargetKinds),
                         [](const testing::TestParamInfo<TargetKind>& info) { return info.param.name; });

// A saved file has exactly the old access list and user attributes: a file
// without a list gets none, whatever the folder's default list would give
// it. Either way of making the temporary file.
TEST_F(AtomicFileTest, TheNewFileHasTheOldAccessListAndUserAttributes) {
    const std::string folderDefault =
        AccessList({{ACL_USER_OBJ, 7}, {ACL_USER, 7, kOtherOwner}, {ACL_GROUP_OBJ, 5}, {ACL_MASK, 7}, {ACL_OTHER, 5}});
    const std::string comment("kept\0bytes", 10);
    const fs::path listed = dir_ / "listed.ini", plain = dir_ / "plain.ini";
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary files" : "named temporary files");
        std::optional<NamedTemporaryFiles> named;
        if (!unnamed) named.emplace();
        Put(listed, "old");
        Put(plain, "old");
        ASSERT_EQ(::chmod(listed.c_str(), 0660), 0);
        ASSERT_EQ(::chmod(plain.c_str(), 0640), 0);
        ASSERT_TRUE(SetAttribute(listed, kAccessList, kUsersList));
        ASSERT_TRUE(SetAttribute(listed, "user.comment", comment));
        ASSERT_TRUE(SetAttribute(listed, "user.empty", ""));
        ASSERT_TRUE(SetAttribute(dir_, kDefaultList, folderDefault));  // for files made from now on
        struct stat listedBefore {
        }, plainBefore{};
        ASSERT_EQ(::stat(listed.c_str(), &listedBefore), 0);
        ASSERT_EQ(::stat(plain.c_str(), &plainBefore), 0);

        ASSERT_TRUE(atomic_file::Write(listed, "new"));
        ASSERT_TRUE(atomic_file::Write(plain, "new"));
        ExpectSameFile(listed, listedBefore, false);
        ExpectSameFile(plain, plainBefore, false);
        EXPECT_EQ(Attribute(listed, kAccessList), kUsersList);
        EXPECT_EQ(Attribute(listed, "user.comment"), comment);
        EXPECT_EQ(Attribute(listed, "user.empty"), "");
        EXPECT_EQ(Mode(listed), 0660u);
        EXPECT_EQ(Attribute(plain, kAccessList), std::nullopt);
        EXPECT_EQ(Mode(plain), 0640u);
        EXPECT_EQ(Names(), (std::set<std::string>{"listed.ini", "plain.ini"}));
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }
}

// Any process that can read the folder can hold its lock: a save waits for
// it only until its deadline, and the writes of one operation share one.
TEST_F(AtomicFileTest, AHeldFolderLockIsWaitedForOnlyUntilTheDeadline) {
    Put(path_, "old");
    const int holder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    auto stillHeld = [this] {
        const int probe = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool held = ::flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(probe);
        return held;
    };

    ASSERT_TRUE(atomic_file::Write(path_, "new"));  // after kLockWait
    EXPECT_TRUE(stillHeld());
    EXPECT_EQ(Get(path_), "new");

    const atomic_file::Deadline passed = std::chrono::steady_clock::now();
    const atomic_file::FolderLock lock(path_, passed);
    EXPECT_FALSE(lock.Held());
    EXPECT_TRUE(atomic_file::Write(path_, "again", nullptr, lock));
    EXPECT_TRUE(atomic_file::Write(dir_ / "other", "other", nullptr, passed));
    EXPECT_TRUE(stillHeld());
    EXPECT_EQ(Get(path_), "again");
    ::close(holder);

    const atomic_file::FolderLock free(path_, passed);  // a free lock is taken however late
    EXPECT_TRUE(free.Held());
    EXPECT_FALSE(free.Busy());
    EXPECT_TRUE(lock.Busy());
}

// A deadline far enough off that only a hang reaches it.
atomic_file::Deadline NoHang() { return std::chrono::steady_clock::now() + std::chrono::seconds(30); }

// A child process that waits for a lock: it runs `wait`, which tells
// whether it got the lock and wrote. It keeps none of the test's
// descriptors (a lock the test holds through one would stay held by it).
// Killed and reaped with the object if the test ends first.
class Waiter {
public:
    explicit Waiter(const std::function<bool()>& wait) : pid_(::fork()) {
        if (pid_ == 0) ::_exit(::close_range(3, ~0U, 0) == 0 && wait() ? 0 : 1);
    }
    ~Waiter() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    bool Started() const { return pid_ > 0; }
    // Stops it; true once it has stopped.
    bool Stop() {
        int status = 0;
        return ::kill(pid_, SIGSTOP) == 0 && ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
    }
    // Lets it run on to its end: true when it got the lock and wrote.
    bool Finish() {
        ::kill(pid_, SIGCONT);
        int status = 0;
        const bool ended = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
};

// Waits until a waiter has its place in the queue of the lock on `locked`
// (a folder or a file): a byte-range lock another descriptor holds on it.
// False when none came (a waiter that takes no place only retries).
bool Queued(const fs::path& locked) {
    const int fd = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    bool queued = false;
    for (const auto guard = NoHang(); !queued && std::chrono::steady_clock::now() < guard;) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        queued = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        if (!queued) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(fd);
    return queued;
}

// A holder that lets the folder lock go and asks for it again at once does
// not take it from a waiter: the waiter's place in the queue comes first.
// Nothing depends on which of them runs first: the waiter is stopped while
// the holder asks again, with its deadline passed (a free lock is then
// tried once), and gets the lock once it runs on.
TEST_F(AtomicFileTest, AWaiterGetsTheFolderLockFromAHolderThatAsksAgainAtOnce) {
    std::optional<atomic_file::FolderLock> holder;
    holder.emplace(path_, NoHang());
    ASSERT_TRUE(holder->Held());
    Waiter waiter([this] {
        const atomic_file::FolderLock lock(path_, NoHang());
        return lock.Held() && atomic_file::Write(path_, "waiter", nullptr, lock);
    });
    ASSERT_TRUE(waiter.Started());
    EXPECT_TRUE(Queued(dir_)) << "the waiter took no place in the queue";
    ASSERT_TRUE(waiter.Stop());

    holder.reset();
    {
        const atomic_file::FolderLock again(path_, std::chrono::steady_clock::now());
        EXPECT_FALSE(again.Held());
        EXPECT_TRUE(again.Busy());
    }
    EXPECT_TRUE(waiter.Finish());
    EXPECT_EQ(Get(path_), "waiter");
}

// A waiter that does not run (stopped here; one starved on a busy machine
// alike) holds no one up once the lock is free: after a short grace the
// others pass over its place in the queue. It keeps the place and gets the
// lock once it runs on. A stopped holder of the lock itself still keeps the
// others out until their deadline (AHeldFolderLockIsWaitedForOnlyUntilTheDeadline).
TEST_F(AtomicFileTest, AStoppedWaiterHoldsNoOneUp) {
    std::optional<atomic_file::FolderLock> holder;
    ASSERT_TRUE(holder.emplace(path_, NoHang()).Held());
    Waiter waiter([this] { return atomic_file::Write(path_, "waiter", nullptr, NoHang()); });
    ASSERT_TRUE(waiter.Started());
    EXPECT_TRUE(Queued(dir_)) << "the waiter took no place in the queue";
    ASSERT_TRUE(waiter.Stop());
    holder.reset();

    {
        const atomic_file::FolderLock lock(path_, NoHang());
        EXPECT_TRUE(lock.Held());
        EXPECT_TRUE(atomic_file::Write(path_, "passed", nullptr, lock));
    }
    EXPECT_EQ(Get(path_), "passed");
    EXPECT_TRUE(waiter.Finish());
    EXPECT_EQ(Get(path_), "waiter");
}

// Two names of one file in two folders are written in place under two
// folder locks: the file's own lock keeps the writes apart. One held until
// the deadline fails the write, which changes nothing, its time neither.
TEST_F(AtomicFileTest, AWriteInPlaceTakesTheFilesOwnLock) {
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    Put(dir_ / "a" / "file", "old");
    fs::create_hard_link(dir_ / "a" / "file", dir_ / "b" / "file");
    struct stat before {};
    ASSERT_EQ(::stat((dir_ / "a" / "file").c_str(), &before), 0);
    const int holder = ::open((dir_ / "a" / "file").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    const atomic_file::Deadline passed = std::chrono::steady_clock::now();
    EXPECT_FALSE(atomic_file::Write(dir_ / "b" / "file", "new", nullptr, passed));
    EXPECT_EQ(errno, EAGAIN);
    struct stat after {};
    ASSERT_EQ(::stat((dir_ / "a" / "file").c_str(), &after), 0);
    EXPECT_EQ(Get(dir_ / "a" / "file"), "old");
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    ::close(holder);
    EXPECT_TRUE(atomic_file::Write(dir_ / "b" / "file", "new", nullptr, passed));
    EXPECT_EQ(Get(dir_ / "a" / "file"), "new");
    ASSERT_EQ(::stat((dir_ / "a" / "file").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// Whether a descriptor of this process other than `mine` is open on the file.
bool OpenElsewhere(const fs::path& file, int mine) {
    struct stat target {};
    if (::stat(file.c_str(), &target) != 0) return false;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat st {};
        if (fd != mine && ::fstat(fd, &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino)
            return true;
    }
    return false;
}

// A rename that puts another file at the path while a write in place waits
// for the file's own lock: the write goes into the file the path names once
// it has the lock, never into the other names of the one it named before.
TEST_F(AtomicFileTest, AWriteInPlaceGoesIntoTheFileThePathNamesOnceLocked) {
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    const fs::path other = dir_ / "a" / "file", path = dir_ / "b" / "file";
    Put(other, "old");
    fs::create_hard_link(other, path);  // written in place
    const int holder = ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    bool written = false;
    int error = 0;
    std::thread writer([&] {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);  // against a hang only
        written = atomic_file::Write(path, "new", nullptr, guard);
        error = errno;
    });
    // The writer has opened the file to wait for its lock.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!OpenElsewhere(other, holder) && std::chrono::steady_clock::now() < guard) std::this_thread::yield();
    Put(dir_ / "b" / "new", "another file");
    ASSERT_EQ(::rename((dir_ / "b" / "new").c_str(), path.c_str()), 0);
    struct stat replaced {};
    ASSERT_EQ(::stat(path.c_str(), &replaced), 0);
    ::close(holder);
    writer.join();

    EXPECT_TRUE(written) << std::strerror(error);
    EXPECT_EQ(Get(other), "old");
    EXPECT_EQ(Get(path), "new");
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, replaced.st_ino);
    EXPECT_EQ(fs::hard_link_count(other), 1u);
}

}  // namespace

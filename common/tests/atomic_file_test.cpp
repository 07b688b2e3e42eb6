#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "atomic-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "program_data.kqp";
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

TEST_F(AtomicFileTest, RemovesOnlyThisTargetsOwnLeftovers) {
    Put(path_, "old");
    const std::string name = path_.filename().string();
    const fs::path victim = dir_ / "victim";
    Put(victim, "keep me");
    // What a killed writer of this target leaves, and what must stay.
    Put(dir_ / (name + ".Ab3dE9.tmp"), "left");
    Put(dir_ / (name + ".zzzzzz.tmp"), "left");
    const std::set<std::string> kept = {name + ".Ab3dE.tmp", name + ".Ab3dE99.tmp",  name + ".Ab-dE9.tmp",
                                        name + ".tmp",       "other.kqp.Ab3dE9.tmp", name + ".Ab3dE9.tmp~"};
    for (const std::string& k : kept) Put(dir_ / k, "keep");
    fs::create_symlink(victim, dir_ / (name + ".Link00.tmp"));
    fs::create_directory(dir_ / (name + ".Fold00.tmp"));

    ASSERT_TRUE(atomic_file::Write(path_, "new"));
    std::set<std::string> expected = kept;
    expected.insert({"program_data.kqp", "victim", name + ".Link00.tmp", name + ".Fold00.tmp"});
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Get(victim), "keep me");
}

// Makes Write name its temporary file from the start while it lives.
struct NamedTemporaryFiles {
    NamedTemporaryFiles() { atomic_file::UseUnnamedTemporaryFiles(false); }
    ~NamedTemporaryFiles() { atomic_file::UseUnnamedTemporaryFiles(true); }
};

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

}  // namespace

#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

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

}  // namespace

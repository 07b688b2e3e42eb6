#include "common/ini_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "common/file_read.h"
#include "common/testing/hostile_files.h"

namespace {

class IniFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("ini_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = dir_ / "config.ini";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Put(const std::string& bytes) {
        std::ofstream out(path_, std::ios::binary);
        out << bytes;
    }
    std::string Get() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir_;
    std::filesystem::path path_;
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    ini::IniFile f(path_);
    EXPECT_FALSE(f.Exists());
    EXPECT_EQ(f.ReadInteger("Options", "Top", 10), 10);
    EXPECT_TRUE(f.ReadBool("Options", "AutoConnect", true));
    EXPECT_EQ(f.ReadString("Options", "AutoLoadFile", "c:\\"), "c:\\");
    EXPECT_FALSE(f.Exists()) << "reading must not create the file";

    EXPECT_TRUE(f.WriteBool("Options", "LogParameters", true));
    EXPECT_TRUE(f.WriteInteger("Options", "AutoSaveTime", 5));
    EXPECT_TRUE(f.WriteString("Options", "AutoLoadFile", "c:\\"));
    EXPECT_EQ(Get(), "[Options]\r\nLogParameters=1\r\nAutoSaveTime=5\r\nAutoLoadFile=c:\\\r\n");
}

TEST_F(IniFileTest, NamesIgnoreCaseAndValuesAreTrimmed) {
    Put("; settings\r\n[options]\r\n  top  =  42 \r\nNAME= \"c:\\a b\" \r\nPlain = x y \r\n");
    ini::IniFile f(path_);
    EXPECT_EQ(f.ReadInteger("Options", "TOP", 10), 42);
    EXPECT_EQ(f.ReadString("OPTIONS", "name", ""), "c:\\a b");
    EXPECT_EQ(f.ReadString("Options", "plain", ""), "x y");
    EXPECT_FALSE(f.Value("Other", "top").has_value());
}

// Reading takes blanks off a value's ends and a pair of quotes from around
// it: a value that would lose them so is written in double quotes, every
// other value as it is.
TEST_F(IniFileTest, EveryValueReadsBackAsWritten) {
    // clang-format off
    const struct { std::string value, line; } cases[] = {
        {"/home/a/\xB9\xEA.txt",  "/home/a/\xB9\xEA.txt"},
        {"c:\\",                  "c:\\"},
        {"",                      ""},
        {"a b",                   "a b"},
        {"\"a",                   "\"a"},
        {"a\"",                   "a\""},
        {"'",                     "'"},
        {"\"a'",                  "\"a'"},
        {"/tmp/a ",               "\"/tmp/a \""},
        {"\tx",                   "\"\tx\""},
        {"  ",                    "\"  \""},
        {"\"q\"",                 "\"\"q\"\""},
        {"'q'",                   "\"'q'\""},
        {"''",                    "\"''\""},
        {" \"q\" ",               "\" \"q\" \""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::filesystem::remove(path_);
        ASSERT_TRUE(ini::IniFile(path_).WriteString("Options", "V", c.value));
        EXPECT_EQ(Get(), "[Options]\r\nV=" + c.line + "\r\n");
        EXPECT_EQ(ini::IniFile(path_).ReadString("Options", "V", "-"), c.value);
    }
}

TEST_F(IniFileTest, IntegerAndBooleanForms) {
    struct Case {
        const char* value;
        int32_t asInt;
        bool asBool;
    };
    const Case cases[] = {
        {"7", 7, true},     {"-3", -3, true}, {"0", 0, false},         {"$1F", 31, true},
        {"0x10", 16, true}, {"2", 2, true},   {"abc", 99, true},       {"", 99, true},
        {"1.5", 99, true},  {"00", 0, false}, {"$FFFFFFFF", -1, true},
    };
    ini::IniFile f(path_);
    for (const Case& c : cases) {
        ASSERT_TRUE(f.WriteString("Options", "K", c.value));
        EXPECT_EQ(f.ReadInteger("Options", "K", 99), c.asInt) << c.value;
        // A non-number reads as the default of the boolean (true here).
        EXPECT_EQ(f.ReadBool("Options", "K", true), c.asBool) << c.value;
    }
    ASSERT_TRUE(f.WriteString("Options", "K", "junk"));
    EXPECT_FALSE(f.ReadBool("Options", "K", false));
}

TEST_F(IniFileTest, RewriteKeepsOrderAndOtherBytesAndAppendsNewKeysToTheirSection) {
    Put("[Options]\nA=1\n;note\nb = 2\n\n[Other]\nA=9\n");
    ini::IniFile f(path_);
    ASSERT_TRUE(f.WriteInteger("Options", "B", 5));
    ASSERT_TRUE(f.WriteInteger("Options", "C", 6));
    ASSERT_TRUE(f.WriteInteger("Third", "D", 7));
    EXPECT_EQ(Get(), "[Options]\nA=1\n;note\nB=5\nC=6\n\n[Other]\nA=9\n[Third]\nD=7\n");
    EXPECT_EQ(f.ReadInteger("Other", "a", 0), 9);
}

// Every line keeps its own break; a changed line too; an added line takes
// the break of the line before it, which a last line without one gets.
TEST_F(IniFileTest, LinesKeepTheirOwnBreaksAndAddedLinesTakeTheBreakBeforeThem) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;  // where "K=9" is written (over the file's "k" where it has one)
        const char* after;
    };
    // clang-format off
    const Case cases[] = {
        {"changed among mixed",        "[A]\r\nx=1\nk=2\ry=3\r\n",   "A", "[A]\r\nx=1\nK=9\ry=3\r\n"},
        {"changed last, no break",     "[A]\nx=1\r\nk=2",            "A", "[A]\nx=1\r\nK=9"},
        {"added after last, no break", "[A]\r\nx=1\ny=2",            "A", "[A]\r\nx=1\ny=2\nK=9\n"},
        {"added after a bare header",  "x=0\r\n[A]",                 "A", "x=0\r\n[A]\r\nK=9\r\n"},
        {"added before blank lines",   "[A]\nx=1\r\n\n[B]\r\ny=2",   "A", "[A]\nx=1\r\nK=9\r\n\n[B]\r\ny=2"},
        {"new section, no break",      "[A]\nx=1\r\ny=2",            "C", "[A]\nx=1\r\ny=2\r\n[C]\r\nK=9\r\n"},
        {"new section after LF",       "[A]\r\nx=1\n",               "C", "[A]\r\nx=1\n[C]\nK=9\n"},
        {"CR alone",                   "[A]\rx=1\r",                 "A", "[A]\rx=1\rK=9\r"},
        {"empty file",                 "",                           "A", "[A]\r\nK=9\r\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.before);
        ini::IniFile f(path_);
        ASSERT_TRUE(f.WriteString(c.section, "K", "9"));
        EXPECT_EQ(Get(), c.after);
        EXPECT_EQ(f.ReadInteger(c.section, "k", 0), 9);
    }
    // A batch adds line after line, each with the break before it.
    Put("[A]\nx=1\r\n[B]\ry=2");
    ini::IniFile f(path_);
    ASSERT_TRUE(
        ini::IniFile::Batch(f).WriteInteger("B", "z", 3).WriteInteger("A", "w", 4).WriteInteger("C", "v", 5).Commit());
    EXPECT_EQ(Get(), "[A]\nx=1\r\nw=4\r\n[B]\ry=2\rz=3\r[C]\rv=5\r");
}

TEST_F(IniFileTest, WritesPickUpChangesMadeByAnotherWriter) {
    ini::IniFile first(path_);
    ini::IniFile second(path_);
    ASSERT_TRUE(first.WriteInteger("Options", "A", 1));
    ASSERT_TRUE(second.WriteInteger("Options", "B", 2));
    ASSERT_TRUE(first.WriteInteger("Options", "A", 3));
    EXPECT_EQ(Get(), "[Options]\r\nA=3\r\nB=2\r\n");
}

TEST_F(IniFileTest, CodePage1250BytesPassThrough) {
    ini::IniFile f(path_);
    const std::string value = "c:\\programy\\\xB9\xE6\xEA.txt";  // ąćę in code page 1250
    ASSERT_TRUE(f.WriteString("Options", "AutoLoadFile", value));
    EXPECT_EQ(f.ReadString("Options", "AutoLoadFile", ""), value);
}

TEST_F(IniFileTest, NamesCompareWithoutSurroundingBlanksOnBothSides) {
    // The configurator's first section ends with a blank.
    for (int save = 0; save < 2; ++save) {
        ini::IniFile f(path_);
        ASSERT_TRUE(f.WriteString("TQV-konfigurator ", "version", "1.30"));
        ASSERT_TRUE(f.WriteInteger("DRIVERconfig", "MaxCurrent", 30 + save));
    }
    EXPECT_EQ(Get(), "[TQV-konfigurator ]\r\nversion=1.30\r\n[DRIVERconfig]\r\nMaxCurrent=31\r\n");
    ini::IniFile f(path_);
    EXPECT_EQ(f.ReadString("TQV-konfigurator ", "version", ""), "1.30");
    EXPECT_EQ(f.ReadString("tqv-konfigurator", " Version\t", ""), "1.30");

    Put("[ Options ]\n\tTop = 5\n");
    EXPECT_EQ(f.ReadInteger("Options ", " top", 0), 5);
    ASSERT_TRUE(f.WriteInteger(" options", "TOP ", 6));
    EXPECT_EQ(Get(), "[ Options ]\nTOP =6\n");
}

TEST_F(IniFileTest, BatchWritesAllKeysInOrderOrNone) {
    Put("[Options]\r\nB=0\r\n");
    ini::IniFile f(path_);
    ini::IniFile::Batch batch(f);
    batch.WriteBool("Options", "A", true).WriteInteger("Options", "B", 7).WriteString("New", "C", "x");
    batch.WriteInteger("Options", "A", 2);  // the later write of a key wins
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(Get(), "[Options]\r\nB=7\r\nA=2\r\n[New]\r\nC=x\r\n");
    EXPECT_TRUE(batch.Commit()) << "a committed batch is empty";

    // One write that cannot stand in the file stops the whole batch.
    batch.WriteInteger("Options", "B", 8).WriteString("Options", "D", "two\nlines");
    EXPECT_FALSE(batch.Commit());
    EXPECT_EQ(f.ReadInteger("Options", "B", 0), 7);
    EXPECT_EQ(Get(), "[Options]\r\nB=7\r\nA=2\r\n[New]\r\nC=x\r\n");
}

TEST_F(IniFileTest, TheFileIsReadAgainOnlyWhenItChanged) {
    Put("[Options]\nA=1\n");
    ini::IniFile f(path_);
    ASSERT_EQ(f.ReadInteger("Options", "A", 0), 1);
    // Same size and modification time: the kept text stands.
    const auto stamp = std::filesystem::last_write_time(path_);
    {
        std::fstream out(path_, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(12);
        out << '2';
    }
    std::filesystem::last_write_time(path_, stamp);
    EXPECT_EQ(f.ReadInteger("Options", "A", 0), 1);
    // Another size: read again.
    Put("[Options]\nA=33\n");
    EXPECT_EQ(f.ReadInteger("Options", "A", 0), 33);
    // The object's own write needs no new read, another object's does.
    ASSERT_TRUE(f.WriteInteger("Options", "B", 4));
    ASSERT_TRUE(ini::IniFile(path_).WriteInteger("Options", "B", 5));
    EXPECT_EQ(f.ReadInteger("Options", "B", 0), 5);
}

TEST_F(IniFileTest, AFileThatCannotBeReadGivesDefaultsAndIsNotReplaced) {
    // clang-format off
    const struct { hostile::Kind kind; file_read::Error error; } cases[] = {
        {hostile::Kind::Folder,        file_read::Error::NotRegularFile},
        {hostile::Kind::Fifo,          file_read::Error::NotRegularFile},
        {hostile::Kind::LinkToDevZero, file_read::Error::NotRegularFile},
        {hostile::Kind::Oversized,     file_read::Error::TooLarge},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(hostile::Name(c.kind));
        std::filesystem::remove_all(path_);
        hostile::Make(c.kind, path_, ini::kMaxFileBytes + 1);
        const auto kind = std::filesystem::symlink_status(path_).type();
        ini::IniFile f(path_);
        EXPECT_TRUE(f.Exists());
        EXPECT_EQ(f.ReadError(), c.error);
        EXPECT_EQ(f.ReadInteger("Options", "Top", 10), 10);
        EXPECT_EQ(f.ReadString("Options", "AutoLoadFile", "c:\\"), "c:\\");
        errno = ENOENT;  // what an earlier call may have left
        EXPECT_FALSE(f.WriteInteger("Options", "Top", 1));
        EXPECT_EQ(f.WriteError(), c.error);
        EXPECT_EQ(std::filesystem::symlink_status(path_).type(), kind) << "replaced";
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path_));
    EXPECT_EQ(std::filesystem::file_size(path_), ini::kMaxFileBytes + 1) << "the oversized file was replaced";

    EXPECT_FALSE(ini::IniFile(dir_ / "missing.ini").ReadError()) << "a missing file is no error";
    // The largest file read.
    std::filesystem::resize_file(path_, ini::kMaxFileBytes);
    EXPECT_FALSE(ini::IniFile(path_).ReadError());
}

TEST_F(IniFileTest, ALinkIsReadAndWrittenThrough) {
    std::filesystem::create_directory(dir_ / "shared");
    const std::filesystem::path real = dir_ / "shared" / "config.ini";
    std::ofstream(real, std::ios::binary) << "[Options]\r\nA=1\r\n";
    std::filesystem::create_symlink(real, path_);
    ini::IniFile f(path_);
    EXPECT_EQ(f.ReadInteger("Options", "A", 0), 1);
    ASSERT_TRUE(f.WriteInteger("Options", "A", 2));
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    EXPECT_EQ(ini::IniFile(real).ReadInteger("Options", "A", 0), 2);
}

// Two processes write their own keys of one file as fast as they can: with
// each read-modify-write under the lock, neither loses the other's, neither
// the last values of the keys both rewrite nor any key one adds.
TEST_F(IniFileTest, TwoProcessesWritingOneFileKeepEachOthersLastValues) {
    constexpr int kWrites = 400;
    Put("[Options]\r\nKeep=1\r\n");
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            ini::IniFile f(path_);
            const std::string key = p == 0 ? "First" : "Second";
            for (int i = 1; i <= kWrites; ++i)
                if (!ini::IniFile::Batch(f)
                         .WriteInteger("Options", key, i)
                         .WriteInteger("Added", key + std::to_string(i), i)
                         .Commit())
                    ::_exit(1);
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const ini::IniFile f(path_);
    EXPECT_EQ(f.ReadInteger("Options", "First", 0), kWrites);
    EXPECT_EQ(f.ReadInteger("Options", "Second", 0), kWrites);
    EXPECT_EQ(f.ReadInteger("Options", "Keep", 0), 1);
    int lost = 0;
    for (const char* key : {"First", "Second"})
        for (int i = 1; i <= kWrites; ++i) lost += f.ReadInteger("Added", key + std::to_string(i), 0) != i;
    EXPECT_EQ(lost, 0);
}

// What two writers left in one file: their keys that are missing or hold
// another value, the lines that are none of theirs (a torn write), and the
// writes that failed.
struct Tally {
    int Lost = 0, Torn = 0, Failed = 0;
};

// Two processes write their own keys of one file as fast as they can, each
// through its own path to it (as the user who is not root, "nobody" where
// the tests run as root, when `asUser`); INI_WRITES sets how many each.
Tally TwoWritersThroughTheirOwnPaths(const std::filesystem::path (&paths)[2], bool asUser) {
    const char* env = std::getenv("INI_WRITES");
    const int writes = env != nullptr ? std::atoi(env) : 500;
    const char* const names[2] = {"First", "Second"};
    Tally tally;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        if (children[p] < 0) return ADD_FAILURE() << "fork", tally;
        if (children[p] == 0) {
            if (asUser && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(255);
            ini::IniFile f(paths[p]);
            int failed = 0;
            for (int i = 1; i <= writes; ++i)
                failed += !ini::IniFile::Batch(f)
                               .WriteInteger("Options", names[p], i)
                               .WriteInteger("Added", names[p] + std::to_string(i), i)
                               .Commit();
            ::_exit(std::min(failed, 254));
        }
    }
    for (pid_t child : children) {
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 255) << "the writer did not run: " << status;
        tally.Failed += WIFEXITED(status) ? WEXITSTATUS(status) : writes;
    }
    const ini::IniFile f(paths[0]);
    for (const char* name : names) {
        tally.Lost += f.ReadInteger("Options", name, 0) != writes;
        for (int i = 1; i <= writes; ++i) tally.Lost += f.ReadInteger("Added", name + std::to_string(i), 0) != i;
    }
    std::ifstream in(paths[0], std::ios::binary);
    const std::regex theirs("First[0-9]*=[0-9]+|Second[0-9]*=[0-9]+|\\[Options\\]|\\[Added\\]|Keep=1");
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) line.pop_back();
        tally.Torn += !std::regex_match(line, theirs);
    }
    return tally;
}

// One file with a name in each of two folders, one writer through each:
// the folders' locks do not keep them apart, the file's own does, from the
// read to the write.
TEST_F(IniFileTest, WritersThroughTwoFoldersToOneFileLoseNoKey) {
    const std::filesystem::path paths[2] = {dir_ / "x" / "f.ini", dir_ / "y" / "f.ini"};
    for (const auto& path : paths) std::filesystem::create_directory(path.parent_path());
    std::ofstream(paths[0], std::ios::binary) << "[Options]\r\nKeep=1\r\n";
    std::filesystem::create_hard_link(paths[0], paths[1]);
    const Tally tally = TwoWritersThroughTheirOwnPaths(paths, false);
    EXPECT_EQ(tally.Lost, 0);
    EXPECT_EQ(tally.Torn, 0);
    EXPECT_EQ(tally.Failed, 0);
    EXPECT_EQ(std::filesystem::hard_link_count(paths[0]), 2u);
}

// In a folder the user may write but not read no folder lock can be taken:
// two writers of one file there, the same user who is not root, keep apart
// by the file's own lock, which follows each replace to the new file.
TEST_F(IniFileTest, WritersInAFolderThatCannotBeLockedLoseNoKey) {
    const std::filesystem::path folder = dir_ / "folder";
    std::filesystem::create_directory(folder);
    const std::filesystem::path path = folder / "f.ini";
    std::ofstream(path, std::ios::binary) << "[Options]\r\nKeep=1\r\n";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0333), 0);
    const Tally tally = TwoWritersThroughTheirOwnPaths({path, path}, true);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);  // so that it can be removed
    EXPECT_EQ(tally.Lost, 0);
    EXPECT_EQ(tally.Torn, 0);
    EXPECT_EQ(tally.Failed, 0);
}

// Without the folder's lock no read can promise that another writer's key
// stays: a change that finds the lock held by others until its deadline
// fails and leaves the file as it was.
TEST_F(IniFileTest, AChangeThatDoesNotGetTheFoldersLockFails) {
    Put("[Options]\r\nA=1\r\n");
    ini::IniFile f(path_);
    const int holder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_FALSE(f.WriteInteger("Options", "B", 2));  // after the lock's wait
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_EQ(f.WriteError(), std::errc::operation_would_block);
    EXPECT_EQ(Get(), "[Options]\r\nA=1\r\n");
    EXPECT_FALSE(f.Value("Options", "B").has_value());
    ::close(holder);
    EXPECT_TRUE(f.WriteInteger("Options", "B", 2));
    EXPECT_FALSE(f.WriteError());
    EXPECT_EQ(Get(), "[Options]\r\nA=1\r\nB=2\r\n");
}

// A file past the limit would not be read again, and every later write
// would fail: a change that would take it there fails with the reason.
TEST_F(IniFileTest, AChangeThatWouldPassTheSizeLimitFails) {
    const std::string head = "[Options]\r\nA=1\r\n;";
    const std::string full = head + std::string(ini::kMaxFileBytes - head.size() - 2, 'x') + "\r\n";
    ASSERT_EQ(full.size(), ini::kMaxFileBytes);
    Put(full);
    ini::IniFile f(path_);
    ASSERT_FALSE(f.ReadError());
    EXPECT_FALSE(f.WriteInteger("Options", "B", 2));
    EXPECT_EQ(f.WriteError(), file_read::Error::TooLarge);
    EXPECT_FALSE(f.WriteInteger("Options", "A", 10));
    EXPECT_EQ(Get(), full);
    EXPECT_EQ(f.ReadInteger("Options", "A", 0), 1);
    // A change that keeps it within the limit is written.
    EXPECT_TRUE(f.WriteInteger("Options", "A", 2));
    EXPECT_EQ(std::filesystem::file_size(path_), ini::kMaxFileBytes);
    EXPECT_EQ(ini::IniFile(path_).ReadInteger("Options", "A", 0), 2);
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFile) {
    Put("[Options]\r\nA=1\r\n");
    ini::IniFile f(path_);
    // Names and values that would not read back as written.
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Options", "AutoLoadFile", "/tmp/a\nAutoConnect=0"},
        {"Options", "A\r", "2"},
        {"Options", "A=B", "2"},
        {"Options", " ;A", "2"},
        {"Options", "[X]", "2"},
        {"Op]tions", "A", "2"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(f.WriteString(c.section, c.key, c.value)) << c.key;
        EXPECT_EQ(f.WriteError(), std::errc::invalid_argument) << c.key;
    }
    EXPECT_EQ(Get(), "[Options]\r\nA=1\r\n");
    EXPECT_EQ(f.ReadInteger("Options", "A", 0), 1);

    ini::IniFile nowhere(dir_ / "missing-folder" / "config.ini");
    EXPECT_FALSE(nowhere.WriteInteger("Options", "A", 2));
    EXPECT_EQ(nowhere.WriteError(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(nowhere.Value("Options", "A").has_value());
}

}  // namespace

/*
 * Tests reading a whole file under a size limit, and opening one to get at its descriptor. Each
 * test works in a fresh temporary folder made by the fixture, which holds the ordinary files,
 * links and awkward file kinds handed to the reader. Refusals are checked by their error kind and
 * by the output string, which must come back empty even if it held text before.
 */
#include "common/file_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "common/testing/hostile_files.h"

namespace {

namespace fs = std::filesystem;

class FileReadTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "file-read-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place with the name it picked, so it needs a writable
        // buffer and the path is taken from the pattern only afterwards. A failure here keeps the
        // test body from running.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(FileReadTest, ReadsARegularFileUpToItsLimitAndThroughALink) {
    const fs::path path = dir_ / "settings.ini";
    // The temporary stream is closed at the end of the statement, so the ten bytes are on file
    // before the first read. Binary mode keeps the \r\n pairs as written.
    std::ofstream(path, std::ios::binary) << "[A]\r\nx=1\r\n";
    fs::create_symlink(path, dir_ / "link.ini");
    std::string bytes = "stale";
    for (const fs::path& p : {path, dir_ / "link.ini"}) {
        // The limit is inclusive: the file has exactly 10 bytes and is read with a limit of 10.
        // The old content of the string is replaced, not appended to.
        ASSERT_TRUE(file_read::Read(p, 10, bytes)) << p;
        EXPECT_EQ(bytes, "[A]\r\nx=1\r\n");
    }
    // One byte over the limit is too large; an empty file is read.
    EXPECT_EQ(file_read::Read(path, 9, bytes).Kind, file_read::Error::TooLarge);
    // The failed read also drops the text left by the successful reads above.
    EXPECT_EQ(bytes, "");
    std::ofstream(dir_ / "empty");
    EXPECT_TRUE(file_read::Read(dir_ / "empty", 0, bytes));
}

// A plain blocking open of a FIFO for reading waits until some writer appears, so a reader that
// did not guard against this would hang the test instead of failing it.
TEST_F(FileReadTest, RefusesWhatIsNoRegularFileOrTooLargeWithoutWaiting) {
    // clang-format off
    const struct { hostile::Kind kind; file_read::Error error; } cases[] = {
        {hostile::Kind::Fifo,          file_read::Error::NotRegularFile},
        {hostile::Kind::LinkToDevZero, file_read::Error::NotRegularFile},
        {hostile::Kind::Folder,        file_read::Error::NotRegularFile},
        {hostile::Kind::Oversized,     file_read::Error::TooLarge},
    };
    // clang-format on
    for (const auto& c : cases) {
        const fs::path path = dir_ / hostile::Name(c.kind);
        // The size is one byte more than the limit passed to Read below, the smallest file that
        // must be refused.
        hostile::Make(c.kind, path, 1'000'001);
        std::string bytes = "stale";
        EXPECT_EQ(file_read::Read(path, 1'000'000, bytes).Kind, c.error) << hostile::Name(c.kind);
        EXPECT_EQ(bytes, "") << hostile::Name(c.kind);
        file_read::File file;
        // Open takes no limit, so the oversized file opens without error here; the other kinds are
        // refused with the same error as in Read.
        EXPECT_EQ(file_read::Open(path, file).Kind,
                  c.error == file_read::Error::TooLarge ? file_read::Error::None : c.error)
            << hostile::Name(c.kind);
    }
    std::string bytes;
    const file_read::Result missing = file_read::Read(dir_ / "missing", 10, bytes);
    EXPECT_EQ(missing.Kind, file_read::Error::CannotOpen);
    EXPECT_EQ(missing.SystemError, ENOENT);
}

TEST_F(FileReadTest, TheOpenedFileBlocksAsUsualAndKnowsItsSize) {
    const fs::path path = dir_ / "image.bin";
    std::ofstream(path, std::ios::binary) << std::string(5000, 'b');
    file_read::File file;
    ASSERT_TRUE(file_read::Open(path, file));
    EXPECT_EQ(file.Size(), 5000u);
    // Later reads through the descriptor should wait for data as usual, so the non-blocking flag
    // must not be left set on it.
    EXPECT_EQ(::fcntl(file.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
    // Release passes ownership to the caller: the object forgets the descriptor without closing
    // it. That close succeeds shows it was still open.
    const int fd = file.Release();
    EXPECT_EQ(file.Descriptor(), -1);
    EXPECT_EQ(::close(fd), 0);
}

}  // namespace

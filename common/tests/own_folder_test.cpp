// A program's own folder as the system's bytes, and another program started
// from such a folder.
#include "common/own_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "common/start_detached.h"

namespace {

namespace fs = std::filesystem;

class OwnFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "own-folder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directory(folder_ = dir_ / "\xB1\xEA");  // no valid UTF-8
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_, folder_;
};

TEST_F(OwnFolderTest, IsTheFolderOfTheLinkedFileByteForByte) {
    std::ofstream(folder_ / "TQV") << "program";
    fs::create_symlink(folder_ / "TQV", dir_ / "exe");
    EXPECT_EQ(own_folder::Of(dir_ / "exe").native(), folder_.native());
    EXPECT_EQ(own_folder::Of(dir_ / "missing"), fs::path());
    EXPECT_TRUE(fs::is_regular_file(own_folder::OfRunningProgram() / "common_tests"));
}

// True once the system runs the program, whose path is no valid UTF-8;
// false for a program that is missing or may not be run.
TEST_F(OwnFolderTest, StartsAProgramByItsBytes) {
    const fs::path program = folder_ / "KQ-PROG";
    fs::copy_file("/bin/true", program);
    EXPECT_TRUE(process::StartDetached(program));
    EXPECT_FALSE(process::StartDetached(folder_ / "missing"));
    std::ofstream(folder_ / "plain") << "#!/bin/sh\n";
    EXPECT_FALSE(process::StartDetached(folder_ / "plain"));
}

}  // namespace

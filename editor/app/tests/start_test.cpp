// Pardex started as a user starts it: the built program copied to its
// staged place (KQ_PROG/KQ-PROG) in a folder named in bytes that are no
// valid UTF-8, started from another working folder.
#include "common/testing/started_program.h"

#include <csignal>
#include <fstream>
#include <iterator>

namespace {

using namespace started_program;

// On its first start Pardex writes a default config.ini in its own folder,
// never in the working folder; by then it ignores SIGXFSZ, so a save past
// `ulimit -f` fails and says so instead of ending the program with the
// user's unsaved work.
TEST(PardexStart, WritesItsConfigBesideItselfAndIgnoresTheFileSizeSignal) {
    const Scratch scratch;
    const fs::path program = scratch.CopyProgram(PARDEX_PROGRAM, fs::path("KQ_PROG") / "KQ-PROG");
    const fs::path own = program.parent_path();
    Watch watch;
    watch.Add(own);
    watch.Add(scratch.Work());

    Program pardex(program, scratch.Work());
    ASSERT_TRUE(pardex.WaitFor(watch, {own, "config.ini", IN_MOVED_TO | IN_CLOSE_WRITE},
                               {{scratch.Work(), "config.ini", IN_CREATE | IN_MOVED_TO | IN_OPEN}}));
    EXPECT_TRUE(pardex.Ignores(SIGXFSZ));
    std::ifstream file(own / "config.ini", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(text.find("[Options]"), std::string::npos) << text;
}

}  // namespace

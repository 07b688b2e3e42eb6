// TQV started as a user starts it: the built program copied to its staged
// place in a folder named in bytes that are no valid UTF-8, started from
// another working folder.
#include "common/testing/started_program.h"

#include <csignal>
#include <fstream>

namespace {

using namespace started_program;

// At start TQV loads Pardex's build output from KQ_PROG beside itself, never
// the one under the working folder; by then it ignores SIGXFSZ, so a save
// past `ulimit -f` fails and says so instead of ending the program.
TEST(TqvStart, LoadsTheProgramFileBesideItselfAndIgnoresTheFileSizeSignal) {
    const Scratch scratch;
    const fs::path program = scratch.CopyProgram(TQV_PROGRAM, "TQV");
    const fs::path ownBuild = scratch.Own() / "KQ_PROG" / "build";
    const fs::path workBuild = scratch.Work() / "KQ_PROG" / "build";
    Watch watch;
    for (const fs::path& build : {ownBuild, workBuild}) {
        fs::create_directories(build);
        std::ofstream(build / "program_data.kqp", std::ios::binary).put('\0');
        watch.Add(build);
    }

    Program tqv(program, scratch.Work());
    ASSERT_TRUE(tqv.WaitFor(watch, {ownBuild, "program_data.kqp", IN_OPEN},
                            {{workBuild, "program_data.kqp", IN_OPEN}}));
    EXPECT_TRUE(tqv.Ignores(SIGXFSZ));
}

}  // namespace

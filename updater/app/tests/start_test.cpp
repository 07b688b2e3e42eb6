// Fenwoll started as a user starts it: the built program copied to its
// staged place (Fenwoll/Fenwoll) in a folder named in bytes that are no
// valid UTF-8, started from another working folder.
#include "common/testing/started_program.h"

#include <csignal>
#include <fstream>
#include <iterator>

namespace {

using namespace started_program;

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Fenwoll reads no file of its own at start, so the moment its main() has
// begun is taken from Qt: the application object reads the logging rules
// named by QT_LOGGING_CONF as it is made. By then SIGXFSZ is ignored, so a
// save past `ulimit -f` fails and says so instead of ending the program.
TEST(FenwollStart, IgnoresTheFileSizeSignal) {
    const Scratch scratch;
    const fs::path program = scratch.CopyProgram(FENWOLL_PROGRAM, fs::path("Fenwoll") / "Fenwoll");
    const fs::path rules = scratch.Root() / "qtlogging.ini";
    std::ofstream(rules) << "[Rules]\n";
    Watch watch;
    watch.Add(scratch.Root());

    Options options;
    options.environment = {"QT_LOGGING_CONF=" + rules.string()};
    Program fenwoll(program, scratch.Work(), options);
    ASSERT_TRUE(fenwoll.WaitFor(watch, {scratch.Root(), rules.filename(), IN_OPEN}));
    EXPECT_TRUE(fenwoll.Ignores(SIGXFSZ));
}

// The builder panel takes its key text from Fenwoll.ini beside the program,
// not from the working folder: the window, made as the program makes it and
// run from the copied folder, reports the too short key written there
// (without the file it builds with the default key).
TEST(FenwollStart, BuilderReadsTheSettingsFileBesideTheProgram) {
    const Scratch scratch;
    const fs::path probe = scratch.CopyProgram(FENWOLL_BUILDER_PROBE, fs::path("Fenwoll") / "Fenwoll");
    std::ofstream(probe.parent_path() / "Fenwoll.ini", std::ios::binary) << "[Builder]\r\nKeyText=short\r\n";
    const fs::path hex = scratch.Work() / "firmware.hex";
    std::ofstream(hex, std::ios::binary) << ":0400000041414141F8\r\n:00000001FF\r\n";
    const fs::path log = scratch.Root() / "log.txt";

    Options options;
    options.arguments = {hex.string()};
    options.output = log;
    Program panel(probe, scratch.Work(), options);
    ASSERT_TRUE(panel.WaitForExit());
    const std::string text = ReadAll(log);
    EXPECT_NE(text.find("zbyt krótki"), std::string::npos) << text;
    EXPECT_EQ(text.find("Zakończono powodzeniem"), std::string::npos) << text;
}

}  // namespace

// Compiled-program file, listing, list files and previews, on hand-filled
// state.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "common/cp1250.h"
#include "compiler/output.h"
#include "test_host.h"

namespace fs = std::filesystem;

namespace compiler {

// Shown by a failed comparison.
void PrintTo(const WriteFailure& f, std::ostream* out) {
    *out << (f.Folder ? "folder " : "file ") << f.File << " errno " << f.Error;
}

namespace {

// Each line of the expected files ends in three bytes, CR LF CR, so the stray CR stands in front
// of the next line's text. Searches inside a file must spell out the same three bytes.
const std::string kEnd = "\r\n\r";
// The parentheses select the count-and-character constructor. Braces would build a two-character
// string instead, "5-", because 53 is the character code of '5'.
const std::string kDashes53(53, '-');

// A missing file and an empty one both come back as "". Where the difference matters, a test has
// to ask for the file's size or existence as well.
std::string ReadAll(const fs::path& p) { return ReadFileBytes(p).value_or(""); }

// UTF-8 lines joined with the files' line end, in code page 1250.
std::string FileText(const std::vector<std::string>& utf8Lines) {
    std::string out;
    // The line end follows the last line too, so a list of n lines gives n line ends. Conversion
    // goes line by line and leaves the ASCII line ends out of it.
    for (const auto& l : utf8Lines) out += cp1250::FromUtf8(l) + kEnd;
    return out;
}

// The date, time and source path repeat what Context() passes in, so the two must change together.
// `modules` is the number of modules that have commands, not the highest module number: commands
// for modules 0 and 3 give 2.
std::vector<std::string> Header(const std::string& title, int modules) {
    return {kDashes53,
            "Kompilacja:      " + title,
            "Rozpoczęta:      2026-12-17 o 12:34:56",
            "Plik źródłowy:   /home/jan/ruch.txt",
            kDashes53,
            kDashes53,
            "Liczba osi: " + std::to_string(modules),
            kDashes53,
            kDashes53};
}

OutputContext Context(const fs::path& buildDir) {
    return OutputContext{buildDir, cp1250::FromUtf8("/home/jan/ruch.txt"), "2026-12-17", "12:34:56"};
}

// Stores a command for module m whose record is `rec` (bytes 2..10).
void Store(CComp& c, int m, uint8_t opcode, std::initializer_list<uint8_t> operands = {}) {
    // The post-increment takes the module's next free record and counts it in one step, so records
    // of one module keep the order of the calls whatever other modules receive in between.
    ProgramRecord& rec = c.Records[m][c.RecordsPerModule[m]++];
    rec[0] = static_cast<uint8_t>(m);
    rec[1] = opcode;
    int b = 2;
    // Operands start at byte 2 of an 11-byte record, so at most nine fit. Bytes without an operand
    // keep their earlier value; the expected zeros depend on a freshly made CComp.
    for (uint8_t v : operands) rec[b++] = v;
    SCommadn& cmd = c.CommandTable[c.TotalCommands++];
    // The table entry gets just its module number, in the slot where a parsed call keeps its first
    // parameter. That is enough for the header's count of modules, but not for a command list or a
    // preview.
    cmd.IntValue[0] = m;
    c.CountModuleCommands();
}

TEST(ProgramFiles, RecordsInModuleOrderAndTheirListing) {
    TempDir tmp;
    auto c = std::make_unique<CComp>();
    // Module 3 is stored first on purpose: the expected file starts with module 0, so output in
    // plain storing order would fail here.
    Store(*c, 3, OpMotorEnable);
    Store(*c, 0, OpWaitTime, {0xE8, 0x03});
    Store(*c, 0, OpEnd);

    const fs::path build = tmp.Path / "build";  // missing: the writer creates it
    const WriteResult r = WriteProgramFiles(*c, Context(build));
    EXPECT_TRUE(r.Failed.empty());

    // The explicit length 11 is needed because the records contain zero bytes, at which a plain
    // literal would end. Each record is module, opcode and nine operand bytes. Modules 1 and 2
    // have no records and leave no gap, so the file is 3 * 11 = 33 bytes.
    const std::string expectedData = std::string("\x00\x13\xE8\x03\0\0\0\0\0\0\0", 11) +
                                     std::string("\x00\x1A\0\0\0\0\0\0\0\0\0", 11) +
                                     std::string("\x03\x04\0\0\0\0\0\0\0\0\0", 11);
    EXPECT_EQ(ReadAll(build / "program_data.kqp"), expectedData);

    // The count is 2 for modules 0 and 3. Each module's block closes with an empty line, the
    // dashes come once at the very end, and every record line keeps a space after its last byte.
    std::vector<std::string> listing = Header("Tablica programu", 2);
    listing.insert(listing.end(),
                   {"Moduł: 0", "    00 13 E8 03 00 00 00 00 00 00 00 ", "    00 1A 00 00 00 00 00 00 00 00 00 ", "",
                    "Moduł: 3", "    03 04 00 00 00 00 00 00 00 00 00 ", "", kDashes53});
    EXPECT_EQ(ReadAll(build / "program.txt"), FileText(listing));
    // No temporary file may stay behind next to the listing once the write has succeeded.
    EXPECT_FALSE(fs::exists(build / "program.txt.tmp"));
}

TEST(ProgramFiles, EmptyProgramGivesEmptyFileAndBareListing) {
    TempDir tmp;
    auto c = std::make_unique<CComp>();
    EXPECT_TRUE(WriteProgramFiles(*c, Context(tmp.Path)).Failed.empty());
    // Asking for the size also proves that the file exists, since file_size throws for a missing
    // one; comparing ReadAll with "" would pass either way.
    EXPECT_EQ(fs::file_size(tmp.Path / "program_data.kqp"), 0u);
    std::vector<std::string> listing = Header("Tablica programu", 0);
    listing.push_back(kDashes53);
    EXPECT_EQ(ReadAll(tmp.Path / "program.txt"), FileText(listing));
}

TEST(ProgramFiles, NothingIsWrittenAfterAFailedCompile) {
    TempDir tmp;
    auto c = std::make_unique<CComp>();
    Store(*c, 0, OpEnd);
    { std::ofstream(tmp.Path / "program_data.kqp", std::ios::binary) << "old"; }
    // The error is raised after a command has been stored, so the writer has something to write
    // and must hold back because of the error alone. Skipping is not a failed write: the result
    // stays empty and the old data file keeps its content.
    c->FileError(1, 57);
    EXPECT_TRUE(WriteProgramFiles(*c, Context(tmp.Path)).Failed.empty());
    EXPECT_EQ(ReadAll(tmp.Path / "program_data.kqp"), "old");
    EXPECT_FALSE(fs::exists(tmp.Path / "program.txt"));
}

// Runs the three writers in a child as a user who is not root ("nobody"
// where the tests run as root) and hands back what each returned; nothing
// when the child could not take that user.
std::optional<std::vector<WriteResult>> WriteAllAsUser(const CComp& c, const OutputContext& ctx) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    // The work happens in a child because root is not stopped by permission bits, and a process
    // that has given up root with setuid cannot take it back for the tests that follow.
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        // The order matters: groups and group id go first, since after setuid the process no
        // longer has the right to change them. A run that is not root skips all three calls and
        // keeps its own user.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(1);
        // The results travel as text: one line per failure with path, errno and folder flag
        // separated by tabs, then an empty line to end each writer. A writer without failures
        // sends the empty line alone.
        std::string text;
        // A braced list is evaluated from left to right, so the writers run, and their results
        // arrive, in the order constants, commands, program.
        for (const WriteResult& r : {WriteConstantList(c, ctx), WriteCommandList(c, ctx), WriteProgramFiles(c, ctx)}) {
            for (const WriteFailure& f : r.Failed)
                text += f.File.string() + "\t" + std::to_string(f.Error) + "\t" + (f.Folder ? "1" : "0") + "\n";
            text += "\n";
        }
        // A short write counts as a failure, so the parent never parses half a report. Leaving
        // through _exit keeps the child from running the test program's exit handlers or flushing
        // output buffers copied by the fork.
        const bool sent = ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    // read returns 0 only when every write end is closed, which is why the parent has closed its
    // own copy first. Reading comes before waitpid because a child blocked on a full pipe would
    // never exit.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    ::close(out[0]);
    int status = 0;
    // A child ended by a signal or with a nonzero status gives no results at all, even if some
    // text arrived.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    // One result is open from the start and each empty line opens the next. Three writers thus
    // make 1 + 3 = 4 entries, and the surplus last one is dropped below.
    std::vector<WriteResult> results(1);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            results.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        std::string file, error, folder;
        std::getline(fields, file, '\t');
        std::getline(fields, error, '\t');
        std::getline(fields, folder);
        results.back().Failed.push_back({file, std::stoi(error), folder == "1"});
    }
    results.pop_back();  // after the last writer's end
    return results;
}

// A build folder that cannot be made is each writer's one failure, with the
// folder's own reason; none of its files is tried.
TEST(OutputFiles, ABuildFolderThatCannotBeMadeIsTheOneFailure) {
    struct Case {
        const char* name;
        const char* buildDir;  // under the test's folder
        int error;
    };
    const Case cases[] = {
        {"a file stands in its place", "build", ENOTDIR},
        {"the user may not create it", "locked/build", EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        // mkdtemp makes the folder with mode 0700, which would stop the other user at the door.
        // With 0755 that user can reach the paths inside, so the error comes from the spot under
        // test.
        fs::permissions(tmp.Path, fs::perms(0755));
        std::ofstream(tmp.Path / "build") << "a file where the folder should be";
        fs::create_directory(tmp.Path / "locked");
        // Mode 0555 allows entering and listing but not creating, and it binds the owner as well,
        // so the case also works when the tests do not run as root.
        fs::permissions(tmp.Path / "locked", fs::perms(0555));
        auto comp = std::make_unique<CComp>();
        const fs::path buildDir = tmp.Path / c.buildDir;

        const auto results = WriteAllAsUser(*comp, Context(buildDir));
        ASSERT_TRUE(results.has_value());
        ASSERT_EQ(results->size(), 3u);
        // Comparing the whole vector checks that there is exactly one failure, that it names the
        // folder and not a file in it, and that the folder flag is set.
        for (const WriteResult& r : *results) EXPECT_EQ(r.Failed, (std::vector<WriteFailure>{{buildDir, c.error, true}}));
        EXPECT_TRUE(fs::is_empty(tmp.Path / "locked"));
    }
    EXPECT_EQ(cp1250::ToUtf8(WriteFailureLine({"/opt/kq/build", EACCES, true})),
              "Nie można utworzyć folderu: /opt/kq/build (" + std::generic_category().message(EACCES) + ")");
    // Leaving out the third member means "not a folder", which selects the wording for a file.
    EXPECT_EQ(cp1250::ToUtf8(WriteFailureLine({"/opt/kq/build/functions.txt", ENOTDIR})),
              "Nie można zapisać pliku: /opt/kq/build/functions.txt (" + std::generic_category().message(ENOTDIR) +
                  ")");
}

// A named pipe (or a device) in a file's place is never replaced; the line
// says why.
TEST(OutputFiles, NoRegularFileIsReportedAsSuch) {
    TempDir tmp;
    auto c = std::make_unique<CComp>();
    // Opening a pipe for writing normally blocks until a reader appears, and there is none here. A
    // writer that simply opened the path would hang instead of reporting a failure.
    ASSERT_EQ(::mkfifo((tmp.Path / "functions.txt").c_str(), 0600), 0);

    const WriteResult result = WriteCommandList(*c, Context(tmp.Path));
    ASSERT_EQ(result.Failed.size(), 1u);
    EXPECT_TRUE(fs::is_fifo(tmp.Path / "functions.txt"));
    EXPECT_EQ(cp1250::ToUtf8(WriteFailureLine(result.Failed[0])),
              "Nie można zapisać pliku: " + (tmp.Path / "functions.txt").string() + " (to nie jest zwykły plik)");
}

TEST(ConstantList, BlocksPerType) {
    TempDir tmp;
    auto c = std::make_unique<CComp>();
    c->ConstantTable[0] = SParam{"V", 'i', -12, 0, ""};
    c->ConstantTable[1] = SParam{"F", 'f', 0, 1.5f, ""};
    c->ConstantTable[2] = SParam{"S", 's', 0, 0, "abc"};
    // A type outside i, f and s still gets its numbered block, but with the name alone: no type
    // line and no value line.
    c->ConstantTable[3] = SParam{"X", '?', 0, 0, ""};
    c->ConstantCount = 4;
    EXPECT_TRUE(WriteConstantList(*c, Context(tmp.Path)).Failed.empty());

    std::vector<std::string> lines = Header("Wykaz parametrów", 0);
    // The type and value columns are padded differently for Integer than for Float and String, and
    // the comparison is byte for byte. Floats appear with a decimal comma and three places, so 1.5
    // becomes 1,500.
    lines.insert(lines.end(), {"Parametr[1]:", "   Nazwa: V", "   Typ:   Integer", "   Int:   -12", kDashes53,
                               "Parametr[2]:", "   Nazwa: F", "   Typ:    Float", "   Float:  1,500", kDashes53,
                               "Parametr[3]:", "   Nazwa: S", "   Typ:    String", "   String: abc", kDashes53,
                               "Parametr[4]:", "   Nazwa: X", kDashes53});
    EXPECT_EQ(ReadAll(tmp.Path / "paramerets.txt"), FileText(lines));

    // A second compile starts the file anew.
    c->ConstantCount = 0;
    EXPECT_TRUE(WriteConstantList(*c, Context(tmp.Path)).Failed.empty());
    // The four entries still sit in ConstantTable, as just the count was reset. A bare header
    // therefore shows both that the list goes by ConstantCount and that the old text was not
    // appended to.
    EXPECT_EQ(ReadAll(tmp.Path / "paramerets.txt"), FileText(Header("Wykaz parametrów", 0)));
}

// A stored command with the given parameter kinds (type, source, value).
using enum ParamSource;

struct ParamSpec {
    char Type;
    ParamSource Source;
    // One double serves both number fields, since it holds every int32 value exactly.
    double Value;
    const char* Text = "";
};

SCommadn Command(const char* name, std::initializer_list<ParamSpec> params) {
    SCommadn cmd;
    cmd.Name = name;
    int i = 0;
    for (const auto& p : params) {
        cmd.ParamType[i] = p.Type;
        cmd.ParamSource[i] = p.Source;
        // Both number fields are filled from the same value whatever the type, so {'f', Register,
        // 50} leaves 50 in each and a register number can be read from either. IntCount,
        // FloatCount and TextCount are not set here.
        cmd.IntValue[i] = static_cast<int32_t>(p.Value);
        cmd.FloatValue[i] = static_cast<float>(p.Value);
        cmd.TextValue[i] = p.Text;
        ++i;
    }
    cmd.ParamCount = static_cast<uint8_t>(i);
    return cmd;
}

void StoreCommands(CComp& c, std::initializer_list<SCommadn> cmds) {
    // Only the command table is filled, not the records, so these commands suit the list and the
    // previews but not the program file.
    for (const auto& cmd : cmds) c.CommandTable[c.TotalCommands++] = cmd;
    c.CountModuleCommands();
}

TEST(CommandList, OneLinePerParameterKind) {
    TempDir tmp;
    auto c = std::make_unique<CComp>();
    StoreCommands(
        *c, {
                Command("SetVmin", {{'i', Literal, 0}, {'f', Literal, 5}}),
                Command("SetVmin", {{'i', Literal, 0}, {'f', Register, 50}}),
                Command("SetVmin", {{'i', Literal, 1}, {'f', AnalogIn, 0}}),
                Command("WaitTime", {{'i', Literal, 1}, {'i', Register, 52}}),
                Command("SetOut", {{'i', Literal, 0}, {'i', Literal, 3}, {'s', Literal, 0, "on"}, {'*', Literal, 0}}),
            });
    EXPECT_TRUE(WriteCommandList(*c, Context(tmp.Path)).Failed.empty());

    std::vector<std::string> lines = Header("Wykaz funkcji", 2);
    // Functions are numbered through in storing order, across modules. An analog input has no line
    // of its own though the count includes it: function 3 says 2 parameters and lists one.
    // Registers appear here without the "$" that the previews put before them.
    lines.insert(lines.end(), {
                                  "Funkcja[1]:",
                                  "   Liczba parametrów:   2",
                                  "         Parametr[1] - Integer  : 0",
                                  "         Parametr[2] - Float    : 5,000",
                                  kDashes53,
                                  "Funkcja[2]:",
                                  "   Liczba parametrów:   2",
                                  "         Parametr[1] - Integer  : 0",
                                  "         Parametr[2] - Register : 50",
                                  kDashes53,
                                  "Funkcja[3]:",
                                  "   Liczba parametrów:   2",
                                  "         Parametr[1] - Integer  : 1",
                                  kDashes53,
                                  "Funkcja[4]:",
                                  "   Liczba parametrów:   2",
                                  "         Parametr[1] - Integer  : 1",
                                  "         Parametr[2] - Register : 52",
                                  kDashes53,
                                  "Funkcja[5]:",
                                  "   Liczba parametrów:   4",
                                  "         Parametr[1] - Integer  : 0",
                                  "         Parametr[2] - Integer  : 3",
                                  "         Parametr[3] - String   : on",
                                  "         Parametr[4] - None     : *",
                                  kDashes53,
                              });
    EXPECT_EQ(ReadAll(tmp.Path / "functions.txt"), FileText(lines));
}

TEST(Previews, ConstantsArePaddedToTheLongestName) {
    auto c = std::make_unique<CComp>();
    EXPECT_TRUE(ShowConstants(*c).empty());
    c->ConstantTable[0] = SParam{"A", 'i', 5, 0, ""};
    c->ConstantTable[1] = SParam{"Speed", 'f', 0, 1.5f, ""};
    c->ConstantTable[2] = SParam{"T", 's', 0, 0, "mem_1"};
    c->ConstantCount = 3;
    // "Speed" has five characters, so "A" and "T" are each filled up with four spaces before the
    // equals sign.
    EXPECT_EQ(ShowConstants(*c), (std::vector<std::string>{"# A     = 5", "# Speed = 1,500", "# T     = mem_1"}));
}

TEST(Previews, CommandsGoToTheirModuleInLineOrder) {
    auto c = std::make_unique<CComp>();
    StoreCommands(*c, {
                          Command("SetVmax", {{'i', Literal, 9}, {'f', Register, 50}}),
                          Command("SetVmax", {{'i', Literal, 9}, {'f', Literal, 10}}),
                          Command("SetVmin", {{'i', Literal, 0}, {'f', AnalogIn, 0}}),
                          Command("JumpVal",
                                  {{'i', Literal, 0}, {'s', Literal, 0, "AB"}, {'i', Register, 60}, {'i', Literal, 7}}),
                          Command("End", {{'i', Literal, 0}}),
                      });
    const auto modules = ShowModulePrograms(*c);
    // There is one entry per module number, 0 to 15, including modules without commands, so the
    // index is the module itself.
    ASSERT_EQ(modules.size(), 16u);
    EXPECT_EQ(modules[9], (std::vector<std::string>{"SetVmax(9; $50)", "SetVmax(9; 10,000)"}));
    // An analog input leaves its place empty but keeps the separator, hence "SetVmin(0; )".
    EXPECT_EQ(modules[0], (std::vector<std::string>{"SetVmin(0; )", "JumpVal(0; AB; $60; 7)", "End(0)"}));
    for (int m : {1, 2, 8, 10, 15}) EXPECT_TRUE(modules[m].empty()) << m;
}

TEST(ProgramText, SplitsLikeTheEditor) {
    struct Case {
        std::string Text;
        std::vector<std::string> Lines;
    };
    // CR LF, a lone LF and a lone CR each end one line. Text after the last line end is a line
    // even when empty, so "a\nb\n" gives three lines and empty text gives one.
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b", ""}},
        {"a\r\nb\rc", {"a", "b", "c"}},
        {"\r\n\r\n", {"", "", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitProgramText(c.Text), c.Lines) << c.Text;
}

}  // namespace

namespace {

// The kinds the dispatcher and encoders leave are the kinds the list and the
// previews render.
TEST(CompiledOutputs, ListAndPreviewShowWhatTheCompilerStored) {
    TempDir tmp;
    auto c = std::make_unique<CComp>();
    c->ZeroRecords();
    SilentCompileHost host;
    // The last line passes F by name; the preview of module 9 must then show its value, 1,500. The
    // plain 5 in the first SetVmin must come out as the float 5,000.
    c->Compile({"#V=12", "#F=1.5", "SetVmin(0, 5)", "SetVmin(0, $50)", "SetVmin(0, ain)", "WaitTime(0, $52)",
                "SetOut(0, 3, on)", "SetXdest(9, F)"},
               host);
    ASSERT_EQ(c->ErrorCount, 0u);

    EXPECT_EQ(ShowConstants(*c), (std::vector<std::string>{"# V = 12", "# F = 1,500"}));
    const auto modules = ShowModulePrograms(*c);
    EXPECT_EQ(modules[0], (std::vector<std::string>{"SetVmin(0; 5,000)", "SetVmin(0; $50)", "SetVmin(0; )",
                                                    "WaitTime(0; $52)", "SetOut(0; 3; on)"}));
    EXPECT_EQ(modules[9], std::vector<std::string>{"SetXdest(9; 1,500)"});

    ASSERT_TRUE(WriteCommandList(*c, Context(tmp.Path)).Failed.empty());
    const std::string list = cp1250::ToUtf8(ReadAll(tmp.Path / "functions.txt"));
    // Each searched text includes the line end, so a longer value that merely starts the same way,
    // such as 500 for 50, would not match.
    for (const char* line : {"Parametr[2] - Float    : 5,000\r\n\r", "Parametr[2] - Register : 50\r\n\r",
                             "Parametr[2] - Register : 52\r\n\r", "Parametr[3] - String   : on\r\n\r"}) {
        EXPECT_NE(list.find(line), std::string::npos) << line;
    }
    // "ain" has no line: function 3 lists parameter 1 only.
    EXPECT_NE(list.find("Funkcja[3]:\r\n\r   Liczba parametrów:   2\r\n\r         Parametr[1] - Integer  : 0\r\n\r" +
                        std::string(53, '-')),
              std::string::npos);
}

}  // namespace

}  // namespace compiler

// End-to-end compile cases kept as data: for every NAME.txt in the case
// folders, the program is compiled and its error list, its compiled-program
// file and (when given) its report are compared with NAME.errors, NAME.kqp
// and NAME.report. The folders are the one beside this test and, when set,
// the one named by PARDEX_CASES_DIR. See golden/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "common/cp1250.h"
#include "compiler/output.h"
#include "test_host.h"

namespace fs = std::filesystem;

namespace compiler {
namespace {

// Lines of a text file without their line ends; a final line end adds no
// empty line, and blank lines are kept.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines = SplitProgramText(text);
    // Only one empty line is dropped, the one after the final line end, so a text ending in two
    // line ends keeps a blank line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string Hex(uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
}

// Where two line lists first differ, or nothing.
std::optional<std::string> FirstLineDifference(const std::vector<std::string>& expected,
                                               const std::vector<std::string>& actual) {
    const std::size_t n = std::max(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string e = i < expected.size() ? expected[i] : "<none>";
        const std::string a = i < actual.size() ? actual[i] : "<none>";
        if (e != a) return "line " + std::to_string(i + 1) + ": expected \"" + e + "\", got \"" + a + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> FirstByteDifference(const std::string& expected, const std::string& actual) {
    const std::size_t n = std::max(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The size tests come first, so neither string is indexed past its end, and a file that is
        // merely shorter counts as a difference at its end.
        if (i >= expected.size() || i >= actual.size() || expected[i] != actual[i]) {
            // The offset is also given as a record and a byte within it: with 11-byte records,
            // byte 25 is byte 3 of record 2.
            std::string msg = "byte " + std::to_string(i) + " (record " + std::to_string(i / kRecordSize) + ", byte " +
                              std::to_string(i % kRecordSize) + "): expected ";
            msg += i < expected.size() ? Hex(static_cast<uint8_t>(expected[i])) : "end of file";
            msg += ", got ";
            msg += i < actual.size() ? Hex(static_cast<uint8_t>(actual[i])) : "end of file";
            return msg + " (sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size()) + ")";
        }
    }
    return std::nullopt;
}

// Runs one case; returns the failures found (empty when it passes).
std::vector<std::string> RunCase(const fs::path& program) {
    std::vector<std::string> failures;
    const fs::path base = fs::path(program).replace_extension();
    const auto text = ReadFileBytes(program);
    const auto errorsText = ReadFileBytes(fs::path(base).replace_extension(".errors"));
    // The .errors file is required, even if empty for a program that compiles without errors. The
    // .report file is optional, and a missing .kqp has a meaning of its own.
    if (!errorsText) return {"missing " + base.filename().string() + ".errors"};

    auto comp = std::make_unique<CComp>();
    comp->ZeroRecords();
    RecordingHost host;
    comp->Compile(SplitProgramText(*text), host);

    std::vector<std::string> errors;
    for (uint32_t e = 0; e < comp->ErrorCount; ++e) {
        errors.push_back(std::to_string(comp->CompileErrors[e].Line) + " " +
                         std::to_string(comp->CompileErrors[e].Code));
    }
    std::vector<std::string> expectedErrors;
    for (const auto& l : TextLines(*errorsText)) {
        // Blank lines in the .errors file are ignored, so they do not shift the comparison.
        if (l.find_first_not_of(" \t") != std::string::npos) expectedErrors.push_back(l);
    }
    if (auto d = FirstLineDifference(expectedErrors, errors)) failures.push_back("errors, " + *d);

    TempDir scratch;
    // Each case writes to its own folder. The presence of program_data.kqp is itself checked, so a
    // file left by another case would give a false result.
    const WriteResult written = WriteProgramFiles(*comp, OutputContext{scratch.Path, "", "", ""});
    if (!written.Failed.empty()) failures.push_back("could not write the program files");
    const auto expectedKqp = ReadFileBytes(fs::path(base).replace_extension(".kqp"));
    const auto actualKqp = ReadFileBytes(scratch.Path / "program_data.kqp");
    // A case without a .kqp file states that the compile must write none. When both are absent
    // nothing is reported.
    if (expectedKqp && !actualKqp) {
        failures.push_back("program_data.kqp was not written");
    } else if (!expectedKqp && actualKqp) {
        failures.push_back("program_data.kqp was written, but the case expects none");
    } else if (expectedKqp) {
        // Both files exist in this branch, so both optionals can be read.
        if (auto d = FirstByteDifference(*expectedKqp, *actualKqp)) failures.push_back("program_data.kqp, " + *d);
    }

    if (const auto report = ReadFileBytes(fs::path(base).replace_extension(".report"))) {
        std::vector<std::string> actual = host.Utf8();
        if (!actual.empty()) actual.erase(actual.begin());  // the dated first line
        if (auto d = FirstLineDifference(TextLines(*report), actual)) failures.push_back("report, " + *d);
    }
    // Errors, program file and report are checked independently, so one run can return several
    // failures.
    return failures;
}

std::vector<fs::path> CaseFolders() {
    std::vector<fs::path> folders{PARDEX_GOLDEN_DIR};
    // An unset or empty variable leaves just the built-in folder; an empty path would otherwise
    // fail the directory check.
    if (const char* extra = std::getenv("PARDEX_CASES_DIR"); extra != nullptr && *extra != '\0') {
        folders.emplace_back(extra);
    }
    return folders;
}

TEST(Golden, EveryCaseCompilesAsExpected) {
    int cases = 0;
    for (const fs::path& folder : CaseFolders()) {
        ASSERT_TRUE(fs::is_directory(folder)) << "no case folder " << folder;
        std::vector<fs::path> programs;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".txt") programs.push_back(entry.path());
        }
        // Directory order is unspecified; sorting makes the failures appear in the same order in
        // each run.
        std::sort(programs.begin(), programs.end());
        for (const fs::path& program : programs) {
            ++cases;
            for (const std::string& failure : RunCase(program)) {
                // Does not end the test, so the remaining cases still run.
                ADD_FAILURE() << program.filename().string() << ": " << failure;
            }
        }
    }
    // Without this, folders that hold no .txt file would let the test pass with nothing compiled.
    EXPECT_GT(cases, 0) << "no case found";
}

}  // namespace

}  // namespace compiler

// Builder cases kept as files, one per image, so a case can be added without
// code: NAME.hex (input), NAME.case (the panel's settings, key=value lines:
// page, flash_kb, xtea, infopage, name, info, version, date YYYY-MM-DD),
// NAME_org.bin and, when xtea=1, NAME_final.bin (expected outputs). The cases
// of the source folder are built, and those of the folder named by
// FENWOLL_BUILDER_CASES_DIR when it is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "builder/image_builder.h"
#include "temp_dir.h"

namespace fenwoll {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// Supplies the date from the case file. The build date goes into the information page, so with the
// system clock the expected images would match on one day only.
class CaseClock : public BuildClock {
public:
    explicit CaseClock(BuildDate date) : date_(date) {}
    BuildDate Today() const override { return date_; }

private:
    BuildDate date_;
};

// Lines that are empty, start with "#" or lack "=" are skipped. Only the first "=" splits, so a
// value may contain more of them; blanks are kept, and a repeated key takes its last value.
std::map<std::string, std::string> ReadCaseFile(const std::filesystem::path& path) {
    std::map<std::string, std::string> values;
    std::istringstream in(std::string([&] {
        const auto bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }()));
    std::string line;
    while (std::getline(in, line)) {
        // Drops the carriage return of files with CRLF line ends, which would otherwise become
        // part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// Empty when equal, else where the files first differ.
std::string Compare(const std::filesystem::path& expectedPath, const std::filesystem::path& actualPath) {
    if (!std::filesystem::exists(actualPath)) return actualPath.filename().string() + " not written";
    const auto expected = ReadBytes(expectedPath);
    const auto actual = ReadBytes(actualPath);
    // Stops at the shorter file's end if all bytes before it agree. The files are equal only when
    // both ends are reached; otherwise the offset reported is the first difference or the shorter
    // length.
    const auto diff = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    if (diff.first == expected.end() && diff.second == actual.end()) return {};
    std::ostringstream out;
    out << actualPath.filename().string() << " differs at offset " << (diff.first - expected.begin()) << " (expected "
        << expected.size() << " bytes, got " << actual.size() << ")";
    return out.str();
}

// Builds one case; empty when it passes, else what went wrong.
std::string RunCase(const std::filesystem::path& caseFile) {
    const auto v = ReadCaseFile(caseFile);
    // Every key is required, even one the case does not use, such as version with infopage=0. The
    // at() calls below therefore find their keys.
    for (const char* key : {"page", "flash_kb", "xtea", "infopage", "name", "info", "version", "date"}) {
        if (!v.count(key)) return std::string("no ") + key + " in the case file";
    }
    BuildSettings s;
    // Text that does not start with a number makes stoul throw; the test body catches that and
    // reports an unreadable case.
    s.pageSize = static_cast<unsigned>(std::stoul(v.at("page")));
    s.flashKb = static_cast<unsigned>(std::stoul(v.at("flash_kb")));
    // Any value other than "1" switches the option off.
    s.xtea = v.at("xtea") == "1";
    s.infoPage = v.at("infopage") == "1";
    s.name = v.at("name");
    s.info = v.at("info");
    s.versionText = v.at("version");
    BuildDate date;
    if (std::sscanf(v.at("date").c_str(), "%d-%d-%d", &date.year, &date.month, &date.day) != 3) return "bad date";

    const std::filesystem::path folder = caseFile.parent_path();
    const std::string name = caseFile.stem().string();
    TempDir work;
    // The builder writes its outputs beside the HEX file, so it works on a copy; building in the
    // case folder would overwrite the expected images.
    std::filesystem::copy_file(folder / (name + ".hex"), work / (name + ".hex"));

    const CaseClock clock(date);
    const FixedKeyText key;
    // The callback takes the place of the file dialog and names the copied file.
    const BuildResult r = ImageBuilder(clock, key).Build(s, [&] { return std::optional(work / (name + ".hex")); });
    if (r.outcome != BuildOutcome::Done) {
        // A failed build ends with the reason line and then the closing header, so the
        // second-to-last line tells why it stopped.
        return "build failed: " + (r.log.empty() ? std::string() : r.log[r.log.size() - 2]);
    }
    std::string problem = Compare(folder / (name + "_org.bin"), work / (name + "_org.bin"));
    if (problem.empty() && s.xtea) problem = Compare(folder / (name + "_final.bin"), work / (name + "_final.bin"));
    // With xtea=0 the mere presence of a _final.bin is a failure, even if _org.bin matches.
    if (problem.empty() && !s.xtea && std::filesystem::exists(work / (name + "_final.bin"))) {
        problem = "_final.bin written without enciphering";
    }
    return problem;
}

std::vector<std::filesystem::path> CaseFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() == ".case") files.push_back(e.path());
    }
    // Directory iteration has no fixed order; sorting keeps the order of runs and reports stable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ImageBuilderCases, golden) {
    std::vector<std::filesystem::path> folders = {FENWOLL_BUILDER_GOLDEN_DIR};
    // A variable that is set but empty counts as not set.
    if (const char* extra = std::getenv("FENWOLL_BUILDER_CASES_DIR"); extra != nullptr && *extra != '\0') {
        folders.emplace_back(extra);
    }
    for (const auto& folder : folders) {
        // A missing folder ends the whole test here, whereas a failing case below lets the others
        // run.
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        const auto files = CaseFiles(folder);
        // A folder without cases fails, so a wrong path cannot pass as success.
        EXPECT_FALSE(files.empty()) << "no cases in " << folder;
        for (const auto& file : files) {
            std::string problem;
            // Caught per file, so one malformed case is reported under its own name and the
            // remaining ones are still built.
            try {
                problem = RunCase(file);
            } catch (const std::exception& e) {
                problem = std::string("unreadable case: ") + e.what();
            }
            EXPECT_TRUE(problem.empty()) << file.stem().string() << " (" << folder.string() << "): " << problem;
        }
    }
}

}  // namespace
}  // namespace fenwoll

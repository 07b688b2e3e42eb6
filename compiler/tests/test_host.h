// Helpers of the compiler tests: a compile host that records what the
// compiler shows (with a pinned date and time), a scratch folder and a file
// reader.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/cp1250.h"
#include "compiler/comp.h"

namespace compiler {

class RecordingHost : public CompileHost {
public:
    std::vector<std::string> Lines;  // code page 1250, as the pane receives them
    int ProgressMax = -1;
    std::vector<int> Progress;
    int ModuleCount = -1;
    int Clears = 0;

    void ClearReport() override {
        ++Clears;
        Lines.clear();
    }
    void AddReportLine(const std::string& line) override { Lines.push_back(line); }
    void SetProgressMax(int max) override { ProgressMax = max; }
    void SetProgress(int position) override { Progress.push_back(position); }
    void SetModuleCount(uint8_t count) override { ModuleCount = count; }
    std::string DateText() override { return "2026-12-17"; }
    std::string TimeText() override { return "12:34:56"; }

    // The report in UTF-8, for readable comparisons.
    std::vector<std::string> Utf8() const {
        std::vector<std::string> out;
        for (const auto& l : Lines) out.push_back(cp1250::ToUtf8(l));
        return out;
    }
};

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pardex-test-XXXXXX").string();
        Path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path Path;
};

// The whole file as bytes; nothing when it cannot be opened.
inline std::optional<std::string> ReadFileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace compiler

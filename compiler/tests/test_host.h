// A compile host that records what the compiler shows, with a pinned date and
// time.
#pragma once

#include <string>
#include <vector>

#include "common/cp1250.h"
#include "compiler/comp.h"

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

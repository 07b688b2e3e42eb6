// The whole compile, program text in, everything out: the compile with its
// report, the previews and every output file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/output.h"
#include "scratch_dir.h"

using compiler::CComp;
using compiler::CompileHost;
using compiler::kMaxCommandsPerModule;
using compiler::kMaxErrors;
using compiler::kModuleCount;
using compiler::kRecordsPerArea;
using compiler::OutputContext;

namespace {

class ReportSink : public CompileHost {
public:
    std::size_t Bytes = 0;
    void ClearReport() override { Bytes = 0; }
    void AddReportLine(const std::string& line) override { Bytes += line.size(); }
    void SetProgressMax(int) override {}
    void SetProgress(int) override {}
    void SetModuleCount(uint8_t) override {}
    std::string DateText() override { return "2026-12-17"; }
    std::string TimeText() override { return "12:00:00"; }
};

// The files go to a scratch folder of this run, removed when it ends.
std::filesystem::path BuildDir() { return fuzz::ScratchDir("pardex-fuzz") / "build"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static auto comp = std::make_unique<CComp>();  // the tables are large: made once
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    comp->ZeroRecords();
    ReportSink host;
    comp->Compile(compiler::SplitProgramText(text), host);

    // What a compile promises whatever the text.
    if (comp->ErrorCount > static_cast<uint32_t>(kMaxErrors)) std::abort();
    uint32_t stored = 0;
    for (int m = 0; m < kModuleCount; ++m) {
        if (comp->RecordsPerModule[m] > static_cast<uint32_t>(kRecordsPerArea)) std::abort();
        if (comp->CommandsPerModule[m] > static_cast<uint32_t>(kMaxCommandsPerModule)) std::abort();
        if (comp->CommandsSeen[m] < comp->CommandsPerModule[m]) std::abort();
        stored += comp->CommandsPerModule[m];
    }
    if (stored != comp->TotalCommands) std::abort();

    const OutputContext ctx{BuildDir(), "fuzz.txt", "2026-12-17", "12:00:00"};
    compiler::WriteConstantList(*comp, ctx);
    compiler::WriteCommandList(*comp, ctx);
    compiler::ShowConstants(*comp);
    compiler::ShowModulePrograms(*comp);
    compiler::WriteProgramFiles(*comp, ctx);
    return 0;
}

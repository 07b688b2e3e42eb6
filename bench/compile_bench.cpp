// Compile of the largest program the limits allow (16 modules x 1,000
// commands, 1,000 constants, labels and jumps), with and without writing the
// output files, beside the cost of only reading the same text from disk and
// splitting it into lines: the ratio of the two is what to watch. The same
// compile as the user starts it (F9 on the shown main window: report,
// previews, lists, progress bar and the files it writes by default) is
// measured against CompileAndWrite. Programs of half labels and half jumps
// at 1,000 and 16,000 lines show whether the time per line stays flat.
//
// Every variant checks its compile (no errors, the expected command count,
// the files written) and skips the iteration otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/output.h"

#ifdef PARDEX_BENCH_WINDOW
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "bench_main.h"
#include "forms.h"
#include "main.h"
#include "widgets/scripted_dialogs.h"
#endif

namespace fs = std::filesystem;

using compiler::CComp;
using compiler::OutputContext;
using compiler::SilentCompileHost;

namespace {

constexpr uint32_t kLargestCommands = 16 * 1000;

std::string LargestProgram() {
    std::ostringstream s;
    s << "% the largest program the limits allow\n";
    for (int c = 0; c < 1000; ++c) {
        if (c % 4 == 3) {
            s << "#K" << c << "=K" << c - 1 << "*2+1\n";
        } else {
            s << "#K" << c << "=" << c << (c % 2 ? ".5" : "") << "\n";
        }
    }
    // Per module: 100 blocks of a label, eight commands and a jump back.
    for (int m = 0; m < 16; ++m) {
        for (int b = 0; b < 100; ++b) {
            s << "Label(" << m << ", L" << b << ")\n";
            s << "SetVmax(" << m << ", 100.5)\n";
            s << "SetAmax(" << m << ", $50)\n";
            s << "SetXdest(" << m << ", K" << (b * 7) % 1000 << ")\n";
            s << "WaitTime(" << m << ", 1000)   % pause\n";
            s << "SetOut(" << m << ", 3, on)\n";
            s << "SetVal(" << m << ", mem_1, 12)\n";
            s << "WriteMReg1(" << m << ", 1, 40001, 65535)\n";
            s << "SetVdest(" << m << ", ain)\n";
            s << "JumpVal(" << m << ", L" << b << ", mem_1, 12)\n";
        }
    }
    return s.str();
}

// `lines` lines, 1,000 to a module: the first half of each module's lines
// defines labels, the second half jumps to them, the last label first.
std::vector<std::string> LabelsAndJumps(int lines) {
    std::vector<std::string> out;
    out.reserve(lines);
    for (int m = 0; static_cast<int>(out.size()) < lines; ++m) {
        const int inModule = std::min(lines - static_cast<int>(out.size()), 1000);
        const int labels = inModule / 2;
        for (int k = 0; k < labels; ++k) out.push_back("Label(" + std::to_string(m) + ", L" + std::to_string(k) + ")");
        for (int k = labels; k < inModule; ++k)
            out.push_back("Jump(" + std::to_string(m) + ", L" + std::to_string(inModule - 1 - k) + ")");
    }
    return out;
}

struct Fixture {
    fs::path Dir;
    fs::path Program;
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "pardex-bench-XXXXXX").string();
        Dir = mkdtemp(pattern.data());
        Program = Dir / "program.txt";
        std::ofstream(Program, std::ios::binary) << LargestProgram();
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

const Fixture& Files() {
    static const Fixture f;
    return f;
}

std::vector<std::string> ReadLines(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return compiler::SplitProgramText(s.str());
}

// The files a compile writes by default, in `buildDir`.
const char* const kOutputFiles[] = {"program_data.kqp", "program.txt", "paramerets.txt", "functions.txt"};

void RemoveOutputFiles(const fs::path& buildDir) {
    for (const char* name : kOutputFiles) fs::remove(buildDir / name);
}

bool OutputFilesWritten(const fs::path& buildDir) {
    return std::all_of(std::begin(kOutputFiles), std::end(kOutputFiles),
                       [&](const char* name) { return fs::file_size(buildDir / name) > 0; });
}

// What is wrong with the compile just done; nullptr when nothing is.
const char* WrongCompile(const CComp& comp, uint32_t commands) {
    if (comp.ErrorCount != 0) return "the compile reported errors";
    if (comp.TotalCommands != commands) return "the compile stored another number of commands";
    return nullptr;
}

void Report(benchmark::State& state, const CComp& comp) {
    state.counters["errors"] = comp.ErrorCount;
    state.counters["commands"] = comp.TotalCommands;
}

void ReadAndSplit(benchmark::State& state) {
    const size_t expected = compiler::SplitProgramText(LargestProgram()).size();
    for (auto _ : state) {
        auto lines = ReadLines(Files().Program);
        benchmark::DoNotOptimize(lines.data());
        if (lines.size() != expected) {
            state.SkipWithError("the file did not read back as the program's lines");
            break;
        }
    }
}

// The compile with its list files, previews and program files, as the
// compile command does it but without a window.
void CompileAndWriteOnce(CComp& comp, const std::vector<std::string>& lines, const OutputContext& ctx) {
    SilentCompileHost host;
    comp.ZeroRecords();
    comp.Compile(lines, host);
    compiler::WriteConstantList(comp, ctx);
    compiler::WriteCommandList(comp, ctx);
    benchmark::DoNotOptimize(compiler::ShowConstants(comp));
    benchmark::DoNotOptimize(compiler::ShowModulePrograms(comp));
    compiler::WriteProgramFiles(comp, ctx);
}

void Compile(benchmark::State& state, bool writeFiles) {
    const auto lines = ReadLines(Files().Program);
    auto comp = std::make_unique<CComp>();
    SilentCompileHost host;
    const OutputContext ctx{Files().Dir / "build", "program.txt", "2026-12-17", "12:00:00"};
    for (auto _ : state) {
        if (writeFiles) {
            state.PauseTiming();
            RemoveOutputFiles(ctx.BuildDir);
            state.ResumeTiming();
        }
        if (writeFiles) {
            CompileAndWriteOnce(*comp, lines, ctx);
        } else {
            comp->ZeroRecords();
            comp->Compile(lines, host);
        }
        const char* wrong = WrongCompile(*comp, kLargestCommands);
        if (!wrong && writeFiles && !OutputFilesWritten(ctx.BuildDir)) wrong = "the output files were not written";
        if (wrong) {
            state.SkipWithError(wrong);
            break;
        }
    }
    Report(state, *comp);
}

void CompileOnly(benchmark::State& state) { Compile(state, false); }
void CompileAndWrite(benchmark::State& state) { Compile(state, true); }

// The compiler alone on half labels and half jumps; `per_line` is the time
// of one line.
void LabelsAndJumps(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto lines = LabelsAndJumps(n);
    auto comp = std::make_unique<CComp>();
    SilentCompileHost host;
    for (auto _ : state) {
        comp->ZeroRecords();
        comp->Compile(lines, host);
        const char* wrong = WrongCompile(*comp, static_cast<uint32_t>(n));
        // The last jump of module 0 goes to its first label, record 0; the
        // first jump to the last label.
        const int inModule = std::min(n, 1000);
        const compiler::ProgramRecord& first = comp->Records[0][inModule / 2];
        const compiler::ProgramRecord& last = comp->Records[0][inModule - 1];
        if (!wrong && (first[7] != ((inModule / 2 - 1) & 0xFF) || last[7] != 0 || last[8] != 0))
            wrong = "a jump was resolved to the wrong record";
        if (wrong) {
            state.SkipWithError(wrong);
            break;
        }
    }
    Report(state, *comp);
    state.counters["per_line"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#ifdef PARDEX_BENCH_WINDOW
// Pardex started in a folder of its own with the settings it writes on its
// first start, the largest program opened through the Open command, the main
// window shown; each iteration is F9 and the event loop until it is idle.
void CompileInWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const QString program = dir.filePath("program.txt");
    fs::copy_file(Files().Program, program.toStdString());
    const fs::path buildDir = QDir(dir.path()).filePath("build").toStdString();

    suite::ScriptedDialogs dialogs;
    auto context = std::make_unique<PardexContext>(dir.path(), dialogs);
    PardexForms forms;
    CreateForms(*context, forms);
    TFMain& main = *forms.FMain;
    dialogs.Files << program;
    main.Otwrz1Click();
    main.show();
    main.activateWindow();
    if (!QTest::qWaitForWindowActive(&main)) state.SkipWithError("the main window did not become active");
    QCoreApplication::processEvents();

    const auto* report = main.findChild<QTextEdit*>("ErrorEdit");
    const auto* lastPreview = main.findChild<QsciScintilla*>("kq15edit");
    const auto* constants = main.findChild<QsciScintilla*>("const_val");
    if (!report || !lastPreview || !constants) state.SkipWithError("the main window lacks its report or previews");

    // Between the iterations, out of the time, CompileAndWrite on the same
    // program: `ratio_to_write` compares the two as they ran side by side.
    const auto lines = ReadLines(Files().Program);
    auto comp = std::make_unique<CComp>();
    const OutputContext ctx{Files().Dir / "build", "program.txt", "2026-12-17", "12:00:00"};
    using Clock = std::chrono::steady_clock;
    Clock::duration inWindow{}, withoutWindow{};

    for (auto _ : state) {
        if (!report || !lastPreview || !constants) break;
        state.PauseTiming();
        RemoveOutputFiles(ctx.BuildDir);
        const Clock::time_point alone = Clock::now();
        CompileAndWriteOnce(*comp, lines, ctx);
        withoutWindow += Clock::now() - alone;
        RemoveOutputFiles(buildDir);
        main.ClearReport();
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        QTest::keyClick(main.Editor(), Qt::Key_F9);
        QCoreApplication::processEvents();
        inWindow += Clock::now() - start;

        const QString text = report->toPlainText();
        const char* wrong = WrongCompile(*main.comp(), kLargestCommands);
        if (!wrong &&
            (!text.endsWith("Kompilacja zakończona -  SUKCES") || !text.contains("    Komend ogólnie:         16000")))
            wrong = "the report is not that of a successful compile";
        if (!wrong && (lastPreview->lines() != 1000 || constants->lines() != 1000))
            wrong = "the previews do not hold the program";
        if (!wrong && main.ProgressBar->value() != 0) wrong = "the progress bar was not reset";
        if (!wrong && !OutputFilesWritten(buildDir)) wrong = "the output files were not written";
        if (!wrong && (WrongCompile(*comp, kLargestCommands) || !OutputFilesWritten(ctx.BuildDir)))
            wrong = "the compile without the window went wrong";
        if (wrong) {
            state.SkipWithError(wrong);
            break;
        }
    }
    Report(state, *main.comp());
    if (withoutWindow.count() > 0)
        state.counters["ratio_to_write"] = std::chrono::duration<double>(inWindow) / withoutWindow;
    context->Document.ProgramModified = 0;
    DestroyForms(forms);
}
#endif

// With --benchmark_repetitions the spread is reported as min and max beside
// the median.
void Spread(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace

BENCHMARK(ReadAndSplit)->Apply(Spread);
BENCHMARK(CompileOnly)->Apply(Spread);
BENCHMARK(CompileAndWrite)->Apply(Spread);
BENCHMARK(LabelsAndJumps)->Arg(1000)->Arg(16000)->Apply(Spread);
#ifdef PARDEX_BENCH_WINDOW
BENCHMARK(CompileInWindow)->Apply(Spread);
#endif

#ifdef PARDEX_BENCH_WINDOW
SUITE_BENCHMARK_MAIN_WITH_QT()
#else
BENCHMARK_MAIN();
#endif

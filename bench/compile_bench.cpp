// Compile of the largest program the limits allow (16 modules x 1,000
// commands, 1,000 constants, labels and jumps), with and without writing the
// output files, beside the cost of only reading the same text from disk and
// splitting it into lines: the ratio of the two is what to watch.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "compiler/output.h"

namespace fs = std::filesystem;

using compiler::CComp;
using compiler::OutputContext;
using compiler::SilentCompileHost;

namespace {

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

void ReadAndSplit(benchmark::State& state) {
    for (auto _ : state) {
        auto lines = ReadLines(Files().Program);
        benchmark::DoNotOptimize(lines.data());
    }
}

void Compile(benchmark::State& state, bool writeFiles) {
    const auto lines = ReadLines(Files().Program);
    auto comp = std::make_unique<CComp>();
    SilentCompileHost host;
    const OutputContext ctx{Files().Dir / "build", "program.txt", "2026-12-17", "12:00:00"};
    for (auto _ : state) {
        comp->ZeroRecords();
        comp->Compile(lines, host);
        if (writeFiles) {
            compiler::WriteConstantList(*comp, ctx);
            compiler::WriteCommandList(*comp, ctx);
            benchmark::DoNotOptimize(compiler::ShowConstants(*comp));
            benchmark::DoNotOptimize(compiler::ShowModulePrograms(*comp));
            compiler::WriteProgramFiles(*comp, ctx);
        }
    }
    state.counters["errors"] = comp->ErrorCount;
    state.counters["commands"] = comp->TotalCommands;
}

void CompileOnly(benchmark::State& state) { Compile(state, false); }
void CompileAndWrite(benchmark::State& state) { Compile(state, true); }

}  // namespace

BENCHMARK(ReadAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(CompileOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(CompileAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

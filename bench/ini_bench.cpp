// Settings files: Pardex's start (about 50 key reads through one object) on
// a config.ini grown to 10 MB, and a configurator save of 30 keys written
// one by one against one batch. The start should cost about one read of the
// file; the batch about one replace.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ini_file.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path Dir;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "ini-bench-XXXXXX").string();
        Dir = mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

void StartOnALargeFile(benchmark::State& state) {
    Folder folder;
    const fs::path path = folder.Dir / "config.ini";
    {
        std::ofstream out(path, std::ios::binary);
        out << "[Options]\r\nTop=20\r\nLeft=30\r\n";
        for (int i = 0; out.tellp() < 10'000'000; ++i) out << "Old" << i << "=some earlier value\r\n";
        out << "[Other]\r\nKey=1\r\n";
    }
    for (auto _ : state) {
        const ini::IniFile ini(path);
        int sum = 0;
        for (int i = 0; i < 48; ++i) sum += ini.ReadInteger("Options", "ProgKq" + std::to_string(i % 16), 0);
        sum += ini.ReadInteger("Options", "Top", 10) + ini.ReadInteger("Options", "Left", 10);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(StartOnALargeFile)->Unit(benchmark::kMillisecond);

void SaveThirtyKeys(benchmark::State& state) {
    const bool batched = state.range(0) != 0;
    Folder folder;
    ini::IniFile ini(folder.Dir / "settings.tqv");
    for (auto _ : state) {
        ini::IniFile::Batch batch(ini);
        for (int i = 0; i < 30; ++i) {
            const std::string key = "Key" + std::to_string(i);
            if (batched)
                batch.WriteInteger("DRIVERconfig", key, i);
            else
                ini.WriteInteger("DRIVERconfig", key, i);
        }
        benchmark::DoNotOptimize(batch.Commit());
    }
}
BENCHMARK(SaveThirtyKeys)->ArgName("batch")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Settings files: Pardex's start (about 50 key reads through one object) on
// a config.ini grown to 10 MB, and a configurator save of 30 keys written
// one by one against one batch. The start should cost about one read of the
// file; the batch about one replace. Only reads that gave the file's
// values and saves after which the file holds every key count.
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
        for (int i = 0; i < 16; ++i) out << "ProgKq" << i << '=' << i + 1 << "\r\n";
        out << "[Other]\r\nKey=1\r\n";
    }
    // ProgKq0..15 hold 1..16, read three times each; "Top" and "Left" too.
    const int expected = 3 * (16 * 17 / 2) + 20 + 30;
    for (auto _ : state) {
        const ini::IniFile ini(path);
        int sum = 0;
        for (int i = 0; i < 48; ++i) sum += ini.ReadInteger("Options", "ProgKq" + std::to_string(i % 16), 0);
        sum += ini.ReadInteger("Options", "Top", 10) + ini.ReadInteger("Options", "Left", 10);
        if (sum != expected) {
            state.SkipWithError("the reads did not give the file's values");
            break;
        }
    }
}
BENCHMARK(StartOnALargeFile)->Unit(benchmark::kMillisecond);

void SaveThirtyKeys(benchmark::State& state) {
    const bool batched = state.range(0) != 0;
    Folder folder;
    const fs::path path = folder.Dir / "settings.tqv";
    ini::IniFile ini(path);
    int round = 0;
    for (auto _ : state) {
        ++round;  // every save writes values the file does not hold yet
        bool written = true;
        ini::IniFile::Batch batch(ini);
        for (int i = 0; i < 30; ++i) {
            const std::string key = "Key" + std::to_string(i);
            if (batched)
                batch.WriteInteger("DRIVERconfig", key, round * 100 + i);
            else
                written = ini.WriteInteger("DRIVERconfig", key, round * 100 + i) && written;
        }
        written = batch.Commit() && written;

        state.PauseTiming();
        const ini::IniFile saved(path);
        for (int i = 0; i < 30; ++i)
            written = written && saved.ReadInteger("DRIVERconfig", "Key" + std::to_string(i), -1) == round * 100 + i;
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError("the file does not hold every key written");
            break;
        }
    }
}
BENCHMARK(SaveThirtyKeys)->ArgName("batch")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

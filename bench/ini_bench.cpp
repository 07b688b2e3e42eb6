// Settings files: one read of a file at ini::kMaxFileBytes in each of the
// shapes that cost a reader most, and a configurator save of 30 keys written
// one by one against one batch.
//
// A read is Pardex's start (an object made, then about 50 key reads): it
// should cost about one pass over the file, and `peak_heap_MB` (what the
// read holds at most on the heap beyond what was held before, counted by
// this program's operator new) stays under 256 MB whatever the shape (a
// read at 256 MB or more is skipped as failed):
//   settings       config.ini grown with old keys ("Old12=some earlier value")
//   blank_lines    nothing but line breaks, one byte a line
//   short_keys     distinct keys of a few bytes ("12=")
//   sections       distinct empty sections ("[12]")
//   long_line      one key whose value fills the file
// The batch should cost about one replace. Only reads that gave the file's
// values and saves after which the file holds every key count.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "common/ini_file.h"

namespace fs = std::filesystem;

// The heap in use through operator new, and its peak since the last reset.
namespace heap {
std::atomic<int64_t> inUse{0};
std::atomic<int64_t> peak{0};

void* Take(std::size_t size, std::size_t align) {
    void* p = align <= alignof(std::max_align_t) ? std::malloc(size == 0 ? 1 : size)
                                                 : std::aligned_alloc(align, (size + align - 1) / align * align);
    if (p == nullptr) throw std::bad_alloc();
    const int64_t now = inUse += static_cast<int64_t>(malloc_usable_size(p));
    int64_t top = peak.load(std::memory_order_relaxed);
    while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {}
    return p;
}

void Give(void* p) {
    if (p == nullptr) return;
    inUse -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}

void ResetPeak() { peak = inUse.load(); }
}  // namespace heap

void* operator new(std::size_t size) { return heap::Take(size, 0); }
void* operator new[](std::size_t size) { return heap::Take(size, 0); }
void* operator new(std::size_t size, std::align_val_t align) {
    return heap::Take(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return heap::Take(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return heap::Take(size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { heap::Give(p); }
void operator delete[](void* p) noexcept { heap::Give(p); }
void operator delete(void* p, std::size_t) noexcept { heap::Give(p); }
void operator delete[](void* p, std::size_t) noexcept { heap::Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { heap::Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { heap::Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { heap::Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { heap::Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heap::Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heap::Give(p); }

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

enum Shape { Settings, BlankLines, ShortKeys, Sections, LongLine };

// A file of exactly kMaxFileBytes: the head, lines made by `line(i)` while
// they fit, blank lines ("\n") for what is left, and the tail.
template <typename Line>
std::string AtTheLimit(const std::string& head, Line line, const std::string& tail) {
    const size_t limit = ini::kMaxFileBytes;
    std::string text = head;
    for (int i = 0;; ++i) {
        const std::string next = line(i);
        if (next.empty() || text.size() + next.size() + tail.size() > limit) break;
        text += next;
    }
    text.append(limit - tail.size() - text.size(), '\n');
    return text + tail;
}

// Every shape but the settings file opens with these, then its own lines.
const std::string kHead = "[Options]\nTop=20\nLeft=30\n";
const std::string kLongKey = "Long=";

std::string FileOf(Shape shape) {
    const std::string none;
    auto nothing = [](int) { return std::string(); };
    switch (shape) {
    case Settings: {
        std::string tail;
        for (int i = 0; i < 16; ++i) tail += "ProgKq" + std::to_string(i) + '=' + std::to_string(i + 1) + "\r\n";
        return AtTheLimit(
            "[Options]\r\nTop=20\r\nLeft=30\r\n",
            [](int i) { return "Old" + std::to_string(i) + "=some earlier value\r\n"; }, tail + "[Other]\r\nKey=1\r\n");
    }
    case BlankLines:
        return AtTheLimit(kHead, nothing, none);
    case ShortKeys:
        return AtTheLimit(
            kHead, [](int i) { return std::to_string(i) + "=\n"; }, none);
    case Sections:
        return AtTheLimit(
            kHead, [](int i) { return '[' + std::to_string(i) + "]\n"; }, none);
    case LongLine:
        return kHead + kLongKey + std::string(ini::kMaxFileBytes - kHead.size() - kLongKey.size(), 'x');
    }
    return none;
}

void ReadAtTheLimit(benchmark::State& state, Shape shape) {
    Folder folder;
    const fs::path path = folder.Dir / "config.ini";
    std::ofstream(path, std::ios::binary) << FileOf(shape);
    if (fs::file_size(path) != ini::kMaxFileBytes) {
        state.SkipWithError("the file is not at the limit");
        return;
    }
    // The settings file's ProgKq0..15 hold 1..16, read three times each;
    // "Top" and "Left" in every shape.
    const int expected = (shape == Settings ? 3 * (16 * 17 / 2) : 0) + 20 + 30;
    int64_t peak = 0;
    for (auto _ : state) {
        const int64_t before = heap::inUse;
        heap::ResetPeak();
        int sum = 0;
        {
            const ini::IniFile ini(path);
            for (int i = 0; i < 48; ++i) sum += ini.ReadInteger("Options", "ProgKq" + std::to_string(i % 16), 0);
            sum += ini.ReadInteger("Options", "Top", 10) + ini.ReadInteger("Options", "Left", 10);
            if (shape == LongLine &&
                ini.ReadString("Options", "Long", "").size() != ini::kMaxFileBytes - kHead.size() - kLongKey.size())
                sum = -1;
        }
        peak = std::max(peak, heap::peak - before);
        if (sum != expected) {
            state.SkipWithError("the reads did not give the file's values");
            break;
        }
    }
    if (peak >= int64_t{256} << 20) state.SkipWithError("the read took 256 MB of heap or more");
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["file_MB"] = static_cast<double>(ini::kMaxFileBytes) / 1e6;
}
BENCHMARK_CAPTURE(ReadAtTheLimit, settings, Settings)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAtTheLimit, blank_lines, BlankLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAtTheLimit, short_keys, ShortKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAtTheLimit, sections, Sections)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAtTheLimit, long_line, LongLine)->Unit(benchmark::kMillisecond);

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

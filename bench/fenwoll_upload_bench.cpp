// A 1 MiB firmware upload to a simulated bootloader that answers at once:
// the host's own cost per 32-byte block (build, write, reply, progress).
#include "fenwoll_sim.h"
#include "image_fixture.h"
#include "updater.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_Upload1MiB(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "fenwoll_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);

  QTemporaryDir dir;
  const QString file = dir.filePath("fw.bin");
  fenwoll::testing::WriteFile(file, fenwoll::testing::MakeImage((1 << 20) - 1024));
  fenwoll::sim::FenwollSim sim;
  sim.autoDeliver = false;
  sim.recordWrites = false;
  sim.AddBootloader();
  fenwoll::Updater up(sim);
  up.HidUpdateDeviceChange();
  up.OpenFile(file);
  uint64_t blocks = 0;
  std::chrono::nanoseconds spent{0};
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    up.StartUpdate();
    sim.Pump();
    spent += std::chrono::steady_clock::now() - begin;
    if (up.TransferRunning() || !up.view.memo.last().startsWith("Aktualizacja")) {
      state.SkipWithError("upload did not finish");
      break;
    }
    blocks += up.state.SendBlockCount;
    up.HidUpdateDeviceChange();  // the boot display offers Start again
  }
  state.counters["blocks_per_s"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate);
  if (blocks > 0)
    state.counters["host_us_per_block"] = std::chrono::duration<double, std::micro>(spent).count() / blocks;
}
BENCHMARK(BM_Upload1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

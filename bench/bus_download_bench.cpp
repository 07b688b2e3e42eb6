// Download of 1,000 records at 115200 baud through the real serial backend
// and the simulated modules behind a pseudo-terminal, which hold every reply
// back for its wire time. Reports the ratio of the measured time to the
// wire-time lower bound (requests and acknowledgements, 10 bits per byte).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>

#include "bus/operations.h"
#include "bus/serial_link.h"
#include "bus/sim.h"
#include "bus/timer_driver.h"

namespace {

constexpr int kBaud = 115200;
constexpr int kRecords = 1000;

void BM_Download1000Records(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    bus::sim::PtySim pty(kBaud);
    if (!pty.Ok()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    pty.WithBus([](bus::sim::Bus& b) { b.SetPresent({0}); });
    bus::SerialBusLink serial([&] {
        return std::vector<bus::PortEntry>{{pty.SlavePath(), "FT232R USB UART", true, bus::kConverterVendorId}};
    });
    bus::TimedView view;
    bus::CFtdi link(serial, view);
    bus::BusOperations ops(link, view);
    bus::TimerDriver timers(link, view);
    ops.ConnectCommand({false, 4});
    if (!link.Connected()) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }

    bus::ProgramImage img;
    for (int i = 0; i < kRecords; ++i)
        img.modules[0].push_back(compiler::ProgramRecord{0, static_cast<uint8_t>(i % 36), 1, 2, 3, 4, 5, 6, 7, 8, 9});
    bus::ModuleSelection sel{};
    sel[0] = true;

    // Start (12 + 8 bytes) and each record (23 + 8 bytes) on the wire.
    const double boundSeconds = (20.0 + kRecords * 31.0) * 10.0 / kBaud;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const int64_t from = timers.Now();
        ops.Program(img, sel, "");
        // The window's timers on the real clock, waiting on the port between ticks.
        while (ops.Busy()) {
            serial.WaitForData(1);
            timers.AdvanceTo(from + std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        }
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["wire_bound_s"] = boundSeconds;
    state.counters["ratio_to_wire"] = total / static_cast<double>(state.iterations()) / boundSeconds;
    state.counters["low_latency"] = serial.LowLatency() ? 1 : 0;
}
BENCHMARK(BM_Download1000Records)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Download of 1,000 records at 115200 baud as Pardex runs it: the real serial
// backend, the program's own timers (bus::LinkTimers: the 1 ms poll, the
// 100 ms retry restarted by each request, the poll when the port has data)
// in an event loop, and the simulated modules behind a pseudo-terminal,
// which hold every reply back for its wire time.
//
// Reports the ratio of the measured time to the wire-time lower bound
// (requests and acknowledgements, 10 bits per byte) and the resends; an
// iteration that does not end in "SUKCES" with the module holding exactly
// the records sent fails.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "bus/bus_texts.h"
#include "bus/link_timers.h"
#include "bus/operations.h"
#include "bus/serial_link.h"
#include "bus/sim.h"

namespace {

constexpr int kBaud = 115200;
constexpr int kRecords = 1000;
constexpr int kLimitMs = 60000;
const std::string kSuccess = "Programowanie zakończone - SUKCES";

// What the window shows, reduced to what the benchmark needs: the timer
// switches go to the program's timers, resend notes are counted, the last
// pane line ends the event loop.
class BenchView : public bus::BusView {
public:
    bus::LinkTimers* timers = nullptr;
    QEventLoop* loop = nullptr;
    int resends = 0;
    std::string lastLine;

    void SetPollTimer(bool on) override { timers->SetPollTimer(on); }
    void SetRetryTimer(bool on) override { timers->SetRetryTimer(on); }
    void Report(const bus::BusEvent& event) override {
        if (std::holds_alternative<bus::event::Resending>(event)) ++resends;
        for (const bus::Shown& s : bus::TextsOf(event))
            if (s.place == bus::Place::PaneLine) lastLine = s.text;
        if (std::holds_alternative<bus::event::ProgrammingFinished>(event) && loop) loop->quit();
    }
};

void BM_Download1000Records(benchmark::State& state) {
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
    BenchView view;
    bus::CFtdi link(serial, view);
    bus::BusOperations ops(link, view);
    QTimer usbTimer, timeoutTimer;
    bus::LinkTimers timers(link, usbTimer, timeoutTimer);
    timers.PollOnData(serial);
    view.timers = &timers;
    ops.ConnectCommand({false, 4});
    if (!link.Connected()) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }

    bus::ProgramImage img;
    for (int i = 0; i < kRecords; ++i)
        img.modules[0].push_back(
            compiler::ProgramRecord{0, static_cast<uint8_t>(i % 36), 1, 2, 3, 4, 5, 6, 7, 8, static_cast<uint8_t>(i)});
    const std::vector<std::array<uint8_t, 11>> expected(img.modules[0].begin(), img.modules[0].end());
    bus::ModuleSelection sel{};
    sel[0] = true;

    // Start (12 + 8 bytes) and each record (23 + 8 bytes) on the wire.
    const double boundSeconds = (20.0 + kRecords * 31.0) * 10.0 / kBaud;
    double total = 0;
    int resends = 0;
    for (auto _ : state) {
        pty.WithBus([](bus::sim::Bus& b) { b.At(0).records.clear(); });
        view.resends = 0;
        QEventLoop loop;
        view.loop = &loop;
        QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
        const auto start = Clock::now();
        ops.Program(img, sel, "");
        if (ops.Busy()) loop.exec();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        view.loop = nullptr;
        state.SetIterationTime(s);
        total += s;
        resends += view.resends;

        const bool stored = pty.WithBus([&](bus::sim::Bus& b) { return b.At(0).Program() == expected; });
        if (ops.Busy() || view.lastLine != kSuccess || !stored) {
            state.SkipWithError(ops.Busy()                  ? "the download did not end in time"
                                : view.lastLine != kSuccess ? "the download did not end in SUKCES"
                                                            : "the module does not hold exactly the records sent");
            break;
        }
    }
    state.counters["wire_bound_s"] = boundSeconds;
    state.counters["ratio_to_wire"] = total / static_cast<double>(state.iterations()) / boundSeconds;
    state.counters["resends"] = resends;
    state.counters["low_latency"] = serial.LowLatency() ? 1 : 0;
}
BENCHMARK(BM_Download1000Records)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

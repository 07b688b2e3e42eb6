// Download of 1,000 records at 115200 baud as Pardex runs it: the real serial
// backend, the program's own timers (bus::LinkTimers: the 1 ms poll, the
// 100 ms retry restarted by each request, the poll when the port has data)
// in an event loop, and the simulated modules behind a pseudo-terminal,
// which hold every reply back for its wire time.
//
// Two variants: the bus link and the module operations with a view that
// shows nothing, and F5 on the shown main window of Pardex (compile, then
// the download through the window's own bus view, with the transmission
// preview as at start: RX and TX checked).
//
// Reports the ratio of the measured time to the wire-time lower bound
// (requests and acknowledgements, 10 bits per byte), the resends and the
// median host turnaround (an acknowledgement read from the port to the
// next request written to it); an iteration that does not end in "SUKCES"
// with the module holding exactly the records sent fails.
#include <benchmark/benchmark.h>

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>

#include "bench_main.h"
#include "bus/bus_texts.h"
#include "bus/link_timers.h"
#include "bus/operations.h"
#include "bus/serial_link.h"
#include "bus/sim.h"
#include "context.h"
#include "forms.h"
#include "main.h"
#include "widgets/scripted_dialogs.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaud = 115200;
constexpr int kRecords = 1000;
constexpr int kLimitMs = 60000;
const std::string kSuccess = "Programowanie zakończone - SUKCES";
// Start (12 + 8 bytes) and each record (23 + 8 bytes) on the wire.
constexpr double kBoundSeconds = (20.0 + kRecords * 31.0) * 10.0 / kBaud;

// The serial backend, timing each acknowledgement read to the next request
// written.
class TimedSerial : public bus::SerialBusLink {
public:
    explicit TimedSerial(bus::sim::PtySim& pty)
        : SerialBusLink([&pty] {
              return std::vector<bus::PortEntry>{{pty.SlavePath(), "FT232R USB UART", true, bus::kConverterVendorId}};
          }) {}

    std::vector<double> turnaroundsUs;

    bool Read(std::span<uint8_t> out, std::size_t& got) override {
        const bool ok = SerialBusLink::Read(out, got);
        if (ok && got > 0) {
            lastRead_ = Clock::now();
            readSinceWrite_ = true;
        }
        return ok;
    }
    bool Write(std::span<const uint8_t> bytes) override {
        if (readSinceWrite_)
            turnaroundsUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - lastRead_).count());
        readSinceWrite_ = false;
        return SerialBusLink::Write(bytes);
    }

    double MedianUs() {
        if (turnaroundsUs.empty()) return 0;
        auto mid = turnaroundsUs.begin() + static_cast<std::ptrdiff_t>(turnaroundsUs.size() / 2);
        std::nth_element(turnaroundsUs.begin(), mid, turnaroundsUs.end());
        return *mid;
    }

private:
    Clock::time_point lastRead_;
    bool readSinceWrite_ = false;
};

// Module 0 behind a pseudo-terminal; nullptr (the benchmark skipped) when
// there is none.
std::unique_ptr<bus::sim::PtySim> ModuleZero(benchmark::State& state) {
    auto pty = std::make_unique<bus::sim::PtySim>(kBaud);
    if (!pty->Ok()) {
        state.SkipWithError("no pseudo-terminal");
        return nullptr;
    }
    pty->WithBus([](bus::sim::Bus& b) { b.SetPresent({0}); });
    return pty;
}

// False (the benchmark skipped) unless the download ended in SUKCES with
// the module holding exactly the records sent.
bool Downloaded(benchmark::State& state, bool busy, bool success, bool stored) {
    if (!busy && success && stored) return true;
    state.SkipWithError(busy       ? "the download did not end in time"
                        : !success ? "the download did not end in SUKCES"
                                   : "the module does not hold exactly the records sent");
    return false;
}

void SetCounters(benchmark::State& state, double totalSeconds, int resends, TimedSerial& serial) {
    state.counters["wire_bound_s"] = kBoundSeconds;
    state.counters["ratio_to_wire"] = totalSeconds / static_cast<double>(state.iterations()) / kBoundSeconds;
    state.counters["resends"] = resends;
    state.counters["host_turnaround_us"] = serial.MedianUs();
    state.counters["low_latency"] = serial.LowLatency() ? 1 : 0;
}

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
    const auto modules = ModuleZero(state);
    if (!modules) return;
    bus::sim::PtySim& pty = *modules;
    TimedSerial serial(pty);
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
        if (!Downloaded(state, ops.Busy(), view.lastLine == kSuccess, stored)) break;
    }
    SetCounters(state, total, resends, serial);
}
BENCHMARK(BM_Download1000Records)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// F5 on the shown main window, module 0 checked, a program of 1,000
// commands for it in the editor: the compile (its files written as by
// default) and the download through the window's bus view and the hidden
// transmission preview.
void BM_Download1000RecordsThroughWindow(benchmark::State& state) {
    const auto modules = ModuleZero(state);
    if (!modules) return;
    bus::sim::PtySim& pty = *modules;
    TimedSerial serial(pty);
    QTemporaryDir dir;
    suite::ScriptedDialogs dialogs;
    dialogs.Files.enqueue(dir.filePath("program.txt"));  // the first save before a compile asks for a name
    PardexContext context(dir.path(), dialogs, &serial);
    PardexForms forms;
    CreateForms(context, forms);
    TFMain& window = *forms.FMain;
    window.show();
    for (int i = 0; i < 16; ++i) window.findChild<QCheckBox*>(QString("m%1").arg(i))->setChecked(i == 0);
    QString program;
    for (int i = 1; i < kRecords; ++i) program += "MotorEnable(0)\n";
    window.Editor()->setText(program + "End(0)\n");
    context.Settings.ConUsb = false;
    context.Settings.ConBr = 4;
    window.Pocz1Click();
    bus::BusSession& bus = context.Bus;
    const auto* pane = window.findChild<QTextEdit*>("ErrorEdit");

    double total = 0;
    int resends = 0;
    for (auto _ : state) {
        if (!bus.Link().Connected()) {
            state.SkipWithError("cannot open the pseudo-terminal");
            break;
        }
        pty.WithBus([](bus::sim::Bus& b) { b.At(0).records.clear(); });
        const uint32_t sentBefore = bus.Link().TxFrameCount();
        QEventLoop loop;
        QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
        // Looks now and then whether the download has ended.
        QTimer watch;
        watch.setInterval(2);
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            if (!bus.Ops().Busy()) loop.quit();
        });
        watch.start();
        const auto start = Clock::now();
        window.Programuj1Click();
        if (bus.Ops().Busy()) loop.exec();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        watch.stop();
        state.SetIterationTime(s);
        total += s;
        resends += static_cast<int>(bus.Link().TxFrameCount() - sentBefore) - (kRecords + 1);

        const auto& compiled = window.comp()->Records[0];
        const std::vector<std::array<uint8_t, 11>> expected(compiled.begin(),
                                                            compiled.begin() + window.comp()->RecordsPerModule[0]);
        const bool stored =
            expected.size() == kRecords && pty.WithBus([&](bus::sim::Bus& b) { return b.At(0).Program() == expected; });
        const bool success = pane->toPlainText().section('\n', -1).toStdString() == kSuccess;
        if (!Downloaded(state, bus.Ops().Busy(), success, stored)) break;
    }
    SetCounters(state, total, resends, serial);
    DestroyForms(forms);
}
BENCHMARK(BM_Download1000RecordsThroughWindow)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

SUITE_BENCHMARK_MAIN_WITH_QT()

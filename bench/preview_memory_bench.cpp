// What a line held by a preview costs in memory: 100,000 lines through
// Pardex's shown transmission preview (a download's traffic: each record
// frame sent and its acknowledgement received, and a resend note now and
// then) and through TQV's shown Modbus preview (frames reported by the
// controller). The process's heap in use (malloc's arena and its mapped
// blocks) is read before and after, once every line is held and the newest
// is on screen; `bytes_per_line` is the difference over the lines.
#include <malloc.h>

#include "bus/frame.h"
#include "podglad.h"
#include "tqv_bench_rig.h"
#include "widgets/line_list_view.h"
#include "widgets/paint_pacer.h"

#include <QElapsedTimer>
#include <QPushButton>

#include <cstdint>
#include <vector>

namespace {

constexpr int kLines = 100'000;

int64_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

// Runs the event loop until the list and its window's paint show all that
// came (their refresh timers run on real time here); false after 5 s.
bool WaitShown(suite::LineListView& list) {
    QElapsedTimer clock;
    clock.start();
    auto* pacer = list.window()->findChild<suite::PaintPacer*>();
    while (list.RefreshPending() || (pacer && pacer->Pending())) {
        if (clock.elapsed() > 5000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    return true;
}

// Empty when the list holds `rows` rows, the last `last` and in sight.
const char* ListWrong(suite::LineListView& list, int rows, const QString& last) {
    if (!WaitShown(list)) return "the list was not shown";
    if (list.model()->rowCount() != rows) return "a line is missing";
    if (list.RowsText(rows - 1, rows - 1) != last) return "the last line is not the last frame";
    if (list.LastVisibleRow() != rows - 1) return "the newest line is not in sight";
    return nullptr;
}

void Report(benchmark::State& state, int64_t before, int64_t after) {
    state.counters["bytes_per_line"] = static_cast<double>(after - before) / kLines;
    state.counters["lines"] = kLines;
}

void PardexTransmissionPreview(benchmark::State& state) {
    const uint8_t data[15] = {1, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const bus::Bytes record = bus::BuildFrame(3, bus::FnProgramRecord, data);
    const bus::Bytes ack = bus::BuildFrame(3, bus::FnProgramRecord, {});
    for (auto _ : state) {
        TFPodglad preview;
        preview.show();
        // Fonts, glyphs and the first paints are not the lines' cost.
        for (int i = 0; i < 100; ++i) preview.FrameIfEnabled(1, record);
        if (!WaitShown(*preview.RichEditRS)) {
            state.SkipWithError("the preview was not shown");
            return;
        }
        preview.BitBtn1->click();
        QCoreApplication::processEvents();
        const int64_t before = HeapInUse();
        for (int i = 0; i < kLines; i += 2) {
            if (i % 1000 == 998) {
                preview.AddNote("Timeout: wysyłanie danych do  - 1");
                preview.FrameIfEnabled(1, record);
            } else {
                preview.FrameIfEnabled(1, record);
                preview.FrameIfEnabled(0, ack);
            }
            if (i % 1000 == 0) QCoreApplication::processEvents();
        }
        if (const char* wrong =
                ListWrong(*preview.RichEditRS, kLines, QString::fromStdString(bus::PreviewLine(record)))) {
            state.SkipWithError(wrong);
            return;
        }
        Report(state, before, HeapInUse());
    }
}
BENCHMARK(PardexTransmissionPreview)->Iterations(1)->Unit(benchmark::kMillisecond);

void TqvModbusPreview(benchmark::State& state) {
    for (auto _ : state) {
        tqv::bench::WindowBenchRig rig;
        suite::LineListView* memo = tqv::bench::ShownModbusPreview(rig);
        if (memo == nullptr) {
            state.SkipWithError("the preview is not shown");
            return;
        }
        const auto send = [&](int frames) {
            for (int i = 0; i < frames; ++i)
                rig.sim.SendInput(rig.path, tqv::sim::Controller::kReportId, tqv::bench::kModbusFrame);
            rig.Settle();
        };
        send(100);
        if (!WaitShown(*memo)) {
            state.SkipWithError("the preview was not shown");
            return;
        }
        rig.model.btn_MbusPrevievClearClick();
        rig.Settle();
        const int64_t before = HeapInUse();
        for (int i = 0; i < kLines; i += 1000) send(1000);
        const char* wrong = rig.model.rs485Tab().ModbusFrameCount != kLines ? "a frame was not counted" : nullptr;
        if (!wrong) wrong = ListWrong(*memo, kLines, tqv::bench::kModbusLine);
        if (wrong) {
            state.SkipWithError(wrong);
            return;
        }
        Report(state, before, HeapInUse());
    }
}
BENCHMARK(TqvModbusPreview)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

SUITE_BENCHMARK_MAIN_WITH_QT()

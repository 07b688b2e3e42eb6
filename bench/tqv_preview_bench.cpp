// TQV's Modbus preview runs for hours, and a controller may report a frame
// every millisecond: one more frame (reply 87 from the controller through
// the link to the model, then what the window is told) should cost the same
// whether the preview holds a hundred lines or a hundred thousand, in the
// model and in the shown window. Only frames after which the preview holds
// one more line, the frame's, count. Each variant holds about the lines its
// name says: when the frames timed have added a tenth (at least 100, so
// that several screen refreshes fall among them), the preview is cleared
// and filled again outside the timing.
#include "tqv_bench_rig.h"

#include "widgets/line_list_view.h"
#include "widgets/paint_pacer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using tqv::bench::kModbusFrame;
using tqv::bench::kModbusLine;

// What a window keeps: a copy of each control it rendered.
struct CopyingView : tqv::ConfiguratorView {
    explicit CopyingView(tqv::Configurator& model) : model_(model) {}
    void Changed() override { shown = model_.Form1[tqv::F1::MemoMbusTrans]; }
    tqv::Configurator& model_;
    tqv::Control shown;
};

// The lines a variant may reach before the preview is filled again.
int64_t MostLines(int64_t held) { return held + std::max<int64_t>(held / 10, 100); }

// Empty when the model's preview holds `count` lines, the last the frame's.
const char* ModelWrong(tqv::Configurator& model, uint32_t count) {
    const tqv::Control& memo = model.Form1[tqv::F1::MemoMbusTrans];
    if (model.rs485Tab().ModbusFrameCount != count || memo.lineCount != count) return "the frame was not counted";
    if ((*memo.lines)[count - 1] != kModbusLine) return "the preview does not show the frame";
    if (model.Form1[tqv::F1::EditMbusFrameCnt].text != QString::number(count)) return "the counter does not show the count";
    return nullptr;
}

// "Wyczysc", then `lines` frames straight into the model's reply handler.
uint32_t Refill(tqv::Configurator& model, int64_t lines) {
    model.btn_MbusPrevievClearClick();
    for (int64_t i = 0; i < lines; ++i) model.HidDataReceived(kModbusFrame);
    return model.rs485Tab().ModbusFrameCount;
}

void FrameIntoALongPreview(benchmark::State& state) {
    tqv::bench::ModelRig rig;
    CopyingView view(rig.model);
    rig.model.SetView(&view);
    rig.model.PageControl1Change(tqv::Tab::TabSheet2);
    uint32_t count = Refill(rig.model, state.range(0));
    for (auto _ : state) {
        if (count >= MostLines(state.range(0))) {
            state.PauseTiming();
            count = Refill(rig.model, state.range(0));
            state.ResumeTiming();
        }
        rig.sim.SendInput(rig.path, tqv::sim::Controller::kReportId, kModbusFrame);
        rig.Drive();
        const char* wrong = ModelWrong(rig.model, ++count);
        if (!wrong && view.shown.lineCount != count) wrong = "the view was not told";
        if (wrong) {
            state.SkipWithError(wrong);
            break;
        }
    }
    state.counters["lines"] = static_cast<double>(count);
}
BENCHMARK(FrameIntoALongPreview)->Arg(100)->Arg(100'000);

// The shown RS485 tab with frames arriving one per millisecond of simulated
// time: the event loop delivers each frame and the window renders it; the
// window's paint pacer reads the simulated clock, and its held-back paint
// runs when that clock reaches the time it is due, as its timer would. No
// line may wait longer than one refresh to be on screen.
class SimulatedTime {
public:
    explicit SimulatedTime(suite::PaintPacer& pacer) : pacer_(pacer) {
        pacer_.SetClock([this] { return now_; });
    }
    ~SimulatedTime() {
        pacer_.SetClock([] { return INT64_MAX / 2; });
    }

    // One more millisecond; the pacer's paint when it is due.
    void Tick() {
        ++now_;
        if (pacer_.Pending() && now_ >= pacer_.DueAt()) pacer_.Flush();
    }
    int64_t Now() const { return now_; }

private:
    suite::PaintPacer& pacer_;
    int64_t now_ = 0;
};

void FrameIntoALongPreviewThroughWindow(benchmark::State& state) {
    tqv::bench::WindowBenchRig rig;
    suite::LineListView* memo = tqv::bench::ShownModbusPreview(rig);
    if (memo == nullptr) {
        state.SkipWithError("the preview is not shown");
        return;
    }
    auto* pacer = rig.main().findChild<suite::PaintPacer*>();
    if (pacer == nullptr) {
        state.SkipWithError("the window has no paint pacer");
        return;
    }
    // Filled by the model alone, then rendered and painted before the timing.
    const auto refill = [&] {
        rig.model.SetView(nullptr);
        const uint32_t count = Refill(rig.model, state.range(0));
        rig.model.SetView(rig.view.get());
        rig.view->Changed();
        rig.Settle();
        pacer->Flush();
        return count;
    };
    uint32_t count = refill();
    SimulatedTime time(*pacer);
    int64_t waitingSince = -1;  // a line not yet on screen since then
    for (auto _ : state) {
        if (count >= MostLines(state.range(0))) {
            state.PauseTiming();
            count = refill();
            waitingSince = -1;
            state.ResumeTiming();
        }
        rig.sim.SendInput(rig.path, tqv::sim::Controller::kReportId, kModbusFrame);
        rig.Settle();
        time.Tick();
        const char* wrong = ModelWrong(rig.model, ++count);
        const int rows = memo->model()->rowCount();
        if (!wrong && (rows != static_cast<int>(count) || memo->RowsText(rows - 1, rows - 1) != kModbusLine))
            wrong = "the preview does not hold the frame";
        if (memo->RefreshPending()) {
            if (waitingSince < 0) waitingSince = time.Now();
            if (time.Now() - waitingSince > pacer->Interval()) wrong = "a line waited longer than one refresh";
        } else {
            waitingSince = -1;
            if (!wrong && memo->LastVisibleRow() != rows - 1) wrong = "the newest line is not in sight";
        }
        if (!wrong && tqv::bench::Shown(rig.main(), tqv::F1::EditMbusFrameCnt) != QString::number(count))
            wrong = "the counter does not show the count";
        if (wrong) {
            state.SkipWithError(wrong);
            break;
        }
    }
    state.counters["lines"] = static_cast<double>(count);
}
BENCHMARK(FrameIntoALongPreviewThroughWindow)->Arg(100)->Arg(100'000);

}  // namespace

SUITE_BENCHMARK_MAIN_WITH_QT()

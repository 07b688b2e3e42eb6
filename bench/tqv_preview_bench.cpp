// TQV's Modbus preview runs for hours: one more frame (reply 87 from the
// controller through the link to the model, then what the window is told)
// should cost the same whether the preview holds a hundred lines or a
// hundred thousand, in the model and in the shown memo. Only frames after
// which the preview holds one more line, the frame's, count.
#include "tqv_bench_rig.h"

#include <QTextBlock>

#include <vector>

namespace {

const std::vector<uint8_t> kFrame =
    tqv::proto::EncodeReply(tqv::proto::ModbusFrame{{0x01, 0x03, 0x00, 0x32, 0x00, 0x02, 0x65, 0xC4}});
const QString kLine = QStringLiteral("01  03  00  32  00  02  65  C4    ->>  Odczyt n rejestrow");

// What a window keeps: a copy of each control it rendered.
struct CopyingView : tqv::ConfiguratorView {
    explicit CopyingView(tqv::Configurator& model) : model_(model) {}
    void Changed() override { shown = model_.Form1[tqv::F1::MemoMbusTrans]; }
    tqv::Configurator& model_;
    tqv::Control shown;
};

// `lines` frames sent by the controller on its own, delivered by `drive`.
template <typename Rig, typename Drive>
void Fill(Rig& rig, int64_t lines, Drive drive) {
    for (int64_t i = 0; i < lines; ++i) rig.sim.SendInput(rig.path, tqv::sim::Controller::kReportId, kFrame);
    drive();
}

// Empty when the model's preview holds `count` lines, the last the frame's.
const char* ModelWrong(tqv::Configurator& model, uint32_t count) {
    const tqv::Control& memo = model.Form1[tqv::F1::MemoMbusTrans];
    if (model.ModbusFrameCount != count || memo.lineCount != count) return "the frame was not counted";
    if ((*memo.lines)[count - 1] != kLine) return "the preview does not show the frame";
    if (model.Form1[tqv::F1::EditMbusFrameCnt].text != QString::number(count))
        return "the counter does not show the count";
    return nullptr;
}

void FrameIntoALongPreview(benchmark::State& state) {
    tqv::bench::ModelRig rig;
    CopyingView view(rig.model);
    rig.model.SetView(&view);
    rig.model.PageControl1Change(tqv::Tab::TabSheet2);
    Fill(rig, state.range(0), [&] { rig.Drive(); });
    uint32_t count = rig.model.ModbusFrameCount;
    for (auto _ : state) {
        Fill(rig, 1, [&] { rig.Drive(); });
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

// The shown RS485 tab: the event loop delivers the frame, the memo gets its
// line and paints. The long preview is rendered once before the timing.
void FrameIntoALongPreviewThroughWindow(benchmark::State& state) {
    tqv::bench::WindowBenchRig rig;
    rig.model.PageControl1Change(tqv::Tab::TabSheet2);
    rig.Settle();
    rig.model.SetView(nullptr);
    Fill(rig, state.range(0), [&] { rig.Settle(); });
    rig.model.SetView(rig.view.get());
    rig.view->Changed();
    rig.Settle();
    const auto* memo = rig.main().findChild<QPlainTextEdit*>(QStringLiteral("MemoMbusTrans"));
    uint32_t count = rig.model.ModbusFrameCount;
    for (auto _ : state) {
        Fill(rig, 1, [&] { rig.Settle(); });
        const char* wrong = ModelWrong(rig.model, ++count);
        if (!wrong && (memo->blockCount() != static_cast<int>(count) || memo->document()->lastBlock().text() != kLine))
            wrong = "the memo does not show the frame";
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

int main(int argc, char** argv) { return tqv::bench::Main(argc, argv); }

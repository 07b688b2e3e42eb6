// TQV's Modbus preview runs for hours: one more frame (reply 87 through the
// model, then what the window is told) should cost the same whether the
// preview holds a hundred lines or a hundred thousand.
#include <benchmark/benchmark.h>

#include <vector>

#include "test_rig.h"
#include "tqv/core/configurator.h"
#include "tqv/proto/replies.h"

namespace {

// What a window keeps: a copy of each control it rendered.
struct CopyingView : tqv::ConfiguratorView {
    explicit CopyingView(tqv::Configurator*& model) : model_(model) {}
    void Changed() override {
        if (model_) shown = (*model_).Form1["MemoMbusTrans"];
    }
    tqv::Configurator*& model_;
    tqv::Control shown;
};

void FrameIntoALongPreview(benchmark::State& state) {
    tqv::testing::App();
    tqv::sim::TqvSim sim;
    tqv::Configurator* model = nullptr;
    CopyingView view(model);
    tqv::Configurator tqv(sim, &view);
    model = &tqv;
    const std::vector<uint8_t> frame =
        tqv::proto::EncodeReply(tqv::proto::ModbusFrame{{0x01, 0x03, 0x00, 0x32, 0x00, 0x02, 0x65, 0xC4}});
    for (int64_t i = 0; i < state.range(0); ++i) tqv.HidDataReceived(frame);
    for (auto _ : state) tqv.HidDataReceived(frame);
    state.counters["lines"] = static_cast<double>(tqv.ModbusFrameCount);
}
BENCHMARK(FrameIntoALongPreview)->Arg(100)->Arg(100'000);

}  // namespace

BENCHMARK_MAIN();

// One status report (97) through tqv::Configurator: decode, about twenty
// texts and colours on the model. It must stay far below the 200 ms poll.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "tqv/core/configurator.h"
#include "tqv/proto/replies.h"
#include "tqv/sim/controller.h"

namespace {

void StatusReply(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "tqv_status_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    tqv::sim::TqvSim sim;
    tqv::Configurator model(sim);
    model.DecimalSeparator = ",";
    model.ThousandsSeparator = " ";
    model.FormCreate(QStringLiteral("/tmp"));
    tqv::proto::StatusReport s{};
    s.position = 12345.678f;
    s.speed = -3.25f;
    s.ioBits = 0x55;
    s.driveState = 5;
    s.temperaturePlus25 = 60;
    s.analogInputMillivolts = 4567;
    s.supplyMillivolts = 24000;
    s.encoderCount = 123456;
    s.targetPosition = 20000.5f;
    s.profileTime = 1.5f;
    s.accelerationTime = 0.25f;
    s.accelerationDistance = 2.125f;
    const std::vector<uint8_t> reply = tqv::proto::EncodeReply(s);
    for (auto _ : state) {
        model.HidDataReceived(reply);
        benchmark::DoNotOptimize(model.Form1.controls);
    }
}
BENCHMARK(StatusReply)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

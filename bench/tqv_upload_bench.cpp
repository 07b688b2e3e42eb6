// A program of 300 commands uploaded to a simulated controller that asks for
// the next command at once: the host's own cost per command (one lookup and
// one report for each request), so that a controller asking once a
// millisecond sets the pace. Only uploads after which the controller holds
// the program count.
#include "tqv/core/configurator.h"
#include "tqv/sim/controller.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void BM_Upload300Commands(benchmark::State& state) {
    QTemporaryDir dir;
    QByteArray file;
    std::vector<compiler::ProgramCommand> program;
    for (int i = 0; i < tqv::proto::kMaxProgramCommands; ++i) {
        const compiler::ProgramCommand command{uint8_t(i % 36), uint8_t(i), 1, 2, 3, 4, 5, 6, 7, uint8_t(i >> 8)};
        program.push_back(command);
        const compiler::ProgramRecord record = compiler::MakeRecord(0, command);
        file.append(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
    }
    const QString path = dir.filePath(QStringLiteral("program_data.kqp"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) state.SkipWithError("no program file");
    out.close();

    tqv::sim::TqvSim sim;
    sim.autoDeliver = false;
    sim.recordWrites = false;
    tqv::Configurator tqv(sim);
    auto drive = [&sim] {
        while (sim.Pump() > 0 || !sim.Idle()) QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    };
    tqv.FormCreate(dir.path());
    tqv.Start();
    sim.PlugController("TQV962");
    drive();
    tqv.ProgramPath = path;
    tqv::sim::Controller* controller = sim.ControllerAt(sim.Listed().back().path);
    if (controller == nullptr) state.SkipWithError("no controller");

    Clock::duration spent{};
    uint64_t commands = 0;
    for (auto _ : state) {
        controller->state.program.clear();
        const auto begin = Clock::now();
        tqv.btn_SendProgClick();
        drive();
        spent += Clock::now() - begin;
        if (controller->state.program != program || tqv.ProgramUpload().Open()) {
            state.SkipWithError("the controller does not hold the program");
            break;
        }
        commands += program.size();
    }
    if (commands > 0)
        state.counters["host_us_per_command"] =
            std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(commands);
}
BENCHMARK(BM_Upload300Commands)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

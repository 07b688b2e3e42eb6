// A program of 300 commands uploaded to a simulated controller that asks for
// the next command at once: the host's own cost per command (one lookup and
// one report for each request), so that a controller asking once a
// millisecond sets the pace; by the model and through the shown windows,
// where every request also moves the progress window's bar. Only uploads
// after which the controller holds the program count.
#include "captions.h"
#include "tqv_bench_rig.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The program, and its file written into `folder`; false when it could
// not be written.
struct ProgramFile {
    explicit ProgramFile(const QString& folder) : path(folder + QStringLiteral("/program_data.kqp")) {
        QByteArray file;
        for (int i = 0; i < tqv::proto::kMaxProgramCommands; ++i) {
            const compiler::ProgramCommand command{uint8_t(i % 36), uint8_t(i), 1, 2, 3, 4, 5, 6, 7, uint8_t(i >> 8)};
            program.push_back(command);
            const compiler::ProgramRecord record = compiler::MakeRecord(0, command);
            file.append(reinterpret_cast<const char*>(record.data()), static_cast<qsizetype>(record.size()));
        }
        QFile out(path);
        written = out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
    }
    QString path;
    std::vector<compiler::ProgramCommand> program;
    bool written = false;
};

// The time of the uploads that delivered the program.
struct Tally {
    Clock::duration spent{};
    uint64_t commands = 0;
    void Report(benchmark::State& state) const {
        if (commands > 0)
            state.counters["host_us_per_command"] =
                std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(commands);
    }
};

// The model alone, every request delivered through the link by hand.
void BM_Upload300Commands(benchmark::State& state) {
    tqv::bench::ModelRig rig;
    const ProgramFile file(rig.dir.path());
    if (!file.written) state.SkipWithError("no program file");
    rig.model.SetProgramFile(suite::FsPath(file.path));
    Tally tally;
    for (auto _ : state) {
        rig.Controller().state.program.clear();
        const auto begin = Clock::now();
        rig.model.btn_SendProgClick();
        rig.Drive();
        tally.spent += Clock::now() - begin;
        if (rig.Controller().state.program != file.program || rig.model.ProgramUpload().Open()) {
            state.SkipWithError("the controller does not hold the program");
            break;
        }
        tally.commands += file.program.size();
    }
    tally.Report(state);
}
BENCHMARK(BM_Upload300Commands)->Unit(benchmark::kMillisecond);

// The shown main window on the tab "Program": its button starts the upload,
// the event loop delivers each request, the progress window renders every
// step until it offers OK.
void BM_Upload300CommandsThroughWindow(benchmark::State& state) {
    tqv::bench::WindowBenchRig rig;
    const ProgramFile file(rig.dir.path());
    if (!file.written) state.SkipWithError("no program file");
    rig.model.SetProgramFile(suite::FsPath(file.path));
    rig.model.PageControl1Change(tqv::Tab::TabSheet5);
    rig.Settle();
    auto& send = tqv::Find<QPushButton>(rig.main(), tqv::F1::btn_SendProg);
    QWidget& progress = *rig.forms.formProgress;
    auto& bar = tqv::Find<QProgressBar>(progress, tqv::FP::ProgressBar);
    auto& ok = tqv::Find<QPushButton>(progress, tqv::FP::BtnOK);
    const QString done =
        QString::fromStdString(tqv::texts::Ids(tqv::texts::Window::Main, 104, tqv::texts::Language::Polish));
    Tally tally;
    for (auto _ : state) {
        rig.Controller().state.program.clear();
        const auto begin = Clock::now();
        send.click();
        rig.Settle();
        tally.spent += Clock::now() - begin;
        const bool shown = progress.isVisible() && ok.isEnabled() && bar.value() == bar.maximum() &&
                           bar.maximum() == static_cast<int>(file.program.size()) &&
                           tqv::bench::Shown(progress, tqv::FP::Message) == done;
        if (rig.Controller().state.program != file.program || rig.model.ProgramUpload().Open() || !shown) {
            state.SkipWithError(shown ? "the controller does not hold the program"
                                      : "the progress window does not show the upload done");
            break;
        }
        tally.commands += file.program.size();
        ok.click();
        rig.Settle();
    }
    tally.Report(state);
}
BENCHMARK(BM_Upload300CommandsThroughWindow)->Unit(benchmark::kMillisecond);

}  // namespace

SUITE_BENCHMARK_MAIN_WITH_QT()

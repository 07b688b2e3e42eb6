// A 1 MiB firmware upload to a simulated bootloader that answers at once:
// the host's own cost per 32-byte block (build, write, reply, progress),
// once for the updater model pumped by hand and once through the program's
// path, the window with its rendering and the replies delivered by the event
// loop. Only uploads after which the bootloader holds the image count.
#include "bench_main.h"
#include "fenwoll_sim.h"
#include "image_fixture.h"
#include "main.h"
#include "updater.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The image file, the bootloader and the time counted so far.
class UploadRig {
public:
    UploadRig() {
        fenwoll::testing::WriteFile(file_, image_);
        sim.recordWrites = false;
        path_ = sim.AddBootloader();
    }

    const QString& File() const { return file_; }

    // True when the upload that just ended left the image in the bootloader
    // and was its only one since the last check.
    bool Delivered(const fenwoll::Updater& up) {
        const fenwoll::sim::BootloaderImage* boot = sim.Bootloader(path_);
        const bool ok = boot && !up.TransferRunning() && boot->finished && boot->finishReceived == finishes_ + 1 &&
                        boot->blocksReceived == blocks_ + up.state.SendBlockCount &&
                        std::equal(image_.begin(), image_.end(), boot->image.begin()) &&
                        up.view.memo.last().startsWith(QStringLiteral("Aktualizacja"));
        if (boot) {
            finishes_ = boot->finishReceived;
            blocks_ = boot->blocksReceived;
        }
        return ok;
    }

    void Count(Clock::duration spent, uint32_t blocks) {
        spent_ += spent;
        counted_ += blocks;
    }

    void Report(benchmark::State& state) const {
        state.counters["blocks_per_s"] = benchmark::Counter(static_cast<double>(counted_), benchmark::Counter::kIsRate);
        if (counted_ > 0)
            state.counters["host_us_per_block"] =
                std::chrono::duration<double, std::micro>(spent_).count() / static_cast<double>(counted_);
    }

    fenwoll::sim::FenwollSim sim;

private:
    std::vector<uint8_t> image_ = fenwoll::testing::MakeImage((1 << 20) - 1024);
    QTemporaryDir dir_;
    QString file_ = dir_.filePath("fw.bin");
    std::string path_;
    uint32_t finishes_ = 0, blocks_ = 0;
    Clock::duration spent_{};
    uint64_t counted_ = 0;
};

// The model alone, every reply pumped by hand.
void BM_Upload1MiB(benchmark::State& state) {
    UploadRig rig;
    rig.sim.autoDeliver = false;
    fenwoll::Updater up(rig.sim);
    up.HidUpdateDeviceChange();
    up.OpenFile(rig.File());
    for (auto _ : state) {
        const auto begin = Clock::now();
        up.StartUpdate();
        rig.sim.Pump();
        const auto spent = Clock::now() - begin;
        if (!rig.Delivered(up)) {
            state.SkipWithError("upload did not deliver the image");
            break;
        }
        rig.Count(spent, up.state.SendBlockCount);
        up.HidUpdateDeviceChange();  // the boot display offers Start again
    }
    rig.Report(state);
}
BENCHMARK(BM_Upload1MiB)->Unit(benchmark::kMillisecond);

// The shown window: its button starts the upload, the event loop delivers
// each reply and the window renders every change until the upload ends.
void BM_Upload1MiBThroughWindow(benchmark::State& state) {
    UploadRig rig;
    TForm1 form(rig.sim);
    form.OpenDialogFirmware = [&rig] { return rig.File(); };
    form.show();
    QEventLoop loop;
    QObject::connect(&form.Model(), &fenwoll::Updater::ViewChanged, &loop, [&] {
        if (!form.TransferRunning()) loop.quit();
    });
    auto settle = [&] {
        while (!rig.sim.Idle()) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    settle();
    form.Btn_OpenFileClick();
    if (!form.Model().view.startEnabled) state.SkipWithError("no bootloader linked");
    for (auto _ : state) {
        const auto begin = Clock::now();
        form.Btn_StartUpdateClick();
        if (form.TransferRunning()) loop.exec();  // a silent device ends it after the reply time-out
        const auto spent = Clock::now() - begin;
        if (!rig.Delivered(form.Model())) {
            state.SkipWithError("upload did not deliver the image");
            break;
        }
        rig.Count(spent, form.Model().state.SendBlockCount);
        rig.sim.NotifyChange();  // the boot display offers Start again
        settle();
    }
    rig.Report(state);
}
BENCHMARK(BM_Upload1MiBThroughWindow)->Unit(benchmark::kMillisecond);

}  // namespace

SUITE_BENCHMARK_MAIN_WITH_QT()

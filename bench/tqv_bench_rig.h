// What TQV's benchmarks share: a TQV962 on the simulated computer, connected
// either to the model alone (the benchmark delivers each queued reply the
// way the program's link does) or to the shown windows (the event loop
// delivers the replies and the windows render every change), and a main()
// with the offscreen QApplication.
#pragma once

#include "app_rig.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>

namespace tqv::bench {

// The model without windows, connected; nothing arrives until Drive().
struct ModelRig {
    ModelRig() {
        sim.autoDeliver = false;
        sim.recordWrites = false;
        model.DecimalSeparator = ",";
        model.ThousandsSeparator = "\u00A0";
        model.FormCreate(dir.path());
        model.Start();
        path = sim.AddController("TQV962");
        sim.NotifyChange();
        Drive();
    }

    // Every queued reply and device change through the link, and the
    // events they post, until nothing is left.
    void Drive() {
        for (int turn = 0; turn < 100000; ++turn) {
            const size_t ran = sim.Pump();
            QCoreApplication::sendPostedEvents();
            if (ran == 0 && sim.Idle()) break;
        }
    }

    sim::Controller& Controller() { return *sim.ControllerAt(path); }

    QTemporaryDir dir;
    sim::TqvSim sim;
    Configurator model{sim};
    std::string path;
};

// The shown windows bound to the model, connected; from here on the event
// loop delivers every reply.
struct WindowBenchRig : testing::Rig {
    WindowBenchRig() {
        sim.recordWrites = false;
        path = sim.AddController("TQV962");
        sim.NotifyChange();
        Drive();
        sim.autoDeliver = true;
    }

    // Runs the event loop until every queued reply was delivered and the
    // windows have rendered and painted what changed.
    void Settle() {
        while (!sim.Idle()) QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    sim::Controller& Controller() { return *sim.ControllerAt(path); }

    std::string path;
};

// The text a line edit, label or memo of `form` shows; "?" when there is
// no such control.
inline QString Shown(const QWidget& form, texts::ControlId auto control) {
    const std::string_view text = texts::NameOf(control);
    const QString name = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (const auto* edit = form.findChild<QLineEdit*>(name)) return edit->text();
    if (const auto* label = form.findChild<QLabel*>(name)) return label->text();
    if (const auto* memo = form.findChild<QPlainTextEdit*>(name)) return memo->toPlainText();
    return QStringLiteral("?");
}

// Offscreen unless a platform is asked for (QT_QPA_PLATFORM=xcb measures
// the windows under X).
inline int Main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tqv::bench

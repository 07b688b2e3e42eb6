// What TQV's window tests share: the model, the windows and their binding on
// a simulated computer whose events the test delivers.
#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "forms.h"
#include "main_view.h"
#include "tqv/core/configurator.h"
#include "tqv/sim/controller.h"
#include "widgets/scripted_dialogs.h"

namespace tqv::testing {

struct WindowRig {
    WindowRig() { sim.autoDeliver = false; }

    // Delivers every queued device event and reply, and the events they post.
    void Drive() {
        for (int turn = 0; turn < 1000; ++turn) {
            const size_t ran = sim.Pump();
            QCoreApplication::processEvents();
            if (ran == 0 && sim.Idle()) break;
        }
    }

    TForm1& main() { return *forms.form1; }

    QTemporaryDir dir;
    suite::ScriptedDialogs dialogs;
    sim::TqvSim sim;
    Configurator model{sim};
    Forms forms;
    std::unique_ptr<MainView> view;
    size_t seen = 0;  // writes already looked at
};

}  // namespace tqv::testing

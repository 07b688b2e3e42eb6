// The end-to-end rig of TQV's window tests: the model, the windows and the
// binding between them on a simulated computer with simulated controllers.
// Time and device events come in only when the test delivers them: the
// window's own timers run, but their ticks are held.
#pragma once

#include "forms.h"
#include "main_view.h"
#include "sim_drive.h"

#include "tqv/core/configurator.h"
#include "tqv/sim/controller.h"
#include "widgets/held_timers.h"
#include "widgets/scripted_dialogs.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

namespace tqv::testing {

inline const QColor kLightGreen(0xAF, 0xD8, 0x87);  // $0087D8AF
inline const QColor kRed(0xFD, 0x7C, 0x66);         // $00667CFD

inline QColor Background(const QLineEdit& edit) { return edit.palette().color(QPalette::Base); }

// The model, the windows and the binder on a simulated computer, not yet
// started: a test sets up what it needs first.
struct WindowRig {
    WindowRig() { sim.autoDeliver = false; }

    // Delivers every queued device event and reply, and the events they post.
    void Drive() { testing::Drive(sim); }

    // The command codes written since the last call.
    std::vector<uint8_t> Sent() { return SentSince(sim, seen); }

    TForm1& main() { return *forms.form1; }

    // The window's poll (`DataTimer`) and transfer clock: the test gives
    // each tick by hand (model.DataTimerTimer(), model.TransferTick()).
    suite::HeldTimers heldTimers{[](const QTimer& timer) {
        return timer.objectName() == QLatin1String("DataTimer") || timer.objectName() == QLatin1String("transferClock");
    }};
    QTemporaryDir dir;
    suite::ScriptedDialogs dialogs;
    sim::TqvSim sim;
    Configurator model{sim};
    Forms forms;
    std::unique_ptr<MainView> view;
    size_t seen = 0;  // writes already looked at
};

// Started with no controller; numbers with the decimal comma.
struct Rig : WindowRig {
    Rig() {
        view = std::make_unique<MainView>(model, forms, dialogs);
        model.DecimalSeparator = ",";
        model.ThousandsSeparator = "\u00A0";
        model.FormCreate(dir.path());
        forms.form1->show();
        model.Start();
        Drive();
    }
};

}  // namespace tqv::testing

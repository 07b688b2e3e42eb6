// What TQV's core tests share: the one QCoreApplication and a simulated
// computer whose queued events the test delivers.
#pragma once

#include <QCoreApplication>

#include <ostream>
#include <string>
#include <vector>

#include "tqv/proto/commands.h"
#include "tqv/sim/controller.h"
#include "tqv/texts/controls.h"

namespace tqv::texts {
// A control in a test's failure message: by its object name.
inline std::ostream& operator<<(std::ostream& out, F1 id) { return out << NameOf(id); }
}  // namespace tqv::texts

namespace tqv::testing {

inline QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "tqv_core_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A simulated backend that delivers only when told.
struct SimComputer {
    SimComputer() {
        App();
        sim.autoDeliver = false;
    }

    // Delivers every queued reply and device change until nothing is left.
    void Drive() {
        for (int turn = 0; turn < 1000; ++turn) {
            const size_t ran = sim.Pump();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (ran == 0 && sim.Idle()) break;
        }
    }

    // The devices listed as (product, openable, output report length).
    struct Dev {
        std::string product;
        bool openable = true;
        size_t outputLength = 65;
    };
    std::vector<std::string> List(const std::vector<Dev>& devices) {
        std::vector<std::string> paths;
        for (const Dev& d : devices) {
            hid::sim::DeviceSpec spec;
            spec.openable = d.openable;
            spec.outputLength = d.outputLength;
            paths.push_back(sim.AddController(d.product, {}, spec));
        }
        return paths;
    }

    // The commands written since `seen`, each cut to its length (the bytes
    // of the report behind it left out); `seen` moves on past them.
    std::vector<std::vector<uint8_t>> CommandsSince(size_t& seen) const {
        std::vector<std::vector<uint8_t>> commands;
        for (; seen < sim.writes.size(); ++seen) {
            const std::vector<uint8_t>& report = sim.writes[seen].report;  // the report id first
            const size_t length = proto::CommandLength(report.at(1)).value_or(report.size() - 1);
            commands.emplace_back(report.begin() + 1, report.begin() + 1 + static_cast<std::ptrdiff_t>(length));
        }
        return commands;
    }

    sim::TqvSim sim;
};

}  // namespace tqv::testing

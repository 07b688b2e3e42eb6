// What the end-to-end tests do with the simulated computer: deliver what is
// queued, and read the commands written since the last look.
#pragma once

#include <QCoreApplication>

#include <cstdint>
#include <vector>

#include "tqv/sim/controller.h"

namespace tqv::testing {

// Delivers every queued device event and reply, and the events they post.
inline void Drive(sim::TqvSim& sim) {
    for (int turn = 0; turn < 1000; ++turn) {
        const size_t ran = sim.Pump();
        QCoreApplication::processEvents();
        if (ran == 0 && sim.Idle()) break;
    }
}

// The command codes written since `seen`, which moves past them.
inline std::vector<uint8_t> SentSince(const sim::TqvSim& sim, size_t& seen) {
    std::vector<uint8_t> codes;
    for (size_t i = seen; i < sim.writes.size(); ++i) codes.push_back(sim.writes[i].report.at(1));
    seen = sim.writes.size();
    return codes;
}

}  // namespace tqv::testing

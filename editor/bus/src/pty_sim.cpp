#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "bus/sim.h"

namespace bus::sim {

PtySim::PtySim(int baud) : baud_(baud) {
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    slavePath_ = name;
    thread_ = std::thread([this] { Loop(); });
}

PtySim::~PtySim() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

void PtySim::Loop() {
    using Clock = std::chrono::steady_clock;
    // Wire time of n bytes at 10 bits per byte.
    const auto wire = [this](std::size_t n) {
        return std::chrono::nanoseconds(static_cast<int64_t>(n) * 10 * 1'000'000'000LL / baud_);
    };
    // Wake as close to the due time as the kernel allows: the default timer
    // slack (50 us) would add to every reply's wire time.
    prctl(PR_SET_TIMERSLACK, 1UL);
    uint8_t buf[512];
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        const auto arrived = Clock::now();
        std::vector<Bus::Reply> replies;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            replies = bus_.Receive(std::span<const uint8_t>(buf, static_cast<std::size_t>(n)));
        }
        // The request was written at once; on a real bus its bytes and then
        // the reply's bytes take their wire time before the reply is heard.
        auto due = arrived + wire(static_cast<std::size_t>(n));
        for (const auto& r : replies) {
            due += wire(r.bytes.size());
            std::this_thread::sleep_until(due);
            std::size_t off = 0;
            while (off < r.bytes.size() && !stop_) {
                const ssize_t w = write(master_, r.bytes.data() + off, r.bytes.size() - off);
                if (w <= 0) break;
                off += static_cast<std::size_t>(w);
            }
            replied_ += off;
        }
        answered_ += static_cast<uint64_t>(n);
    }
}

}  // namespace bus::sim

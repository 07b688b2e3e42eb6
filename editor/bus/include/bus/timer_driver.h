// The main window's two bus timers on a clock the caller moves: the tests and
// the fuzz target drive CFtdi through it instead of through QTimer (the
// window and the download benchmark run the QTimers of bus::LinkTimers).
//
// The timers follow the window's rules (bus::LinkTimers, link_timers.h):
//  - the poll (1 ms) starts and stops as CFtdi asks;
//  - the retry (100 ms) starts counting when it is switched on while stopped;
//    switched on while it runs it keeps its count (a request sent while the
//    retry runs does not delay the next tick); switched off it stops. As
//    CFtdi stops it on every reply, each request answered and followed by
//    the next starts a new count.
// A running timer fires at every whole interval after its start; in a
// millisecond in which both fire, the poll runs first. Ticks missed because
// a real clock jumped are not made up, as with QTimer.
//
// The driver learns of the switches from the view: a TimedView hands them
// on, other views call SetPollTimer/SetRetryTimer themselves.
#pragma once

#include <cstdint>
#include <functional>

#include "bus/bus_view.h"
#include "bus/ftdi.h"

namespace bus {

class TimerDriver;

// A view whose timer switches go to a TimerDriver; it also keeps them, as
// the window's timers would show them.
class TimedView : public BusView {
public:
    bool pollTimer = false;
    bool retryTimer = false;

    void SetPollTimer(bool on) override;
    void SetRetryTimer(bool on) override;

private:
    friend class TimerDriver;
    TimerDriver* driver_ = nullptr;
};

class TimerDriver {
public:
    static constexpr int64_t kPollIntervalMs = 1;
    static constexpr int64_t kRetryIntervalMs = CFtdi::kRetryIntervalMs;

    explicit TimerDriver(CFtdi& link) : link_(link) {}
    // Takes the timer switches of `view` from now on.
    TimerDriver(CFtdi& link, TimedView& view) : link_(link), view_(&view) { view.driver_ = this; }
    ~TimerDriver() {
        if (view_) view_->driver_ = nullptr;
    }
    TimerDriver(const TimerDriver&) = delete;
    TimerDriver& operator=(const TimerDriver&) = delete;

    // The switches, as the window handles BusView::SetPollTimer/SetRetryTimer.
    void SetPollTimer(bool on) { poll_ = on ? Started(kPollIntervalMs) : Timer{}; }
    void SetRetryTimer(bool on) {
        if (!on)
            retry_ = Timer{};
        else if (!retry_.running)
            retry_ = Started(kRetryIntervalMs);
    }
    bool PollRunning() const { return poll_.running; }
    bool RetryRunning() const { return retry_.running; }

    // Milliseconds since the driver was made.
    int64_t Now() const { return now_; }

    // Lets `ms` milliseconds pass one by one; eachMs (may be empty) runs
    // after the timers of each.
    void Advance(int64_t ms, const std::function<void()>& eachMs = {}) {
        for (int64_t i = 0; i < ms; ++i) {
            MoveTo(now_ + 1);
            if (eachMs) eachMs();
        }
    }
    // Lets milliseconds pass while `busy` holds, at most limitMs of them.
    // False when the limit was reached.
    bool AdvanceWhile(const std::function<bool()>& busy, int64_t limitMs, const std::function<void()>& eachMs = {}) {
        for (int64_t i = 0; i < limitMs; ++i) {
            if (!busy()) return true;
            Advance(1, eachMs);
        }
        return !busy();
    }
    // A real clock's reading (milliseconds from the same zero as Now):
    // whatever fell due since the last call fires once.
    void AdvanceTo(int64_t nowMs) {
        if (nowMs > now_) MoveTo(nowMs);
    }

private:
    struct Timer {
        bool running = false;
        int64_t interval = 0;
        int64_t next = 0;  // when it fires next
    };

    Timer Started(int64_t interval) const { return {true, interval, now_ + interval}; }

    void MoveTo(int64_t now) {
        now_ = now;
        if (Fires(poll_)) link_.UsbTimerTimer();
        // The poll may have stopped or restarted the retry.
        if (Fires(retry_)) link_.TimeoutTimerTimer();
    }
    // True when `t` fires now; schedules its next tick first, so that the
    // handler may stop or restart it.
    bool Fires(Timer& t) const {
        if (!t.running || t.next > now_) return false;
        t.next += t.interval;
        if (t.next <= now_) t.next = now_ + t.interval;
        return true;
    }

    CFtdi& link_;
    TimedView* view_ = nullptr;
    int64_t now_ = 0;
    Timer poll_, retry_;
};

inline void TimedView::SetPollTimer(bool on) {
    pollTimer = on;
    if (driver_) driver_->SetPollTimer(on);
}

inline void TimedView::SetRetryTimer(bool on) {
    retryTimer = on;
    if (driver_) driver_->SetRetryTimer(on);
}

}  // namespace bus

// The bus session of Pardex: the converter, the link (CFtdi), the module
// operations and the two timers that drive the link (UsbTimer, the 1 ms
// poll, and TimeoutTimer, the 100 ms retry, as QTimers by the rules of
// bus::LinkTimers), for the whole run. The program's context owns it; the
// main window attaches as the view that shows what happens and detaches
// when it goes. While no view is attached the events go nowhere; the timers
// are the session's own either way.
//
// The same two timers also run on a clock the tests move (TestClock, a
// bus::TimerDriver), so a test can let time pass without an event loop.
#pragma once

#include <QTimer>
#include <cstdint>

#include "bus/bus_view.h"
#include "bus/ftdi.h"
#include "bus/link_timers.h"
#include "bus/operations.h"
#include "bus/serial_link.h"
#include "bus/timer_driver.h"

namespace bus {

class BusSession : private BusView {
public:
    // link: the converter (not owned; a simulated bus in tests, a serial
    // link to a pseudo-terminal in the benchmark); nullptr for the serial
    // ports of the system.
    explicit BusSession(BusLink* link = nullptr);
    BusSession(const BusSession&) = delete;
    BusSession& operator=(const BusSession&) = delete;
    ~BusSession() override;

    // `view` shows the session's events from now on (one view at a time).
    void Attach(BusView& view) { view_ = &view; }
    // `view` goes: nothing is shown any more (another view stays attached).
    void Detach(const BusView& view) {
        if (view_ == &view) view_ = nullptr;
    }

    CFtdi& Link() { return ftdi_; }
    const CFtdi& Link() const { return ftdi_; }
    BusOperations& Ops() { return ops_; }
    const BusOperations& Ops() const { return ops_; }
    QTimer& PollTimer() { return poll_; }
    QTimer& RetryTimer() { return retry_; }
    // The timers on the tests' clock.
    TimerDriver& TestClock() { return testClock_; }

private:
    // BusView: the timers are the session's; the rest goes to the view.
    void Report(const BusEvent& event) override;
    void SetLinkUp(bool up) override;
    void SetPollTimer(bool on) override;
    void SetRetryTimer(bool on) override;
    void ShowFrame(int direction, std::span<const uint8_t> frame) override;
    void SetTxCount(uint32_t count) override;
    void SetRxCount(uint32_t count) override;
    void ShowPosition(float value) override;
    void MarkDistanceInvalid() override;

    BusView* view_ = nullptr;
    SerialBusLink serial_;
    BusLink& link_;
    CFtdi ftdi_;
    BusOperations ops_;
    QTimer poll_;
    QTimer retry_;
    LinkTimers timers_{ftdi_, poll_, retry_};
    TimerDriver testClock_{ftdi_};
};

}  // namespace bus

// The window's two bus timers as QTimer objects on the event loop: UsbTimer
// (the 1 ms poll) and TimeoutTimer (the 100 ms retry), switched by the rules
// that TimerDriver copies for the tests' clock (timer_driver.h). Besides the
// 1 ms poll, data the serial port reports is polled at once, so a reply is
// handled within microseconds.
//
// The main window and the download benchmark drive the link through it.
#pragma once

#include <QObject>

class QTimer;

namespace bus {

class CFtdi;
class SerialBusLink;

class LinkTimers {
public:
    // Connects the timers to the link and sets their intervals; they stay
    // stopped until the link asks for them.
    LinkTimers(CFtdi& link, QTimer& poll, QTimer& retry);
    LinkTimers(const LinkTimers&) = delete;
    LinkTimers& operator=(const LinkTimers&) = delete;

    // BusView::SetPollTimer / SetRetryTimer. A retry switched on while it
    // runs keeps its count; switched off it stops.
    void SetPollTimer(bool on);
    void SetRetryTimer(bool on);

    // From now on data arriving at `serial` runs a poll at once; data that
    // comes while a call of the link waits on the port is polled once that
    // call has returned (the link is never entered twice).
    void PollOnData(SerialBusLink& serial);

private:
    CFtdi& link_;
    QTimer& poll_;
    QTimer& retry_;
    QObject context_;  // receiver of the timers' and the port's calls
    bool pollQueued_ = false;
};

}  // namespace bus

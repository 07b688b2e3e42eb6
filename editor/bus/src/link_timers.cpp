/*
 * Lets two QTimers drive CFtdi: each timeout calls one of its timer methods, and the switch
 * methods start and stop the timers. Data arriving on the serial port also triggers a poll, so a
 * reply need not wait for the next tick.
 */
#include "bus/link_timers.h"

#include <QTimer>

#include "bus/ftdi.h"
#include "bus/serial_link.h"
#include "bus/timer_driver.h"

namespace bus {

LinkTimers::LinkTimers(CFtdi& link, QTimer& poll, QTimer& retry) : link_(link), poll_(poll), retry_(retry) {
    poll_.setInterval(static_cast<int>(TimerDriver::kPollIntervalMs));
    poll_.setTimerType(Qt::PreciseTimer);
    retry_.setInterval(static_cast<int>(TimerDriver::kRetryIntervalMs));
    QObject::connect(&poll_, &QTimer::timeout, &context_, [this] { link_.UsbTimerTimer(); });
    QObject::connect(&retry_, &QTimer::timeout, &context_, [this] { link_.TimeoutTimerTimer(); });
}

void LinkTimers::SetPollTimer(bool on) { on ? poll_.start() : poll_.stop(); }

// Calling start() on a running QTimer begins its interval again, so a running retry is left alone.
void LinkTimers::SetRetryTimer(bool on) {
    if (!on)
        retry_.stop();
    else if (!retry_.isActive())
        retry_.start();
}

void LinkTimers::PollOnData(SerialBusLink& serial) {
    serial.OnData([this] {
        if (!poll_.isActive()) return;
        // From the event loop: at once. From inside a call of the link (a
        // write waits on the port): once that call has returned.
        if (!link_.InCall()) {
            link_.UsbTimerTimer();
            return;
        }
        if (pollQueued_) return;
        pollQueued_ = true;
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                // Cleared before the poll, so that data arriving during it can queue another.
                pollQueued_ = false;
                if (poll_.isActive()) link_.UsbTimerTimer();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace bus

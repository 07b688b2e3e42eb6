// What the bus link and the module operations show. The main window
// implements it (status bar, message pane, module check boxes, transmission
// preview, timers); every method has an empty default. What happened is
// reported as typed events (bus/events.h); the window finds their texts in
// the bus text table.
#pragma once

#include <cstdint>
#include <span>

#include "bus/events.h"

namespace bus {

class BusView {
public:
    virtual ~BusView() = default;

    // Something happened on the link or in an operation.
    virtual void Report(const BusEvent& /*event*/) {}
    // Link state as the window keeps it; the connection settings (baud rate,
    // converter type) are editable only while the link is down.
    virtual void SetLinkUp(bool /*up*/) {}
    // The 1 ms poll timer and the 100 ms retry timer should run or stop.
    virtual void SetPollTimer(bool /*on*/) {}
    virtual void SetRetryTimer(bool /*on*/) {}

    // Transmission preview: a frame written (direction 1) or received
    // (direction 0), the two frame counters.
    virtual void ShowFrame(int /*direction*/, std::span<const uint8_t> /*frame*/) {}
    virtual void SetTxCount(uint32_t /*count*/) {}
    virtual void SetRxCount(uint32_t /*count*/) {}

    // A position report arrived.
    virtual void ShowPosition(float /*value*/) {}
    // The jog distance text is not a number.
    virtual void MarkDistanceInvalid() {}
};

}  // namespace bus

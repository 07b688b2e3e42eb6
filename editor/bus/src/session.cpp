/*
 * Joins the bus link, the protocol layers built on it and an optional view. Events, frames and
 * counts coming from below pass straight to view_ and are discarded while none is set, while timer
 * switches go to both timers_ and testClock_ so the two agree on what runs.
 */
#include "bus/session.h"

namespace bus {

// A null link selects the session's own serial_. The cast finds out whether a given link is a
// SerialBusLink too; one of another kind gets no data hookup.
BusSession::BusSession(BusLink* link) : link_(link ? *link : serial_), ftdi_(link_, *this), ops_(ftdi_, *this) {
    // A reply from a serial converter is handled when it comes, not at the next poll.
    if (auto* serial = link ? dynamic_cast<SerialBusLink*>(link) : &serial_) timers_.PollOnData(*serial);
}

BusSession::~BusSession() = default;

void BusSession::Report(const BusEvent& event) {
    if (view_) view_->Report(event);
}

void BusSession::SetLinkUp(bool up) {
    if (view_) view_->SetLinkUp(up);
}

void BusSession::SetPollTimer(bool on) {
    timers_.SetPollTimer(on);
    testClock_.SetPollTimer(on);
}

void BusSession::SetRetryTimer(bool on) {
    timers_.SetRetryTimer(on);
    testClock_.SetRetryTimer(on);
}

void BusSession::ShowFrame(int direction, std::span<const uint8_t> frame) {
    if (view_) view_->ShowFrame(direction, frame);
}

void BusSession::SetTxCount(uint32_t count) {
    if (view_) view_->SetTxCount(count);
}

void BusSession::SetRxCount(uint32_t count) {
    if (view_) view_->SetRxCount(count);
}

void BusSession::ShowPosition(float value) {
    if (view_) view_->ShowPosition(value);
}

void BusSession::MarkDistanceInvalid() {
    if (view_) view_->MarkDistanceInvalid();
}

}  // namespace bus

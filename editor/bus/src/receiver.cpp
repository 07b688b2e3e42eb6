#include "bus/receiver.h"

namespace bus {

void FrameReceiver::Reset() {
    state_ = 0;
    count_ = 0;
    expected_ = 0;
}

FrameReceiver::Result FrameReceiver::Feed(uint8_t byte) {
    if (state_ < 3) {
        if (byte != 0xFF) {
            Reset();
            return Result::Pending;
        }
        if (state_ == 0) expected_ = 0;  // a new frame starts
        buf_[count_++] = byte;
        ++state_;
        return Result::Pending;
    }

    // Collecting. count_ < expected_ <= kMaxFrameLength once the length is
    // known, and count_ < 5 before, so the store always fits.
    buf_[count_++] = byte;
    if (count_ == 5) {
        expected_ = byte;
        if (expected_ < kFrameOverhead || expected_ > kMaxFrameLength) {
            Reset();
            return Result::Dropped;
        }
        return Result::Pending;
    }
    if (count_ < 5 || count_ < expected_) return Result::Pending;

    const std::size_t n = expected_;
    Reset();
    if (!FrameValid(std::span<const uint8_t>(buf_.data(), n))) return Result::Dropped;
    frameLength_ = n;
    return Result::Frame;
}

}  // namespace bus

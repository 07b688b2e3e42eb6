// Receive state machine of the bus link: bytes in, whole frames out.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "bus/frame.h"

namespace bus {

class FrameReceiver {
public:
    enum class Result { Pending, Frame, Dropped };

    // One byte. Returns Frame when a complete frame with a good preamble and
    // sum has just been received (read it with Frame()), Dropped when a frame
    // was just discarded (bad length or sum), else Pending.
    //
    // States 0..2 hunt for the FF FF FF preamble; a byte other than FF
    // restarts the hunt and is not taken as the start of a new preamble.
    // State 3 collects: byte 4 declares the total length, which must lie
    // within 8..64 or the frame is dropped at once.
    Result Feed(uint8_t byte);

    // The frame last reported as Frame; valid until the next Feed.
    std::span<const uint8_t> Frame() const { return {buf_.data(), frameLength_}; }

    int State() const { return state_; }
    void Reset();

private:
    std::array<uint8_t, kMaxFrameLength> buf_{};
    std::size_t count_ = 0;
    std::size_t expected_ = 0;
    std::size_t frameLength_ = 0;
    int state_ = 0;
};

}  // namespace bus

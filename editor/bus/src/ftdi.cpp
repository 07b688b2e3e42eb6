/*
 * Opens the converter, sends frames, repeats an unanswered request and hands received frames to
 * the sink. The poll timer drives UsbTimerTimer, which reads the waiting bytes into ReceiveByte;
 * the retry timer drives TimeoutTimerTimer, which resends txFrame_ until the sink stops it on a
 * reply or the tick limit is reached. Only one request is held at a time. The sink may send frames
 * or lose the link inside its callbacks, so the link's own state is settled before they are
 * called.
 */
#include "bus/ftdi.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bus {

namespace {
int BaudRateOfIndex(int index) {
    static constexpr std::array<int, 5> kRates{9600, 19200, 38400, 57600, 115200};
    return index >= 0 && index < 5 ? kRates[static_cast<std::size_t>(index)] : 0;
}
}  // namespace

CFtdi::CFtdi(BusLink& link, BusView& view) : link_(link), view_(view) {}

CFtdi::~CFtdi() {
    if (connected_) link_.Close();
}

void CFtdi::SetPoll(bool on) {
    if (pollActive_ == on) return;
    pollActive_ = on;
    view_.SetPollTimer(on);
}

// Only a change reaches the view, so a request sent while the retry runs does not restart the
// timer.
void CFtdi::SetRetry(bool on) {
    if (retryActive_ == on) return;
    retryActive_ = on;
    view_.SetRetryTimer(on);
}

void CFtdi::StopRetry() {
    waiting_ = false;
    SetRetry(false);
}

void CFtdi::AwaitLateReplies() {
    if (!connected_) return;
    // The last send went out on the tick that counted RetryCount; the
    // timer keeps that phase. Stopped, it counts afresh from now, which
    // only waits longer.
    if (!retryActive_) retryCount_ = 0;
    // Counted from the tick already reached: after 2 resends the wait ends at tick 2 plus the
    // bound in whole intervals.
    waitEndTick_ = static_cast<uint8_t>(retryCount_ + kLateReplyBoundMs / kRetryIntervalMs);
    waiting_ = true;
    SetRetry(true);
}

void CFtdi::Connect(const ConnectionSettings& settings) {
    const CallScope call(depth_);
    if (connected_) return;
    if (link_.DeviceCount() <= 0) {
        view_.Report(event::NoConverter{});
        view_.SetLinkUp(false);
        return;
    }
    const char* description = settings.makerConverter ? kMakerConverterDescription : kPlainConverterDescription;
    bool ok = link_.Open(description);
    if (ok) {
        // An index outside the list leaves the converter's rate unchanged.
        const int baud = BaudRateOfIndex(settings.baudIndex);
        // The first step that fails skips the rest, and the converter is closed again rather than
        // left open half set up.
        ok = (baud == 0 || link_.SetBaudRate(baud)) && link_.SetDataCharacteristics() && link_.SetNoFlowControl() &&
             link_.Purge();
        if (!ok) link_.Close();
    }
    if (!ok) {
        Down(event::DownCause::OpenFailed);
        return;
    }
    connected_ = true;
    receiver_.Reset();
    view_.SetLinkUp(true);
    SetPoll(true);
    view_.Report(event::LinkUp{});
}

void CFtdi::CloseDevice() {
    SetPoll(false);
    StopRetry();
    link_.Close();
    connected_ = false;
    receiver_.Reset();
}

void CFtdi::Disconnect() {
    const CallScope call(depth_);
    if (!connected_) return;
    CloseDevice();
    Down(event::DownCause::User);
    if (sink_) sink_->OnLinkDown();
}

void CFtdi::Down(event::DownCause cause) {
    view_.Report(event::LinkDown{cause});
    view_.SetLinkUp(false);
}

void CFtdi::LinkLost() {
    // CloseDevice clears connected_ before the sink is told, so a nested failure ends here and one
    // loss is reported once.
    if (!connected_) return;
    CloseDevice();
    Down(event::DownCause::Lost);
    if (sink_) sink_->OnLinkDown();
}

bool CFtdi::WriteBytes(std::span<const uint8_t> bytes) {
    if (!connected_) return false;
    const bool ok = link_.Write(bytes);
    // A failed write is counted and shown like any other.
    txFrameCount_ = NextFrameCount(txFrameCount_);
    // While a received frame is being handled, the bytes are copied and ReceiveByte shows them
    // later, when the caller's buffer may be gone.
    if (writtenInStep_ && bytes.size() <= kMaxFrameLength) {
        WrittenInStep& w = writtenInStep_->emplace_back();
        w.count = txFrameCount_;
        w.length = bytes.size();
        std::copy(bytes.begin(), bytes.end(), w.bytes.begin());
    } else {
        view_.SetTxCount(txFrameCount_);
        view_.ShowFrame(1, bytes);
    }
    // This runs the sink's OnLinkDown before the caller sees the false result.
    if (!ok) LinkLost();
    return ok;
}

bool CFtdi::SendFrame(uint8_t function, uint8_t address, std::span<const uint8_t> data, bool expectReply) {
    const CallScope call(depth_);
    if (!connected_) {
        Down(event::DownCause::NotConnected);
        return false;
    }
    const Bytes frame = BuildFrame(address, function, data);
    std::size_t waiting = 0;
    if (!link_.Status(waiting)) {
        LinkLost();
        return false;
    }
    const bool request = expectReply && address != kBroadcastAddress;
    // A frame that expects no reply leaves txFrame_ and the count alone, so a request still
    // waiting is resent unchanged.
    if (!request) return WriteBytes(frame);

    std::copy(frame.begin(), frame.end(), txFrame_.begin());
    txLength_ = frame.size();
    waiting_ = false;
    lastAddress_ = address;
    retryCount_ = 0;
    // After a failed write the link is already closed, and the retry must stay off.
    if (!WriteBytes(frame)) return false;
    SetRetry(true);
    return true;
}

void CFtdi::UsbTimerTimer() {
    const CallScope call(depth_);
    if (!connected_) return;
    std::size_t waiting = 0;
    if (!link_.Status(waiting)) {
        LinkLost();
        return;
    }
    view_.Report(event::LinkUp{});

    std::array<uint8_t, 256> buf{};
    // Reads in blocks of the buffer's size: 600 waiting bytes are asked for as 256, 256 and 88.
    while (waiting > 0 && connected_) {
        std::size_t got = 0;
        const std::size_t want = std::min(waiting, buf.size());
        if (!link_.Read(std::span<uint8_t>(buf.data(), want), got)) {
            LinkLost();
            return;
        }
        // A read that yields nothing does not shrink waiting, so the loop could go on without end.
        if (got == 0) break;
        got = std::min(got, want);
        waiting -= got;
        // A frame step may take the link down; stop feeding then.
        for (std::size_t i = 0; i < got && connected_; ++i) ReceiveByte(buf[i]);
    }
}

void CFtdi::ReceiveByte(uint8_t byte) {
    if (receiver_.Feed(byte) != FrameReceiver::Result::Frame) return;
    const auto in = receiver_.Frame();
    std::array<uint8_t, kMaxFrameLength> copy{};
    // The step below may close the link, which resets receiver_, so the frame is kept in a copy.
    std::copy(in.begin(), in.end(), copy.begin());
    const std::span<const uint8_t> frame(copy.data(), in.size());
    rxFrameCount_ = NextFrameCount(rxFrameCount_);
    const uint32_t rxCount = rxFrameCount_;
    // The frame step first: the request it sends goes out before the window
    // shows anything. Then this frame is shown, then what the step wrote, so
    // the transmission preview keeps the order of the wire.
    std::vector<WrittenInStep> written;
    std::vector<WrittenInStep>* outer = std::exchange(writtenInStep_, &written);
    if (sink_) sink_->OnFrame(frame);
    writtenInStep_ = outer;
    view_.SetRxCount(rxCount);
    view_.ShowFrame(0, frame);
    for (const WrittenInStep& w : written) {
        view_.SetTxCount(w.count);
        view_.ShowFrame(1, std::span<const uint8_t>(w.bytes.data(), w.length));
    }
}

void CFtdi::TimeoutTimerTimer() {
    const CallScope call(depth_);
    if (!retryActive_) return;
    if (!connected_) {
        StopRetry();
        return;
    }
    // The request itself went out at count 0. Ticks 1 to kGiveUpTick - 1 resend it and tick
    // kGiveUpTick gives up, so it is sent at most kGiveUpTick times.
    ++retryCount_;
    if (waiting_) {
        if (retryCount_ < waitEndTick_) return;
        StopRetry();
        if (sink_) sink_->OnWaitOver();
        return;
    }
    if (retryCount_ >= kGiveUpTick) {
        // Switched off before the callback: the sink may send its next request there, which must
        // start the timer for a full interval and keep it running.
        SetRetry(false);
        if (sink_) sink_->OnGiveUp(lastAddress_);
        return;
    }
    view_.Report(event::Resending{retryCount_});
    WriteBytes(std::span<const uint8_t>(txFrame_.data(), txLength_));
}

}  // namespace bus

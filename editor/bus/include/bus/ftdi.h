// CFtdi: the RS485 link of the editor. It owns the converter, the receive
// state machine, the last request sent (kept for resends), the retry
// counter and the frame counters.
//
// Time comes from the caller: UsbTimerTimer is the 1 ms poll and
// TimeoutTimerTimer the 100 ms retry tick; the window's timers call them
// while BusView::SetPollTimer / SetRetryTimer say they should run.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bus/bus_view.h"
#include "bus/frame.h"
#include "bus/link.h"
#include "bus/receiver.h"

namespace bus {

// Receives what the link hears; the module operations implement it.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // A complete frame with a good preamble and sum.
    virtual void OnFrame(std::span<const uint8_t> frame) = 0;
    // The request to `address` went out four times without its reply.
    virtual void OnGiveUp(uint8_t address) = 0;
    // The link went down (disconnect, device error).
    virtual void OnLinkDown() = 0;
    // A wait armed by CFtdi::AwaitLateReplies is over.
    virtual void OnWaitOver() {}
};

// The connection settings: the maker's converter (else a plain converter
// port) and the baud-rate list index 0..4.
struct ConnectionSettings {
    bool makerConverter = false;
    int baudIndex = 0;
};

// Product descriptions of the two converters.
inline constexpr const char* kMakerConverterDescription = "VodOvEd485";
inline constexpr const char* kPlainConverterDescription = "FT232R USB UART";

class CFtdi {
public:
    static constexpr uint8_t kGiveUpTick = 4;  // first send + three resends
    static constexpr int kRetryIntervalMs = 100;
    // The longest round trip (request there, reply back) the link allows
    // for. Replies carry no sequence number, so a late reply to an earlier
    // send of a request cannot be told from the reply to the next request;
    // after a resent request is answered the link waits for the other sends'
    // replies until this long after the last send (AwaitLateReplies). The
    // download is exact for every module whose round trip stays within it.
    static constexpr int kLateReplyBoundMs = 3 * kRetryIntervalMs;

    CFtdi(BusLink& link, BusView& view);
    CFtdi(const CFtdi&) = delete;
    CFtdi& operator=(const CFtdi&) = delete;
    ~CFtdi();

    void SetSink(FrameSink* sink) { sink_ = sink; }

    // Opens and configures the converter; the link is up only when every
    // step succeeded. Does nothing while connected.
    void Connect(const ConnectionSettings& settings);
    // Closes the converter and stops both timers. Does nothing while down.
    void Disconnect();
    bool Connected() const { return connected_; }

    // Builds and writes one frame. A frame to a module address is kept for
    // resends and arms the retry once it was written; a broadcast (address
    // 20) or a frame sent with expectReply false leaves the kept frame and
    // the retry alone. False when nothing went out (link down or failed).
    bool SendFrame(uint8_t function, uint8_t address, std::span<const uint8_t> data, bool expectReply = true);
    // The awaited reply arrived (or the wait is abandoned).
    void StopRetry();
    // The request was answered after RetryCount() resends: the retry timer
    // runs on without resending until kLateReplyBoundMs after the last send,
    // then FrameSink::OnWaitOver. A request sent, StopRetry or the link
    // going down ends the wait without that call.
    void AwaitLateReplies();
    bool Waiting() const { return waiting_; }

    // Timer handlers.
    void UsbTimerTimer();
    void TimeoutTimerTimer();

    // A call of this link is under way (the converter may report data from
    // inside it): a poll must wait until it returns.
    bool InCall() const { return depth_ > 0; }
    bool PollActive() const { return pollActive_; }
    bool RetryActive() const { return retryActive_; }
    uint8_t RetryCount() const { return retryCount_; }
    uint8_t LastAddress() const { return lastAddress_; }
    uint32_t TxFrameCount() const { return txFrameCount_; }
    uint32_t RxFrameCount() const { return rxFrameCount_; }
    // For tests of the counter wrap.
    void SetFrameCounts(uint32_t tx, uint32_t rx) {
        txFrameCount_ = tx;
        rxFrameCount_ = rx;
    }

private:
    struct CallScope {
        explicit CallScope(int& d) : depth(d) { ++depth; }
        ~CallScope() { --depth; }
        int& depth;
    };

    // Frames written during a frame step, shown once the step is over.
    struct WrittenInStep {
        uint32_t count;  // TxFrameCount after it
        std::array<uint8_t, kMaxFrameLength> bytes;
        std::size_t length;
    };

    bool WriteBytes(std::span<const uint8_t> bytes);
    void ReceiveByte(uint8_t byte);
    // The link is down for `cause`: reported, and the window told.
    void Down(event::DownCause cause);
    void LinkLost();
    void CloseDevice();
    void SetPoll(bool on);
    void SetRetry(bool on);

    BusLink& link_;
    BusView& view_;
    FrameSink* sink_ = nullptr;
    FrameReceiver receiver_;

    bool connected_ = false;
    bool pollActive_ = false;
    bool retryActive_ = false;
    bool waiting_ = false;     // the retry timer runs for AwaitLateReplies
    uint8_t waitEndTick_ = 0;  // the RetryCount at which that wait is over
    int depth_ = 0;            // calls of the link under way
    uint8_t retryCount_ = 0;
    uint8_t lastAddress_ = 0;
    std::array<uint8_t, kMaxFrameLength> txFrame_{};
    std::size_t txLength_ = 0;
    uint32_t txFrameCount_ = 0;
    uint32_t rxFrameCount_ = 0;
    std::vector<WrittenInStep>* writtenInStep_ = nullptr;  // while a frame step runs
};

}  // namespace bus

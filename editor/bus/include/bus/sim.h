// A simulated RS485 bus of axis modules, for tests and benchmarks.
//
// The modules decode and encode frames with their own small codec, not the
// link's, so a fault in one cannot hide in the other. SimBus is an
// in-process converter: replies appear on a later poll, never inside Write.
// PtySim runs the same modules behind a pseudo-terminal so the real serial
// backend can be driven end to end.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "bus/link.h"

namespace bus::sim {

using Bytes = std::vector<uint8_t>;

// One module on the simulated bus.
struct Module {
    bool present = false;
    uint8_t address = 0;
    // Program download.
    bool started = false;
    uint32_t declaredCount = 0;
    std::map<uint32_t, std::array<uint8_t, 11>> records;
    int startCount = 0;  // start-of-programming frames seen
    int recordFrames = 0;
    // Run state after run (1), pause (2), end (3) broadcasts; 0 none.
    int runState = 0;
    // Position reports: position, and reports left in the current series.
    float position = 0;
    int reportsLeft = 0;
    int frames = 0;  // frames addressed to this module and understood

    // The downloaded records in index order (what the module holds).
    std::vector<std::array<uint8_t, 11>> Program() const;
};

// The modules and their fault switches; turns request bytes into reply bytes.
class Bus {
public:
    static constexpr int kReportsPerSeries = 3;

    Bus();

    Module& At(int slot) { return modules_[static_cast<std::size_t>(slot)]; }
    // Marks modules present at their slot addresses.
    void SetPresent(std::initializer_list<int> slots);

    // Fault switches; each counts down as it acts on a request or reply.
    int dropRequests = 0;      // the modules never see the next N requests
    int dropReplies = 0;       // the next N replies are lost
    int duplicateReplies = 0;  // the next N replies arrive twice
    int corruptReplies = 0;    // one byte of each of the next N replies is changed
    Bytes prefixNextReply;     // sent just before the next reply (garbage, extra FF)
    int delayReplies = 0;      // the next N replies are held back (SimBus: delayPolls)

    // Feeds bytes written by the host; returns the replies (already faulted).
    // Replies of delayed requests carry delayed = true.
    struct Reply {
        Bytes bytes;
        bool delayed = false;
    };
    std::vector<Reply> Receive(std::span<const uint8_t> bytes);

    // Every well-formed request seen, in order (before dropRequests).
    std::vector<Bytes> requests;

    // The modules' own codec.
    static Bytes Encode(uint8_t address, uint8_t function, std::span<const uint8_t> data);

private:
    void Handle(const Bytes& frame, std::vector<Reply>& out);
    void Answer(uint8_t address, uint8_t function, std::span<const uint8_t> data, std::vector<Reply>& out);
    Bytes PositionReport(Module& m);

    std::array<Module, 16> modules_;
    Bytes pending_;  // bytes of a request not yet complete
};

// In-process converter with the simulated modules behind it.
class SimBus : public BusLink {
public:
    Bus bus;

    // Converter side.
    int devices = 1;
    std::string description = "FT232R USB UART";
    int failAtStep = 0;       // 1 open, 2 baud, 3 data, 4 flow, 5 purge fail
    bool portError = false;   // status, read and write fail
    bool failWrites = false;  // only writes fail
    int failStatus = 0;       // the next N status queries fail
    std::size_t chunk = 0;    // bytes readable per poll (0: all)
    int delayPolls = 30;      // how long a delayed request or reply is held
    int delayRequests = 0;    // the next N requests written reach the modules delayPolls later

    // The clock of the delays and of Inject: the caller's milliseconds when
    // set (a test clock), else the polls counted.
    std::function<int64_t()> clock;
    // Faults of each frame on its own (random sweeps): asked once for each
    // request written (request true) and for each reply the modules make. A
    // lost frame never arrives; a delayed one arrives `delay` later on the
    // clock above, and frames sent after it may overtake it.
    struct Fate {
        bool lost = false;
        int64_t delay = 0;
    };
    std::function<Fate(bool request)> fate;

    // Bytes that arrive from the bus on the next poll (stray frames, garbage).
    void Inject(std::span<const uint8_t> bytes);
    void InjectFrame(uint8_t address, uint8_t function, std::span<const uint8_t> data);
    void SendMessage(uint8_t address, const std::string& cp1250Text);

    // What the host wrote, frame by frame (one entry per Write call).
    std::vector<Bytes> written;
    bool open = false;
    int baud = 0;
    int purges = 0;

    // BusLink
    int DeviceCount() override { return devices; }
    bool Open(const std::string& desc) override;
    bool SetBaudRate(int rate) override;
    bool SetDataCharacteristics() override { return failAtStep != 3; }
    bool SetNoFlowControl() override { return failAtStep != 4; }
    bool Purge() override;
    bool Status(std::size_t& rxWaiting) override;
    bool Read(std::span<uint8_t> out, std::size_t& got) override;
    bool Write(std::span<const uint8_t> bytes) override;
    void Close() override;

private:
    struct Held {
        Bytes bytes;
        int64_t readyAt;  // on Now()
    };
    int64_t Now() const { return clock ? clock() : polls_; }

    int64_t polls_ = 0;
    std::deque<Held> inbound_;  // requests written, not yet seen by the modules
    std::deque<Held> held_;     // replies on their way
    std::deque<uint8_t> rx_;    // readable now
};

// The simulated modules behind a pseudo-terminal. The host opens SlavePath()
// as a serial port; a thread answers on the master side, holding each reply
// back for the time the request and the reply take on the wire at `baud`
// (10 bits per byte), so the bus runs no faster than a real one.
class PtySim {
public:
    explicit PtySim(int baud);
    ~PtySim();
    PtySim(const PtySim&) = delete;
    PtySim& operator=(const PtySim&) = delete;

    bool Ok() const { return master_ >= 0; }
    const std::string& SlavePath() const { return slavePath_; }

    // Access the modules while the thread is paused between requests.
    template <typename F>
    auto WithBus(F f) {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(bus_);
    }

    // What the thread has done so far, for a test that moves the host's
    // clock only while the modules owe it nothing: the bytes read from the
    // host and answered (every reply to them written), and the reply bytes
    // written. Both only grow; `replied` covers at least the replies to the
    // bytes counted in `answered`.
    struct Progress {
        uint64_t answered = 0;
        uint64_t replied = 0;
    };
    Progress Done() const { return {answered_.load(), replied_.load()}; }

private:
    void Loop();

    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    int baud_;
    std::mutex mutex_;
    Bus bus_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> answered_{0};
    std::atomic<uint64_t> replied_{0};
    std::thread thread_;
};

}  // namespace bus::sim

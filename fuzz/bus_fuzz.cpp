// The RS485 bus receive path with the module operations around it: the
// converter hands over the fuzz bytes in chunks of any size while the input
// also decides the user's commands, the timer ticks and the converter's
// faults.
//
// The input is a script read from the front: an opcode byte, then its
// operands. What it checks besides the sanitizers:
//  - nothing is read from or written to a converter that is not open, and
//    every written frame is well formed;
//  - the link, the operations and the view agree: no timer runs and no
//    operation stays busy while the link is down; the window's link state
//    and counters follow CFtdi's;
//  - every frame shown as received is whole and has a good sum;
//  - a download never points past the records of its module;
//  - once the user disconnects, no command writes anything.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "bus/bus_texts.h"
#include "bus/operations.h"
#include "bus/timer_driver.h"
#include "compiler/output.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The fuzz input, consumed from the front; zeros once it is used up.
class Script {
public:
    Script(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return size_ == 0; }
    uint8_t Byte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    std::span<const uint8_t> Take(std::size_t n) {
        n = std::min(n, size_);
        const std::span<const uint8_t> out(data_, n);
        data_ += n;
        size_ -= n;
        return out;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
};

bool TakeFlag(bool& flag) {
    const bool was = flag;
    flag = false;
    return was;
}

// A converter whose receive queue holds what the script put there.
class FuzzLink : public bus::BusLink {
public:
    std::deque<uint8_t> rx;
    bool open = false;
    int devices = 1;
    std::size_t chunk = 256;    // most bytes one Read hands over
    std::size_t overstate = 0;  // Status claims this many bytes more than there are
    bool failOpen = false, failConfig = false, failStatus = false, failRead = false, failWrite = false;
    std::size_t writes = 0;
    bus::Bytes lastWritten;

    int DeviceCount() override { return devices; }
    bool Open(const std::string& description) override {
        Require(!open);
        Require(description == bus::kMakerConverterDescription || description == bus::kPlainConverterDescription);
        if (TakeFlag(failOpen)) return false;
        open = true;
        rx.clear();
        return true;
    }
    bool SetBaudRate(int baud) override {
        Require(open);
        Require(baud == 9600 || baud == 19200 || baud == 38400 || baud == 57600 || baud == 115200);
        return !TakeFlag(failConfig);
    }
    bool SetDataCharacteristics() override { return Configure(); }
    bool SetNoFlowControl() override { return Configure(); }
    bool Purge() override {
        if (!Configure()) return false;
        rx.clear();
        return true;
    }
    bool Status(std::size_t& rxWaiting) override {
        Require(open);
        if (TakeFlag(failStatus)) return false;
        rxWaiting = rx.size() + overstate;
        return true;
    }
    bool Read(std::span<uint8_t> out, std::size_t& got) override {
        Require(open);
        if (TakeFlag(failRead)) return false;
        got = std::min({out.size(), chunk, rx.size()});
        std::copy_n(rx.begin(), got, out.begin());
        rx.erase(rx.begin(), rx.begin() + static_cast<std::ptrdiff_t>(got));
        return true;
    }
    bool Write(std::span<const uint8_t> bytes) override {
        Require(open);
        Require(bus::FrameValid(bytes));
        ++writes;
        lastWritten.assign(bytes.begin(), bytes.end());
        return !TakeFlag(failWrite);
    }
    void Close() override { open = false; }

private:
    bool Configure() {
        Require(open);
        return !TakeFlag(failConfig);
    }
};

// The window as far as the checks need it.
class CheckingView : public bus::TimedView {
public:
    bool linkUp = false;
    uint32_t txCount = 0, rxCount = 0;

    void SetLinkUp(bool up) override { linkUp = up; }
    void SetTxCount(uint32_t count) override { txCount = count; }
    void SetRxCount(uint32_t count) override { rxCount = count; }
    void ShowFrame(int direction, std::span<const uint8_t> frame) override {
        Require(direction == 0 || direction == 1);
        Require(bus::FrameValid(frame));
        (void)bus::PreviewLine(frame);
    }
    // Each event goes through the text table as in the window. With
    // BUS_FUZZ_TRACE set, the texts the window would show are printed (to
    // see what a corpus file does).
    void Report(const bus::BusEvent& event) override {
        for (const bus::Shown& s : bus::TextsOf(event)) {
            switch (s.place) {
            case bus::Place::Box:
            case bus::Place::Notice:
                Require(!s.caption.empty() && !s.text.empty());
                Trace("box", s.caption + ": " + s.text);
                break;
            case bus::Place::PaneLine:
                Trace("pane", s.text);
                break;
            case bus::Place::ReplacePaneLine:
                Trace("pane~", s.text);
                break;
            case bus::Place::ModuleMessage:
                Trace("module", s.text);
                break;
            case bus::Place::StatusPanel: {
                Require(s.panel >= 0 && s.panel < 4);
                std::string& shown = panels_[static_cast<std::size_t>(s.panel)];
                if (shown != s.text) Trace(("panel " + std::to_string(s.panel)).c_str(), s.text);
                shown = s.text;
                break;
            }
            case bus::Place::Note:
            case bus::Place::ClearPane:
                break;
            }
        }
    }
    void ShowPosition(float value) override { Trace("position", std::to_string(value)); }

private:
    std::array<std::string, 4> panels_;

    static void Trace(const char* what, const std::string& text) {
        static const bool on = std::getenv("BUS_FUZZ_TRACE") != nullptr;
        if (on) std::fprintf(stderr, "%s: %s\n", what, text.c_str());
    }
};

// A small program of two modules, compiled once: what a download sends.
const bus::ProgramImage& CompiledProgram() {
    static const bus::ProgramImage image = [] {
        static const char kProgram[] =
            "#SPEED=12.5\n#POS=1000\n"
            "MotorEnable(1)\nLabel(1, TOP)\nSetVmax(1, SPEED)\nSetXdest(1, POS)\nJump(1, TOP)\n"
            "MotorEnable(0)\nLabel(0, LOOP)\nWaitTime(0, 250)\nJump(0, LOOP)\nEnd(0)\n";
        compiler::SilentCompileHost host;
        auto comp = std::make_unique<compiler::CComp>();
        comp->ZeroRecords();
        comp->Compile(compiler::SplitProgramText(kProgram), host);
        Require(comp->ErrorCount == 0);
        bus::ProgramImage out;
        for (std::size_t m = 0; m < bus::kModuleCount; ++m) {
            const auto n = std::min<std::size_t>(comp->RecordsPerModule[m], compiler::kRecordsPerArea);
            out.modules[m].assign(comp->Records[m].begin(), comp->Records[m].begin() + static_cast<std::ptrdiff_t>(n));
        }
        Require(!out.modules[0].empty() && !out.modules[1].empty());
        return out;
    }();
    return image;
}

bus::ModuleSelection Selection(Script& s) {
    const uint16_t bits = s.Word();
    bus::ModuleSelection sel{};
    for (std::size_t i = 0; i < sel.size(); ++i) sel[i] = (bits >> i & 1) != 0;
    return sel;
}

struct Bench {
    FuzzLink wire;
    CheckingView view;
    bus::CFtdi link{wire, view};
    bus::BusOperations ops{link, view};
    bus::TimerDriver timers{link, view};

    // The window's two timers for `n` milliseconds.
    void Tick(int n) {
        timers.Advance(n, [this] { Check(); });
    }

    void Check() const {
        Require(link.Connected() == wire.open);
        Require(view.linkUp == link.Connected());
        Require(view.pollTimer == link.PollActive());
        Require(view.retryTimer == link.RetryActive());
        Require(timers.PollRunning() == link.PollActive() && timers.RetryRunning() == link.RetryActive());
        Require(view.txCount == link.TxFrameCount());
        Require(view.rxCount == link.RxFrameCount());
        if (!link.Connected()) {
            Require(!view.pollTimer && !view.retryTimer);
            Require(ops.GetState() == bus::BusOperations::State::Idle);
        }
        const auto state = ops.GetState();
        if (state == bus::BusOperations::State::AwaitStart || state == bus::BusOperations::State::AwaitRecord ||
            state == bus::BusOperations::State::AwaitLateAck) {
            Require(ops.ProgModule() < bus::kModuleCount);
            Require(ops.ProgIndex() <= CompiledProgram().modules[ops.ProgModule()].size());
        }
        // The wait after a resent record runs on the retry timer, and only then.
        Require(link.Waiting() == (state == bus::BusOperations::State::AwaitLateAck));
        if (link.Waiting()) Require(link.RetryActive());
    }

    // A frame with a good sum put on the receive queue.
    void Receive(uint8_t address, uint8_t function, std::span<const uint8_t> data) {
        const bus::Bytes frame =
            bus::BuildFrame(address, function, data.first(std::min(data.size(), bus::kMaxDataLength)));
        wire.rx.insert(wire.rx.end(), frame.begin(), frame.end());
    }

    void Step(Script& s) {
        const uint8_t op = s.Byte();
        switch (op % 16) {
        case 0:
            ops.ConnectCommand({(s.Byte() & 1) != 0, s.Byte() % 6});
            break;
        case 1:
            ops.DisconnectCommand();
            break;
        case 2:
            ops.Scan();
            break;
        case 3: {
            const auto sel = Selection(s);
            ops.Program(CompiledProgram(), sel, "teraz");
            break;
        }
        case 4: {
            const auto sel = Selection(s);
            switch (s.Byte() % 3) {
            case 0:
                ops.Run(sel);
                break;
            case 1:
                ops.Pause(sel);
                break;
            default:
                ops.End(sel);
                break;
            }
            break;
        }
        case 5: {
            const uint8_t from = s.Byte() % 16, to = s.Byte() % 16;
            if (from != to) ops.ChangeAddress(from, to);
            break;
        }
        case 6: {
            const auto sel = Selection(s);
            const uint8_t how = s.Byte();
            const uint32_t bits = s.Word() | uint32_t{s.Word()} << 16;
            float distance;
            std::memcpy(&distance, &bits, sizeof distance);
            if (how % 3 == 2)
                ops.Home(sel);
            else
                ops.Jog(how % 3 ? bus::FnJogRight : bus::FnJogLeft,
                        how & 4 ? std::nullopt : std::optional<float>(distance), sel);
            break;
        }
        case 7: {  // raw bytes on the wire
            const auto bytes = s.Take(s.Byte());
            wire.rx.insert(wire.rx.end(), bytes.begin(), bytes.end());
            break;
        }
        case 8: {  // the module addressed last answers the request
            const auto data = s.Take(s.Byte() % 16);
            if (wire.lastWritten.size() >= bus::kFrameOverhead)
                Receive(bus::FrameAddress(wire.lastWritten), bus::FrameFunction(wire.lastWritten), data);
            break;
        }
        case 9: {  // any well-formed frame
            const uint8_t address = s.Byte(), function = s.Byte();
            Receive(address, function, s.Take(s.Byte() % 64));
            break;
        }
        case 10:
            Tick(1 + s.Byte());
            break;
        case 11:
            Tick(100 * (1 + s.Byte() % 8));
            break;
        case 12: {  // converter faults, each taking effect once
            const uint8_t f = s.Byte();
            wire.failOpen = f & 1;
            wire.failConfig = f & 2;
            wire.failStatus = f & 4;
            wire.failRead = f & 8;
            wire.failWrite = f & 16;
            wire.devices = f & 32 ? 0 : 1;
            break;
        }
        case 13:
            wire.chunk = 1 + s.Byte();
            break;
        case 14:
            wire.overstate = s.Byte() % 4;
            break;
        default:
            link.UsbTimerTimer();
            break;  // a poll outside the timer
        }
        Check();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096) return -1;
    Script script(data, size);
    Bench bench;
    while (!script.Done()) bench.Step(script);

    // The user disconnects: from then on nothing goes out whatever is asked.
    bench.ops.DisconnectCommand();
    bench.Check();
    Require(!bench.wire.open);
    const std::size_t writes = bench.wire.writes;
    bus::ModuleSelection all{};
    all.fill(true);
    bus::ModuleSelection one{};
    one[0] = true;
    bench.ops.Scan();
    bench.ops.Program(CompiledProgram(), all, "teraz");
    bench.ops.Run(all);
    bench.ops.ChangeAddress(1, 2);
    bench.ops.Jog(bus::FnJogLeft, 1.0f, one);
    bench.ops.Home(one);
    bench.Tick(500);
    Require(bench.wire.writes == writes);
    return 0;
}

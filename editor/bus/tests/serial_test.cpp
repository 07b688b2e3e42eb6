// The real Qt Serial Port backend against the simulated modules behind a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <memory>
#include <span>

#include "bus/link_timers.h"
#include "bus/operations.h"
#include "bus/serial_link.h"
#include "bus/sim.h"
#include "recording_view.h"

using namespace bus;
using compiler::ProgramRecord;

TEST(SerialPorts, DescriptionAndVendorMatching) {
    EXPECT_TRUE(DescriptionMatches("FT232R USB UART", "FT232R USB UART"));
    EXPECT_TRUE(DescriptionMatches("FT232R_USB_UART", "FT232R USB UART"));
    EXPECT_FALSE(DescriptionMatches("FT232R USB", "FT232R USB UART"));
    EXPECT_TRUE(IsConverterPort({"/dev/ttyUSB0", "anything", true, kConverterVendorId}));
    EXPECT_TRUE(IsConverterPort({"/dev/ttyUSB1", "VodOvEd485", false, 0}));
    EXPECT_FALSE(IsConverterPort({"/dev/ttyACM0", "Modem", true, 0x1234}));
}

namespace {
// The serial backend, counting the bytes the link wrote and read.
struct CountingSerial : SerialBusLink {
    using SerialBusLink::SerialBusLink;
    uint64_t written = 0;
    uint64_t read = 0;

    bool Read(std::span<uint8_t> out, std::size_t& got) override {
        const bool ok = SerialBusLink::Read(out, got);
        read += got;
        return ok;
    }
    bool Write(std::span<const uint8_t> bytes) override {
        const bool ok = SerialBusLink::Write(bytes);
        if (ok) written += bytes.size();
        return ok;
    }
};

// The link on the test clock, the modules behind a real pseudo-terminal on
// their own thread. The clock moves only while the modules owe the link
// nothing, so however long the thread or the kernel holds a request or a
// reply back, no retry can run out on the test clock.
struct PtyFixture : ::testing::Test {
    static constexpr int64_t kLimitMs = 10000;  // on the test clock

    std::unique_ptr<sim::PtySim> pty = std::make_unique<sim::PtySim>(115200);
    std::string description = "FT232R_USB_UART";
    CountingSerial serial{[this] {
        std::vector<PortEntry> ports{{"/dev/null-not-a-port", "Other", true, 0x1234}};
        if (pty) ports.push_back({pty->SlavePath(), description, true, kConverterVendorId});
        return ports;
    }};
    RecordingView view;
    CFtdi link{serial, view};
    BusOperations ops{link, view};
    TimerDriver timers{link, view};

    void SetUp() override { ASSERT_TRUE(pty->Ok()); }

    // Waits until every byte the link wrote has been read and answered by
    // the modules and every reply byte has reached the port (the kernel
    // passes pseudo-terminal data on in its own time). The real-time bound
    // only ends a test that would otherwise hang. False when it ran out.
    bool Settle() {
        using Clock = std::chrono::steady_clock;
        const auto limit = Clock::now() + std::chrono::seconds(30);
        std::size_t waiting = serial.TakeIn(0);
        while (pty && link.Connected()) {
            const sim::PtySim::Progress done = pty->Done();
            if (done.answered == serial.written && done.replied == serial.read + waiting) return true;
            if (Clock::now() > limit) return false;
            waiting = serial.TakeIn(1);
        }
        return true;
    }

    // Moves the test clock a millisecond at a time, each once the modules
    // owe nothing, until `done` or kLimitMs.
    template <typename Done>
    void Drive(Done done) {
        for (int64_t ms = 0; ms < kLimitMs && !done(); ++ms) {
            if (!Settle()) {
                ADD_FAILURE() << "the simulated modules did not answer within 30 s";
                return;
            }
            timers.Advance(1);
        }
    }
};
}  // namespace

TEST_F(PtyFixture, DownloadThroughTheSerialPort) {
    pty->WithBus([](sim::Bus& b) { b.SetPresent({0, 3}); });
    ops.ConnectCommand({false, 4});
    ASSERT_TRUE(link.Connected());
    ProgramImage img;
    for (uint8_t i = 0; i < 4; ++i) img.modules[0].push_back(ProgramRecord{0, i, 1, 2, 3, 4, 5, 6, 7, 8, i});
    img.modules[3].push_back(ProgramRecord{3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    ModuleSelection sel{};
    sel[0] = sel[3] = true;
    ops.Program(img, sel, "teraz");
    Drive([&] { return !ops.Busy(); });
    EXPECT_EQ(view.pane.back(), "Programowanie zakończone - SUKCES");
    EXPECT_TRUE(view.Events<event::Resending>().empty());  // every reply came before its retry
    const auto held0 = pty->WithBus([](sim::Bus& b) { return b.At(0).Program(); });
    const auto held3 = pty->WithBus([](sim::Bus& b) { return b.At(3).Program(); });
    EXPECT_EQ(held0, (std::vector<std::array<uint8_t, 11>>(img.modules[0].begin(), img.modules[0].end())));
    EXPECT_EQ(held3, (std::vector<std::array<uint8_t, 11>>(img.modules[3].begin(), img.modules[3].end())));
}

TEST_F(PtyFixture, NoPortWithTheWantedDescription) {
    description = "Some other UART";
    ops.ConnectCommand({false, 4});
    EXPECT_FALSE(link.Connected());
    EXPECT_EQ(view.panel[2], "Rozłączony");
}

TEST_F(PtyFixture, HangUpTakesTheLinkDown) {
    ops.ConnectCommand({false, 4});
    ASSERT_TRUE(link.Connected());
    ops.Scan();
    pty.reset();  // the converter is gone
    Drive([&] { return !link.Connected(); });
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(view.retryTimer);
    EXPECT_FALSE(ops.Busy());
    EXPECT_EQ(view.panel[0], "Połączenie zostało zakończone");
}

// The program's timers on the event loop: a reply is polled when the port
// reports it, not only at the next poll tick. With the poll tick (and the
// retry) far off, a download still runs at the pace of its replies.
TEST(LinkTimersTest, RepliesArePolledWhenThePortReportsThem) {
    sim::PtySim pty(115200);
    ASSERT_TRUE(pty.Ok());
    pty.WithBus([](sim::Bus& b) { b.SetPresent({0}); });
    SerialBusLink serial{[&] { return std::vector<PortEntry>{{pty.SlavePath(), "FT232R USB UART", true, 0}}; }};
    struct View : RecordingView {
        LinkTimers* timers = nullptr;
        QEventLoop loop;
        void SetPollTimer(bool on) override { timers->SetPollTimer(on); }
        void SetRetryTimer(bool on) override { timers->SetRetryTimer(on); }
        void Report(const BusEvent& e) override {
            RecordingView::Report(e);
            if (std::holds_alternative<event::ProgrammingFinished>(e)) loop.quit();
        }
    } view;
    CFtdi link{serial, view};
    BusOperations ops{link, view};
    QTimer poll, retry;
    LinkTimers timers{link, poll, retry};
    timers.PollOnData(serial);
    view.timers = &timers;
    poll.setInterval(600000);
    retry.setInterval(600000);  // no resend however slow a reply
    ops.ConnectCommand({false, 4});
    ASSERT_TRUE(link.Connected());

    ProgramImage img;
    for (uint8_t i = 0; i < 20; ++i) img.modules[0].push_back(ProgramRecord{0, i, 1, 2, 3, 4, 5, 6, 7, 8, i});
    ModuleSelection sel{};
    sel[0] = true;
    ops.Program(img, sel, "teraz");
    QTimer::singleShot(30000, &view.loop, &QEventLoop::quit);  // a bound, not a pace
    view.loop.exec();
    EXPECT_EQ(view.pane.back(), "Programowanie zakończone - SUKCES");
    const auto held = pty.WithBus([](sim::Bus& b) { return b.At(0).Program(); });
    EXPECT_EQ(held, (std::vector<std::array<uint8_t, 11>>(img.modules[0].begin(), img.modules[0].end())));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <gtest/gtest.h>

#include "bus/ftdi.h"
#include "bus/sim.h"
#include "bus/timer_driver.h"
#include "recording_view.h"

using namespace bus;

namespace {
struct RecordingSink : FrameSink {
    std::vector<Bytes> frames;
    std::vector<uint8_t> giveUps;
    int linkDowns = 0;
    void OnFrame(std::span<const uint8_t> f) override { frames.emplace_back(f.begin(), f.end()); }
    void OnGiveUp(uint8_t a) override { giveUps.push_back(a); }
    void OnLinkDown() override { ++linkDowns; }
};

struct LinkFixture : ::testing::Test {
    sim::SimBus sim;
    RecordingView view;
    RecordingSink sink;
    CFtdi link{sim, view};

    LinkFixture() { link.SetSink(&sink); }
    void Up(int baudIndex = 4) {
        link.Connect({false, baudIndex});
        ASSERT_TRUE(link.Connected());
    }
    void ExpectDown(event::DownCause cause) {
        EXPECT_FALSE(link.Connected());
        EXPECT_FALSE(view.linkUp);
        EXPECT_FALSE(view.pollTimer);
        EXPECT_FALSE(view.retryTimer);
        EXPECT_FALSE(sim.open);
        ASSERT_FALSE(view.events.empty());
        EXPECT_EQ(view.events.back(), BusEvent{event::LinkDown{cause}});
    }
};
}  // namespace

TEST_F(LinkFixture, ConnectConfiguresTheConverter) {
    sim.description = "VodOvEd485";
    link.Connect({true, 4});
    EXPECT_TRUE(link.Connected());
    EXPECT_TRUE(view.linkUp);
    EXPECT_TRUE(view.pollTimer);
    EXPECT_EQ(sim.baud, 115200);
    EXPECT_EQ(sim.purges, 1);
    EXPECT_EQ(view.events, std::vector<BusEvent>{event::LinkUp{}});
}

TEST_F(LinkFixture, BaudIndexOutsideTheListKeepsTheRate) {
    Up(7);
    EXPECT_EQ(sim.baud, 0);
}

TEST_F(LinkFixture, NoDeviceLeavesTheLinkDown) {
    sim.devices = 0;
    link.Connect({false, 0});
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(sim.open);
    EXPECT_EQ(view.events, std::vector<BusEvent>{event::NoConverter{}});
    EXPECT_FALSE(view.linkUp);
}

TEST_F(LinkFixture, EveryFailingSetupStepLeavesTheLinkDown) {
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        sim.failAtStep = step;
        link.Connect({false, 2});
        ExpectDown(event::DownCause::OpenFailed);
    }
    // Opening is by description: the maker's converter is not a plain one.
    sim.failAtStep = 0;
    link.Connect({true, 2});
    ExpectDown(event::DownCause::OpenFailed);
}

TEST_F(LinkFixture, PollRestoresTheUpTextAndFeedsFrames) {
    Up();
    view.events.clear();
    sim.InjectFrame(3, FnScan, {});
    link.UsbTimerTimer();
    EXPECT_EQ(view.events, std::vector<BusEvent>{event::LinkUp{}});
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0], BuildFrame(3, FnScan, {}));
    EXPECT_EQ(view.rxCount, 1u);
}

TEST_F(LinkFixture, InvalidFrameIsNeitherCountedNorShown) {
    Up();
    Bytes bad = BuildFrame(3, FnScan, {});
    bad.back() ^= 1;
    sim.Inject(bad);
    link.UsbTimerTimer();
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_EQ(view.rxCount, 0u);
    EXPECT_TRUE(view.frames.empty());
}

TEST_F(LinkFixture, PortErrorWhilePollingTakesTheLinkDownOnce) {
    Up();
    ASSERT_TRUE(link.SendFrame(FnScan, 4, {}));
    sim.portError = true;
    link.UsbTimerTimer();
    ExpectDown(event::DownCause::Lost);
    EXPECT_EQ(sink.linkDowns, 1);
    // Nothing runs afterwards: no resend, no give-up.
    for (int i = 0; i < 5; ++i) link.TimeoutTimerTimer();
    EXPECT_TRUE(sink.giveUps.empty());
    EXPECT_EQ(sim.written.size(), 1u);
}

TEST_F(LinkFixture, SendWhileDownSendsNothingAndArmsNothing) {
    EXPECT_FALSE(link.SendFrame(FnScan, 1, {}));
    EXPECT_FALSE(view.retryTimer);
    EXPECT_TRUE(sim.written.empty());
    EXPECT_EQ(view.events, std::vector<BusEvent>{event::LinkDown{event::DownCause::NotConnected}});
}

// The status query before a send is not repeated while it fails (a
// converter that is gone would hang the program): the link goes down.
TEST_F(LinkFixture, FailedStatusBeforeASendTakesTheLinkDown) {
    Up();
    sim.failStatus = 1;  // a second query would succeed
    EXPECT_FALSE(link.SendFrame(FnScan, 4, {}));
    ExpectDown(event::DownCause::Lost);
    EXPECT_TRUE(sim.written.empty());
    EXPECT_EQ(sink.linkDowns, 1);
}

TEST_F(LinkFixture, FailedWriteIsCountedButArmsNoRetry) {
    Up();
    sim.failWrites = true;
    EXPECT_FALSE(link.SendFrame(FnScan, 1, {}));
    ExpectDown(event::DownCause::Lost);
    EXPECT_EQ(view.txCount, 1u);
    EXPECT_EQ(view.Sent().size(), 1u);
}

TEST_F(LinkFixture, UnansweredRequestGoesOutFourTimesThenGivesUp) {
    Up();
    ASSERT_TRUE(link.SendFrame(FnScan, 9, {}));
    for (int tick = 1; tick <= 3; ++tick) {
        link.UsbTimerTimer();
        link.TimeoutTimerTimer();
        EXPECT_EQ(view.events.back(), BusEvent{event::Resending{static_cast<uint8_t>(tick)}});
    }
    EXPECT_EQ(view.Events<event::Resending>().size(), 3u);
    link.TimeoutTimerTimer();
    EXPECT_EQ(sink.giveUps, std::vector<uint8_t>{9});
    EXPECT_FALSE(view.retryTimer);
    ASSERT_EQ(sim.written.size(), 4u);
    for (const auto& f : sim.written) EXPECT_EQ(f, BuildFrame(9, FnScan, {}));
    EXPECT_EQ(view.txCount, 4u);
}

TEST_F(LinkFixture, BroadcastNeitherArmsNorReplacesTheAwaitedRequest) {
    Up();
    const uint8_t mask[2] = {0, 0};
    ASSERT_TRUE(link.SendFrame(FnRun, kBroadcastAddress, mask));
    EXPECT_FALSE(view.retryTimer);
    ASSERT_TRUE(link.SendFrame(FnScan, 6, {}));
    ASSERT_TRUE(link.SendFrame(FnPause, kBroadcastAddress, mask));
    link.TimeoutTimerTimer();
    EXPECT_EQ(sim.written.back(), BuildFrame(6, FnScan, {}));
    EXPECT_EQ(link.LastAddress(), 6);
}

TEST_F(LinkFixture, DisconnectStopsBothTimers) {
    Up();
    ASSERT_TRUE(link.SendFrame(FnScan, 6, {}));
    link.Disconnect();
    ExpectDown(event::DownCause::User);
    EXPECT_EQ(sink.linkDowns, 1);
}

TEST_F(LinkFixture, CountersWrapAsShown) {
    Up();
    link.SetFrameCounts(4294967289u, 4294967289u);
    sim.InjectFrame(1, FnScan, {});
    link.SendFrame(FnScan, 1, {});
    link.UsbTimerTimer();
    EXPECT_EQ(view.txCount, 0u);
    EXPECT_EQ(view.rxCount, 0u);
}

// The tests' clock runs the retry as the window does: its count starts when
// it is switched on, not on a free-running clock; a request sent while it
// runs keeps the count; stopped and armed again, it counts anew.
TEST_F(LinkFixture, TimerDriverCountsTheRetryFromItsStart) {
    TimerDriver timers{link, view};
    Up();
    timers.Advance(37);
    ASSERT_TRUE(link.SendFrame(FnScan, 9, {}));
    timers.Advance(99);
    EXPECT_EQ(sim.written.size(), 1u);
    timers.Advance(1);  // 137
    EXPECT_EQ(sim.written.size(), 2u);

    timers.Advance(13);
    ASSERT_TRUE(link.SendFrame(FnScan, 8, {}));  // 150, while the retry runs
    timers.Advance(86);
    EXPECT_EQ(sim.written.size(), 3u);
    timers.Advance(1);  // 237: the first resend of the new request
    ASSERT_EQ(sim.written.size(), 4u);
    EXPECT_EQ(sim.written.back(), BuildFrame(8, FnScan, {}));
    EXPECT_EQ(view.Events<event::Resending>().back(), event::Resending{1});

    timers.Advance(23);
    link.StopRetry();  // 260: the awaited reply, and the next request
    ASSERT_TRUE(link.SendFrame(FnScan, 7, {}));
    timers.Advance(99);
    EXPECT_EQ(sim.written.size(), 5u);
    timers.Advance(1);  // 360
    EXPECT_EQ(sim.written.size(), 6u);

    // A real clock that jumps: what fell due fires once, as with QTimer.
    const std::size_t sent = sim.written.size();
    timers.AdvanceTo(700);
    EXPECT_EQ(sim.written.size(), sent + 1);
    timers.Advance(99);
    EXPECT_EQ(sim.written.size(), sent + 1);
    timers.Advance(1);
    EXPECT_EQ(sim.written.size(), sent + 2);
    EXPECT_EQ(view.Events<event::Resending>().back(), event::Resending{3});
}

// A frame step's request goes out before the window shows anything of the
// frame that caused it; the window then shows that frame and its count,
// then the request and its count: the preview keeps the order of the wire.
TEST(LinkOrder, FrameStepWritesBeforeTheWindowShowsTheFrame) {
    struct LoggingView : RecordingView {
        const sim::SimBus* sim = nullptr;
        std::vector<std::string> log;  // what was shown, with the frames written by then
        std::string Written() const { return " (written " + std::to_string(sim->written.size()) + ")"; }
        void ShowFrame(int d, std::span<const uint8_t> f) override {
            log.push_back((d == 0 ? "rx frame " : "tx frame ") + std::to_string(f[5]) + Written());
        }
        void SetRxCount(uint32_t c) override { log.push_back("rx count " + std::to_string(c) + Written()); }
        void SetTxCount(uint32_t c) override { log.push_back("tx count " + std::to_string(c) + Written()); }
    };
    // Answers every frame with an address change request to module 3.
    struct AnsweringSink : FrameSink {
        CFtdi* link = nullptr;
        void OnFrame(std::span<const uint8_t>) override {
            const uint8_t data[1] = {7};
            link->SendFrame(FnSetAddress, 3, data);
        }
        void OnGiveUp(uint8_t) override {}
        void OnLinkDown() override {}
    };
    sim::SimBus sim;
    LoggingView view;
    view.sim = &sim;
    CFtdi link(sim, view);
    AnsweringSink sink;
    sink.link = &link;
    link.SetSink(&sink);
    link.Connect({false, 4});
    ASSERT_TRUE(link.Connected());
    sim.InjectFrame(3, FnScan, {});
    link.UsbTimerTimer();
    EXPECT_EQ(view.log, (std::vector<std::string>{"rx count 1 (written 1)", "rx frame 0 (written 1)",
                                                  "tx count 1 (written 1)", "tx frame 7 (written 1)"}));
}

#include <gtest/gtest.h>

#include <functional>

#include "bus/operations.h"
#include "bus/sim.h"
#include "common/cp1250.h"
#include "recording_view.h"

using namespace bus;
using compiler::ProgramRecord;

namespace {
const std::string kDashes(69, '-');

ProgramRecord Rec(uint8_t module, uint8_t n) {
    ProgramRecord r{};
    r[0] = module;
    r[1] = static_cast<uint8_t>(n % 36);
    for (std::size_t i = 2; i < r.size(); ++i) r[i] = static_cast<uint8_t>(n * 7 + i);
    return r;
}

ModuleSelection Sel(std::initializer_list<int> modules) {
    ModuleSelection s{};
    for (int m : modules) s[static_cast<std::size_t>(m)] = true;
    return s;
}

std::vector<std::array<uint8_t, 11>> AsHeld(const std::vector<ProgramRecord>& v) { return {v.begin(), v.end()}; }

struct BusFixture : ::testing::Test {
    sim::SimBus sim;
    RecordingView view;
    CFtdi link{sim, view};
    BusOperations ops{link, view};
    TimerDriver timers{link, view};

    void SetUp() override {
        ops.ConnectCommand({false, 4});
        ASSERT_TRUE(link.Connected());
    }

    // Runs the two timers for `n` milliseconds, as the window would.
    void Run(int n, const std::function<void()>& eachMs = {}) { timers.Advance(n, eachMs); }
    // Runs until the operation in progress ends (bounded).
    void Settle(const std::function<void()>& eachMs = {}) {
        timers.AdvanceWhile([&] { return ops.Busy() || view.retryTimer; }, 20000, eachMs);
        Run(5);
    }

    ProgramImage TwoModules() {
        ProgramImage img;
        for (uint8_t i = 0; i < 5; ++i) img.modules[0].push_back(Rec(0, i));
        for (uint8_t i = 0; i < 3; ++i) img.modules[3].push_back(Rec(3, i));
        return img;
    }

    std::vector<std::string> SuccessPane() {
        return {"Programowanie rozpoczęte: dziś",   kDashes,
                "Programowanie osi:  0   [5/5]",    "Programowanie osi:  1   [brak rozkazów do zaprogramowania]",
                "Programowanie osi:  3   [3/3]",    kDashes,
                "Programowanie zakończone - SUKCES"};
    }

    void ExpectDownloaded(const ProgramImage& img) {
        EXPECT_EQ(sim.bus.At(0).Program(), AsHeld(img.modules[0]));
        EXPECT_EQ(sim.bus.At(3).Program(), AsHeld(img.modules[3]));
        EXPECT_EQ(sim.bus.At(0).declaredCount, img.modules[0].size());
        EXPECT_EQ(sim.bus.At(3).declaredCount, img.modules[3].size());
    }
};
}  // namespace

TEST(Selection, HelpersFollowTheCheckBoxes) {
    EXPECT_EQ(NextSelectedModule(Sel({2, 9}), 0), 2);
    EXPECT_EQ(NextSelectedModule(Sel({2, 9}), 3), 9);
    EXPECT_EQ(NextSelectedModule(Sel({2, 9}), 10), 255);
    EXPECT_EQ(NextSelectedModule(Sel({15}), 16), 255);
    EXPECT_EQ(SelectedModule(Sel({})), 254);
    EXPECT_EQ(SelectedModule(Sel({4})), 4);
    EXPECT_EQ(SelectedModule(Sel({4, 5})), 255);
    EXPECT_EQ(ModuleMask(Sel({0, 2, 9, 15})), (std::array<uint8_t, 2>{0x05, 0x82}));
}

TEST_F(BusFixture, ScanFindsModulesZeroAndThree) {
    sim.bus.SetPresent({0, 3});
    ops.Scan();
    Settle();
    EXPECT_EQ(view.Events<event::ScanDone>(), (std::vector{event::ScanDone{{1, 0, 0, 1}}}));
    // What the status bar shows for it, through the text table.
    EXPECT_EQ(view.panel[3], "Modułów: 2 [1001000000000000]");
    // Each absent address is asked four times, each present one once.
    EXPECT_EQ(sim.bus.requests.size(), 2u + 14u * 4u);
}

TEST_F(BusFixture, LateScanReplyMarksItsModuleButSkipsNoAddress) {
    sim.bus.SetPresent({1, 2});
    sim.bus.delayReplies = 4;  // module 1 answers after the scan gave up on it
    sim.delayPolls = 450;
    ops.Scan();
    Settle();
    EXPECT_EQ(view.Events<event::ScanDone>(), (std::vector{event::ScanDone{{0, 1, 1}}}));
    EXPECT_EQ(sim.bus.At(2).frames, 1);
    EXPECT_EQ(sim.bus.requests.size(), 4u + 4u + 1u + 13u * 4u);  // addresses 0, 1, 2, 3..15
}

TEST_F(BusFixture, StrayScanReplyWhileIdleChangesNothing) {
    sim.InjectFrame(4, FnScan, {});
    Run(20);
    EXPECT_TRUE(view.Events<event::ScanDone>().empty());
    EXPECT_TRUE(sim.written.empty());
}

TEST_F(BusFixture, DownloadsTwoModules) {
    sim.bus.SetPresent({0, 1, 3});
    const ProgramImage img = TwoModules();
    ops.Program(img, Sel({0, 1, 3}), "dziś");
    Settle();
    EXPECT_EQ(view.pane, SuccessPane());
    ExpectDownloaded(img);
    EXPECT_EQ(sim.bus.At(1).frames, 0);  // listed, but sent nothing
    EXPECT_TRUE(view.notes.empty());
    EXPECT_EQ(ops.ProgModule(), 255);
}

TEST_F(BusFixture, DownloadWithoutRecordsToSendEndsInError) {
    ops.Program(TwoModules(), Sel({}), "dziś");
    EXPECT_EQ(view.pane, (std::vector<std::string>{"Programowanie rozpoczęte: dziś", kDashes, kDashes,
                                                   "Programowanie zakończone - BŁĄD"}));
    EXPECT_FALSE(ops.Busy());
    EXPECT_TRUE(sim.written.empty());
}

TEST_F(BusFixture, SilentModuleEndsTheDownloadWithAnErrorLine) {
    ops.Program(TwoModules(), Sel({0}), "dziś");
    Settle();
    ASSERT_EQ(sim.written.size(), 4u);
    for (const auto& f : sim.written) EXPECT_EQ(f, sim.written[0]);
    EXPECT_EQ(view.pane,
              (std::vector<std::string>{"Programowanie rozpoczęte: dziś", kDashes, "Programowanie osi:  0   [oczekuje]",
                                        "Urządzenie 0 nie odpowiada", kDashes, "Programowanie zakończone - BŁĄD"}));
    EXPECT_TRUE(view.Reported(event::NotAnswering{0}));
    EXPECT_EQ(view.Events<event::ProgrammingFinished>(), std::vector{event::ProgrammingFinished{false}});
    EXPECT_FALSE(ops.Busy());
    EXPECT_FALSE(view.retryTimer);
}

// Faults on the wire that a resend (or the receiver) must absorb: the
// modules end up holding exactly the compiled records.
struct WireFault {
    const char* name;
    std::function<void(sim::SimBus&)> arm;
    bool resends;
};

class DownloadUnderFault : public BusFixture, public ::testing::WithParamInterface<WireFault> {};

TEST_P(DownloadUnderFault, CompletesWithTheExactRecords) {
    sim.bus.SetPresent({0, 1, 3});
    const ProgramImage img = TwoModules();
    ops.Program(img, Sel({0, 1, 3}), "dziś");
    Run(8);  // a few acknowledgements in, then the fault
    GetParam().arm(sim);
    Settle();
    EXPECT_EQ(view.pane, SuccessPane());
    ExpectDownloaded(img);
    EXPECT_EQ(!view.notes.empty(), GetParam().resends);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadUnderFault,
    ::testing::Values(WireFault{"CorruptedAck", [](sim::SimBus& s) { s.bus.corruptReplies = 1; }, true},
                      WireFault{"DroppedAck", [](sim::SimBus& s) { s.bus.dropReplies = 1; }, true},
                      WireFault{"DroppedRequest", [](sim::SimBus& s) { s.bus.dropRequests = 1; }, true},
                      WireFault{"GarbageBeforeAck",
                                [](sim::SimBus& s) {
                                    s.bus.prefixNextReply = {0x00, 0x31, 0xFE};
                                },
                                false},
                      // A fourth FF shifts the frame: it is lost and the record resent.
                      WireFault{"ExtraFFBeforeAck", [](sim::SimBus& s) { s.bus.prefixNextReply = {0xFF}; }, true},
                      WireFault{"AckSplitAcrossPolls", [](sim::SimBus& s) { s.chunk = 3; }, false},
                      WireFault{"LateAck",
                                [](sim::SimBus& s) {
                                    s.bus.delayReplies = 1;
                                    s.delayPolls = 150;
                                },
                                true},
                      // A duplicate acknowledgement cannot be told from the next one: the
                      // link runs one record ahead, but nothing is lost.
                      WireFault{"DuplicatedAck", [](sim::SimBus& s) { s.bus.duplicateReplies = 1; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
// The index of a record frame (its low byte), -1 for any other frame.
int RecordIndexOf(const Bytes& frame) { return frame.size() == 23 && frame[5] == FnProgramRecord ? frame[6] : -1; }

ProgramImage FiveRecordsForModuleZero() {
    ProgramImage img;
    for (uint8_t i = 0; i < 5; ++i) img.modules[0].push_back(Rec(0, i));
    return img;
}
}  // namespace

// The acknowledgements carry no record index: one taken for the wrong
// record runs the download one record ahead, and a request lost then goes
// unnoticed. Every module here answers within 300 ms, so each download must
// end in "SUKCES" with the module holding every record.
struct LateAnswer {
    const char* name;
    int delayedRequest;  // index of the record whose first send is held back (-1 the start), -2 none
    int delayedReplies;  // replies held back from the first send of record 1 on
    int delayMs;         // how long each is held back
    int lostRequest;     // index of the record whose first request is lost, -1 none
};

class DownloadWithLateAnswers : public BusFixture, public ::testing::WithParamInterface<LateAnswer> {};

TEST_P(DownloadWithLateAnswers, EndsInSukcesWithEveryRecord) {
    const LateAnswer& p = GetParam();
    sim.bus.SetPresent({0});
    sim.clock = [this] { return timers.Now(); };
    sim.delayPolls = p.delayMs;
    const ProgramImage img = FiveRecordsForModuleZero();
    bool delayed = p.delayedRequest == -1, lost = p.lostRequest < 0;
    if (delayed) sim.delayRequests = 1;  // the start
    ops.Program(img, Sel({0}), "dziś");
    Settle([&] {
        const int index = RecordIndexOf(sim.written.back());
        if (!delayed && index == 1 && p.delayedReplies > 0) {
            sim.bus.delayReplies = p.delayedReplies;
            delayed = true;
        }
        if (!delayed && index == p.delayedRequest - 1) {  // the next write is its first send
            sim.delayRequests = 1;
            delayed = true;
        }
        if (!lost && index == p.lostRequest) {
            sim.bus.dropRequests = 1;
            lost = true;
        }
    });
    ASSERT_TRUE(lost);
    ASSERT_FALSE(ops.Busy());
    Run(400);  // whatever is still on its way arrives
    EXPECT_EQ(view.pane.back(), "Programowanie zakończone - SUKCES");
    EXPECT_EQ(sim.bus.At(0).Program(), AsHeld(img.modules[0]));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadWithLateAnswers,
    ::testing::Values(LateAnswer{"AckLate101ThenRecord2Lost", -2, 1, 101, 2},
                      LateAnswer{"AckLate201ThenRecord2Lost", -2, 1, 201, 2},
                      LateAnswer{"AckLate250ThenRecord3Lost", -2, 1, 250, 3},
                      LateAnswer{"AckLate299ThenLastRecordLost", -2, 1, 299, 4},
                      // Sent three times: the first two answers come after the third's.
                      LateAnswer{"TwoLateAcksOfOneRecordThenRecord3Lost", -2, 2, 250, 3},
                      // The first start reaches the module after the resent one was
                      // answered: records sent before it would be wiped.
                      LateAnswer{"LateResentStart", -1, 0, 150, -1},
                      LateAnswer{"LateResentRecordThenRecord3Lost", 2, 0, 250, 3}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The wait after a resent record ends with the last late answer, or 300 ms
// after the last send when one never comes; a clean record waits for
// nothing.
TEST_F(BusFixture, WaitAfterAResendEndsWithItsLastAnswer) {
    sim.bus.SetPresent({0});
    sim.clock = [this] { return timers.Now(); };
    sim.delayPolls = 250;
    struct Case {
        std::function<void()> arm;
        int64_t record2After;  // ms after record 1's first send
    };
    // clang-format off
    const Case cases[] = {
        {[] {}, 1},
        // Sent at 0, 100, 200; a module hears each a poll later: answers at 201, 251, 351.
        {[this] { sim.bus.delayReplies = 2; }, 351},
        // Sent at 0, 100; the one answer at 101: the wait runs to 300 ms after the last send.
        {[this] { sim.bus.dropReplies = 1; }, 400},
    };
    // clang-format on
    for (const Case& c : cases) {
        int64_t record1At = -1, record2At = -1;
        ops.Program(FiveRecordsForModuleZero(), Sel({0}), "dziś");
        Settle([&] {
            const int index = RecordIndexOf(sim.written.back());
            if (index == 1 && record1At < 0) {
                record1At = timers.Now();
                c.arm();
            }
            if (index == 2 && record2At < 0) record2At = timers.Now();
        });
        EXPECT_EQ(record2At - record1At, c.record2After);
        EXPECT_EQ(view.pane.back(), "Programowanie zakończone - SUKCES");
    }
}

// Frames that must not count as the awaited record acknowledgement: one
// from another module, and a (late) start acknowledgement of the module.
struct StrayAck {
    const char* name;
    uint8_t address, function;
};

class DownloadWithStrayAck : public BusFixture, public ::testing::WithParamInterface<StrayAck> {};

TEST_P(DownloadWithStrayAck, CountsOnlyTheProgrammedModulesRecordAck) {
    sim.bus.SetPresent({0, 3});
    const ProgramImage img = FiveRecordsForModuleZero();
    bool armed = false;
    ops.Program(img, Sel({0}), "dziś");
    Settle([&] {
        // Record 2's request is lost while the stray frame arrives.
        if (!armed && RecordIndexOf(sim.written.back()) == 2) {
            sim.bus.dropRequests = 1;
            sim.InjectFrame(GetParam().address, GetParam().function, {});
            armed = true;
        }
    });
    ASSERT_TRUE(armed);
    EXPECT_EQ(view.pane.back(), "Programowanie zakończone - SUKCES");
    EXPECT_EQ(sim.bus.At(0).Program(), AsHeld(img.modules[0]));
}

INSTANTIATE_TEST_SUITE_P(Strays, DownloadWithStrayAck,
                         ::testing::Values(StrayAck{"RecordAckOfAnotherModule", 3, FnProgramRecord},
                                           StrayAck{"StartAckOfTheModule", 0, FnProgramStart}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusFixture, NoReplyToAnAddressChangeOrPositionRequestStaysInThePane) {
    ops.ChangeAddress(3, 5);  // no module 3
    Settle();
    EXPECT_EQ(view.pane, std::vector<std::string>{"Urządzenie 3 nie odpowiada"});

    // A position series whose follow-up request goes unanswered.
    sim.bus.SetPresent({2});
    ops.Jog(FnJogRight, 1.0f, Sel({2}));
    const std::size_t jogAt = sim.written.size();
    Run(1000, [&] {
        if (sim.written.size() == jogAt + 1 && sim.bus.dropRequests == 0 && view.positions.size() == 1)
            sim.bus.dropRequests = 4;
    });
    EXPECT_EQ(view.positions.size(), 1u);
    EXPECT_EQ(view.pane, (std::vector<std::string>{"Urządzenie 3 nie odpowiada", "Urządzenie 2 nie odpowiada"}));
    // The next poll takes the status panel back; the pane keeps the line.
    EXPECT_EQ(view.panel[0], "Połączenie zostało nawiązane poprawnie");
}

TEST_F(BusFixture, ModuleMessageDuringDownloadIsShownAndStopsNoResend) {
    sim.bus.SetPresent({0, 1, 3});
    const ProgramImage img = TwoModules();
    ops.Program(img, Sel({0, 1, 3}), "dziś");
    Run(6);
    sim.bus.dropReplies = 1;                                         // the awaited acknowledgement is lost...
    sim.SendMessage(3, cp1250::FromUtf8("Błąd <b>osi</b>\r\n\t1"));  // ...and a message comes instead
    Settle();
    // Control characters show as marks and keep the message on one line.
    EXPECT_EQ(view.moduleMessages, std::vector<std::string>{"Wiadomość: Błąd <b>osi</b>␍␊␉1"});
    EXPECT_FALSE(view.notes.empty());
    EXPECT_EQ(view.pane, SuccessPane());
    ExpectDownloaded(img);
}

TEST_F(BusFixture, StrayFramesInEveryStateChangeNothingThatIsSent) {
    sim.bus.SetPresent({0, 1, 3});
    const ProgramImage img = TwoModules();
    ops.Program(img, Sel({0, 1, 3}), "dziś");
    Settle();
    const auto clean = view.Sent();
    const auto cleanPane = view.pane;

    // The same download with stray replies of every kind, from modules not
    // addressed, arriving while it runs and after it ended.
    sim::SimBus sim2;
    RecordingView view2;
    CFtdi link2{sim2, view2};
    BusOperations ops2{link2, view2};
    TimerDriver timers2{link2, view2};
    ops2.ConnectCommand({false, 4});
    sim2.bus.SetPresent({0, 1, 3});
    const auto strays = [&] {
        const uint8_t five[1] = {5};
        sim2.InjectFrame(7, FnScan, {});
        sim2.InjectFrame(9, FnProgramStart, {});
        sim2.InjectFrame(255, FnProgramRecord, {});
        sim2.InjectFrame(12, FnSetAddress, five);
    };
    strays();  // while idle
    timers2.Advance(5);
    ops2.Program(img, Sel({0, 1, 3}), "dziś");
    strays();
    timers2.AdvanceWhile([&] { return ops2.Busy(); }, 20000,
                         [&] {
                             if (timers2.Now() % 3 == 0) strays();
                         });
    strays();  // after "SUKCES"
    timers2.Advance(5);
    EXPECT_EQ(view2.Sent(), clean);
    EXPECT_EQ(view2.pane, cleanPane);
    EXPECT_TRUE(view2.Events<event::ScanDone>().empty());
    EXPECT_TRUE(view2.boxes.empty());
}

TEST_F(BusFixture, ScanRepliesFromOtherAddressesMoveNothing) {
    sim.bus.SetPresent({0, 3});
    ops.Scan();
    Settle([&] {
        // Replies from a module found already and from an address above 15.
        if (timers.Now() % 50 == 0) {
            sim.InjectFrame(3, FnScan, {});
            sim.InjectFrame(17, FnScan, {});
        }
    });
    EXPECT_EQ(view.Events<event::ScanDone>(), (std::vector{event::ScanDone{{1, 0, 0, 1}}}));
    // Every absent address still had its four requests.
    EXPECT_EQ(sim.bus.requests.size(), 2u + 14u * 4u);
}

TEST_F(BusFixture, OneOperationAtATimeButRunStaysAllowed) {
    sim.bus.SetPresent({0, 1, 3});
    const ProgramImage img = TwoModules();
    ProgramImage changing = img;
    ops.Program(changing, Sel({0, 1, 3}), "dziś");
    changing.modules[0][0][3] ^= 0xFF;  // a compile while downloading changes nothing sent
    Run(3);
    const auto sentBefore = sim.written.size();
    ops.Scan();
    ops.ChangeAddress(3, 4);
    ops.Home(Sel({0}));
    EXPECT_EQ(sim.written.size(), sentBefore);
    EXPECT_EQ(view.Events<event::Busy>().size(), 3u);
    ops.Run(Sel({0, 3}));
    EXPECT_EQ(sim.written.back(), BuildFrame(bus::kBroadcastAddress, FnRun, std::array<uint8_t, 2>{0x09, 0}));
    Settle();
    EXPECT_EQ(view.pane, SuccessPane());
    ExpectDownloaded(img);
    EXPECT_EQ(sim.bus.At(0).runState, 1);
}

TEST_F(BusFixture, RunWithNothingCheckedSendsAnEmptyMask) {
    ops.Run(Sel({}));
    ASSERT_EQ(sim.written.size(), 1u);
    EXPECT_EQ(sim.written[0], BuildFrame(bus::kBroadcastAddress, FnRun, std::array<uint8_t, 2>{0, 0}));
    EXPECT_FALSE(view.retryTimer);
}

TEST_F(BusFixture, AddressChangeThreeToFive) {
    sim.bus.SetPresent({3});
    const uint8_t five[1] = {5};
    ops.ChangeAddress(3, 5);
    sim.InjectFrame(4, FnSetAddress, five);  // not from the module asked
    Settle();
    EXPECT_EQ(sim.bus.At(3).address, 5);
    EXPECT_EQ(view.Events<event::AddressChanged>(), (std::vector{event::AddressChanged{3, 5}}));
    // A repeated confirmation after the change is not reported again.
    sim.InjectFrame(3, FnSetAddress, five);
    Run(5);
    EXPECT_EQ(view.Events<event::AddressChanged>().size(), 1u);
    ops.Scan();
    Settle();
    EXPECT_EQ(view.Events<event::ScanDone>().back().found, (std::array<uint8_t, 16>{0, 0, 0, 0, 0, 1}));
}

TEST_F(BusFixture, ShortRepliesAreIgnored) {
    sim.bus.SetPresent({3});
    sim.bus.dropReplies = 4;
    ops.ChangeAddress(3, 5);
    sim.InjectFrame(3, FnSetAddress, {});  // no data byte
    const uint8_t four[4] = {0, 0, 0x80, 0x3F};
    sim.InjectFrame(3, FnPosition, four);  // no status byte
    Settle();
    EXPECT_TRUE(view.Events<event::AddressChanged>().empty());
    EXPECT_TRUE(view.positions.empty());
    EXPECT_TRUE(view.Reported(event::NotAnswering{3}));
    EXPECT_EQ(view.events.back(), BusEvent{event::LinkUp{}});
}

TEST_F(BusFixture, JogFollowsThePositionSeries) {
    sim.bus.SetPresent({2});
    ops.Jog(FnJogRight, 2.5f, Sel({2}));
    Bytes dist;
    PutF32(dist, 2.5f);
    EXPECT_EQ(sim.written.at(0), BuildFrame(2, FnJogRight, dist));
    Settle();
    // Reports with status 0, 0, 255: two follow-up requests, then the end.
    EXPECT_EQ(view.positions, (std::vector<float>{2.5f, 2.5f, 2.5f}));
    ASSERT_EQ(sim.written.size(), 3u);
    EXPECT_EQ(sim.written[1], BuildFrame(2, FnPosition, {}));
    EXPECT_EQ(sim.written[2], BuildFrame(2, FnPosition, {}));
    EXPECT_FALSE(ops.Busy());
}

TEST_F(BusFixture, MoveIsNeverRepeated) {
    // Module 2 is absent: the move goes out once and is not resent.
    ops.Home(Sel({2}));
    Settle();
    Run(500);
    EXPECT_EQ(sim.written.size(), 1u);
    EXPECT_TRUE(view.notes.empty());
}

TEST_F(BusFixture, ManualControlChecks) {
    ops.Jog(FnJogLeft, std::nullopt, Sel({1}));
    EXPECT_EQ(view.distanceInvalid, 1);
    ops.Jog(FnJogLeft, 1.0f, Sel({}));
    ops.Jog(FnJogLeft, 1.0f, Sel({1, 2}));
    ops.Home(Sel({}));
    ops.Home(Sel({1, 2}));
    using event::Control;
    EXPECT_EQ(view.Events<event::NoSingleTarget>(),
              (std::vector<event::NoSingleTarget>{
                  {Control::Jog, false}, {Control::Jog, true}, {Control::Home, false}, {Control::Home, true}}));
    EXPECT_TRUE(sim.written.empty());
}

TEST_F(BusFixture, CommandsWithoutLinkSayBrakPolaczenia) {
    ops.DisconnectCommand();
    EXPECT_EQ(view.events.back(), BusEvent{event::Disconnecting{}});
    ops.Scan();
    ops.Run(Sel({0}));
    ops.Program(TwoModules(), Sel({0}), "dziś");
    EXPECT_EQ(view.Events<event::NoLink>().size(), 3u);
    EXPECT_EQ(view.boxes.size(), 3u);
    EXPECT_TRUE(sim.written.empty());
}

TEST_F(BusFixture, LinkLostDuringADownload) {
    sim.bus.SetPresent({0, 1, 3});
    ops.Program(TwoModules(), Sel({0, 1, 3}), "dziś");
    Run(6);
    sim.portError = true;
    Run(2000);
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(view.pollTimer);
    EXPECT_FALSE(view.retryTimer);
    EXPECT_FALSE(ops.Busy());
    EXPECT_TRUE(view.Reported(event::LinkDown{event::DownCause::Lost}));
    EXPECT_EQ(view.Events<event::ProgrammingFinished>(), std::vector{event::ProgrammingFinished{false}});
    EXPECT_EQ(view.pane.back(), "Programowanie zakończone - BŁĄD");
}

TEST_F(BusFixture, LinkLostDuringAScanNeverFinishesIt) {
    sim.bus.SetPresent({0, 3});
    ops.Scan();
    Run(450);
    sim.portError = true;
    Run(20);
    // Reconnecting later must not bring the old scan back.
    sim.portError = false;
    ops.ConnectCommand({false, 4});
    Run(8000);
    EXPECT_TRUE(view.Events<event::ScanDone>().empty());
    EXPECT_FALSE(view.retryTimer);
    EXPECT_FALSE(ops.Busy());
}

TEST_F(BusFixture, DisconnectDuringAScanStopsIt) {
    ops.Scan();
    Run(150);
    ops.DisconnectCommand();
    EXPECT_FALSE(view.retryTimer);
    EXPECT_FALSE(view.pollTimer);
    for (int i = 0; i < 100; ++i) link.TimeoutTimerTimer();
    EXPECT_TRUE(view.Events<event::ScanDone>().empty());
    EXPECT_TRUE(view.Reported(event::LinkDown{event::DownCause::User}));
}

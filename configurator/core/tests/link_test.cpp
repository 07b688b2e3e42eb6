// The controller link against simulated devices: detection, the reports
// it writes, the poll and the replies it hands on.
#include "tqv/core/link.h"

#include <gtest/gtest.h>

#include <functional>

#include "test_rig.h"

namespace tqv {
namespace {

using Codes = std::vector<uint8_t>;

// Records what the link tells.
struct Recorder : LinkEvents {
    // Each callback is flattened to a string in order of arrival, so a test can compare a whole
    // sequence at once. LinkConnected reads ModelName() while the callback runs, so the expected
    // strings also require the link to have set the new name before it tells of the connection.
    void LinkDisconnected() override { events.push_back("disconnected"); }
    void LinkConnected() override { events.push_back("connected " + link->ModelName()); }
    void LinkReply(std::span<const uint8_t> reply) override { replies.emplace_back(reply.begin(), reply.end()); }
    // Not owned. It is null until LinkRig's constructor fills it in, which has to happen before
    // the link starts, because LinkConnected dereferences it.
    Link* link = nullptr;
    std::vector<std::string> events;
    std::vector<std::vector<uint8_t>> replies;
};

// events stands before link because members are built in order of declaration and the link is
// handed a reference to events. The way back needs a pointer, which the constructor body can set
// once both exist.
struct LinkRig : testing::SimComputer {
    LinkRig() { events.link = &link; }
    // Drive() follows the start so that the replies to the connection commands are in before a
    // test looks; tests that count replies build on that.
    void Start() {
        link.Start();
        Drive();
    }
    Recorder events;
    Link link{sim, events};
};

TEST(Link, DeviceListsDecideTheLink) {
    using Dev = testing::SimComputer::Dev;
    struct Case {
        const char* name;
        std::vector<Dev> devices;
        uint8_t connected;
        // The name of the last controller that was connected. It outlives the connection: with
        // TQV962 open and a later TQV952 that cannot be opened, the link ends at 0 but still
        // reports TQV962.
        std::string model;
        std::vector<Codes> commands;  // per listed device
        std::vector<std::string> events;
    };
    // The codes written to a controller as it is connected, in this order. A device with another
    // name, or one that cannot be opened, is expected to get none.
    const Codes asked = {100, 99};
    const Case cases[] = {
        {"no HID device", {}, 0, "", {}, {"disconnected"}},
        {"a mouse", {{"USB Mouse"}}, 0, "", {{}}, {"disconnected"}},
        {"letter case and trailing blank", {{"tqv962"}, {"TQV962 "}}, 0, "", {{}, {}}, {"disconnected"}},
        {"TQV962", {{"TQV962"}}, 255, "TQV962", {asked}, {"disconnected", "connected TQV962"}},
        {"KQA-TQV behind a mouse",
         {{"Mouse"}, {"KQA-TQV"}},
         255,
         "KQA-TQV",
         {{}, asked},
         {"disconnected", "connected KQA-TQV"}},
        {"two controllers: both asked, the last decides",
         {{"TQV962"}, {"TQV952"}},
         255,
         "TQV952",
         {asked, asked},
         {"disconnected", "connected TQV962", "connected TQV952"}},
        {"a later one without access ends disconnected",
         {{"TQV962"}, {"TQV952", false}},
         0,
         "TQV962",
         {asked, {}},
         {"disconnected", "connected TQV962", "disconnected"}},
        {"an earlier one without access",
         {{"TQV962", false}, {"TQV952"}},
         255,
         "TQV952",
         {{}, asked},
         {"disconnected", "disconnected", "connected TQV952"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        // The paths come back in the order of the devices, so c.commands needs one entry per
        // device, an empty one included, or the loop below would read past its end.
        const auto paths = rig.List(c.devices);
        rig.Start();
        EXPECT_EQ(rig.link.Connected(), c.connected);
        EXPECT_EQ(rig.link.DataTimerEnabled(), c.connected == 255);
        EXPECT_EQ(rig.link.ModelName(), c.model);
        for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(rig.sim.Commands(paths[i]), c.commands[i]) << i;
        // Every expected list opens with "disconnected", which the start tells before any
        // connection. Two usable controllers give two "connected" lines with no "disconnected"
        // between them: the later one simply takes over.
        EXPECT_EQ(rig.events.events, c.events);
        EXPECT_EQ(rig.link.DeviceLabels().size(), c.devices.size());
    }
}

TEST(Link, DeviceWithoutProductStringIsListedNeverConnected) {
    LinkRig rig;
    hid::sim::DeviceSpec spec;
    spec.product = "";
    spec.vendorId = 0x1234;
    spec.productId = 0x00AB;
    rig.sim.AddDevice(spec);
    rig.Start();
    // Without a product name the label is made from the two ids as four upper-case hex digits,
    // padded with zeros: 0x00AB becomes 00AB.
    EXPECT_EQ(rig.link.DeviceLabels(), std::vector<std::string>{"Device VID=1234 PID=00AB"});
    EXPECT_EQ(rig.link.Connected(), 0);
    EXPECT_TRUE(rig.sim.writes.empty());
}

// A controller superseded by a later one is asked too, but what it answers
// is not taken for the current controller's replies.
TEST(Link, OnlyTheCurrentControllersRepliesArePassedOn) {
    LinkRig rig;
    const auto paths = rig.List({{"TQV962"}, {"TQV952"}});
    rig.Start();
    ASSERT_EQ(rig.link.ModelName(), "TQV952");
    // Both answered 100 and 99; only the second's answers came through.
    EXPECT_EQ(rig.sim.Commands(paths[0]), (Codes{100, 99}));
    // Both controllers answered two commands, four replies in all, yet just two may be recorded.
    ASSERT_EQ(rig.events.replies.size(), 2u);
    rig.events.replies.clear();

    auto& first = *rig.sim.ControllerAt(paths[0]);
    // The codes differ, 236 from the first and 221 from the second, so the one recorded reply
    // shows which device it came from.
    first.SendReply(rig.sim, paths[0], {236});
    rig.sim.ControllerAt(paths[1])->SendReply(rig.sim, paths[1], {221});
    rig.Drive();
    ASSERT_EQ(rig.events.replies.size(), 1u);
    EXPECT_EQ(rig.events.replies[0][0], 221);
}

TEST(Link, ReportsAreSizedToTheDevice) {
    struct Case {
        // Length of the whole output report with the id byte, so a command may have at most
        // outputLength - 1 bytes: 63 bytes pass at 64 and are too long at 63.
        size_t outputLength;
        proto::Command command;
        SendResult result;
    };
    const Case cases[] = {
        {65, proto::StatusRequest(), SendResult::Sent},        {9, proto::StatusRequest(), SendResult::Sent},
        {300, proto::SaveAllSettings({}), SendResult::Sent},  // beyond the old 256-byte buffer
        {64, proto::SaveAllSettings({}), SendResult::Sent},   // 63 bytes and the id: just fits
        {63, proto::SaveAllSettings({}), SendResult::TooLong}, {5, proto::RunAtSpeed(1.0f), SendResult::TooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputLength);
        LinkRig rig;
        const auto paths = rig.List({{"TQV962", true, c.outputLength}});
        rig.Start();
        rig.sim.writes.clear();
        EXPECT_EQ(rig.link.Send(c.command), c.result);
        if (c.result != SendResult::Sent) {
            EXPECT_TRUE(rig.sim.writes.empty());
            continue;
        }
        ASSERT_EQ(rig.sim.writes.size(), 1u);
        // A report has the device's full length whatever the command's size: the id 1, the command
        // from index 1 on, then zeros.
        std::vector<uint8_t> expected(c.outputLength, 0);
        expected[0] = 1;
        std::copy(c.command.Bytes().begin(), c.command.Bytes().end(), expected.begin() + 1);
        EXPECT_EQ(rig.sim.writes[0].report, expected);
    }
}

TEST(Link, NothingIsSentWhileDisconnected) {
    LinkRig rig;
    const auto paths = rig.List({{"TQV962"}});
    // Listed after TQV962 and not openable, so this one decides and the link ends disconnected
    // although the first one opened.
    rig.sim.AddDevice({.product = "TQV952", .openable = false});
    rig.Start();
    EXPECT_EQ(rig.link.Connected(), 0);
    EXPECT_EQ(rig.link.Send(proto::StatusRequest()), SendResult::NotConnected);
    EXPECT_FALSE(rig.link.DataTimerTimer(Tab::TabSheet4));
    EXPECT_EQ(rig.sim.Commands(paths[0]), (Codes{100, 99}));  // only when it was current
}

TEST(Link, FailedWriteChangesNothing) {
    LinkRig single;
    const auto one = single.List({{"KQA-TQV"}});
    single.Start();
    // Set after Start, so that the connection's own commands still go through and the failure hits
    // the status request alone.
    single.sim.SetWriteFails(one[0], true);
    EXPECT_EQ(single.link.Send(proto::StatusRequest()), SendResult::WriteFailed);
    EXPECT_EQ(single.link.Connected(), 255);  // a failed write changes nothing
}

TEST(Link, PollAsksForTheActiveTabOnly) {
    const std::pair<Tab, Codes> cases[] = {
        {Tab::TabSheet1, {}},   {Tab::TabSheet2, {}},   {Tab::TabSheet3, {}},
        {Tab::TabSheet4, {97}}, {Tab::TabSheet5, {31}},
    };
    for (const auto& [tab, codes] : cases) {
        SCOPED_TRACE(static_cast<int>(tab));
        LinkRig rig;
        rig.List({{"TQV962"}});
        rig.Start();
        rig.sim.writes.clear();
        // The tick returns true while the link is connected, even for the tabs where it writes
        // nothing.
        EXPECT_TRUE(rig.link.DataTimerTimer(tab));
        EXPECT_EQ(rig.sim.Commands(), codes);
    }
}

// The timer alone paces the poll: one report per tick, whether the replies
// came in between or piled up unread, and none after the ticks stop.
TEST(Link, AtMostOneReportPerTick) {
    LinkRig rig;
    rig.List({{"TQV962"}});
    rig.Start();
    rig.sim.writes.clear();
    for (int tick = 1; tick <= 10; ++tick) {
        rig.link.DataTimerTimer(Tab::TabSheet4);
        if (tick % 2) rig.Drive();  // every other tick the replies wait
        EXPECT_EQ(rig.sim.writes.size(), static_cast<size_t>(tick));
    }
    // Tick 10 is even, so its reply is still waiting. Driving once more delivers it and shows that
    // a reply does not bring on another request: the count stays at 10.
    rig.Drive();
    EXPECT_EQ(rig.sim.writes.size(), 10u);
    EXPECT_EQ(rig.events.replies.size(), 2u + 10u);  // 100 and 99, then the ten status reports
}

// A change that leaves the connected controller deciding keeps the
// connection untouched (nothing sent, nothing told); any other connects
// afresh, and the controller unplugged disconnects at once.
TEST(Link, DeviceChangesKeepTheSameController) {
    struct Case {
        const char* name;
        // Receives the simulator by its base type and the path of the connected controller. The
        // lambdas that add controllers cast back to sim::TqvSim, which holds as long as rig.sim is
        // of that type.
        std::function<void(hid::sim::SimBackend&, const std::string& controller)> change;
        std::vector<std::string> events;  // told after the change
        Codes sent;                       // written after the change, to any device
        uint8_t connected;
        std::string model;
    };
    hid::sim::DeviceSpec mouse;
    mouse.product = "USB Mouse";
    const Case cases[] = {
        {"a mouse plugged in", [&](auto& sim, auto&) { sim.Plug(mouse); }, {}, {}, 255, "TQV962"},
        {"a mouse plugged in before it", [&](auto& sim, auto&) { sim.Plug(mouse, nullptr, 0); }, {}, {}, 255, "TQV962"},
        {"a change notice alone", [](auto& sim, auto&) { sim.NotifyChange(); }, {}, {}, 255, "TQV962"},
        {"another controller before it: it still decides",
         [](auto& sim, auto&) {
             // Position 0 puts TQV952 ahead of the connected one. The list is then TQV952, TQV962;
             // the last still decides, so nothing may be sent or told.
             static_cast<sim::TqvSim&>(sim).AddController("TQV952", {}, {}, 0);
             sim.NotifyChange();
         },
         {},
         {},
         255,
         "TQV962"},
        {"another controller after it decides",
         [](auto& sim, auto&) { static_cast<sim::TqvSim&>(sim).PlugController("TQV952"); },
         {"disconnected", "connected TQV962", "connected TQV952"},
         {100, 99, 100, 99},
         255,
         "TQV952"},
        {"its node now another model",
         [](auto& sim, auto& path) {
             // The path stays and the product name changes, so an equal path alone does not make
             // it the same controller: the link has to connect afresh and send 100 and 99 again.
             sim.SetProduct(path, "KQA-TQV");
             sim.NotifyChange();
         },
         {"disconnected", "connected KQA-TQV"},
         {100, 99},
         255,
         "KQA-TQV"},
        {"unplugged",
         [](auto& sim, auto& path) { sim.Unplug(path); },
         {"disconnected", "disconnected"},
         {},
         0,
         "TQV962"},
        {"unplugged and plugged in again",
         [](auto& sim, auto& path) {
             // The first two "disconnected" are those of the plain unplugging above; plugging in
             // brings the third and then the new connection.
             sim.Unplug(path);
             static_cast<sim::TqvSim&>(sim).PlugController("TQV962");
         },
         {"disconnected", "disconnected", "disconnected", "connected TQV962"},
         {100, 99},
         255,
         "TQV962"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        const auto paths = rig.List({{"TQV962"}});
        rig.Start();
        ASSERT_EQ(rig.link.Connected(), 255);
        rig.events.events.clear();
        rig.sim.writes.clear();
        c.change(rig.sim, paths[0]);
        rig.Drive();
        EXPECT_EQ(rig.events.events, c.events);
        EXPECT_EQ(rig.sim.Commands(), c.sent);
        EXPECT_EQ(rig.link.Connected(), c.connected);
        EXPECT_EQ(rig.link.DataTimerEnabled(), c.connected == 255);
        EXPECT_EQ(rig.link.ModelName(), c.model);
        // The link works on: the poll reaches the controller that decides.
        rig.sim.writes.clear();
        EXPECT_EQ(rig.link.DataTimerTimer(Tab::TabSheet4), c.connected == 255);
        EXPECT_EQ(rig.sim.Commands(), c.connected == 255 ? Codes{97} : Codes{});
    }
}

// Which known controller decided but may not be opened for lack of
// permission; any other failure to open names none.
TEST(Link, NamesTheControllerItMayNotOpen) {
    using Dev = testing::SimComputer::Dev;
    struct Case {
        const char* name;
        std::vector<Dev> devices;
        hid::Error openError;
        // Empty when the deciding controller opened, or failed for a reason other than permission.
        // An earlier refused one no longer counts once a later one is open.
        std::string denied;
        uint8_t connected;
    };
    // clang-format off
    const Case cases[] = {
        {"the only one", {{"TQV952", false}}, hid::Error::NoPermission, "TQV952", 0},
        {"the later one decides", {{"TQV962"}, {"KQA-TQV", false}}, hid::Error::NoPermission, "KQA-TQV", 0},
        {"an earlier one only", {{"TQV962", false}, {"TQV952"}}, hid::Error::NoPermission, "", 255},
        {"busy, not forbidden", {{"TQV962", false}}, hid::Error::Busy, "", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        for (const Dev& d : c.devices) {
            hid::sim::DeviceSpec spec;
            spec.openable = d.openable;
            spec.openError = c.openError;
            rig.sim.AddController(d.product, {}, spec);
        }
        rig.Start();
        EXPECT_EQ(rig.link.DeniedProduct(), c.denied);
        EXPECT_EQ(rig.link.Connected(), c.connected);
    }
}

}  // namespace
}  // namespace tqv

/*
 * Tests the tracker on a simulated backend: which devices match and which one is selected, when a
 * handle is reused or closed, and how reports and losses are passed on. Rescan is called by hand
 * and autoDeliver is off, so each step happens where the test puts it. The application object is
 * needed only to carry out deferred deletions.
 */
#include "hid/tracker.h"

#include "hid/sim.h"
#include "test_app.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QPointer>

#include <vector>

namespace {

using hid::Error;
using hid::Pick;
using hid::sim::SimBackend;

// No event loop runs in these tests, so an object given to deleteLater would stay alive. This
// delivers just the pending deletions.
void DeleteLater() {
    hid::testing::App();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A bootloader that wins wherever it stands, else the last known model.
const std::vector<hid::MatchGroup> kBootThenLastKnown = {{{"USB bootloader"}, Pick::First},
                                                         {{"TQV962", "PJ-KV4", "RX740-M"}, Pick::Last}};
// This rule and the next hold the same products and differ only in the pick, so they show the tie
// rule by itself.
const std::vector<hid::MatchGroup> kLastController = {{{"TQV962", "TQV952", "KQA-TQV"}, Pick::Last}};
const std::vector<hid::MatchGroup> kFirstController = {{{"TQV962", "TQV952", "KQA-TQV"}, Pick::First}};

TEST(DeviceTracker, ReportsEveryMatchAndSelectsByRule) {
    struct Dev {
        const char* product;
        bool openable = true;
    };
    // The index counts all attached devices, matching or not. In the case with two controllers,
    // devices 0 and 2 match, so the second match has list index 2 although it is selected as 1.
    struct Expected {
        size_t listIndex;
        Error error;
    };
    struct Case {
        const char* name;
        const std::vector<hid::MatchGroup>* rule;
        std::vector<Dev> devices;
        std::vector<Expected> matches;
        std::optional<size_t> selected;  // index into matches
    };
    // Names are compared exactly, so a trailing blank or another letter case is no match. Whether
    // a device opens has no say in the selection: an unopenable one is still selected and carries
    // its error.
    const Case cases[] = {
        {"nothing attached", &kBootThenLastKnown, {}, {}, std::nullopt},
        {"no match; letter case and blanks count",
         &kBootThenLastKnown,
         {{"Keyboard"}, {""}, {"usb bootloader"}, {"TQV962 "}},
         {},
         std::nullopt},
        {"bootloader after known",
         &kBootThenLastKnown,
         {{"TQV962"}, {"USB bootloader"}},
         {{0, Error::None}, {1, Error::None}},
         1},
        {"bootloader before known",
         &kBootThenLastKnown,
         {{"USB bootloader"}, {"TQV962"}},
         {{0, Error::None}, {1, Error::None}},
         0},
        {"first of two bootloaders",
         &kBootThenLastKnown,
         {{"USB bootloader"}, {"USB bootloader"}},
         {{0, Error::None}, {1, Error::None}},
         0},
        {"last known device",
         &kBootThenLastKnown,
         {{"TQV962"}, {"PJ-KV4"}, {"Mouse"}},
         {{0, Error::None}, {1, Error::None}},
         1},
        {"later known unopenable",
         &kBootThenLastKnown,
         {{"TQV962"}, {"PJ-KV4", false}},
         {{0, Error::None}, {1, Error::NoPermission}},
         1},
        {"unopenable bootloader still selected",
         &kBootThenLastKnown,
         {{"USB bootloader", false}, {"TQV962"}},
         {{0, Error::NoPermission}, {1, Error::None}},
         0},
        {"two controllers: the last decides",
         &kLastController,
         {{"TQV962"}, {"Mouse"}, {"TQV952", false}},
         {{0, Error::None}, {2, Error::NoPermission}},
         1},
        {"first controller",
         &kFirstController,
         {{"Mouse"}, {"KQA-TQV"}, {"TQV962"}},
         {{1, Error::None}, {2, Error::None}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimBackend sim;
        sim.autoDeliver = false;
        for (const Dev& d : c.devices) sim.AddDevice({d.product, 0x1234, 0x00AB, d.openable});
        // Declared after the backend it refers to, so it is destroyed first and closes its handles
        // while the backend still exists.
        hid::DeviceTracker tracker(sim, *c.rule);
        const hid::Scan& scan = tracker.Rescan();
        EXPECT_EQ(scan.devices.size(), c.devices.size());
        ASSERT_EQ(scan.matches.size(), c.matches.size());
        for (size_t k = 0; k < c.matches.size(); ++k) {
            const hid::Match& m = scan.matches[k];
            EXPECT_EQ(m.listIndex, c.matches[k].listIndex);
            EXPECT_EQ(m.info.product, c.devices[m.listIndex].product);
            EXPECT_EQ(m.error, c.matches[k].error);
            // A match has a handle exactly when it has no error.
            EXPECT_EQ(m.device != nullptr, m.error == Error::None);
        }
        EXPECT_EQ(scan.selected, c.selected);
        // The backend counts successful opens, so this also shows that devices outside the rule
        // were not opened.
        EXPECT_EQ(sim.opens,
                  static_cast<size_t>(std::count_if(c.matches.begin(), c.matches.end(),
                                                    [](const Expected& e) { return e.error == Error::None; })));
    }
}

TEST(DeviceTracker, KeepsAHandleOnlyForTheSamePathAndProduct) {
    SimBackend sim;
    sim.autoDeliver = false;
    const auto a = sim.AddDevice({"TQV962"});
    sim.AddDevice({"Mouse"});
    const auto b = sim.AddDevice({"TQV952"});
    hid::DeviceTracker tracker(sim, kLastController);
    tracker.Rescan();
    // A QPointer turns null when its handle is destroyed, so the test can see a close without
    // touching freed memory.
    QPointer<hid::Device> first = tracker.Last().matches[0].device;
    QPointer<hid::Device> second = tracker.Last().matches[1].device;
    EXPECT_EQ(sim.opens, 2u);

    tracker.Rescan();
    // Still 2: path and product are unchanged, so the second scan took both handles over.
    EXPECT_EQ(sim.opens, 2u);
    EXPECT_EQ(tracker.Last().matches[0].device, first.data());
    EXPECT_EQ(tracker.Last().matches[1].device, second.data());

    // The node now belongs to another controller: a fresh handle.
    sim.SetProduct(a, "KQA-TQV");
    tracker.Rescan();
    // The path is the same but the product is not, so a third open takes place. The old handle is
    // destroyed before Rescan returns.
    EXPECT_EQ(sim.opens, 3u);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(tracker.Last().matches[1].device, second.data());

    // No longer a match: closed.
    sim.SetProduct(b, "Keyboard");
    tracker.Rescan();
    // The device is still attached, but no group names its product, so its handle is not taken
    // over and closes with the scan.
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(tracker.Last().matches.size(), 1u);
}

TEST(DeviceTracker, ForwardsReportsAndLosses) {
    SimBackend sim;
    sim.autoDeliver = false;
    const auto a = sim.AddDevice({"TQV962"});
    const auto b = sim.AddDevice({"TQV952"});
    hid::DeviceTracker tracker(sim, kLastController);
    tracker.Rescan();
    // Kept as plain pointers, since the match loses its pointer when the device goes.
    hid::Device* devA = tracker.Last().matches[0].device;
    hid::Device* devB = tracker.Last().matches[1].device;
    std::vector<std::pair<hid::Device*, int>> reports;
    std::vector<hid::Device*> lost;
    QObject::connect(&tracker, &hid::DeviceTracker::InputReport,
                     [&](hid::Device* d, quint8, const QByteArray& data) { reports.emplace_back(d, data[0]); });
    QObject::connect(&tracker, &hid::DeviceTracker::DeviceGone, [&](hid::Device* d) {
        lost.push_back(d);
        // The tracker updates its last scan before it emits, so a slot already reads the loss
        // there.
        EXPECT_EQ(tracker.Last().matches[0].error, Error::Gone);
        EXPECT_EQ(d->Path(), a);  // still valid inside the signal
    });
    // Both controllers answer the same request; the program takes the last.
    sim.SendInput(a, 1, {100});
    sim.SendInput(b, 1, {99});
    sim.Unplug(a);
    // The queue keeps its order, so the report from the first device arrives before that device is
    // lost.
    sim.Pump();
    EXPECT_EQ(reports, (std::vector<std::pair<hid::Device*, int>>{{devA, 100}, {devB, 99}}));
    EXPECT_EQ(lost, std::vector<hid::Device*>{devA});
    EXPECT_EQ(tracker.Last().matches[0].device, nullptr);
    // The lost device is only marked for deletion at this point, so its address may still be used
    // to set up the pointer.
    QPointer<hid::Device> gone = devA;
    DeleteLater();
    EXPECT_TRUE(gone.isNull());

    tracker.Rescan();
    ASSERT_EQ(tracker.Last().matches.size(), 1u);
    // The remaining controller moved up to index 0 and kept the handle it had before the loss.
    EXPECT_EQ(tracker.Last().matches[0].device, devB);
}

}  // namespace

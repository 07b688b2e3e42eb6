/*
 * Checks the simulated backend through its public calls, then the system backend on the machine
 * that runs the tests. The simulation tests turn autoDeliver off, so queued input, unplugging and
 * notices happen only inside Pump and can be counted exactly. A small model shows the full round
 * trip from a write to the reply signal.
 */
#include "hid/sim.h"
#include "test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hid::Error;
using hid::sim::SimBackend;

// Pads with zeros, or cuts a head that is longer than length.
std::vector<uint8_t> Report(size_t length, std::vector<uint8_t> head) {
    head.resize(length, 0);
    return head;
}

// Answers every report with its second byte plus one, and unplugs itself
// on 0xEE.
class EchoModel final : public hid::sim::DeviceModel {
public:
    void Received(SimBackend& sim, const std::string& path, std::span<const uint8_t> report) override {
        ++received;
        // Both answers are only queued, so the entry and its handles stay as they are until the
        // write has returned.
        if (report[1] == 0xEE) return sim.Unplug(path);
        sim.SendInput(path, 1, {static_cast<uint8_t>(report[1] + 1)});
    }
    int received = 0;
};

TEST(SimBackend, ListsDevicesInOrderWithLabels) {
    SimBackend sim;
    sim.autoDeliver = false;
    sim.AddDevice({"TQV962"});
    sim.AddDevice({"", 0x1234, 0x00AB});
    sim.AddDevice({"USB bootloader"}, 0);
    const auto list = sim.Enumerate();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(hid::DeviceLabel(list[0]), "USB bootloader");
    EXPECT_EQ(hid::DeviceLabel(list[1]), "TQV962");
    // An empty product string falls back to the ids, as four upper-case hex digits each.
    EXPECT_EQ(hid::DeviceLabel(list[2]), "Device VID=1234 PID=00AB");
}

TEST(SimBackend, OpenAndWriteSayWhyTheyFail) {
    SimBackend sim;
    sim.autoDeliver = false;
    // Numbering starts at 0 for each backend. The false makes the device refuse to open, and
    // NoPermission is the reason when none is set.
    EXPECT_EQ(sim.AddDevice({"X", 1, 2, false}), "sim:0");
    EXPECT_EQ(sim.Open("sim:0").error(), Error::NoPermission);
    EXPECT_EQ(sim.Open("sim:9").error(), Error::NotFound);
    hid::sim::DeviceSpec busy{"B", 1, 2, false};
    busy.openError = Error::Busy;
    EXPECT_EQ(sim.Open(sim.AddDevice(busy)).error(), Error::Busy);

    const auto path = sim.AddDevice({"Y", 1, 2, true, 33});
    auto dev = sim.Open(path);
    ASSERT_TRUE(dev.ok());
    EXPECT_EQ((*dev)->OutputReportLength(), 33u);
    EXPECT_EQ((*dev)->Write(Report(65, {1, 0x65})).error(), Error::BadLength);
    EXPECT_TRUE((*dev)->Write(Report(33, {1, 0x65})).ok());
    sim.SetWriteFails(path, true);
    EXPECT_EQ((*dev)->Write(Report(33, {1, 0x65})).error(), Error::Io);
    // Of the three writes only the second is recorded; the wrong length and the forced failure are
    // refused earlier.
    EXPECT_EQ(sim.writes.size(), 1u);
}

TEST(SimBackend, ModelAnswersOnlyWhenPumped) {
    SimBackend sim;
    sim.autoDeliver = false;
    auto model = std::make_shared<EchoModel>();
    sim.AddDevice({"mouse"});
    // Position 0 puts it ahead of the mouse that was added first.
    const auto path = sim.AddDevice({"echo"}, 0, model);
    EXPECT_EQ(sim.Position(path), 0u);
    EXPECT_EQ(sim.Model(path), model.get());
    auto dev = std::move(*sim.Open(path));
    std::vector<int> replies;
    int gone = 0, changes = 0;
    QObject::connect(dev.get(), &hid::Device::InputReport,
                     [&](quint8, const QByteArray& d) { replies.push_back(d[0]); });
    QObject::connect(dev.get(), &hid::Device::Gone, [&] { ++gone; });
    QObject::connect(&sim, &hid::Backend::DevicesChanged, [&] { ++changes; });

    EXPECT_TRUE(dev->Write(Report(65, {1, 0x10})).ok());
    EXPECT_TRUE(dev->Write(Report(65, {1, 0x20})).ok());
    EXPECT_EQ(model->received, 2);
    EXPECT_TRUE(replies.empty());  // nothing inside the write
    // Two replies are waiting and the limit of 1 lets out only the first: 0x10 comes back as 0x11.
    EXPECT_EQ(sim.Pump(1), 1u);
    EXPECT_EQ(replies, std::vector<int>{0x11});
    sim.Pump();
    EXPECT_EQ(replies, (std::vector<int>{0x11, 0x21}));

    EXPECT_TRUE(dev->Write(Report(65, {1, 0xEE})).ok());
    EXPECT_EQ(gone + changes, 0);
    sim.Pump();
    // One queued action does both: the handle reports its loss, then the backend gives a single
    // change notice.
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sim.Model(path), nullptr);
    EXPECT_EQ(dev->Write(Report(65, {1, 0x10})).error(), Error::Gone);

    // The test shares ownership of the model, so it outlived its removed entry and can be plugged
    // in again. The new entry gets a new path, and until Pump runs only the mouse is listed.
    sim.Plug({"echo"}, model, 0);
    EXPECT_EQ(sim.Enumerate().size(), 1u);
    sim.Pump();
    ASSERT_EQ(sim.Enumerate().size(), 2u);
    EXPECT_EQ(sim.Enumerate()[0].product, "echo");
    EXPECT_EQ(changes, 2);
}

}  // namespace

namespace {

// The system backend on whatever this machine has: listing works and a path
// that is not there is refused at once, with its reason.
TEST(SystemBackend, EnumeratesAndRefusesMissingNode) {
    auto backend = hid::CreateSystemBackend();
    for (const hid::DeviceInfo& info : backend->Enumerate()) EXPECT_FALSE(info.path.empty());
    EXPECT_EQ(backend->Open("/dev/hidraw-none").error(), Error::NotFound);
    // A node that opens but tells no descriptor size never reaches hidapi.
    EXPECT_EQ(backend->Open("/dev/null").error(), Error::BadDescriptor);
}

// Started with or without udevd, the backend reports the device list once
// from the event loop, never inside Start.
TEST(SystemBackend, OneChangeNoticeAfterStart) {
    hid::testing::App();
    auto backend = hid::CreateSystemBackend();
    int changes = 0;
    QObject::connect(backend.get(), &hid::Backend::DevicesChanged, [&] { ++changes; });
    backend->Start();
    // Guards callers that connect first and start later: a notice sent inside Start would already
    // be counted here.
    EXPECT_EQ(changes, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
}

}  // namespace

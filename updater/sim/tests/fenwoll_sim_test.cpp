/*
 * Drives the simulated backend through real device handles, with automatic delivery off so that
 * replies and list changes wait for Pump. One test follows a known device through its switch to
 * bootloader mode, the other sends a good and a corrupted block.
 */
#include "fenwoll_sim.h"
#include "common/byte_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fenwoll::sim::FenwollSim;

// Zero-pads to the full report length; a head longer than `length` would be cut.
std::vector<uint8_t> Report(size_t length, std::vector<uint8_t> head) {
    head.resize(length, 0);
    return head;
}

TEST(FenwollSim, KnownDeviceReturnsAsBootloaderOnlyWhenPumped) {
    FenwollSim sim;
    sim.autoDeliver = false;
    const auto path = sim.AddKnownDevice("TQV962");
    // The second device stays listed while the first is away, and shows that the bootloader
    // returns at index 0, not at the end.
    sim.AddDevice({"mouse"});
    auto dev = std::move(*sim.Open(path));
    int changes = 0, gone = 0;
    QObject::connect(&sim, &hid::Backend::DevicesChanged, [&] { ++changes; });
    QObject::connect(dev.get(), &hid::Device::Gone, [&] { ++gone; });
    EXPECT_TRUE(dev->Write(Report(65, {1, 0xF8})).ok());
    EXPECT_EQ(changes + gone, 0);  // nothing inside the write
    EXPECT_EQ(hid::DeviceLabel(sim.Enumerate()[0]), "TQV962");
    // A single step delivers only the departure, leaving the return queued.
    sim.Pump(1);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sim.Enumerate().size(), 1u);
    sim.Pump();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(hid::DeviceLabel(sim.Enumerate()[0]), "USB bootloader");
    EXPECT_EQ(sim.BootloaderPath(), sim.Enumerate()[0].path);
    EXPECT_EQ(dev->Write(Report(65, {1, 0x64})).error(), hid::Error::Gone);  // the old handle is dead
}

TEST(FenwollSim, BootloaderChecksBlockChecksum) {
    FenwollSim sim;
    sim.autoDeliver = false;
    const auto path = sim.AddBootloader();
    auto dev = std::move(*sim.Open(path));
    std::vector<std::vector<uint8_t>> replies;
    QObject::connect(dev.get(), &hid::Device::InputReport, [&](quint8 id, const QByteArray& d) {
        EXPECT_EQ(id, 1);
        replies.emplace_back(d.begin(), d.begin() + 3);
    });
    std::vector<uint8_t> block = {1, 0x64, 0x00, 0x02};
    for (int k = 0; k < 32; ++k) block.push_back(static_cast<uint8_t>(200 + k));
    // 200 through 231 sum to 6896, stored big-endian as 0x1A 0xF0.
    const unsigned sum = 32 * 200 + 31 * 32 / 2;
    block.resize(block.size() + 2);
    byte_order::StoreU16Be(static_cast<uint16_t>(sum), &block[block.size() - 2]);
    EXPECT_TRUE(dev->Write(Report(65, block)).ok());
    // Byte 36 is the checksum's high byte, after 4 header and 32 data bytes.
    block[36] ^= 1;
    EXPECT_TRUE(dev->Write(Report(65, block)).ok());
    EXPECT_TRUE(replies.empty());
    sim.Pump();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0], (std::vector<uint8_t>{0x64, 0x00, 0x02}));
    EXPECT_EQ(replies[1], (std::vector<uint8_t>{0x66, 0x01, 0x00}));
    // Index 2 times 32 bytes puts the block at 64 to 95.
    EXPECT_EQ(sim.Bootloader(path)->image[64], 200);
    EXPECT_EQ(sim.Bootloader(path)->image[95], 231);
}

}  // namespace

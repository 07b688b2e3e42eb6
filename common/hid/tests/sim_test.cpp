#include "hid/sim.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hid::sim::SimBackend;

std::vector<uint8_t> Report(size_t length, std::vector<uint8_t> head) {
  head.resize(length, 0);
  return head;
}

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
  EXPECT_EQ(hid::DeviceLabel(list[2]), "Device VID=1234 PID=00AB");
}

TEST(SimBackend, UnopenableDeviceAndWrongLengthWrite) {
  SimBackend sim;
  sim.autoDeliver = false;
  const auto closed = sim.AddDevice({"X", 1, 2, false});
  EXPECT_EQ(sim.Open(closed), nullptr);
  const auto path = sim.AddDevice({"Y", 1, 2, true, 33});
  auto dev = sim.Open(path);
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(dev->OutputReportLength(), 33u);
  EXPECT_EQ(dev->Write(Report(65, {1, 0x65})), -1);
  EXPECT_EQ(dev->Write(Report(33, {1, 0x65})), 33);
}

TEST(SimBackend, KnownDeviceReturnsAsBootloaderOnlyWhenPumped) {
  SimBackend sim;
  sim.autoDeliver = false;
  const auto path = sim.AddKnownDevice("TQV962");
  sim.AddDevice({"mouse"});
  auto dev = sim.Open(path);
  int changes = 0, gone = 0;
  QObject::connect(&sim, &hid::Backend::DevicesChanged, [&] { ++changes; });
  QObject::connect(dev.get(), &hid::Device::Gone, [&] { ++gone; });
  EXPECT_EQ(dev->Write(Report(65, {1, 0xF8})), 65);
  EXPECT_EQ(changes + gone, 0);  // nothing inside the write
  EXPECT_EQ(hid::DeviceLabel(sim.Enumerate()[0]), "TQV962");
  sim.Pump(1);
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sim.Enumerate().size(), 1u);
  sim.Pump();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(hid::DeviceLabel(sim.Enumerate()[0]), "USB bootloader");
  EXPECT_EQ(sim.BootloaderPath(), sim.Enumerate()[0].path);
  EXPECT_EQ(dev->Write(Report(65, {1, 0x64})), -1);  // the old handle is dead
}

TEST(SimBackend, BootloaderChecksBlockChecksum) {
  SimBackend sim;
  sim.autoDeliver = false;
  const auto path = sim.AddBootloader();
  auto dev = sim.Open(path);
  std::vector<std::vector<uint8_t>> replies;
  QObject::connect(dev.get(), &hid::Device::InputReport, [&](quint8 id, const QByteArray& d) {
    EXPECT_EQ(id, 1);
    replies.emplace_back(d.begin(), d.begin() + 3);
  });
  std::vector<uint8_t> block = {1, 0x64, 0x00, 0x02};
  for (int k = 0; k < 32; ++k) block.push_back(static_cast<uint8_t>(200 + k));
  const unsigned sum = 32 * 200 + 31 * 32 / 2;
  block.push_back(static_cast<uint8_t>(sum >> 8));
  block.push_back(static_cast<uint8_t>(sum));
  dev->Write(Report(65, block));
  block[36] ^= 1;
  dev->Write(Report(65, block));
  EXPECT_TRUE(replies.empty());
  sim.Pump();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0], (std::vector<uint8_t>{0x64, 0x00, 0x02}));
  EXPECT_EQ(replies[1], (std::vector<uint8_t>{0x66, 0x01, 0x00}));
  EXPECT_EQ(sim.Bootloader(path)->image[64], 200);
  EXPECT_EQ(sim.Bootloader(path)->image[95], 231);
}

TEST(Crc16Modbus, CheckValue) {
  const std::string digits = "123456789";
  EXPECT_EQ(hid::sim::Crc16Modbus({reinterpret_cast<const uint8_t*>(digits.data()), digits.size()}), 0x4B37);
}

}  // namespace

namespace {

// The system backend on whatever this machine has: listing works and a path
// that is not there is refused at once.
TEST(SystemBackend, EnumeratesAndRefusesMissingNode) {
  auto backend = hid::CreateSystemBackend();
  for (const hid::DeviceInfo& info : backend->Enumerate()) EXPECT_FALSE(info.path.empty());
  EXPECT_EQ(backend->Open("/dev/hidraw-none"), nullptr);
}

}  // namespace

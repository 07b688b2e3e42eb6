/*
 * Simulates the device side of a firmware update over HID reports. A known device answers the
 * enter-boot command by leaving the bus and coming back as a bootloader model, which stores
 * numbered blocks in an image and acknowledges them one by one. The finish command then checks
 * that image's header, length and CRC before it is marked finished. The configured faults are
 * handed on from the known device to its bootloader and alter or hold back replies at chosen
 * points. FenwollSim plugs in both kinds of device and lets a test look into the bootloader's
 * image.
 */
#include "fenwoll_sim.h"

#include "common/byte_order.h"
#include "common/crc16.h"

#include <algorithm>
#include <memory>

namespace fenwoll::sim {
namespace {

constexpr uint8_t kReportId = 1;
constexpr size_t kInputReportLength = 64;  // data bytes behind the report id
constexpr uint8_t kCmdEnterBoot = 0xF8, kCmdBlock = 0x64, kCmdFinish = 0x65;
constexpr uint8_t kRspAck = 0x64, kRspFinished = 0x65, kRspError = 0x66;
constexpr size_t kBlockBytes = 32;
constexpr size_t kBlockPayload = 36;  // index, the bytes, their sum
constexpr size_t kInfoPage = 1024;
constexpr uint32_t kMagic = 0xA4B3C2D1u;

// An unset fault never matches, so a default set of faults changes nothing.
bool Hits(const std::optional<uint32_t>& at, uint32_t n) { return at && *at == n; }

// A reply as the bootloader sends it: report 1, padded to its input length
// unless `pad` is off.
void Reply(hid::sim::SimBackend& sim, const std::string& path, std::vector<uint8_t> data, bool pad = true) {
    if (pad) data.resize(kInputReportLength, 0);
    sim.SendInput(path, kReportId, std::move(data));
}

}  // namespace

BootloaderModel::BootloaderModel(const BootloaderFaults& faults) : faults_(faults) {
    // Parts that no block has written read as 0xFF.
    boot_.image.assign(kBootloaderCapacity, 0xFF);
}

void BootloaderModel::Received(hid::sim::SimBackend& sim, const std::string& path, std::span<const uint8_t> report) {
    if (report.size() < 2 || report[0] != kReportId) return;
    const BootloaderFaults& f = faults_;
    if (report[1] == kCmdBlock) {
        // Faults go by the order of arrival, counted from 0, and not by the index inside the
        // block. A block sent again therefore has a new number, and dropped or refused blocks
        // count too.
        const uint32_t n = boot_.blocksReceived++;
        if (f.silentFromBlock && n >= *f.silentFromBlock) return;
        if (Hits(f.vanishAtBlock, n)) return sim.Unplug(path);
        if (report.size() < 2 + kBlockPayload) return;
        const uint8_t* p = report.data() + 2;
        const uint16_t index = byte_order::LoadU16Be(p);
        unsigned sum = 0;
        for (size_t k = 0; k < kBlockBytes; ++k) sum += p[2 + k];
        // The sum follows the 2 index bytes and 32 data bytes, hence offset 34. It is at most 32 *
        // 255 = 8,160, so the cast to 16 bits loses nothing.
        const uint16_t check = byte_order::LoadU16Be(p + 34);
        if (Hits(f.errorAtBlock, n)) return Reply(sim, path, {kRspError, f.errorCode});
        if (check != static_cast<uint16_t>(sum)) return Reply(sim, path, {kRspError, 1});
        // The index is widened before the addition, so 0xFFFF can't wrap to 0. Block 3 covers
        // bytes 96 to 127 and needs an image of at least 128 bytes.
        if ((size_t{index} + 1) * kBlockBytes > boot_.image.size()) return Reply(sim, path, {kRspError, 0});
        std::copy(p + 2, p + 2 + kBlockBytes, boot_.image.begin() + static_cast<std::ptrdiff_t>(index * kBlockBytes));
        // From here on the block is already stored, so the remaining faults spoil only the reply
        // and not the image.
        if (Hits(f.shortReplyAtBlock, n)) return Reply(sim, path, {kRspAck}, false);
        uint16_t acked = index;
        if (Hits(f.ackFFFFAtBlock, n)) acked = 0xFFFF;
        // For block 0 this wraps to 0xFFFF, the same value that the fault above sends.
        if (Hits(f.outOfOrderAckAtBlock, n)) acked = static_cast<uint16_t>(index - 1);
        // Filling with the code sets byte 0; the two bytes after it are then replaced by the
        // index, high byte first.
        std::vector<uint8_t> ack(3, kRspAck);
        byte_order::StoreU16Be(acked, &ack[1]);
        const int acks = Hits(f.duplicateAckAtBlock, n) ? 2 : 1;
        for (int k = 0; k < acks; ++k) Reply(sim, path, ack);
    } else if (report[1] == kCmdFinish) {
        ++boot_.finishReceived;
        // The counter already includes the latest block, hence ">" here against ">=" above: with
        // silence from block 5, the sixth block raises it to 6 and finish stays unanswered as
        // well.
        if (f.silentOnFinish || (f.silentFromBlock && boot_.blocksReceived > *f.silentFromBlock)) return;
        if (f.finishError) return Reply(sim, path, {kRspError, *f.finishError});
        const uint8_t* img = boot_.image.data();
        if (byte_order::LoadU32Le(img) != kMagic) return Reply(sim, path, {kRspError, 2});
        // 64 bits keep the sum below from wrapping when the header holds a length near 4 GiB.
        const uint64_t length = byte_order::LoadU32Le(img + 4);
        if (kInfoPage + length > boot_.image.size()) return Reply(sim, path, {kRspError, 0});
        // Covers only the stated length behind the info page, so bytes after the firmware don't
        // affect the result.
        const uint16_t crc = crc16::Modbus({img + kInfoPage, static_cast<size_t>(length)});
        if (crc16::LoadLe(img + 8) != crc) return Reply(sim, path, {kRspError, 1});
        boot_.finished = true;
        Reply(sim, path, {kRspFinished});
    }
}

void KnownDeviceModel::Received(hid::sim::SimBackend& sim, const std::string& path, std::span<const uint8_t> report) {
    if (report.size() < 2 || report[0] != kReportId || report[1] != kCmdEnterBoot) return;
    // The device restarts in its bootloader: it leaves the bus, then comes
    // back at the same place under the bootloader's name.
    DeviceSpec spec = *sim.Spec(path);
    spec.product = kBootloaderName;
    const std::optional<size_t> at = sim.Position(path);
    sim.Unplug(path);
    sim.Plug(spec, std::make_shared<BootloaderModel>(faults_), at);
}

std::string FenwollSim::AddBootloader(const BootloaderFaults& faults, DeviceSpec spec) {
    spec.product = kBootloaderName;
    return AddDevice(spec, std::nullopt, std::make_shared<BootloaderModel>(faults));
}

std::string FenwollSim::AddKnownDevice(const std::string& product, const BootloaderFaults& faults, DeviceSpec spec) {
    spec.product = product;
    return AddDevice(spec, std::nullopt, std::make_shared<KnownDeviceModel>(faults));
}

const BootloaderImage* FenwollSim::Bootloader(const std::string& path) const {
    // The cast gives null for a path whose model is not a bootloader, such as a known device that
    // has not restarted yet.
    const auto* model = dynamic_cast<const BootloaderModel*>(Model(path));
    return model ? &model->Image() : nullptr;
}

// Returns the first bootloader in list order, or an empty string while there is none. After a
// known device restarts, this finds its new path.
std::string FenwollSim::BootloaderPath() const {
    for (const hid::DeviceInfo& info : Listed())
        if (Bootloader(info.path)) return info.path;
    return {};
}

}  // namespace fenwoll::sim

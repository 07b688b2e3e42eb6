#include "hid/sim.h"

#include <QTimer>

#include <algorithm>

namespace hid::sim {
namespace {

constexpr size_t kInputReportLength = 64;  // data bytes behind the report id
constexpr uint8_t kCmdEnterBoot = 0xF8, kCmdBlock = 0x64, kCmdFinish = 0x65;
constexpr uint8_t kRspAck = 0x64, kRspFinished = 0x65, kRspError = 0x66;
constexpr size_t kBlockBytes = 32;
constexpr size_t kInfoPage = 1024;

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool Hits(const std::optional<uint32_t>& at, uint32_t n) { return at && *at == n; }

}  // namespace

uint16_t Crc16Modbus(std::span<const uint8_t> data) {
  uint16_t crc = 0xFFFF;
  for (uint8_t b : data) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

class SimBackend::SimDevice final : public Device {
 public:
  SimDevice(SimBackend* backend, std::string path, size_t outputLength)
      : backend_(backend), path_(std::move(path)), outputLength_(outputLength) {
    backend_->handles_.insert(this);
  }
  ~SimDevice() override {
    if (backend_) backend_->handles_.erase(this);
  }
  const std::string& Path() const override { return path_; }
  size_t OutputReportLength() const override { return outputLength_; }
  long Write(std::span<const uint8_t> report) override {
    return backend_ ? backend_->OnWrite(path_, report) : -1;
  }
  void Deliver(uint8_t id, const QByteArray& data) { emit InputReport(id, data); }
  void Lose() { emit Gone(); }

 private:
  QPointer<SimBackend> backend_;
  std::string path_;
  size_t outputLength_;
};

SimBackend::SimBackend() = default;
SimBackend::~SimBackend() = default;

void SimBackend::Start() { NotifyChange(); }

std::vector<DeviceInfo> SimBackend::Enumerate() {
  std::vector<DeviceInfo> list;
  for (const Entry& e : devices_) list.push_back(e.info);
  return list;
}

std::unique_ptr<Device> SimBackend::Open(const std::string& path) {
  const Entry* e = Find(path);
  if (!e || !e->openable) return nullptr;
  return std::make_unique<SimDevice>(this, path, e->outputLength);
}

std::string SimBackend::AddDevice(const DeviceSpec& spec, std::optional<size_t> position) {
  Entry e;
  e.info.path = "sim:" + std::to_string(nextId_++);
  e.info.vendorId = spec.vendorId;
  e.info.productId = spec.productId;
  e.info.product = spec.product;
  e.openable = spec.openable;
  e.outputLength = spec.outputLength;
  const size_t at = std::min(position.value_or(devices_.size()), devices_.size());
  devices_.insert(devices_.begin() + static_cast<std::ptrdiff_t>(at), e);
  return e.info.path;
}

std::string SimBackend::AddBootloader(const BootloaderFaults& faults, DeviceSpec spec) {
  spec.product = kBootloaderName;
  const std::string path = AddDevice(spec);
  Entry* e = Find(path);
  e->kind = Kind::Bootloader;
  e->faults = faults;
  e->boot.image.assign(kBootloaderCapacity, 0xFF);
  return path;
}

std::string SimBackend::AddKnownDevice(const std::string& product, const BootloaderFaults& faults,
                                       DeviceSpec spec) {
  spec.product = product;
  const std::string path = AddDevice(spec);
  Entry* e = Find(path);
  e->kind = Kind::Known;
  e->faults = faults;
  return path;
}

void SimBackend::Unplug(const std::string& path) {
  Enqueue([this, path] {
    RemoveNow(path);
    emit DevicesChanged();
  });
}

void SimBackend::Plug(const DeviceSpec& spec) {
  Enqueue([this, spec] {
    AddDevice(spec);
    emit DevicesChanged();
  });
}

void SimBackend::NotifyChange() {
  Enqueue([this] { emit DevicesChanged(); });
}

void SimBackend::SendInput(const std::string& path, uint8_t reportId, std::vector<uint8_t> data) {
  Enqueue([this, path, reportId, data = std::move(data)] {
    const QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    for (SimDevice* h : std::vector<SimDevice*>(handles_.begin(), handles_.end()))
      if (handles_.count(h) && h->Path() == path) h->Deliver(reportId, bytes);
  });
}

void SimBackend::SetWriteFails(const std::string& path, bool fails) {
  if (Entry* e = Find(path)) e->writeFails = fails;
}

size_t SimBackend::Pump(size_t max) {
  size_t ran = 0;
  while (ran < max && !queue_.empty()) {
    auto action = std::move(queue_.front());
    queue_.pop_front();
    action();
    ++ran;
  }
  return ran;
}

const BootloaderImage* SimBackend::Bootloader(const std::string& path) const {
  const Entry* e = Find(path);
  return e && e->kind == Kind::Bootloader ? &e->boot : nullptr;
}

std::string SimBackend::BootloaderPath() const {
  for (const Entry& e : devices_)
    if (e.kind == Kind::Bootloader) return e.info.path;
  return {};
}

long SimBackend::OnWrite(const std::string& path, std::span<const uint8_t> report) {
  Entry* e = Find(path);
  if (!e || e->writeFails || report.size() != e->outputLength) return -1;
  if (recordWrites) writes.push_back({path, {report.begin(), report.end()}});
  if (report.size() >= 2 && report[0] == 1) {
    if (e->kind == Kind::Bootloader) {
      BootloaderWrite(*e, report);
    } else if (e->kind == Kind::Known && report[1] == kCmdEnterBoot) {
      // The device restarts in its bootloader: it leaves the bus, then comes
      // back at the same place under the bootloader's name.
      const auto at = static_cast<size_t>(e - devices_.data());
      const BootloaderFaults faults = e->faults;
      DeviceSpec spec{kBootloaderName, e->info.vendorId, e->info.productId, e->openable, e->outputLength};
      Unplug(path);
      Enqueue([this, at, faults, spec] {
        const std::string boot = AddDevice(spec, at);
        Entry* b = Find(boot);
        b->kind = Kind::Bootloader;
        b->faults = faults;
        b->boot.image.assign(kBootloaderCapacity, 0xFF);
        emit DevicesChanged();
      });
    }
  }
  return static_cast<long>(report.size());
}

void SimBackend::BootloaderWrite(Entry& entry, std::span<const uint8_t> report) {
  const std::string path = entry.info.path;
  const BootloaderFaults& f = entry.faults;
  BootloaderImage& boot = entry.boot;
  if (report[1] == kCmdBlock) {
    const uint32_t n = boot.blocksReceived++;
    if (f.silentFromBlock && n >= *f.silentFromBlock) return;
    if (Hits(f.vanishAtBlock, n)) {
      Unplug(path);
      return;
    }
    if (report.size() < 2 + 36) return;
    const uint8_t* p = report.data() + 2;
    const uint16_t index = static_cast<uint16_t>(p[0] << 8 | p[1]);
    unsigned sum = 0;
    for (size_t k = 0; k < kBlockBytes; ++k) sum += p[2 + k];
    const uint16_t check = static_cast<uint16_t>(p[34] << 8 | p[35]);
    if (Hits(f.errorAtBlock, n)) return Reply(path, {kRspError, f.errorCode});
    if (check != sum) return Reply(path, {kRspError, 1});
    if ((size_t{index} + 1) * kBlockBytes > boot.image.size()) return Reply(path, {kRspError, 0});
    std::copy(p + 2, p + 2 + kBlockBytes, boot.image.begin() + static_cast<std::ptrdiff_t>(index * kBlockBytes));
    if (Hits(f.shortReplyAtBlock, n)) return Reply(path, {kRspAck}, false);
    uint16_t acked = index;
    if (Hits(f.ackFFFFAtBlock, n)) acked = 0xFFFF;
    if (Hits(f.outOfOrderAckAtBlock, n)) acked = static_cast<uint16_t>(index - 1);
    Reply(path, {kRspAck, static_cast<uint8_t>(acked >> 8), static_cast<uint8_t>(acked)});
    if (Hits(f.duplicateAckAtBlock, n))
      Reply(path, {kRspAck, static_cast<uint8_t>(acked >> 8), static_cast<uint8_t>(acked)});
  } else if (report[1] == kCmdFinish) {
    ++boot.finishReceived;
    if (f.silentFromBlock && boot.blocksReceived > *f.silentFromBlock) return;
    if (f.finishError) return Reply(path, {kRspError, *f.finishError});
    const uint8_t* img = boot.image.data();
    if (Le32(img) != 0xA4B3C2D1u) return Reply(path, {kRspError, 2});
    const uint64_t length = Le32(img + 4);
    if (kInfoPage + length > boot.image.size()) return Reply(path, {kRspError, 0});
    const uint16_t crc = Crc16Modbus({img + kInfoPage, static_cast<size_t>(length)});
    if (img[8] != (crc & 0xFF) || img[9] != (crc >> 8)) return Reply(path, {kRspError, 1});
    boot.finished = true;
    Reply(path, {kRspFinished});
  }
}

void SimBackend::Enqueue(std::function<void()> action) {
  queue_.push_back(std::move(action));
  Schedule();
}

// From the event loop, each turn runs what was queued before it began, so
// replies to the writes it causes come in a later turn.
void SimBackend::Schedule() {
  if (!autoDeliver || scheduled_ || queue_.empty()) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    Pump(queue_.size());
    Schedule();
  });
}

void SimBackend::Reply(const std::string& path, std::vector<uint8_t> data, bool pad) {
  if (pad) data.resize(kInputReportLength, 0);
  SendInput(path, 1, std::move(data));
}

void SimBackend::RemoveNow(const std::string& path) {
  auto it = std::find_if(devices_.begin(), devices_.end(), [&](const Entry& e) { return e.info.path == path; });
  if (it == devices_.end()) return;
  devices_.erase(it);
  for (SimDevice* h : std::vector<SimDevice*>(handles_.begin(), handles_.end()))
    if (handles_.count(h) && h->Path() == path) h->Lose();
}

SimBackend::Entry* SimBackend::Find(const std::string& path) {
  for (Entry& e : devices_)
    if (e.info.path == path) return &e;
  return nullptr;
}

const SimBackend::Entry* SimBackend::Find(const std::string& path) const {
  for (const Entry& e : devices_)
    if (e.info.path == path) return &e;
  return nullptr;
}

}  // namespace hid::sim

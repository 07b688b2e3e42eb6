// The system's HID backend: hidapi on Linux hidraw nodes, device changes
// from a udev monitor on the "hidraw" subsystem.
#include "hid/hid.h"
#include "hid/report_descriptor.h"

#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <libudev.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <set>
#include <thread>

namespace hid {
namespace {

// A freshly added node may still wait for udev to apply its permissions.
constexpr int kOpenAttempts = 5;
constexpr auto kOpenRetryDelay = std::chrono::milliseconds(40);
constexpr int kReadTimeoutMs = 50;
constexpr size_t kReadBufferSize = 4096;

ReportLayout ReadLayout(int fd) {
  ReportLayout layout;
  int size = 0;
  hidraw_report_descriptor desc{};
  if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 &&
      size <= HID_MAX_DESCRIPTOR_SIZE) {
    desc.size = static_cast<uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &desc) == 0)
      layout = ParseReportDescriptor(std::span<const uint8_t>(desc.value, desc.size), 1);
  }
  return layout;
}

// Reads go through hidapi on the reader thread only; writes go straight to
// the node from the user-interface thread on a descriptor of their own, so
// the two threads never share the hidapi handle.
class HidrawDevice final : public Device {
 public:
  HidrawDevice(hid_device* handle, int writeFd, std::string path)
      : handle_(handle), writeFd_(writeFd), path_(std::move(path)), layout_(ReadLayout(writeFd)) {
    reader_ = std::thread([this] { ReadLoop(); });
  }

  ~HidrawDevice() override {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    hid_close(handle_);
    ::close(writeFd_);
  }

  const std::string& Path() const override { return path_; }

  size_t OutputReportLength() const override {
    return layout_.outputLength.value_or(kDefaultOutputReportLength);
  }

  long Write(std::span<const uint8_t> report) override {
    ssize_t n;
    do {
      n = ::write(writeFd_, report.data(), report.size());
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
  }

 private:
  void ReadLoop() {
    std::vector<uint8_t> buffer(kReadBufferSize);
    while (!stop_) {
      const int n = hid_read_timeout(handle_, buffer.data(), buffer.size(), kReadTimeoutMs);
      if (n < 0) {
        QMetaObject::invokeMethod(this, [this] { emit Gone(); }, Qt::QueuedConnection);
        return;
      }
      if (n == 0) continue;
      quint8 id = 0;
      const char* data = reinterpret_cast<const char*>(buffer.data());
      qsizetype size = n;
      if (layout_.numbered) {
        id = buffer[0];
        ++data;
        --size;
      }
      QByteArray bytes(data, size);
      QMetaObject::invokeMethod(
          this, [this, id, bytes] { emit InputReport(id, bytes); }, Qt::QueuedConnection);
    }
  }

  hid_device* handle_;
  int writeFd_;
  std::string path_;
  ReportLayout layout_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

class HidrawBackend final : public Backend {
 public:
  HidrawBackend() { hid_init(); }

  ~HidrawBackend() override {
    delete notifier_;
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
    hid_exit();
  }

  void Start() override {
    udev_ = udev_new();
    if (udev_) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) == 0 &&
        udev_monitor_enable_receiving(monitor_) == 0) {
      notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
      connect(notifier_, &QSocketNotifier::activated, this, [this] { OnMonitor(); });
    }
    QTimer::singleShot(0, this, [this] { emit DevicesChanged(); });
  }

  std::vector<DeviceInfo> Enumerate() override {
    std::vector<DeviceInfo> list;
    std::set<std::string> seen;
    hid_device_info* all = hid_enumerate(0, 0);
    for (hid_device_info* d = all; d; d = d->next) {
      if (!d->path || !seen.insert(d->path).second) continue;
      DeviceInfo info;
      info.path = d->path;
      info.vendorId = d->vendor_id;
      info.productId = d->product_id;
      if (d->product_string)
        info.product = QString::fromWCharArray(d->product_string).toStdString();
      list.push_back(std::move(info));
    }
    hid_free_enumeration(all);
    return list;
  }

  std::unique_ptr<Device> Open(const std::string& path) override {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      if (attempt > 0) {
        if (::access(path.c_str(), F_OK) != 0) break;  // the node is gone
        std::this_thread::sleep_for(kOpenRetryDelay);
      }
      const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) continue;
      if (hid_device* handle = hid_open_path(path.c_str()))
        return std::make_unique<HidrawDevice>(handle, fd, path);
      ::close(fd);
    }
    return nullptr;
  }

 private:
  void OnMonitor() {
    udev_device* dev = udev_monitor_receive_device(monitor_);
    if (!dev) return;
    const char* action = udev_device_get_action(dev);
    const bool relevant = action && (std::string_view(action) == "add" || std::string_view(action) == "remove");
    udev_device_unref(dev);
    if (relevant) emit DevicesChanged();
  }

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> CreateSystemBackend() { return std::make_unique<HidrawBackend>(); }

}  // namespace hid

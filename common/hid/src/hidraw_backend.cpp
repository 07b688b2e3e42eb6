// The system's HID backend: hidapi on Linux hidraw nodes, device changes
// from a udev monitor on the "hidraw" subsystem, or from a rescan once a
// second where udevd does not run.
#include "hid/hid.h"
#include "hid/hidraw_support.h"
#include "hid/report_descriptor.h"

#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <libudev.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace hid {
namespace {

// A busy node (another program closing it, the kernel still setting it up)
// is tried again a few times; a node without permission is not.
constexpr int kOpenAttempts = 4;
constexpr auto kOpenRetryDelay = std::chrono::milliseconds(40);
constexpr int kReadTimeoutMs = 50;
constexpr size_t kReadBufferSize = 4096;
constexpr int kRescanIntervalMs = 1000;
static_assert(kWriteTimeoutMs > 0 && kWriteTimeoutMs <= 500, "a write must never hold the window long");

// Reads go through hidapi on the reader thread only; writes go straight to
// the node on a descriptor of their own through the writer thread, so no two
// threads share the hidapi handle and a write the driver holds never holds
// the user-interface thread past kWriteTimeoutMs.
class HidrawDevice final : public Device {
public:
    HidrawDevice(hid_device* handle, int writeFd, std::string path, ReportLayout layout)
        : handle_(handle), writer_(writeFd, kWriteTimeoutMs), path_(std::move(path)), layout_(layout) {
        reader_ = std::thread([this] { ReadLoop(); });
    }

    // The writer (a member) stops after this: joined when idle, else left to
    // end its stuck write and close its descriptor on its own.
    ~HidrawDevice() override {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        hid_close(handle_);
    }

    const std::string& Path() const override { return path_; }

    size_t OutputReportLength() const override { return layout_.outputLength.value_or(kDefaultOutputReportLength); }

    Result<void> Write(std::span<const uint8_t> report) override { return writer_.Write(report); }

private:
    void ReadLoop() {
        std::vector<uint8_t> buffer(kReadBufferSize);
        while (!stop_) {
            const int n = hid_read_timeout(handle_, buffer.data(), buffer.size(), kReadTimeoutMs);
            if (n < 0) {
                QMetaObject::invokeMethod(
                    this, [this] { emit Gone(); }, Qt::QueuedConnection);
                return;
            }
            if (n == 0) continue;
            const InputReportParts parts = SplitInputReport(layout_, {buffer.data(), static_cast<size_t>(n)});
            QByteArray bytes(reinterpret_cast<const char*>(parts.data.data()),
                             static_cast<qsizetype>(parts.data.size()));
            QMetaObject::invokeMethod(
                this, [this, id = parts.id, bytes] { emit InputReport(id, bytes); }, Qt::QueuedConnection);
        }
    }

    hid_device* handle_;
    WriteWorker writer_;
    std::string path_;
    ReportLayout layout_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

class HidrawBackend final : public Backend {
public:
    HidrawBackend() : udev_(udev_new()) { hid_init(); }

    ~HidrawBackend() override {
        delete notifier_;
        if (monitor_) udev_monitor_unref(monitor_);
        if (udev_) udev_unref(udev_);
        hid_exit();
    }

    void Start() override {
        if (udev_ && UdevdRuns()) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) == 0 &&
            udev_monitor_enable_receiving(monitor_) == 0) {
            notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, [this] { OnMonitor(); });
        } else {
            // No device events will come: look for changes ourselves.
            watch_.Update(Enumerate());
            auto* timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, [this] {
                if (watch_.Update(Enumerate())) emit DevicesChanged();
            });
            timer->start(kRescanIntervalMs);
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
            if (d->product_string) info.product = QString::fromWCharArray(d->product_string).toStdString();
            list.push_back(std::move(info));
        }
        hid_free_enumeration(all);
        return OneNodePerDevice(std::move(list));
    }

    Result<std::unique_ptr<Device>> Open(const std::string& path) override {
        const Result<int> fd = OpenNode([&] { return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK); },
                                        kOpenAttempts, [] { std::this_thread::sleep_for(kOpenRetryDelay); });
        if (!fd) return fd.error();
        const auto descriptor = ReadReportDescriptor(*fd);
        if (!descriptor) {
            ::close(*fd);
            return descriptor.error();
        }
        hid_device* handle = hid_open_path(path.c_str());
        if (!handle) {
            ::close(*fd);
            return Error::Io;
        }
        const auto& bytes = *descriptor;
        const ReportLayout layout =
            DeviceLayout(bytes ? std::optional<std::span<const uint8_t>>(*bytes) : std::nullopt);
        return std::unique_ptr<Device>(std::make_unique<HidrawDevice>(handle, *fd, path, layout));
    }

private:
    bool UdevdRuns() const {
        udev_queue* queue = udev_queue_new(udev_);
        const bool active = queue && udev_queue_get_udev_is_active(queue) == 1;
        if (queue) udev_queue_unref(queue);
        return active;
    }

    void OnMonitor() {
        udev_device* dev = udev_monitor_receive_device(monitor_);
        if (!dev) return;
        const char* action = udev_device_get_action(dev);
        const bool relevant = action && (std::string_view(action) == "add" || std::string_view(action) == "remove");
        udev_device_unref(dev);
        if (relevant) emit DevicesChanged();
    }

    // A composite device lists one node per HID interface; only one of those
    // under a product string is shown.
    std::vector<DeviceInfo> OneNodePerDevice(std::vector<DeviceInfo> list) const {
        if (!udev_ || list.size() < 2) return list;
        std::vector<NodeFacts> facts(list.size());
        std::vector<std::string> hidSyspath(list.size());
        std::map<std::pair<std::string, std::string>, int> count;
        for (size_t i = 0; i < list.size(); ++i) {
            facts[i].product = list[i].product;
            const std::string& path = list[i].path;
            const std::string sysname = path.substr(path.rfind('/') + 1);
            udev_device* node = udev_device_new_from_subsystem_sysname(udev_, "hidraw", sysname.c_str());
            if (!node) continue;
            if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_device"))
                facts[i].usbDevice = udev_device_get_syspath(usb);
            if (udev_device* hidParent = udev_device_get_parent_with_subsystem_devtype(node, "hid", nullptr))
                hidSyspath[i] = udev_device_get_syspath(hidParent);
            udev_device_unref(node);
            if (!facts[i].usbDevice.empty()) ++count[{facts[i].usbDevice, facts[i].product}];
        }
        for (size_t i = 0; i < list.size(); ++i) {
            if (facts[i].usbDevice.empty() || count[{facts[i].usbDevice, facts[i].product}] < 2) continue;
            // sysfs gives the descriptor without opening the node.
            std::ifstream in(hidSyspath[i] + "/report_descriptor", std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            const ReportLayout layout = ParseReportDescriptor(bytes, 1);
            facts[i].outputReport1 = layout.numbered && layout.outputLength.has_value();
        }
        std::vector<DeviceInfo> listed;
        for (size_t i : ListedNodes(facts)) listed.push_back(std::move(list[i]));
        return listed;
    }

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    DeviceListWatch watch_;
};

}  // namespace

std::unique_ptr<Backend> CreateSystemBackend() { return std::make_unique<HidrawBackend>(); }

}  // namespace hid

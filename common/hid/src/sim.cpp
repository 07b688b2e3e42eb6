/*
 * Stands in for real hardware with an in-memory list of devices and a queue of actions. Opening,
 * listing and writing act at once. Plugging, unplugging, input reports and change notices are
 * queued, and take effect only when Pump runs them, called directly or from a zero timer while
 * autoDeliver is set. Each open handle registers itself in handles_, which is how queued input and
 * removal find it by path, while its writes go back through the backend to the entry's model.
 */
#include "hid/sim.h"

#include <QTimer>

#include <algorithm>

namespace hid::sim {

class SimBackend::SimDevice final : public Device {
public:
    SimDevice(SimBackend* backend, std::string path, size_t outputLength)
        : backend_(backend), path_(std::move(path)), outputLength_(outputLength) {
        backend_->handles_.insert(this);
    }
    ~SimDevice() override {
        // The QPointer turns null when the backend is destroyed, so a handle that outlives it does
        // not touch the set.
        if (backend_) backend_->handles_.erase(this);
    }
    const std::string& Path() const override { return path_; }
    size_t OutputReportLength() const override { return outputLength_; }
    Result<void> Write(std::span<const uint8_t> report) override {
        if (gone_ || !backend_) return Error::Gone;
        return backend_->OnWrite(path_, report);
    }
    void Deliver(uint8_t id, const QByteArray& data) { emit InputReport(id, data); }
    void Lose() {
        // Set before the signal, so a slot that writes from inside Gone already gets Error::Gone.
        // It is not reset: the handle stays dead.
        gone_ = true;
        emit Gone();
    }

private:
    QPointer<SimBackend> backend_;
    std::string path_;
    size_t outputLength_;
    bool gone_ = false;
};

SimBackend::SimBackend() = default;
SimBackend::~SimBackend() = default;

void SimBackend::Start() { NotifyChange(); }

std::vector<DeviceInfo> SimBackend::Enumerate() { return Listed(); }

std::vector<DeviceInfo> SimBackend::Listed() const {
    std::vector<DeviceInfo> list;
    for (const Entry& e : devices_) list.push_back({e.path, e.spec.vendorId, e.spec.productId, e.spec.product});
    return list;
}

Result<std::unique_ptr<Device>> SimBackend::Open(const std::string& path) {
    const Entry* e = Find(path);
    if (!e) return Error::NotFound;
    if (!e->spec.openable) return e->spec.openError;
    // Counts successful opens only; both refusals return earlier.
    ++opens;
    return std::unique_ptr<Device>(std::make_unique<SimDevice>(this, path, e->spec.outputLength));
}

std::string SimBackend::AddDevice(const DeviceSpec& spec, std::optional<size_t> position,
                                  std::shared_ptr<DeviceModel> model) {
    Entry e{"sim:" + std::to_string(nextId_++), spec, false, std::move(model)};
    // No position, or one past the end, means last: with 2 entries, position 5 becomes 2, and 0
    // puts the new one first.
    const size_t at = std::min(position.value_or(devices_.size()), devices_.size());
    devices_.insert(devices_.begin() + static_cast<std::ptrdiff_t>(at), e);
    return e.path;
}

void SimBackend::Unplug(const std::string& path) {
    Post([this, path] {
        RemoveNow(path);
        emit DevicesChanged();
    });
}

void SimBackend::Plug(const DeviceSpec& spec, std::shared_ptr<DeviceModel> model, std::optional<size_t> position) {
    Post([this, spec, model, position] {
        AddDevice(spec, position, model);
        emit DevicesChanged();
    });
}

void SimBackend::NotifyChange() {
    Post([this] { emit DevicesChanged(); });
}

void SimBackend::SendInput(const std::string& path, uint8_t reportId, std::vector<uint8_t> data) {
    Post([this, path, reportId, data = std::move(data)] {
        // Copied into a QByteArray when the action runs; the queued action owns the bytes until
        // then.
        const QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
        // Walks a copy, because a slot may open or close handles while reports are delivered. The
        // count check skips a handle destroyed meanwhile before it is dereferenced.
        for (SimDevice* h : std::vector<SimDevice*>(handles_.begin(), handles_.end()))
            if (handles_.count(h) && h->Path() == path) h->Deliver(reportId, bytes);
    });
}

void SimBackend::SetWriteFails(const std::string& path, bool fails) {
    if (Entry* e = Find(path)) e->writeFails = fails;
}

void SimBackend::SetProduct(const std::string& path, const std::string& product) {
    if (Entry* e = Find(path)) e->spec.product = product;
}

size_t SimBackend::Pump(size_t max) {
    size_t ran = 0;
    while (ran < max && !queue_.empty()) {
        // Taken off the queue before it runs, since an action may post more. Those also run in
        // this call as long as max allows.
        auto action = std::move(queue_.front());
        queue_.pop_front();
        action();
        ++ran;
    }
    return ran;
}

const DeviceSpec* SimBackend::Spec(const std::string& path) const {
    const Entry* e = Find(path);
    return e ? &e->spec : nullptr;
}

DeviceModel* SimBackend::Model(const std::string& path) const {
    const Entry* e = Find(path);
    return e ? e->model.get() : nullptr;
}

std::optional<size_t> SimBackend::Position(const std::string& path) const {
    const Entry* e = Find(path);
    if (!e) return std::nullopt;
    // Entries lie side by side in the vector, so the pointer difference is the index.
    return static_cast<size_t>(e - devices_.data());
}

Result<void> SimBackend::OnWrite(const std::string& path, std::span<const uint8_t> report) {
    Entry* e = Find(path);
    if (!e) return Error::Gone;
    // Checked before the length, so a failing device gives Io for a report of any size. A refused
    // write is neither recorded nor passed to the model.
    if (e->writeFails) return Error::Io;
    if (report.size() != e->spec.outputLength) return Error::BadLength;
    if (recordWrites) writes.push_back({path, {report.begin(), report.end()}});
    // The model may replace the entry (a restart): keep it alive for the call.
    if (std::shared_ptr<DeviceModel> model = e->model) model->Received(*this, path, report);
    return {};
}

void SimBackend::Post(std::function<void()> action) {
    queue_.push_back(std::move(action));
    Schedule();
}

// From the event loop, each turn runs what was queued before it began, so
// replies to the writes it causes come in a later turn.
void SimBackend::Schedule() {
    if (!autoDeliver || scheduled_ || queue_.empty()) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the actions run, so one that posts can start the timer for the next turn.
        scheduled_ = false;
        Pump(queue_.size());
        Schedule();
    });
}

void SimBackend::RemoveNow(const std::string& path) {
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const Entry& e) { return e.path == path; });
    if (it == devices_.end()) return;
    // The entry goes first, so slots reacting to Gone no longer find the path in the list.
    devices_.erase(it);
    for (SimDevice* h : std::vector<SimDevice*>(handles_.begin(), handles_.end()))
        if (handles_.count(h) && h->Path() == path) h->Lose();
}

// The pointer is good only until devices_ gains or loses an entry.
SimBackend::Entry* SimBackend::Find(const std::string& path) {
    for (Entry& e : devices_)
        if (e.path == path) return &e;
    return nullptr;
}

const SimBackend::Entry* SimBackend::Find(const std::string& path) const {
    for (const Entry& e : devices_)
        if (e.path == path) return &e;
    return nullptr;
}

}  // namespace hid::sim

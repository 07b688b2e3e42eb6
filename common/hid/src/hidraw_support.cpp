/*
 * Sends reports to a descriptor within a time bound and makes the choices around opening and
 * listing nodes. Write copies a report into the shared State and wakes the worker thread; Run
 * takes it, sends it through WriteWithin with the mutex released, then stores the result and
 * signals back. Failed system calls pass through ErrorFromErrno, whose reasons also steer the
 * retries in OpenNode.
 */
#include "hid/hidraw_support.h"

#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace hid {

Error ErrorFromErrno(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
        return Error::NoPermission;
    case ENOENT:
        return Error::NotFound;
    // Busy is the one reason OpenNode tries again, so moving an errno into or out of this group
    // changes which failed opens are repeated.
    case EBUSY:
    case EAGAIN:
    case EINTR:
        return Error::Busy;
    case ENODEV:
    case ENXIO:
    case ESHUTDOWN:
    case EPIPE:
        return Error::Gone;
    case ETIMEDOUT:
        return Error::TimedOut;
    default:
        return Error::Io;
    }
}

Result<void> WriteWithin(int fd, std::span<const uint8_t> bytes, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // A single deadline covers the whole loop, so a descriptor that takes the bytes in small
    // pieces does not get a fresh time-out with each piece.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 does not set errno, so it is told apart first; reading errno then would
        // report some earlier failure.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return n == 0 ? Error::Io : ErrorFromErrno(errno);
        // The device takes no more for now: wait for room, but not past the bound.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The remainder was rounded up, so 0.3 ms left still polls for 1 ms instead of counting as
        // 0 and timing out early.
        if (left <= 0) return Error::TimedOut;
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) return ErrorFromErrno(errno);
        if (ready == 0) return Error::TimedOut;
        // poll reports these flags though only POLLOUT was asked for. They win even when POLLOUT
        // is set as well.
        if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return Error::Gone;
    }
    return {};
}

// The mutex guards every member that changes after construction. A report moves through three
// stages: queued and busy both set (handed over), busy alone (being written), neither (idle, with
// result filled in).
struct WriteWorker::State {
    explicit State(int descriptor) : fd(descriptor) {}
    std::mutex mutex;
    std::condition_variable wake;  // a report handed over, or stop
    std::condition_variable done;  // a report taken, or a write ended
    const int fd;
    std::vector<uint8_t> report;
    bool queued = false;  // handed over, not yet taken by the thread
    bool busy = false;    // queued or being written
    bool stop = false;
    Result<void> result;
};

// The thread owns only the shared state, so that it may outlive its
// WriteWorker while a stuck write ends.
void WriteWorker::Run(const std::shared_ptr<State>& state, int timeoutMs) {
    State& s = *state;
    std::unique_lock lock(s.mutex);
    for (;;) {
        // The predicate also catches a report or stop set before the thread got here, when the
        // notification found nobody waiting.
        s.wake.wait(lock, [&] { return s.stop || s.queued; });
        if (s.stop) break;
        s.queued = false;
        // Moved into a local so that the write below needs nothing guarded by the mutex.
        const std::vector<uint8_t> report = std::move(s.report);
        s.done.notify_all();
        // Holding the lock through a stuck write would block Write, which could not answer Busy,
        // and the destructor too.
        lock.unlock();
        const Result<void> result = WriteWithin(s.fd, report, timeoutMs);
        lock.lock();
        s.result = result;
        s.busy = false;
        s.done.notify_all();
    }
    s.busy = false;  // a report handed over but not started is dropped
    lock.unlock();
    ::close(s.fd);
}

// state_ is declared before thread_ and so is built first; the thread gets its own copy of the
// pointer.
WriteWorker::WriteWorker(int fd, int timeoutMs)
    : state_(std::make_shared<State>(fd)), thread_(Run, state_, timeoutMs), timeoutMs_(timeoutMs) {}

WriteWorker::~WriteWorker() {
    bool writing = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        // Once stopped the thread takes no new report, so it is either in a
        // write that ends when the driver lets it, or about to end.
        writing = state_->busy && !state_->queued;
    }
    state_->wake.notify_one();
    // A report still queued does not count as writing: Run tests stop first and drops it, so the
    // join waits for no write. After a detach, the thread's own pointer keeps State alive.
    if (writing)
        thread_.detach();
    else
        thread_.join();
}

Result<void> WriteWorker::Write(std::span<const uint8_t> report) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    if (s.busy) return Error::Busy;
    // The bytes are copied because the worker may still be sending them after this call has timed
    // out and the caller's buffer is gone.
    s.report.assign(report.begin(), report.end());
    s.queued = s.busy = true;
    s.wake.notify_one();
    // On a time-out busy stays set until Run clears it, so later calls get Busy. The late result
    // reaches no caller, as the next accepted report overwrites it.
    if (!s.done.wait_for(lock, std::chrono::milliseconds(timeoutMs_), [&] { return !s.busy; })) return Error::TimedOut;
    return s.result;
}

bool WriteWorker::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->done.wait_for(lock, limit, [&] { return !state_->busy; });
}

bool WriteWorker::WaitTaken(std::chrono::milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->done.wait_for(lock, limit, [&] { return !state_->queued; });
}

Result<int> OpenNode(const std::function<int()>& open, int attempts, const std::function<void()>& wait) {
    Error reason = Error::Io;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Waits fall between tries only: 4 attempts make at most 3 waits. With no attempts at all
        // the answer is Io.
        if (attempt > 0) wait();
        const int fd = open();
        if (fd >= 0) return fd;
        reason = ErrorFromErrno(errno);
        if (reason != Error::Busy) break;
    }
    return reason;
}

Result<std::optional<std::vector<uint8_t>>> ReadReportDescriptor(int fd) {
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) != 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE)
        return Error::BadDescriptor;
    hidraw_report_descriptor desc{};
    desc.size = static_cast<uint32_t>(size);
    // This is a success holding an empty optional, not an error, so the caller can tell it from
    // BadDescriptor and fall back to a default layout.
    if (::ioctl(fd, HIDIOCGRDESC, &desc) != 0) return std::optional<std::vector<uint8_t>>();
    return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>(desc.value, desc.value + desc.size));
}

std::vector<size_t> ListedNodes(std::span<const NodeFacts> nodes) {
    std::vector<size_t> listed;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].usbDevice.empty()) {
            listed.push_back(i);
            continue;
        }
        // The node the group of i's device and product string lists.
        size_t chosen = nodes.size();
        // Each node works out its group's choice anew and is listed if that is itself, which keeps
        // list order. With nodes 0 and 1 in one group and only 1 having output report 1, both
        // passes choose 1, so 0 is left out.
        for (size_t j = 0; j < nodes.size(); ++j) {
            if (nodes[j].usbDevice != nodes[i].usbDevice || nodes[j].product != nodes[i].product) continue;
            if (chosen == nodes.size()) chosen = j;
            if (nodes[j].outputReport1) {
                chosen = j;
                break;
            }
        }
        if (chosen == i) listed.push_back(i);
    }
    return listed;
}

bool DeviceListWatch::Update(const std::vector<DeviceInfo>& devices) {
    std::vector<std::pair<std::string, std::string>> now;
    now.reserve(devices.size());
    for (const DeviceInfo& d : devices) now.emplace_back(d.path, d.product);
    // The first call compares with an empty list, so it returns true unless no device is there. A
    // mere change of order counts as a change.
    const bool changed = now != last_;
    last_ = std::move(now);
    return changed;
}

}  // namespace hid

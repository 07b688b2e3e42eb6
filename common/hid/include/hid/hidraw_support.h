// The parts of the hidraw backend that need no device: the bounded write
// loop on a plain descriptor, the write worker, the open retry, the choice among the nodes of
// a composite device and the device-list comparison of the rescan fallback.
#pragma once

#include "hid/hid.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace hid {

// The reason behind a failed system call's errno.
Error ErrorFromErrno(int err);

// Writes all of `bytes` to the non-blocking descriptor `fd`, waiting at most
// `timeoutMs` in all for it to take them; TimedOut when it does not.
Result<void> WriteWithin(int fd, std::span<const uint8_t> bytes, int timeoutMs);

// Writes reports to a descriptor on a thread of its own. A hidraw node always
// polls writable and its write() blocks in the USB driver until the transfer
// ends or the driver gives up (seconds later), so only a wait on another
// thread keeps the caller within the bound.
//
// One write at a time: a write the descriptor has not finished within
// `timeoutMs` fails with TimedOut and stays with the worker; until it ends,
// every further write fails at once with Busy (never queued behind it, never
// a second write on the descriptor). Once it ends the worker writes again.
class WriteWorker {
public:
    // Takes over `fd` (blocking or not), which the worker closes.
    WriteWorker(int fd, int timeoutMs);

    // Stops the worker. When it is idle the thread is joined and the
    // descriptor closed here. When a write is still stuck, nothing on Linux
    // breaks it (closing the descriptor does not end a write() already in the
    // kernel), so this does not wait for it: the thread is left to finish that
    // write, close the descriptor and end on its own; the driver bounds it
    // (USB time-out, or an error once the device is unplugged).
    ~WriteWorker();

    WriteWorker(const WriteWorker&) = delete;
    WriteWorker& operator=(const WriteWorker&) = delete;

    // Writes one whole report, waiting at most the bound for it.
    Result<void> Write(std::span<const uint8_t> report);

    // Waits up to `limit` for a write still in progress to end; true when
    // none is left.
    bool WaitIdle(std::chrono::milliseconds limit);

    // Waits up to `limit` for the thread to take the report handed over (it
    // may still be writing it); true when none is left waiting to be taken.
    bool WaitTaken(std::chrono::milliseconds limit);

private:
    struct State;
    static void Run(const std::shared_ptr<State>& state, int timeoutMs);

    std::shared_ptr<State> state_;
    std::thread thread_;
    int timeoutMs_;
};

// Opens a node: `open` returns a descriptor or -1 with errno set. Only a busy
// node is tried again (`attempts` times in all, `wait` between tries); a
// node this user may not open fails at once.
Result<int> OpenNode(const std::function<int()>& open, int attempts, const std::function<void()>& wait);

// The report descriptor of an open node: nullopt when the node tells its
// size but not the descriptor; BadDescriptor when it does not even tell a
// usable size (such a node must never reach hidapi, which crashes on it).
Result<std::optional<std::vector<uint8_t>>> ReadReportDescriptor(int fd);

// What the enumeration knows of one hidraw node.
struct NodeFacts {
    std::string usbDevice;  // the USB device it belongs to; empty when unknown
    std::string product;
    bool outputReport1 = false;  // its descriptor has an output report with id 1
};

// The nodes to list, in list order. A composite device shows several nodes
// under one product string: of those, the first with output report 1 is
// listed, else the first.
std::vector<size_t> ListedNodes(std::span<const NodeFacts> nodes);

// Tells whether a rescan found another device list (paths and product
// strings, in order) than the one before.
class DeviceListWatch {
public:
    // True when `devices` differs from the list last given.
    bool Update(const std::vector<DeviceInfo>& devices);

private:
    std::vector<std::pair<std::string, std::string>> last_;
};

}  // namespace hid

// The parts of the hidraw backend that need no device: the bounded write
// loop on a plain descriptor, the open retry, the choice among the nodes of
// a composite device and the device-list comparison of the rescan fallback.
#pragma once

#include "hid/hid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace hid {

// The reason behind a failed system call's errno.
Error ErrorFromErrno(int err);

// Writes all of `bytes` to the non-blocking descriptor `fd`, waiting at most
// `timeoutMs` in all for it to take them; TimedOut when it does not.
Result<void> WriteWithin(int fd, std::span<const uint8_t> bytes, int timeoutMs);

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

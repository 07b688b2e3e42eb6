/*
 * Tests the helpers that write to, open, list and watch hidraw nodes without needing a device.
 * Pipes take the place of nodes: a full one stalls a write, draining it lets the write finish, and
 * closing an end shows how the writer reports it. WriteWithin gets a non-blocking end, while
 * WriteWorker is handed a blocking one that it closes itself. Opening, choosing nodes and watching
 * the list are driven by tables of made-up values.
 */
#include "hid/hidraw_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using hid::Error;

// A pipe whose write end does not block.
struct Pipe {
    // The flag applies to both ends, so Drain on an empty pipe returns at once instead of waiting.
    Pipe() { EXPECT_EQ(::pipe2(fd, O_NONBLOCK | O_CLOEXEC), 0); }
    // An end that was handed over or closed is set to -1. Closing that merely fails, whereas
    // closing the old number could hit a descriptor opened since.
    ~Pipe() {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    // Fills the pipe until it takes no more bytes; how many it took.
    size_t Fill() {
        const std::vector<uint8_t> chunk(4096, 0xAA);
        size_t filled = 0;
        // A chunk of this size is refused when less room than that is left, so the single-byte
        // writes after it use up the remainder. Both loops end because the write fails rather than
        // blocks, so this must run before TakeBlockingWriteEnd.
        for (ssize_t n; (n = ::write(fd[1], chunk.data(), chunk.size())) > 0;) filled += static_cast<size_t>(n);
        while (::write(fd[1], chunk.data(), 1) > 0) ++filled;
        return filled;
    }
    // The write end, made blocking, handed to a writer: a full pipe then
    // holds a write in the kernel as a hidraw node's driver does.
    int TakeBlockingWriteEnd() {
        std::signal(SIGPIPE, SIG_IGN);  // a write to a pipe nobody reads fails with EPIPE instead
        // Clears O_NONBLOCK on the write end alone; the read end has its own flags and still does
        // not block.
        EXPECT_EQ(::fcntl(fd[1], F_SETFL, 0), 0);
        return std::exchange(fd[1], -1);
    }
    std::vector<uint8_t> Drain() {
        // The buffer is larger than a pipe's default capacity, so one read takes all that is
        // there. An empty pipe or an error gives an empty vector.
        std::vector<uint8_t> got(1 << 20);
        const ssize_t n = ::read(fd[0], got.data(), got.size());
        got.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return got;
    }
    int fd[2] = {-1, -1};
};

TEST(WriteWithin, WholeReportOrTimeOut) {
    const std::vector<uint8_t> report(65, 0x5A);
    {
        Pipe p;
        EXPECT_TRUE(hid::WriteWithin(p.fd[1], report, hid::kWriteTimeoutMs).ok());
        EXPECT_EQ(p.Drain(), report);
    }
    {
        SCOPED_TRACE("a descriptor that takes no more bytes");
        Pipe p;
        p.Fill();
        EXPECT_EQ(hid::WriteWithin(p.fd[1], report, 1).error(), Error::TimedOut);
        EXPECT_EQ(hid::WriteWithin(p.fd[1], report, 0).error(), Error::TimedOut);
    }
    {
        SCOPED_TRACE("closed descriptor");
        Pipe p;
        const int fd = p.fd[1];
        ::close(fd);
        // Keeps the destructor from closing the same number a second time.
        p.fd[1] = -1;
        EXPECT_EQ(hid::WriteWithin(fd, report, 1).error(), Error::Io);
    }
}

// Everything the reader gets until the last write end is closed; fails
// the test when that does not happen within a generous guard.
std::vector<uint8_t> ReadToEnd(int fd) {
    std::vector<uint8_t> all, chunk(1 << 16);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // A closed write end also wakes poll, and the read below then returns 0. A failed read
        // just goes round again.
        if (::poll(&p, 1, 10000) <= 0) {
            ADD_FAILURE() << "the write end was never closed";
            return all;
        }
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n == 0) return all;
        if (n > 0) all.insert(all.end(), chunk.begin(), chunk.begin() + n);
    }
}

TEST(WriteWorker, WritesAndTellsTheOutcome) {
    const std::vector<uint8_t> report(65, 0x5A);
    Pipe p;
    hid::WriteWorker writer(p.TakeBlockingWriteEnd(), hid::kWriteTimeoutMs);
    EXPECT_TRUE(writer.Write(report).ok());
    EXPECT_EQ(p.Drain(), report);
    ::close(std::exchange(p.fd[0], -1));
    // With the only read end closed, the write fails with EPIPE, which the worker tells as Gone.
    // The failure must not leave it busy, hence the idle check with no wait.
    EXPECT_EQ(writer.Write(report).error(), Error::Gone);
    EXPECT_TRUE(writer.WaitIdle(std::chrono::milliseconds(0)));
}

TEST(WriteWorker, AStuckWriteTimesOutAndHoldsOffLaterWritesUntilItEnds) {
    const std::vector<uint8_t> report(65, 0x5A), next(65, 0x77);
    Pipe p;
    // Filled while the end is still non-blocking; afterwards the same loop would hang.
    const size_t filled = p.Fill();
    hid::WriteWorker writer(p.TakeBlockingWriteEnd(), 20);
    EXPECT_EQ(writer.Write(report).error(), Error::TimedOut);
    EXPECT_EQ(writer.Write(next).error(), Error::Busy);  // not queued: never written
    EXPECT_FALSE(writer.WaitIdle(std::chrono::milliseconds(0)));

    std::vector<uint8_t> got = p.Drain();  // room again: the stuck write ends
    ASSERT_TRUE(writer.WaitIdle(std::chrono::seconds(10)));
    // The stuck report may enter the pipe during the first drain or after it, so a second drain
    // once the worker is idle collects the rest.
    const std::vector<uint8_t> rest = p.Drain();
    got.insert(got.end(), rest.begin(), rest.end());
    // The filler plus one report of 65 bytes: the stuck one arrived whole and once, and the
    // refused one left no trace.
    ASSERT_EQ(got.size(), filled + report.size());
    EXPECT_TRUE(std::equal(report.begin(), report.end(), got.end() - static_cast<ptrdiff_t>(report.size())));

    EXPECT_TRUE(writer.Write(next).ok());
    EXPECT_EQ(p.Drain(), next);
}

TEST(WriteWorker, ClosingDoesNotWaitForAStuckWrite) {
    const std::vector<uint8_t> report(65, 0x5A);
    Pipe p;
    const size_t filled = p.Fill();
    {
        // Nothing drains the pipe before this scope ends, so a destructor that waited for the
        // write would hang here.
        hid::WriteWorker writer(p.TakeBlockingWriteEnd(), 20);
        EXPECT_EQ(writer.Write(report).error(), Error::TimedOut);
        // Closed while the write is stuck, not while the report still waits
        // for the thread (a report not yet started is dropped).
        ASSERT_TRUE(writer.WaitTaken(std::chrono::seconds(10)));
    }
    // The worker ends the write once the reader makes room, then closes its
    // descriptor: the reader sees the end.
    const std::vector<uint8_t> got = ReadToEnd(p.fd[0]);
    ASSERT_EQ(got.size(), filled + report.size());
    EXPECT_TRUE(std::equal(report.begin(), report.end(), got.end() - static_cast<ptrdiff_t>(report.size())));
}

TEST(OpenNode, OnlyABusyNodeIsTriedAgain) {
    struct Case {
        const char* name;
        std::vector<int> results;  // a descriptor, or -errno
        Error error;
        int calls;
    };
    // The 7 after an error would let a wrong retry succeed and show up in the result and the call
    // count. The last case holds five errors for a limit of four, so one call too many is counted
    // instead of reading past the vector.
    const Case cases[] = {
        {"opens", {7}, Error::None, 1},
        {"no permission: no retry", {-EACCES, 7}, Error::NoPermission, 1},
        {"not permitted: no retry", {-EPERM, 7}, Error::NoPermission, 1},
        {"gone: no retry", {-ENOENT, 7}, Error::NotFound, 1},
        {"busy, then opens", {-EBUSY, -EBUSY, 7}, Error::None, 3},
        {"busy every time", {-EBUSY, -EBUSY, -EBUSY, -EBUSY, -EBUSY}, Error::Busy, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0, waits = 0;
        const auto open = [&] {
            const int r = c.results[static_cast<size_t>(calls++)];
            if (r >= 0) return r;
            // Acts like a system call: -EBUSY in the table becomes errno EBUSY and a return of -1.
            errno = -r;
            return -1;
        };
        const hid::Result<int> fd = hid::OpenNode(open, 4, [&] { ++waits; });
        EXPECT_EQ(fd.error(), c.error);
        if (fd.ok()) {
            EXPECT_EQ(*fd, 7);
        }
        EXPECT_EQ(calls, c.calls);
        // Waits fall only between attempts: three calls make two waits, and the last failure is
        // not followed by one.
        EXPECT_EQ(waits, c.calls - 1);
    }
}

TEST(ListedNodes, OneNodePerCompositeDevice) {
    struct Case {
        const char* name;
        std::vector<hid::NodeFacts> nodes;
        std::vector<size_t> listed;
    };
    // Nodes with the same USB device and product count as one. In the second case nodes 0, 2 and 3
    // form a group and 2 is the first with the flag set, while node 1 stands alone, which gives
    // {1, 2}.
    const Case cases[] = {
        {"separate devices", {{"usb1", "A", false}, {"usb2", "A", false}, {"usb1", "B", false}}, {0, 1, 2}},
        {"node with output report 1 preferred",
         {{"usb1", "TQV962", false}, {"usb2", "Mouse", false}, {"usb1", "TQV962", true}, {"usb1", "TQV962", true}},
         {1, 2}},
        {"none has output report 1: the first", {{"usb1", "TQV962", false}, {"usb1", "TQV962", false}}, {0}},
        {"unknown USB device: always listed", {{"", "TQV962", false}, {"", "TQV962", true}}, {0, 1}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hid::ListedNodes(c.nodes), c.listed);
    }
}

TEST(DeviceListWatch, OnlyAnotherListIsAChange) {
    hid::DeviceListWatch watch;
    const hid::DeviceInfo a{"/dev/hidraw0", 1, 2, "TQV962"}, b{"/dev/hidraw1", 1, 2, "Mouse"};
    hid::DeviceInfo renamed = a;
    renamed.product = "USB bootloader";
    hid::DeviceInfo otherIds = a;
    otherIds.vendorId = 9;
    struct Step {
        const char* name;
        std::vector<hid::DeviceInfo> list;
        bool changed;
    };
    // All steps feed one watch, so each row is compared with the row before it and their order
    // matters. Path, product and order count as a change; a vendor id going from 1 to 9 does not.
    const Step steps[] = {
        {"nothing at start", {}, false},
        {"plugged", {a}, true},
        {"same again", {a}, false},
        {"another plugged", {a, b}, true},
        {"same again", {a, b}, false},
        {"same node, other product string", {renamed, b}, true},
        {"order changed", {b, renamed}, true},
        {"product string back", {b, a}, true},
        {"only the ids differ", {b, otherIds}, false},
        {"all gone", {}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(watch.Update(s.list), s.changed);
    }
}

}  // namespace

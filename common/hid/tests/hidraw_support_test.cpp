#include "hid/hidraw_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

using hid::Error;

// A pipe whose write end does not block.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fd, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe() {
        ::close(fd[0]);
        ::close(fd[1]);
    }
    // Fills the pipe until it takes no more bytes.
    void Fill() {
        const std::vector<uint8_t> chunk(4096, 0xAA);
        while (::write(fd[1], chunk.data(), chunk.size()) > 0) {}
        while (::write(fd[1], chunk.data(), 1) > 0) {}
    }
    std::vector<uint8_t> Drain() {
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
        p.fd[1] = -1;
        EXPECT_EQ(hid::WriteWithin(fd, report, 1).error(), Error::Io);
    }
}

TEST(OpenNode, OnlyABusyNodeIsTriedAgain) {
    struct Case {
        const char* name;
        std::vector<int> results;  // a descriptor, or -errno
        Error error;
        int calls;
    };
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
            errno = -r;
            return -1;
        };
        const hid::Result<int> fd = hid::OpenNode(open, 4, [&] { ++waits; });
        EXPECT_EQ(fd.error(), c.error);
        if (fd.ok()) {
            EXPECT_EQ(*fd, 7);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(waits, c.calls - 1);
    }
}

TEST(ListedNodes, OneNodePerCompositeDevice) {
    struct Case {
        const char* name;
        std::vector<hid::NodeFacts> nodes;
        std::vector<size_t> listed;
    };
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

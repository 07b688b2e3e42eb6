#include "hid/report_descriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<uint8_t> descriptor;
    uint8_t id;
    bool numbered;
    std::optional<size_t> length;
};

// Vendor page, one input and one output report of 64 bytes each, report id 1.
const std::vector<uint8_t> kVendor64 = {0x06, 0x00, 0xFF,  // usage page (vendor)
                                        0x09, 0x01,        // usage
                                        0xA1, 0x01,        // collection (application)
                                        0x85, 0x01,        //   report id 1
                                        0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
                                        0x95, 0x40, 0x09, 0x01, 0x81, 0x02,  // input
                                        0x09, 0x01, 0x91, 0x02,              // output
                                        0xC0};

// Two ids; the output of id 1 split into two items (32 + 4 bytes), id 2 larger.
const std::vector<uint8_t> kTwoIds = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85,
                                      0x01, 0x75, 0x08, 0x95, 0x20, 0x91, 0x02,  // 32 bytes
                                      0x95, 0x04, 0x91, 0x02,                    // + 4 bytes
                                      0x85, 0x02, 0x95, 0x80, 0x91, 0x02,        // id 2: 128 bytes
                                      0xC0};

// Push/pop restores the report id and sizes; a long item is skipped.
const std::vector<uint8_t> kPushPop = {0x85, 0x01, 0x75, 0x08, 0x95, 0x10,
                                       0xA4,                                // push
                                       0x85, 0x03, 0x95, 0x02, 0x91, 0x02,  // id 3
                                       0xB4,                                // pop -> id 1, 16 bytes
                                       0xFE, 0x02, 0x10, 0xAA, 0xBB,        // long item
                                       0x91, 0x02};

// No report ids: the output belongs to the unnumbered report; bits round up.
const std::vector<uint8_t> kUnnumbered = {0x75, 0x01, 0x95, 0x0C, 0x91, 0x02};

TEST(ReportDescriptor, OutputLengthOfReport) {
    const std::vector<Case> cases = {
        {"vendor 64", kVendor64, 1, true, 65},
        {"two items summed", kTwoIds, 1, true, 37},
        {"other id", kTwoIds, 2, true, 129},
        {"id without output", kVendor64, 5, true, std::nullopt},
        {"push pop and long item", kPushPop, 1, true, 17},
        {"unnumbered", kUnnumbered, 1, false, 3},
        {"empty", {}, 1, false, std::nullopt},
        {"truncated item", {0x85, 0x01, 0x75, 0x08, 0x95, 0x40, 0x91}, 1, true, std::nullopt},
        {"truncated long item", {0x85, 0x01, 0x75, 0x08, 0x95, 0x02, 0x91, 0x02, 0xFE}, 1, true, 3},
        {"four-byte count", {0x85, 0x01, 0x75, 0x08, 0x97, 0x00, 0x01, 0x00, 0x00, 0x91, 0x02}, 1, true, 257},
        // A report longer than the kernel carries could never be sent: its
        // length is unknown rather than a size to allocate.
        {"largest report", {0x85, 0x01, 0x75, 0x08, 0x96, 0xFF, 0x3F, 0x91, 0x02}, 1, true, 16384},
        {"one byte too long", {0x85, 0x01, 0x75, 0x08, 0x96, 0x00, 0x40, 0x91, 0x02}, 1, true, std::nullopt},
        {"two items too long together",
         {0x85, 0x01, 0x75, 0x08, 0x96, 0x10, 0x27, 0x91, 0x02, 0x91, 0x02},
         1,
         true,
         std::nullopt},
        {"largest size and count",
         {0x85, 0x01, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x91, 0x02, 0x91, 0x02},
         1,
         true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = hid::ParseReportDescriptor(c.descriptor, c.id);
        EXPECT_EQ(layout.numbered, c.numbered);
        EXPECT_EQ(layout.outputLength, c.length);
    }
}

// Output and input agree on numbered reports, also when the descriptor
// cannot be read: a reply 01 66 02 is report 1 with code 0x66.
TEST(ReportDescriptor, DeviceLayoutAndInputSplit) {
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> descriptor;
        bool numbered;
        std::optional<size_t> length;
        uint8_t id;
        std::vector<uint8_t> data;
    };
    const std::vector<uint8_t> reply = {0x01, 0x66, 0x02};
    const std::vector<Case> cases = {
        {"descriptor unreadable", std::nullopt, true, 65, 1, {0x66, 0x02}},
        {"numbered", kVendor64, true, 65, 1, {0x66, 0x02}},
        {"unnumbered", kUnnumbered, false, 3, 0, reply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout =
            hid::DeviceLayout(c.descriptor ? std::optional<std::span<const uint8_t>>(*c.descriptor) : std::nullopt);
        EXPECT_EQ(layout.numbered, c.numbered);
        EXPECT_EQ(layout.outputLength, c.length);
        const auto parts = hid::SplitInputReport(layout, reply);
        EXPECT_EQ(parts.id, c.id);
        EXPECT_EQ(std::vector<uint8_t>(parts.data.begin(), parts.data.end()), c.data);
    }
    EXPECT_TRUE(hid::SplitInputReport(hid::DeviceLayout(std::nullopt), {}).data.empty());
}

}  // namespace

/*
 * Checks frame building, the preview text and the frame counter against literal values, then feeds
 * byte streams one byte at a time to a FrameReceiver. Each stream case lists the frames that must
 * come out, so both lost and surplus frames fail it.
 */
#include <gtest/gtest.h>

#include "bus/frame.h"
#include "bus/receiver.h"
#include "common/byte_order.h"

using namespace bus;

namespace {
Bytes Hex(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back(static_cast<uint8_t>(x));
    return b;
}
}  // namespace

TEST(Frame, BuildsTheDocumentedFrames) {
    EXPECT_EQ(BuildFrame(0, FnScan, {}), Hex({0xFF, 0xFF, 0xFF, 0x00, 0x08, 0x00, 0x03, 0x05}));
    EXPECT_EQ(BuildFrame(3, FnScan, {}), Hex({0xFF, 0xFF, 0xFF, 0x03, 0x08, 0x00, 0x03, 0x08}));
    Bytes count;
    PutU32(count, 3);
    // The sum is 3 * 255 + 2 + 12 + 1 + 3 = 783, or 03 0F. The count goes low byte first, the sum
    // high byte first.
    EXPECT_EQ(BuildFrame(2, FnProgramStart, count),
              Hex({0xFF, 0xFF, 0xFF, 0x02, 0x0C, 0x01, 0x03, 0x00, 0x00, 0x00, 0x03, 0x0F}));
    EXPECT_EQ(BuildFrame(kBroadcastAddress, FnRun, Hex({0x05, 0x00})),
              Hex({0xFF, 0xFF, 0xFF, 0x14, 0x0A, 0x03, 0x05, 0x00, 0x03, 0x23}));
}

TEST(Frame, SumKeepsSixteenBits) {
    // 56 data bytes make the longest frame, 64 bytes. Its sum is 15130, far beyond one byte.
    const Bytes data(56, 0xFF);
    const Bytes f = BuildFrame(15, FnMessage, data);
    ASSERT_EQ(f.size(), 64u);
    EXPECT_TRUE(FrameValid(f));
    const unsigned sum = (3 + 56) * 0xFF + 15 + 64 + 6;
    EXPECT_EQ(byte_order::LoadU16Be(&f[62]), sum);
}

TEST(Frame, PreviewLineSeparatesHeaderDataAndSum) {
    EXPECT_EQ(PreviewLine(Hex({0xFF, 0xFF, 0xFF, 0x02, 0x09, 0x07, 0x05, 0x03, 0x14})),
              "FF FF FF 02 09 07   05   03 14 ");
    // Without data the two gaps meet: five spaces between header and sum.
    EXPECT_EQ(PreviewLine(BuildFrame(0, FnScan, {})), "FF FF FF 00 08 00     03 05 ");
}

// The limit is 2^32 - 7, so the wrap has to be explicit; plain uint32_t overflow would come seven
// counts later.
TEST(Frame, CounterWrapsAfter4294967289) {
    EXPECT_EQ(NextFrameCount(0), 1u);
    EXPECT_EQ(NextFrameCount(4294967288u), 4294967289u);
    EXPECT_EQ(NextFrameCount(4294967289u), 0u);
}

// Byte streams for the receiver: the frames it must deliver, in order.
struct StreamCase {
    const char* name;
    Bytes stream;
    std::vector<Bytes> frames;
};

class ReceiverStream : public ::testing::TestWithParam<StreamCase> {};

// Each good frame is copied at once, because the receiver stores the following bytes in the same
// buffer.
TEST_P(ReceiverStream, DeliversExactlyTheGoodFrames) {
    FrameReceiver rx;
    std::vector<Bytes> got;
    for (uint8_t b : GetParam().stream)
        if (rx.Feed(b) == FrameReceiver::Result::Frame) got.emplace_back(rx.Frame().begin(), rx.Frame().end());
    EXPECT_EQ(got, GetParam().frames);
}

namespace {
const Bytes kScan3 = BuildFrame(3, FnScan, {});
const Bytes kAck2 = BuildFrame(2, FnProgramRecord, {});
const Bytes kLong = BuildFrame(7, FnMessage, Bytes(56, 'x'));  // 64 bytes

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A frame head declaring `length`, followed by `tail` bytes of filler.
Bytes Declared(int length, std::size_t tail) {
    // The filler is not FF, so after the bad length is dropped it cannot pass for a preamble.
    Bytes b = Hex({0xFF, 0xFF, 0xFF, 0x01, length});
    b.insert(b.end(), tail, 0x11);
    return b;
}

// Changes the finished frame without renewing its sum. At index 4 of kAck2 the length 8 becomes
// 72, which is already refused as too long.
Bytes Corrupt(Bytes f, std::size_t i) {
    f[i] ^= 0x40;
    return f;
}

// In TruncatedThenNew the cut frame still expects three bytes and takes the preamble of kScan3 for
// them. The sum fails, and what remains of kScan3 has no preamble, so neither frame is delivered.
std::vector<StreamCase> Cases() {
    return {
        {"Single", kScan3, {kScan3}},
        {"BackToBack", Cat({kScan3, kAck2, kScan3}), {kScan3, kAck2, kScan3}},
        {"GarbageBefore", Cat({Hex({0x00, 0x12, 0xFE}), kScan3}), {kScan3}},
        {"BrokenPreambleRestartsHunt", Cat({Hex({0xFF, 0x00, 0xFF, 0xFF, 0x01}), kScan3}), {kScan3}},
        // A fourth FF is read as the address: that frame is lost, the next is not.
        {"FourFFLosesTheFrame", Cat({Hex({0xFF}), kScan3, kAck2}), {kAck2}},
        {"BadSumDropped", Cat({Corrupt(kAck2, 6), kScan3}), {kScan3}},
        {"BadLengthByteDropped", Cat({Corrupt(kAck2, 4), kScan3}), {kScan3}},
        {"Length64Accepted", kLong, {kLong}},
        {"Length0", Cat({Declared(0, 10), kScan3}), {kScan3}},
        {"Length3", Cat({Declared(3, 10), kScan3}), {kScan3}},
        {"Length7", Cat({Declared(7, 10), kScan3}), {kScan3}},
        {"Length65", Cat({Declared(65, 70), kScan3}), {kScan3}},
        {"Length255", Cat({Declared(255, 300), kScan3}), {kScan3}},
        // A short declared length right after a good frame reuses nothing of it.
        {"ShortAfterGood", Cat({kLong, Declared(2, 0), kScan3}), {kLong, kScan3}},
        {"TruncatedThenNew", Cat({Bytes(kAck2.begin(), kAck2.begin() + 5), kScan3}), {}},
    };
}
}  // namespace

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Streams, ReceiverStream, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

/*
 * Checks the byte helpers in both directions against written-out bytes. Three orders are covered:
 * little-endian for integers and floats, big-endian for counts, and the mixed order of registers.
 * Using fixed bytes catches an error that a writer and its reader share.
 */
#include "tqv/proto/bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <vector>

using namespace tqv::proto;

namespace {

using Four = std::array<uint8_t, 4>;

// Takes the writer as a pointer, so PutU32 and PutRegister share it; PutF32 takes a float and is
// called directly.
Four Stored(void (*put)(uint32_t, uint8_t*), uint32_t pattern) {
    Four out{};
    put(pattern, out.data());
    return out;
}

}  // namespace

TEST(ProtoBytes, LittleEndianIntegersAndFloats) {
    EXPECT_EQ(Stored(PutU32, 0x12345678u), (Four{0x78, 0x56, 0x34, 0x12}));
    Four one{};
    PutF32(1.0f, one.data());
    EXPECT_EQ(one, (Four{0x00, 0x00, 0x80, 0x3F}));

    // Read back from an odd address, as fields of the replies sit.
    const std::vector<uint8_t> buf = {0xAA, 0xFB, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0xBF};
    EXPECT_EQ(GetI32(&buf[1]), -5);
    EXPECT_EQ(GetU32(&buf[1]), 0xFFFFFFFBu);
    EXPECT_EQ(GetF32(&buf[5]), -1.0f);
}

TEST(ProtoBytes, BigEndianCount) {
    std::array<uint8_t, 2> out{};
    PutU16BE(300, out.data());
    EXPECT_EQ(out, (std::array<uint8_t, 2>{0x01, 0x2C}));
    // The top bit is set, so a sign-extended high byte would show.
    const std::array<uint8_t, 2> big = {0xFF, 0x01};
    EXPECT_EQ(GetU16BE(big.data()), 0xFF01);
}

TEST(ProtoBytes, RegisterOrderIsLowWordFirstEachHighByteFirst) {
    struct Case {
        float value;
        Four travels;
    };
    // 1.1f is 3F8CCCCD: low word CCCD first, then 3F8C.
    const Case cases[] = {
        {1.0f, {0x00, 0x00, 0x3F, 0x80}}, {1.1f, {0xCC, 0xCD, 0x3F, 0x8C}},  // CD CC 8C 3F little-endian
    };
    for (const auto& c : cases) {
        const auto pattern = std::bit_cast<uint32_t>(c.value);
        EXPECT_EQ(Stored(PutRegister, pattern), c.travels) << c.value;
        EXPECT_EQ(GetRegister(c.travels.data()), pattern) << c.value;
    }
}

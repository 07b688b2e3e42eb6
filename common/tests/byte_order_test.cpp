/*
 * Checks the byte_order store and load helpers for 16-bit and 32-bit integers and for floats, in
 * both byte orders. A table of cases goes through Store and Load, which turn an order and a width
 * into one helper call, so a new integer case needs only a new row. The float test and the
 * compile-time checks call the helpers directly.
 */
#include "common/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

enum class Order { Le, Be };

void Store(Order order, int width, uint32_t value, uint8_t* out) {
    using namespace byte_order;
    // Any width other than 2 takes the four-byte path. The cast keeps the low 16 bits, so a
    // two-byte row needs a value up to 0xFFFF to load back equal.
    if (width == 2)
        order == Order::Le ? StoreU16Le(static_cast<uint16_t>(value), out)
                           : StoreU16Be(static_cast<uint16_t>(value), out);
    else
        order == Order::Le ? StoreU32Le(value, out) : StoreU32Be(value, out);
}

uint32_t Load(Order order, int width, const uint8_t* in) {
    using namespace byte_order;
    // The 0xFFFF and 0x8001 rows would fail here if a 16-bit load were sign-extended on its way to
    // uint32_t.
    if (width == 2) return order == Order::Le ? LoadU16Le(in) : LoadU16Be(in);
    return order == Order::Le ? LoadU32Le(in) : LoadU32Be(in);
}

// Each value is stored at an odd offset of a buffer filled with 0xEE: the
// bytes must come out in the given order and nothing around them may change.
TEST(ByteOrder, StoreAndLoadEachWidthAndOrder) {
    struct Case {
        Order order;
        int width;
        uint32_t value;
        std::vector<uint8_t> bytes;
    };
    // clang-format off
    const Case cases[] = {
        {Order::Le, 2, 0x012C,     {0x2C, 0x01}},
        {Order::Be, 2, 0x012C,     {0x01, 0x2C}},
        {Order::Le, 2, 0xFFFF,     {0xFF, 0xFF}},
        {Order::Be, 2, 0x8001,     {0x80, 0x01}},
        {Order::Le, 4, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
        {Order::Be, 4, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
        {Order::Le, 4, 0xFFFFFFFA, {0xFA, 0xFF, 0xFF, 0xFF}},
        {Order::Be, 4, 0x80000001, {0x80, 0x00, 0x00, 0x01}},
        {Order::Le, 4, 0,          {0x00, 0x00, 0x00, 0x00}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.order == Order::Le ? "Le" : "Be") << c.width << " 0x" << std::hex
                                        << c.value);
        // Seven bytes leave one guard byte before the value and two after a four-byte one, or four
        // after a two-byte one.
        std::array<uint8_t, 7> buffer;
        buffer.fill(0xEE);
        Store(c.order, c.width, c.value, buffer.data() + 1);
        std::vector<uint8_t> expected(7, 0xEE);
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + 1);
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end()), expected);
        EXPECT_EQ(Load(c.order, c.width, buffer.data() + 1), c.value);
    }
}

TEST(ByteOrder, FloatsTravelAsTheirBitPattern) {
    uint8_t le[4], be[4];
    byte_order::StoreF32Le(1.0f, le);
    byte_order::StoreF32Be(-2.5f, be);
    // 1.0f has the bits 0x3F800000 and -2.5f has 0xC0200000.
    EXPECT_EQ(std::vector<uint8_t>(le, le + 4), (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(std::vector<uint8_t>(be, be + 4), (std::vector<uint8_t>{0xC0, 0x20, 0x00, 0x00}));
    EXPECT_EQ(byte_order::LoadF32Le(le), 1.0f);
    EXPECT_EQ(byte_order::LoadF32Be(be), -2.5f);
}

// The codec works at compile time, so tables of constant bytes may use it.
constexpr uint8_t kCount[] = {0x01, 0x2C};
// 0x01 * 256 + 0x2C is 256 + 44 = 300; a mismatch stops the build.
static_assert(byte_order::LoadU16Be(kCount) == 300);
static_assert(byte_order::LoadU16Le(kCount) == 0x2C01);

}  // namespace

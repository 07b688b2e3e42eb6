/*
 * Builds, checks and prints the frames that travel on the bus. A frame is three FF bytes, the
 * address, the length of the whole frame, the function, the data, and a 16-bit sum over everything
 * before it, high byte first. Numbers inside the data are little-endian instead, so the two byte
 * orders must be kept apart.
 */
#include "bus/frame.h"

#include <bit>
#include <cstring>

#include "common/byte_order.h"

namespace bus {

uint16_t FrameSum(std::span<const uint8_t> bytes) {
    uint16_t sum = 0;
    for (uint8_t b : bytes) sum = static_cast<uint16_t>(sum + b);
    return sum;
}

Bytes BuildFrame(uint8_t address, uint8_t function, std::span<const uint8_t> data) {
    // Data past kMaxDataLength is cut off, and the length byte counts what is left.
    const std::size_t count = data.size() <= kMaxDataLength ? data.size() : kMaxDataLength;
    Bytes f(count + kFrameOverhead);
    f[0] = f[1] = f[2] = 0xFF;
    f[3] = address;
    f[4] = static_cast<uint8_t>(count + kFrameOverhead);
    f[5] = function;
    for (std::size_t i = 0; i < count; ++i) f[6 + i] = data[i];
    const uint16_t sum = FrameSum(std::span<const uint8_t>(f.data(), count + 6));
    byte_order::StoreU16Be(sum, &f[count + 6]);
    return f;
}

bool FrameValid(std::span<const uint8_t> f) {
    if (f.size() < kFrameOverhead || f.size() > kMaxFrameLength) return false;
    if (f[0] != 0xFF || f[1] != 0xFF || f[2] != 0xFF) return false;
    if (f[4] != f.size()) return false;
    const std::size_t n = f.size();
    return FrameSum(f.first(n - 2)) == byte_order::LoadU16Be(&f[n - 2]);
}

void PutU32(Bytes& out, uint32_t value) {
    uint8_t bytes[4];
    byte_order::StoreU32Le(value, bytes);
    out.insert(out.end(), bytes, bytes + 4);
}

void PutF32(Bytes& out, float value) { PutU32(out, std::bit_cast<uint32_t>(value)); }

float GetF32(std::span<const uint8_t> b) { return byte_order::LoadF32Le(b.first(4).data()); }

uint32_t NextFrameCount(uint32_t count) {
    // The highest count is 0xFFFFFFF9; after it comes 0.
    const uint32_t next = count + 1;
    return next == 0xFFFFFFFAu ? 0 : next;
}

std::string PreviewLine(std::span<const uint8_t> frame) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string line;
    const std::size_t count = frame.size();
    for (std::size_t i = 1; i <= count; ++i) {
        const uint8_t b = frame[i - 1];
        line += kHex[b >> 4];
        line += kHex[b & 15];
        line += ' ';
        // In a frame without data both gaps fall after byte 6, since 6 + 2 is its length of 8.
        if (i == 6) line += "  ";
        if (i + 2 == count) line += "  ";
    }
    return line;
}

}  // namespace bus

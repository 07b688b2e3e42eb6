// CRC-16/MODBUS of the firmware image (polynomial 0x8005 reflected, initial
// value 0xFFFF, no final XOR). The information page stores it as a Modbus RTU
// frame does: low-order byte first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fenwoll {

// The table-driven Modbus form: the result holds the CRC's low-order byte in
// its upper half and the high-order byte in its lower half, so writing the
// result high half first stores the CRC in frame order. For the nine ASCII
// digits "123456789" the CRC is 0x4B37 and this returns 0x374B.
uint16_t ComputeCrc16(const uint8_t* data, size_t length);

// Stores a ComputeCrc16 result at out[0..1] in frame order (CRC low byte first).
inline void StoreCrc16(uint16_t computed, uint8_t* out) {
    out[0] = static_cast<uint8_t>(computed >> 8);
    out[1] = static_cast<uint8_t>(computed & 0xFF);
}

}  // namespace fenwoll

// RS485 module bus frames.
//
// Every frame, in both directions, is
//   FF FF FF | address | length | function | data (length - 8 bytes) | sum hi | sum lo
// where length is the total frame length and the sum is the 16-bit
// arithmetic sum of every byte before it, sent high byte first. Numbers in
// the data are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "compiler/program_record.h"

namespace bus {

using compiler::kBroadcastAddress;
using compiler::kModuleCount;
constexpr std::size_t kFrameOverhead = 8;  // preamble, address, length, function, sum
constexpr std::size_t kMaxFrameLength = 64;
constexpr std::size_t kMaxDataLength = kMaxFrameLength - kFrameOverhead;

enum BusFunction : uint8_t {
    FnScan = 0,
    FnProgramStart = 1,
    FnProgramRecord = 2,
    FnRun = 3,
    FnPause = 4,
    FnEnd = 5,
    FnMessage = 6,
    FnSetAddress = 7,
    FnJogLeft = 8,
    FnJogRight = 9,
    FnHome = 10,
    FnPosition = 11,
};

using Bytes = std::vector<uint8_t>;

// 16-bit sum of the bytes.
uint16_t FrameSum(std::span<const uint8_t> bytes);

// A complete frame. The data must not exceed kMaxDataLength bytes.
Bytes BuildFrame(uint8_t address, uint8_t function, std::span<const uint8_t> data);

// True when the bytes are one whole frame: preamble, length byte equal to
// the size, size within 8..64, and a matching sum.
bool FrameValid(std::span<const uint8_t> frame);

// Fields of a frame that passed FrameValid.
inline uint8_t FrameAddress(std::span<const uint8_t> f) { return f[3]; }
inline uint8_t FrameFunction(std::span<const uint8_t> f) { return f[5]; }
inline std::span<const uint8_t> FrameData(std::span<const uint8_t> f) {
    return f.subspan(6, f.size() - kFrameOverhead);
}

// Little-endian helpers for frame data.
void PutU32(Bytes& out, uint32_t value);
void PutF32(Bytes& out, float value);
float GetF32(std::span<const uint8_t> bytes);  // bytes.size() >= 4

// The next value of a frame counter: counts run 1 .. 4294967289, 0, 1, ...
uint32_t NextFrameCount(uint32_t count);

// One line of the transmission preview: each byte as two upper-case hex
// digits and a space, with two extra spaces after the header (6 bytes) and
// after the last data byte, so header, data and sum stand apart.
std::string PreviewLine(std::span<const uint8_t> frame);

}  // namespace bus

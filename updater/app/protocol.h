// The updater's side of the USB bootloader protocol: output reports, block
// payloads, reply codes and the texts they produce.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fenwoll {

inline constexpr uint8_t kReportId = 1;
inline constexpr uint8_t CmdEnterBoot = 0xF8;
inline constexpr uint8_t CmdBlock = 0x64;
inline constexpr uint8_t CmdFinish = 0x65;
inline constexpr uint8_t RspBlockAck = 0x64;
inline constexpr uint8_t RspFinished = 0x65;
inline constexpr uint8_t RspError = 0x66;

inline constexpr size_t kBlockSize = 32;
inline constexpr size_t kBlockPayloadSize = 36;

// One output report of `reportLength` bytes: report id 1, the command, the
// payload, zeros. Nothing when the command does not fit.
std::optional<std::vector<uint8_t>> BuildReport(uint8_t command, std::span<const uint8_t> payload, size_t reportLength);

// Payload of a block command: index (high byte first), the 32 bytes, and
// their sum in 16 bits (high byte first).
std::array<uint8_t, kBlockPayloadSize> BlockPayload(const uint8_t* block, uint16_t index);

// "Zapisano: 1KB   (Postęp: 32%)" for the next block index requested and the
// progress position against the file's block count.
QString ProgressLine(uint32_t next, uint32_t position, uint32_t fileBlockCount);

// The log line of an error reply, nothing for an unknown code.
std::optional<QString> ErrorText(uint8_t code);

}  // namespace fenwoll

// TQV's controller replies: an input report of any bytes through the reply
// decoders and what the encoder test, the Modbus preview and the user
// registers make of it.
//
// The input is the reply (offset 0 the code). What must hold: nothing is
// read past its end; a decoded reply encodes and decodes again with the
// same code; a Modbus frame is never longer than what arrived; a register
// block holds no more values than arrived whole; every pair of a block has
// its grid cell; each decoder on its own reads nothing past the end, and a
// configuration block as written reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "tqv/proto/bytes.h"
#include "tqv/proto/config_block.h"
#include "tqv/proto/replies.h"
#include "tqv/proto/test_results.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

using namespace tqv::proto;

void CheckDecoded(const Reply& reply, const uint8_t* data, size_t size) {
    if (const auto* frame = std::get_if<ModbusFrame>(&reply)) {
        Require(frame->frame.size() + 2 <= size);
        Require(ModbusFrameHex(frame->frame).size() == 4 * frame->frame.size());
        const auto note = ModbusFrameNote(frame->frame, size > 1 ? data[1] : 0);
        Require(!note || (*note >= 94 && *note <= 100));
    } else if (const auto* block = std::get_if<UserRegisters>(&reply)) {
        Require(2 + 4 * size_t{block->count} <= size);
        for (size_t i = 0; i < block->count; ++i) Require(CellOfRegister(block->RegisterOf(i)).has_value());
    } else if (const auto* result = std::get_if<EncoderTestResult>(&reply)) {
        const int64_t expected = size >= 10 ? GetI32(&data[6]) : 0;  // behind the result byte
        for (auto kind : {EncoderKind::None, EncoderKind::Incremental, EncoderKind::Absolute}) {
            const auto verdict = EncoderTestVerdict(result->pulsesPerRevolution, result->result, kind, expected);
            Require(verdict.has_value() == (result->result <= 2));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> reply(data, size);
    const auto decoded = DecodeReply(reply);
    if (decoded) {
        const auto again = DecodeReply(EncodeReply(*decoded));
        Require(again && again->index() == decoded->index());
        CheckDecoded(*decoded, data, size);
    }
    // Each decoder on its own, whatever the code says.
    (void)DecodeStatusReport(reply);
    (void)DecodeSettingsReport(reply);
    (void)DecodeIdentityReport(reply);
    (void)DecodeModbusFrame(reply);
    (void)DecodeUserRegisters(reply);
    // The block's bytes as written read back to the same bytes (flags
    // normalised to 0 and 1 by the first reading; NaNs keep their bits).
    if (const auto block = DecodeConfigBlock(reply)) {
        const auto bytes = EncodeConfigBlock(*block);
        Require(EncodeConfigBlock(*DecodeConfigBlock(bytes)) == bytes);
    }
    return 0;
}

// TQV's controller replies: an input report of any bytes through the reply
// decoders and what the encoder test, the Modbus preview and the user
// registers make of it.
//
// The input is the reply (offset 0 the code). What must hold: nothing is
// read past its end; a decoded reply encodes and decodes again with the
// same code; a Modbus frame is never longer than what arrived; a register
// block holds no more values than arrived whole; every pair of a block has
// its grid cell.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "tqv/proto/bytes.h"
#include "tqv/proto/replies.h"
#include "tqv/proto/test_results.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

using namespace tqv::proto;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> reply(data, size);
    const auto decoded = DecodeReply(reply);
    if (!decoded) return 0;
    const auto again = DecodeReply(EncodeReply(*decoded));
    Require(again && again->index() == decoded->index());

    if (const auto* frame = std::get_if<ModbusFrame>(&*decoded)) {
        Require(frame->frame.size() + 2 <= size);
        Require(ModbusFrameHex(frame->frame).size() == 4 * frame->frame.size());
        const auto note = ModbusFrameNote(frame->frame, size > 1 ? data[1] : 0);
        Require(!note || (*note >= 94 && *note <= 100));
    } else if (const auto* block = std::get_if<UserRegisters>(&*decoded)) {
        Require(2 + 4 * size_t{block->count} <= size);
        for (size_t i = 0; i < block->count; ++i) Require(CellOfRegister(block->RegisterOf(i)).has_value());
    } else if (const auto* result = std::get_if<EncoderTestResult>(&*decoded)) {
        const int64_t expected = size >= 10 ? GetI32(&data[6]) : 0;  // behind the result byte
        for (auto kind : {EncoderKind::None, EncoderKind::Incremental, EncoderKind::Absolute}) {
            const auto verdict = EncoderTestVerdict(result->pulsesPerRevolution, result->result, kind, expected);
            Require(verdict.has_value() == (result->result <= 2));
        }
    }
    return 0;
}

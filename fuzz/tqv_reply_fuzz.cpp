// Input reports of the servo controller as TQV reads them: any bytes, any
// length, through the dispatcher and every decoder. A decoded reply must
// encode again, and the controller's side must read back what it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "tqv/proto/config_block.h"
#include "tqv/proto/replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::span<const uint8_t> reply(data, size);
    const std::optional<tqv::proto::Reply> decoded = tqv::proto::DecodeReply(reply);
    if (decoded) {
        if (size == 0 || !tqv::proto::MinimumReplyLength(data[0])) std::abort();
        if (size < *tqv::proto::MinimumReplyLength(data[0])) std::abort();
        const std::vector<uint8_t> again = tqv::proto::EncodeReply(*decoded);
        if (again.empty() || again[0] != data[0]) std::abort();
    }
    // Each decoder on its own, whatever the code says.
    (void)tqv::proto::DecodeStatusReport(reply);
    (void)tqv::proto::DecodeSettingsReport(reply);
    (void)tqv::proto::DecodeIdentityReport(reply);
    (void)tqv::proto::DecodeModbusFrame(reply);
    (void)tqv::proto::DecodeUserRegisters(reply);
    // The block's bytes as written read back to the same bytes (flags
    // normalised to 0 and 1 by the first reading; NaNs keep their bits).
    if (const auto block = tqv::proto::DecodeConfigBlock(reply)) {
        const auto bytes = tqv::proto::EncodeConfigBlock(*block);
        if (tqv::proto::EncodeConfigBlock(*tqv::proto::DecodeConfigBlock(bytes)) != bytes) std::abort();
    }
    return 0;
}

// Firmware files: the Intel HEX reader, text in.
//
// An accepted file must give a non-empty image of at most 16 MiB in which
// every data byte of the file sits at its own address exactly once (no two
// records overlap) and every other byte is the 0xFF filler. The records are
// walked again here, more simply than the reader does (it has already
// vouched for their syntax), to check that.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "builder/intel_hex.h"
#include "common/byte_order.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

uint8_t Nibble(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    Require(c >= 'A' && c <= 'F');
    return static_cast<uint8_t>(c - 'A' + 10);
}

// The data records of an accepted text marked in `written`, each byte
// compared with the image.
void CheckImage(std::string_view text, const fenwoll::HexImage& image) {
    std::vector<bool> written(image.data.size(), false);
    std::size_t dataBytes = 0;
    uint64_t base = 0;
    bool ended = false;
    while (!text.empty() && !ended) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;  // a blank line
        line.remove_prefix(colon + 1);
        std::vector<uint8_t> rec;
        for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
            rec.push_back(static_cast<uint8_t>(Nibble(line[i]) << 4 | Nibble(line[i + 1])));
            if (rec.size() == std::size_t{rec[0]} + 5) break;
        }
        Require(rec.size() >= 5 && rec.size() == std::size_t{rec[0]} + 5);
        const uint64_t offset = byte_order::LoadU16Be(&rec[1]);
        switch (rec[3]) {
        case 0x00:
            for (std::size_t i = 0; i < rec[0]; ++i) {
                const uint64_t address = base + offset + i;
                Require(address >= image.baseAddress);
                const uint64_t at = address - image.baseAddress;
                Require(at < image.data.size());
                Require(!written[at]);
                written[at] = true;
                Require(image.data[at] == rec[4 + i]);
                ++dataBytes;
            }
            break;
        case 0x01:
            ended = true;
            break;
        case 0x02:
            base = uint64_t{byte_order::LoadU16Be(&rec[4])} << 4;
            break;
        case 0x04:
            base = uint64_t{byte_order::LoadU16Be(&rec[4])} << 16;
            break;
        default:
            break;
        }
    }
    Require(ended);
    Require(dataBytes > 0);
    for (std::size_t i = 0; i < image.data.size(); ++i)
        if (!written[i]) Require(image.data[i] == 0xFF);
    // The image starts and ends with bytes of the file.
    Require(written.front() && written.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fenwoll::HexImage image = fenwoll::ReadIntelHex(text);
    Require(!fenwoll::HexErrorText(image.error).empty());
    if (!image.ok()) {
        Require(image.data.empty());
        return 0;
    }
    Require(image.line == 0);
    Require(!image.data.empty());
    Require(image.data.size() <= fenwoll::kMaxHexSpan);
    CheckImage(text, image);
    return 0;
}

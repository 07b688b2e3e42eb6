#include "builder/intel_hex.h"

#include <algorithm>

#include "common/byte_order.h"

namespace fenwoll {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One data record: its address and where its bytes lie in the shared store.
struct Chunk {
    // 64 bits wide, so base plus offset plus size cannot wrap at the top of the 32-bit address
    // space.
    uint64_t address;
    // An index rather than a pointer, because the store may reallocate while it grows.
    size_t at;
    size_t size;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Decodes the hex pairs after ':' into bytes; false on a bad digit or an
// odd number of digits.
bool DecodePairs(std::string_view digits, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (digits.size() % 2 != 0) return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int hi = HexDigit(digits[i]);
        const int lo = HexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return true;
}

HexImage Fail(HexError error, size_t line) {
    HexImage image;
    image.error = error;
    image.line = line;
    return image;
}

}  // namespace

std::string_view HexErrorText(HexError error) {
    switch (error) {
    case HexError::None:
        return "no error";
    case HexError::Syntax:
        return "record syntax";
    case HexError::Checksum:
        return "record checksum";
    case HexError::BadRecord:
        return "unsupported or malformed record";
    case HexError::NoEndRecord:
        return "no end-of-file record";
    case HexError::Overlap:
        return "overlapping data";
    case HexError::TooLarge:
        return "image span too large";
    case HexError::NoData:
        return "no data";
    }
    return "unknown";
}

HexImage ReadIntelHex(std::string_view text) {
    std::vector<Chunk> chunks;
    std::vector<uint8_t> store;  // the data bytes of all records, in file order
    std::vector<uint8_t> bytes;  // the current record
    uint64_t base = 0;           // from record 02 (segment << 4) or 04 (upper << 16)
    bool ended = false;
    size_t lineNo = 0;

    while (!text.empty() && !ended) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++lineNo;

        while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        // Blank lines are skipped but have been counted, so error lines match the file.
        if (line.empty()) continue;
        if (line.front() != ':') return Fail(HexError::Syntax, lineNo);

        // The five bytes besides data are count, two address bytes, type and checksum.
        // ":0100000041BE" decodes to 6 bytes, which fits its count of 1 plus 5.
        if (!DecodePairs(line.substr(1), bytes) || bytes.size() < 5 || bytes.size() != size_t{bytes[0]} + 5) {
            return Fail(HexError::Syntax, lineNo);
        }
        uint8_t sum = 0;
        for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
        // The checksum byte brings the sum of the record to 0 modulo 256: 01 + 41 + BE is 0x100,
        // which wraps to 0.
        if (sum != 0) return Fail(HexError::Checksum, lineNo);

        const size_t count = bytes[0];
        const uint32_t offset = byte_order::LoadU16Be(bytes.data() + 1);
        const uint8_t type = bytes[3];
        const uint8_t* data = bytes.data() + 4;

        switch (type) {
        case 0x00:
            // An empty data record leaves no chunk, so a file holding only such records ends as
            // NoData.
            if (count > 0) {
                chunks.push_back({base + offset, store.size(), count});
                store.insert(store.end(), data, data + count);
            }
            break;
        case 0x01:
            if (count != 0) return Fail(HexError::BadRecord, lineNo);
            // Ends the loop, so text after this record is not examined.
            ended = true;
            break;
        case 0x02:
            if (count != 2) return Fail(HexError::BadRecord, lineNo);
            // Replaces the base from either kind of address record; the two do not add up. A value
            // of 0x1000 gives 0x10000 here.
            base = uint64_t{byte_order::LoadU16Be(data)} << 4;  // segment base
            break;
        case 0x04:
            if (count != 2) return Fail(HexError::BadRecord, lineNo);
            base = uint64_t{byte_order::LoadU16Be(data)} << 16;  // upper address bits
            break;
        case 0x03:
        case 0x05:
            if (count != 4) return Fail(HexError::BadRecord, lineNo);
            break;
        default:
            return Fail(HexError::BadRecord, lineNo);
        }
    }

    if (!ended) return Fail(HexError::NoEndRecord, lineNo);
    if (chunks.empty()) return Fail(HexError::NoData, 0);

    // Records may come in any address order; once sorted, comparing each with the end of the
    // previous one is enough to find overlaps.
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const Chunk& a, const Chunk& b) { return a.address < b.address; });
    const uint64_t low = chunks.front().address;
    uint64_t high = low;  // one past the highest byte so far
    for (const Chunk& c : chunks) {
        // Four bytes at 0x100 set high to 0x104: a chunk at 0x103 overlaps, one at 0x104 simply
        // follows.
        if (c.address < high) return Fail(HexError::Overlap, 0);
        high = c.address + c.size;
        // Checked before the image is allocated, so two records far apart cannot demand gigabytes
        // of fill.
        if (high - low > kMaxHexSpan) return Fail(HexError::TooLarge, 0);
    }

    HexImage image;
    image.baseAddress = static_cast<uint32_t>(low);
    image.data.assign(static_cast<size_t>(high - low), 0xFF);
    for (const Chunk& c : chunks) {
        std::copy_n(store.begin() + static_cast<ptrdiff_t>(c.at), c.size,
                    image.data.begin() + static_cast<ptrdiff_t>(c.address - low));
    }
    return image;
}

}  // namespace fenwoll

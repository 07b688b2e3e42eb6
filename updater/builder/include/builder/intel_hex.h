// Intel HEX reader.
//
// Turns the text of an Intel HEX file into one binary image. Records 00
// (data), 01 (end of file), 02 (extended segment address) and 04 (extended
// linear address) are used; 03 and 05 (start addresses) are checked and
// ignored. Every record's syntax and checksum is verified. The image starts
// at the lowest data address and ends after the highest data byte; gaps
// between records are filled with 0xFF. Data written twice to one address and
// images spanning more than 16 MiB are refused, and so is a file without data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fenwoll {

enum class HexError {
    None,
    Syntax,       // a line that is not a well-formed record
    Checksum,     // record checksum does not match
    BadRecord,    // unknown record type or wrong length for its type
    NoEndRecord,  // the text ends without an 01 record
    Overlap,      // two records write the same address
    TooLarge,     // lowest to highest address spans more than kMaxHexSpan
    NoData,       // no data record at all
};

inline constexpr uint64_t kMaxHexSpan = 16u * 1024u * 1024u;

struct HexImage {
    HexError error = HexError::None;
    size_t line = 0;            // 1-based line of the error, 0 when none
    uint32_t baseAddress = 0;   // address of data[0]
    std::vector<uint8_t> data;  // the image, gaps filled with 0xFF

    bool ok() const { return error == HexError::None; }
};

HexImage ReadIntelHex(std::string_view text);

// Short English description of an error, for diagnostics.
std::string_view HexErrorText(HexError error);

}  // namespace fenwoll

// The Intel HEX reader: image layout and refusals.
#include <gtest/gtest.h>

#include "builder/intel_hex.h"
#include "hex_text.h"

namespace fenwoll {
namespace {

using testing::EndRecord;
using testing::Linear;
using testing::Record;

TEST(IntelHex, ImageFromLowestAddressWithGapsFilled) {
    // Extended linear address, a gap, records out of order, a record 03 and 05
    // (ignored), CR LF line ends and a trailing blank line.
    std::string text = Linear(0x0800) + Record(0x00, 0x0010, {0xAA, 0xBB}) + Record(0x03, 0, {0, 0, 0, 0}) +
                       Record(0x00, 0x0004, {0x01, 0x02}) + Record(0x05, 0, {0x08, 0, 0, 0x04}) + Linear(0x0801) +
                       Record(0x00, 0x0000, {0xCC}) + EndRecord() + "\n";
    std::string crlf;
    // Turns each LF into CR LF, so the same records are read with both kinds of line ends.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    for (const std::string& t : {text, crlf}) {
        const HexImage image = ReadIntelHex(t);
        ASSERT_TRUE(image.ok()) << HexErrorText(image.error) << " line " << image.line;
        EXPECT_EQ(image.baseAddress, 0x08000004u);
        // The last byte lies at 0x08010000 and the first at 0x08000004; the difference plus one is
        // 0x10000 - 4 + 1.
        ASSERT_EQ(image.data.size(), 0x10000u - 4 + 1);
        EXPECT_EQ(image.data[0], 0x01);
        EXPECT_EQ(image.data[1], 0x02);
        // Offsets 2 to 0x0B belong to no record and read as 0xFF. 0xAA follows at 0x08000010 -
        // 0x08000004 = 0x0C.
        EXPECT_EQ(image.data[2], 0xFF);
        EXPECT_EQ(image.data[0x0C], 0xAA);
        EXPECT_EQ(image.data[0x0D], 0xBB);
        EXPECT_EQ(image.data[0x0E], 0xFF);
        EXPECT_EQ(image.data.back(), 0xCC);
    }
}

// A type 02 record gives a segment that is multiplied by 16: 0x1000 becomes 0x10000, so the byte
// at offset 2 lands at 0x10002 and the image is 0x10003 bytes long.
TEST(IntelHex, SegmentAddress) {
    const HexImage image = ReadIntelHex(Record(0x00, 0x0000, {0x11}) + Record(0x02, 0, {0x10, 0x00}) +
                                        Record(0x00, 0x0002, {0x22}) + EndRecord());
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.baseAddress, 0u);
    ASSERT_EQ(image.data.size(), 0x10003u);
    EXPECT_EQ(image.data[0], 0x11);
    EXPECT_EQ(image.data[0x10002], 0x22);
}

TEST(IntelHex, DataAfterEndRecordIsNotRead) {
    // The last line would be a syntax error if it were parsed, so a good result shows that reading
    // stops at the end record.
    const HexImage image = ReadIntelHex(Record(0x00, 0, {0x11}) + EndRecord() + "garbage\n");
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.data, std::vector<uint8_t>{0x11});
}

TEST(IntelHex, Refusals) {
    const std::string good = Record(0x00, 0x0000, {0x01, 0x02, 0x03});
    struct Case {
        const char* what;
        std::string text;
        HexError error;
        // Counted from 1 for faults tied to a line. Faults of the image as a whole, such as
        // overlap, span or no data, report 0. A missing end record reports the last line read,
        // which is 0 for an empty text.
        size_t line;
    };
    // Record() computes a correct checksum, so damaged lines are written out by hand. In the count
    // case the bytes still sum to 0 modulo 256, and only the count of 5 against 4 data bytes is
    // wrong. The first overlap case writes address 2 again, the last byte of `good`. The span case
    // reaches from 0 to 0x01000000, one byte more than 16 MiB.
    const Case cases[] = {
        {"bad checksum", ":0300000001020300\n" + EndRecord(), HexError::Checksum, 1},
        {"no colon", good + "0300000001020300F7\n" + EndRecord(), HexError::Syntax, 2},
        {"not a hex digit", ":03000000010G0300F7\n" + EndRecord(), HexError::Syntax, 1},
        {"odd digit count", ":0300000001020300F\n" + EndRecord(), HexError::Syntax, 1},
        {"count does not match", ":0500000001020300F5\n" + EndRecord(), HexError::Syntax, 1},
        {"too short", ":00\n" + EndRecord(), HexError::Syntax, 1},
        {"unknown type", Record(0x06, 0, {}) + EndRecord(), HexError::BadRecord, 1},
        {"linear address of 3 bytes", Record(0x04, 0, {0, 0, 0}) + EndRecord(), HexError::BadRecord, 1},
        {"no end record", good, HexError::NoEndRecord, 1},
        {"empty text", "", HexError::NoEndRecord, 0},
        {"overlap", good + Record(0x00, 0x0002, {0x09}) + EndRecord(), HexError::Overlap, 0},
        {"same address twice", good + good + EndRecord(), HexError::Overlap, 0},
        {"span above 16 MiB", Record(0x00, 0, {1}) + Linear(0x0100) + Record(0x00, 0, {2}) + EndRecord(),
         HexError::TooLarge, 0},
        {"no data", EndRecord(), HexError::NoData, 0},
    };
    for (const Case& c : cases) {
        const HexImage image = ReadIntelHex(c.text);
        EXPECT_EQ(image.error, c.error) << c.what;
        EXPECT_EQ(image.line, c.line) << c.what;
        // A refused text returns no partial image, even if good records came before the fault.
        EXPECT_TRUE(image.data.empty()) << c.what;
    }
    // Exactly 16 MiB from the first to the last byte is still read.
    const HexImage full = ReadIntelHex(Record(0x00, 0, {1}) + Linear(0x00FF) + Record(0x00, 0xFFFF, {2}) + EndRecord());
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.data.size(), kMaxHexSpan);
}

}  // namespace
}  // namespace fenwoll

/*
 * Works out report lengths from a HID report descriptor and splits input reports accordingly. The
 * parser walks the items once, keeps the current global values, and adds up output bits per report
 * id; the total for the requested id becomes a byte length at the end. DeviceLayout wraps it with
 * a fallback, and the resulting numbered flag tells SplitInputReport whether a report starts with
 * an id.
 */
#include "hid/report_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace hid {
namespace {

// These values stay in force from item to item until replaced; Push and Pop save and restore all
// three together.
struct Globals {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

constexpr uint8_t kTypeMain = 0, kTypeGlobal = 1;
constexpr uint8_t kMainOutput = 0x9;
constexpr uint8_t kGlobalReportSize = 0x7, kGlobalReportId = 0x8, kGlobalReportCount = 0x9, kGlobalPush = 0xA,
                  kGlobalPop = 0xB;

// Bits of the longest report, without its id byte.
constexpr uint64_t kMaxReportBits = (kMaxReportLength - 1) * 8;

}  // namespace

ReportLayout ParseReportDescriptor(std::span<const uint8_t> d, uint8_t reportId) {
    ReportLayout layout;
    Globals g;
    std::vector<Globals> stack;
    std::map<uint8_t, uint64_t> outputBits;
    size_t i = 0;
    while (i < d.size()) {
        const uint8_t prefix = d[i];
        if (prefix == 0xFE) {  // long item: size, tag, data
            if (i + 1 >= d.size()) break;
            // Skips the three header bytes and the data: a size byte of 5 moves on by 8. A jump
            // past the end just ends the loop.
            i += 3 + size_t{d[i + 1]};
            continue;
        }
        // The low two bits code the data size, with 3 meaning four bytes. Prefix 0x95 thus has one
        // data byte, type 1 and tag 9, a report count.
        const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + size > d.size()) break;
        uint32_t value = 0;
        // Data bytes come lowest first: 0x00 0x01 reads as 256.
        for (size_t k = 0; k < size; ++k) value |= uint32_t{d[i + 1 + k]} << (8 * k);
        const uint8_t type = (prefix >> 2) & 3, tag = prefix >> 4;
        if (type == kTypeGlobal) {
            switch (tag) {
            case kGlobalReportSize:
                g.reportSize = value;
                break;
            case kGlobalReportCount:
                g.reportCount = value;
                break;
            case kGlobalReportId:
                g.reportId = static_cast<uint8_t>(value);
                layout.numbered = true;
                break;
            case kGlobalPush:
                stack.push_back(g);
                break;
            case kGlobalPop:
                if (!stack.empty()) {
                    g = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        } else if (type == kTypeMain && tag == kMainOutput) {
            // Held at most one past the limit, so no sum of items wraps around.
            uint64_t& bits = outputBits[g.reportId];
            bits = std::min(bits + uint64_t{g.reportSize} * g.reportCount, kMaxReportBits + 1);
        }
        i += 1 + size;
    }
    // Without declared ids all output bits were gathered under 0, so the requested id is ignored.
    const uint8_t id = layout.numbered ? reportId : 0;
    // Bits round up to whole bytes, plus one for the id: 64 fields of 8 bits give 65, and 12 bits
    // give 3.
    if (auto it = outputBits.find(id); it != outputBits.end() && it->second <= kMaxReportBits)
        layout.outputLength = static_cast<size_t>((it->second + 7) / 8) + 1;
    return layout;
}

ReportLayout DeviceLayout(std::optional<std::span<const uint8_t>> descriptor) {
    if (!descriptor) return {true, kDefaultOutputReportLength};
    return ParseReportDescriptor(*descriptor, 1);
}

InputReportParts SplitInputReport(const ReportLayout& layout, std::span<const uint8_t> report) {
    // The empty check must come before report[0] is read. The returned data is a view into the
    // caller's buffer and lasts no longer than it.
    if (!layout.numbered || report.empty()) return {0, report};
    return {report[0], report.subspan(1)};
}

}  // namespace hid

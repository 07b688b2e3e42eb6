// Reading sizes out of a HID report descriptor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace hid {

struct ReportLayout {
    bool numbered = false;  // the descriptor declares report ids
    // Output report length for the given id including the id byte; nullopt
    // when the descriptor has no output item for it.
    std::optional<size_t> outputLength;
};

// The longest report the kernel's HID layer carries (id byte included).
inline constexpr size_t kMaxReportLength = 16384;

// Sums the output items of report `reportId` (of the unnumbered report when
// the descriptor declares no ids). Malformed or truncated descriptors give
// what was read up to the fault; a report declared longer than
// kMaxReportLength has no length (it could never be sent).
ReportLayout ParseReportDescriptor(std::span<const uint8_t> descriptor, uint8_t reportId);

// The output report length used when the descriptor cannot be read.
inline constexpr size_t kDefaultOutputReportLength = 65;

// The layout a device is driven with: that of its descriptor (output report
// 1), or, when the descriptor cannot be read, numbered reports on both sides
// with output report 1 of kDefaultOutputReportLength bytes.
ReportLayout DeviceLayout(std::optional<std::span<const uint8_t>> descriptor);

// An input report as read from the device, split into its id (0 for
// unnumbered reports) and the bytes behind it.
struct InputReportParts {
    uint8_t id = 0;
    std::span<const uint8_t> data;
};
InputReportParts SplitInputReport(const ReportLayout& layout, std::span<const uint8_t> report);

}  // namespace hid

// HID report descriptors as a device sends them: the output report length
// read from any bytes. The first byte picks the report id asked for, the
// rest is the descriptor. A length, when there is one, counts the id byte
// and fits in what a HID report can carry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "hid/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> descriptor(data + 1, size - 1);
    const hid::ReportLayout layout = hid::ParseReportDescriptor(descriptor, data[0]);
    if (layout.outputLength && (*layout.outputLength < 1 || *layout.outputLength > hid::kMaxReportLength)) std::abort();
    return 0;
}

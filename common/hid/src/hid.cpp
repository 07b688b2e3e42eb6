/*
 * Turns error codes and device records into short English text, and keeps no state between calls.
 */
#include "hid/hid.h"

#include <cstdio>

namespace hid {

std::string_view ErrorName(Error error) {
    switch (error) {
    case Error::None:
        return "none";
    case Error::NotFound:
        return "not found";
    case Error::NoPermission:
        return "no permission";
    case Error::Busy:
        return "busy";
    case Error::Gone:
        return "gone";
    case Error::TimedOut:
        return "timed out";
    case Error::BadDescriptor:
        return "report descriptor unreadable";
    case Error::BadLength:
        return "wrong report length";
    case Error::Io:
        return "input/output error";
    }
    return "unknown";
}

std::string DeviceLabel(const DeviceInfo& info) {
    if (!info.product.empty()) return info.product;
    char text[40];
    // Both ids are padded to four upper-case hex digits: 0x1209 and 0x0001 give "Device VID=1209
    // PID=0001", 24 characters plus the terminator.
    std::snprintf(text, sizeof text, "Device VID=%04X PID=%04X", info.vendorId, info.productId);
    return text;
}

}  // namespace hid

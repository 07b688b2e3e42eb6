#include "hid/hid.h"

#include <cstdio>

namespace hid {

std::string DeviceLabel(const DeviceInfo& info) {
  if (!info.product.empty()) return info.product;
  char text[40];
  std::snprintf(text, sizeof text, "Device VID=%04X PID=%04X", info.vendorId, info.productId);
  return text;
}

}  // namespace hid

// The class library's colour value $00BBGGRR (red in the low byte, blue in
// the third) as a QColor. The high byte, which marks the library's system
// colours, is not read.
#pragma once

#include <QColor>

#include <cstdint>

namespace suite {

inline QColor FromBgr(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace suite

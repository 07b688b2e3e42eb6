// Firmware images for tests and benchmarks: an information page in front of
// `firmwareLength` bytes of firmware, with a correct length and CRC.
#pragma once

#include "common/byte_order.h"
#include "common/crc16.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fenwoll::testing {

// The defaults describe a small valid page, so a test sets just the fields it is about.
struct PageFields {
    std::string name = "MOTOR";
    float version = 1.5f;
    std::string info = "rev B";
    uint8_t year = 113, month = 6, day = 21;
    uint8_t infoLength = 0xFF;  // 0xFF: the length of `info`
};

// The page starts as 1024 bytes of 0xFF and gets its fields at fixed offsets. The CRC covers the
// firmware alone, so changing a name or date leaves it valid.
inline std::vector<uint8_t> MakeImage(size_t firmwareLength, const PageFields& f = {}) {
    std::vector<uint8_t> image(1024 + firmwareLength, 0xFF);
    uint8_t seed = 3;
    // The bytes run 10, 17, 24 and on, modulo 256, so the content is the same in each run and
    // repeats after 256 bytes.
    std::generate(image.begin() + 1024, image.end(), [&seed] { return seed += 7; });
    const uint8_t magic[] = {0xD1, 0xC2, 0xB3, 0xA4};
    std::copy(std::begin(magic), std::end(magic), image.begin());
    byte_order::StoreU32Le(static_cast<uint32_t>(firmwareLength), image.data() + 4);
    crc16::StoreLe(crc16::Modbus({image.data() + 1024, firmwareLength}), image.data() + 8);
    byte_order::StoreF32Be(f.version, image.data() + 10);
    image[14] = static_cast<uint8_t>(f.name.size());
    // Nothing limits the copy: a name has room for 33 bytes before offset 48, and `info` for 50
    // before the date.
    std::copy(f.name.begin(), f.name.end(), image.begin() + 15);
    image[48] = 68;
    image[49] = f.infoLength == 0xFF ? static_cast<uint8_t>(f.info.size()) : f.infoLength;
    std::copy(f.info.begin(), f.info.end(), image.begin() + 50);
    image[100] = f.year;
    image[101] = f.month;
    image[102] = f.day;
    return image;
}

// The file is flushed and closed when `file` goes out of scope, so it can be read on return.
inline void WriteFile(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

}  // namespace fenwoll::testing

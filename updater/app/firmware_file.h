// Firmware image files: a 1,024-byte information page followed by the
// firmware. The reader checks a file lightly, reports what its page says and
// loads it into the image buffer from which the upload sends it.
#pragma once

#include <QIODevice>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace fenwoll {

inline constexpr size_t kInfoPageSize = 1024;
inline constexpr size_t kReadLimit = 1048576;  // largest file the reader takes

enum class ReadResult { Ok, OpenFailed, WrongFile, TooLarge };

struct ReadOutcome {
    ReadResult result = ReadResult::OpenFailed;
    QStringList lines;  // added to the log in this order
    bool red = false;   // the log turns red
    uint64_t fileSize = 0;
    uint32_t fileBlockCount = 0;  // ceil(size / 32)
    uint32_t sendBlockCount = 0;  // ceil(size / 2048) x 64
    bool fileSizeRead = false;    // fileSize holds the file's length
};

// Reads the file into `buffer` (at least kReadLimit bytes: filled with 0xFF,
// then at most kReadLimit bytes of the file). `bootLinked` chooses the
// closing hint lines. Numbers follow `locale`.
ReadOutcome ReadFirmwareFile(const QString& path, std::span<uint8_t> buffer, bool bootLinked, const QLocale& locale);
// The same from a device opened for reading; a read that gives fewer bytes
// than the device's size fails as an open does.
ReadOutcome ReadFirmwareFile(QIODevice& file, std::span<uint8_t> buffer, bool bootLinked, const QLocale& locale);

// A 40-column log line: "--", the label padded to 18 columns, the first 19
// characters of the value, hyphens to the end.
QString LogLine(const QString& label, const QString& value);

// Number(2 decimals) and General(3 digits) texts of a version number.
QString FormatNumber(double value, int decimals, const QLocale& locale);
QString FormatGeneral(double value, int digits, const QLocale& locale);

}  // namespace fenwoll

/*
 * Loads a firmware image into the caller's buffer and turns its information page into log lines.
 * The path overload opens the file and passes it to the QIODevice overload, which fills the
 * buffer, checks the first byte and the size, and returns the result, the lines and the block
 * counts in one ReadOutcome. A rejected file returns early with `red` set and both block counts
 * still 0. Bytes go into the buffer before the checks, so a file that opens but is then rejected
 * has already replaced the earlier contents.
 */
#include "firmware_file.h"

#include "builder/log_line.h"
#include "common/byte_order.h"
#include "common/cp1250.h"
#include "common/file_read.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fenwoll {
namespace {

// Fixed places in the page. The version is four bytes at 10 to 13, and the longest name, 32 bytes
// from 15, ends at 46, short of the info length at 49.
constexpr size_t kVersionOffset = 10, kNameLengthOffset = 14, kNameOffset = 15;
constexpr size_t kInfoLengthOffset = 49, kInfoOffset = 50;
constexpr size_t kYearOffset = 100, kMonthOffset = 101, kDayOffset = 102;
constexpr size_t kTextMax = 32;
constexpr uint8_t kMagicByte0 = 0xD1;

QString PageText(const uint8_t* page, size_t lengthOffset, size_t textOffset) {
    // The length byte comes from the file and may be up to 255. Cutting it at 32 keeps the text
    // inside its field: a stored 200 reads 32 bytes.
    const size_t length = std::min<size_t>(page[lengthOffset], kTextMax);
    const std::string bytes(reinterpret_cast<const char*>(page + textOffset), length);
    QString text = QString::fromStdString(cp1250::ToUtf8(bytes));
    // A control byte (a line break in a file that is no image, say) shows as
    // a blank: the log keeps one line per entry and its columns.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return text;
}

// Takes the outcome so far and keeps its lines: a failed read shows the message under the "="
// rule, a failed open shows the message alone.
ReadOutcome OpenFailed(ReadOutcome out) {
    out.result = ReadResult::OpenFailed;
    out.red = true;
    out.lines << QStringLiteral("Failed to open file");
    return out;
}

}  // namespace

QString FormatNumber(double value, int decimals, const QLocale& locale) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // From 1e15 up the number goes to exponent form, so the grouping below deals with at most 16
    // whole digits.
    if (std::fabs(value) >= 1e15) return locale.toString(value, 'E', 14);
    // Every three digits are separated, however short or long the number: the
    // locale's own grouping leaves "1024,0" whole and splits "1234 567,8" in
    // some languages.
    const QString plain = QLocale::c().toString(std::fabs(value), 'f', decimals);
    // The C locale writes "." and no group separators, so the split is the same whatever `locale`
    // is. 1234567.8 gives "1234567" to group and "8" to put behind the locale's own decimal point.
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? plain : plain.left(point);
    NumberStyle style;
    // A locale told to omit group separators gets an empty one, which leaves the digits together.
    style.groupSeparator = locale.numberOptions().testFlag(QLocale::OmitGroupSeparator)
                               ? std::string()
                               : locale.groupSeparator().toStdString();
    QString text = QString::fromStdString(GroupThousands(whole.toStdString(), style));
    if (point >= 0) text += locale.decimalPoint() + plain.mid(point + 1);
    // The digits were made from the absolute value, so the sign is added last and never gets in
    // the way of the grouping.
    return value < 0 ? locale.negativeSign() + text : text;
}

QString FormatGeneral(double value, int digits, const QLocale& locale) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QLocale plain = locale;
    // Works on a copy of the locale, so the caller's grouping option stays as it was.
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = plain.toString(value, 'g', digits);
    // The general format writes its exponent as "E3" or "E-5": no "+", no
    // leading zeros.
    const qsizetype e = text.indexOf(plain.exponential(), 0, Qt::CaseInsensitive);
    if (e < 0) return text;
    // Rebuilds what follows the exponent mark. With 3 digits, 1500 comes as "1.5e+03" in an
    // English locale: "+" is dropped, "03" becomes "3", and the result is "1.5E3". The loop below
    // leaves at least one digit standing.
    QString exponent = text.mid(e + plain.exponential().size());
    QString sign;
    if (exponent.startsWith(plain.negativeSign())) {
        // A plain hyphen replaces the locale's minus here, which in some languages is another
        // character.
        sign = QStringLiteral("-");
        exponent.remove(0, plain.negativeSign().size());
    } else if (exponent.startsWith(plain.positiveSign())) {
        exponent.remove(0, plain.positiveSign().size());
    }
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0'))) exponent.remove(0, 1);
    return text.left(e) + QStringLiteral("E") + sign + exponent;
}

QString LogLine(const QString& label, const QString& value) {
    return QString::fromStdString(fenwoll::FormatLogValue(label.toStdString(), value.toStdString()));
}

ReadOutcome ReadFirmwareFile(const QString& path, std::span<uint8_t> buffer, bool bootLinked, const QLocale& locale) {
    // Opened without waiting: a named pipe or a device is no firmware file.
    file_read::File opened;
    if (!file_read::Open(QFile::encodeName(path).toStdString(), opened)) return OpenFailed(ReadOutcome());
    // QFile does not close a descriptor handed to it this way, and it reads through the one in
    // `opened`, so `opened` must stay alive until the read is over.
    QFile file;
    if (!file.open(opened.Descriptor(), QIODevice::ReadOnly)) return OpenFailed(ReadOutcome());
    return ReadFirmwareFile(file, buffer, bootLinked, locale);
}

ReadOutcome ReadFirmwareFile(QIODevice& file, std::span<uint8_t> buffer, bool bootLinked, const QLocale& locale) {
    ReadOutcome out;
    out.lines << QString(35, QLatin1Char('='));

    const qint64 size = file.size();
    out.fileSize = static_cast<uint64_t>(std::max<qint64>(size, 0));
    out.fileSizeRead = true;
    // Writes kReadLimit bytes whatever the span's size, so a smaller buffer would be overrun. The
    // filler also gives the page reads below defined bytes when the file is shorter than a page,
    // and leaves 0xFF behind the end of the image.
    std::fill_n(buffer.begin(), kReadLimit, uint8_t{0xFF});
    const qint64 want = std::min<qint64>(size, static_cast<qint64>(kReadLimit));
    // An empty file skips the read. Its first byte is then the filler 0xFF, which is not the magic
    // byte, so it ends as WrongFile and not as OpenFailed.
    const qint64 got = want > 0 ? file.read(reinterpret_cast<char*>(buffer.data()), want) : 0;
    if (got != want) return OpenFailed(std::move(out));

    const uint8_t* page = buffer.data();
    // A file shorter than its information page has no page to read.
    if (page[0] != kMagicByte0 || out.fileSize < kInfoPageSize) {
        out.result = ReadResult::WrongFile;
        // The page fields are logged even for a wrong file. If the file ends before offset 10, the
        // version is four 0xFF bytes, which is a NaN and shows as "NAN".
        out.lines << LogLine(QStringLiteral("Wersja:"),
                             FormatNumber(byte_order::LoadF32Be(page + kVersionOffset), 2, locale));
        out.lines << LogLine(QStringLiteral("Nazwa:"), PageText(page, kNameLengthOffset, kNameOffset));
        out.lines << QStringLiteral("Wrong file");
        out.red = true;
        return out;
    }

    out.lines << QStringLiteral("File size: ") + FormatNumber(double(out.fileSize) / 1024.0, 1, locale) +
                     QStringLiteral(" kB");
    // Comes after the magic byte check, so a big file of another kind is reported as WrongFile.
    // Exactly 1048576 bytes still pass. For a larger file the buffer holds its first 1048576
    // bytes.
    if (out.fileSize > kReadLimit) {
        out.result = ReadResult::TooLarge;
        out.lines << QStringLiteral("Bład. Przekroczony rozmiar pliku");
        out.red = true;
        return out;
    }
    out.lines << QStringLiteral("Name:    ") + PageText(page, kNameLengthOffset, kNameOffset);
    out.lines << QStringLiteral("Version: ") + FormatGeneral(byte_order::LoadF32Be(page + kVersionOffset), 3, locale);
    // An info length above 32 leaves out the date as well as the info text. A length of 0 keeps
    // both lines, with the info empty.
    if (page[kInfoLengthOffset] <= kTextMax) {
        // The year byte counts from 1900, so 124 shows as 2024.
        out.lines << QStringLiteral("Date:    %1/%2/%3")
                         .arg(page[kDayOffset])
                         .arg(page[kMonthOffset])
                         .arg(page[kYearOffset] + 1900);
        out.lines << QStringLiteral("Info:    ") + PageText(page, kInfoLengthOffset, kInfoOffset);
    }
    out.lines << QStringLiteral(" ") << QStringLiteral("Plik ok. Gotowy do aktualizacji") << QStringLiteral(" ");
    if (bootLinked) {
        out.lines << QStringLiteral("Wcisnij przycisk Aktualizuj by rozpocząc aktualizację.");
    } else {
        out.lines << QString(17, QLatin1Char('-'))
                  << QStringLiteral("Info: Urządzenie nie jest w trybie aktualizacji (Boot) ")
                  << QStringLiteral("Przełącz urządzenie w tryb Boot by rozpocząc aktualizację.")
                  << QString(17, QLatin1Char('-'));
    }
    // Both counts round up. 3000 bytes make 94 file blocks of 32, while sending goes by whole
    // 2048-byte pages of 64 blocks: two pages, 128 blocks.
    out.fileBlockCount = static_cast<uint32_t>((out.fileSize + 31) / 32);
    out.sendBlockCount = static_cast<uint32_t>((out.fileSize + 2047) / 2048 * 64);
    out.result = ReadResult::Ok;
    return out;
}

}  // namespace fenwoll

/*
 * Stateless helpers that lay out the bytes sent to the bootloader and word its replies.
 * BlockPayload frames 32 image bytes with index and sum, and BuildReport puts such a payload
 * behind the report id and command.
 */
#include "protocol.h"

#include <algorithm>

#include "common/byte_order.h"

namespace fenwoll {

std::optional<std::vector<uint8_t>> BuildReport(uint8_t command, std::span<const uint8_t> payload,
                                                size_t reportLength) {
    // Id and command take two bytes, so a 36-byte block payload needs a report of at least 38.
    if (reportLength < 2 + payload.size()) return std::nullopt;
    std::vector<uint8_t> report(reportLength, 0);
    report[0] = kReportId;
    report[1] = command;
    std::copy(payload.begin(), payload.end(), report.begin() + 2);
    return report;
}

std::array<uint8_t, kBlockPayloadSize> BlockPayload(const uint8_t* block, uint16_t index) {
    std::array<uint8_t, kBlockPayloadSize> p{};
    byte_order::StoreU16Be(index, p.data());
    unsigned sum = 0;
    for (size_t k = 0; k < kBlockSize; ++k) {
        p[2 + k] = block[k];
        sum += block[k];
    }
    // The sum is at most 32 * 255 = 8160, so the cast loses nothing.
    byte_order::StoreU16Be(static_cast<uint16_t>(sum), p.data() + 34);
    return p;
}

QString ProgressLine(uint32_t next, uint32_t position, uint32_t fileBlockCount) {
    // Multiplied in 64 bits so that a large position cannot overflow; an empty file shows 0%.
    const uint64_t percent = fileBlockCount ? uint64_t{position} * 100 / fileBlockCount : 0;
    return QStringLiteral("Zapisano: %1KB   (Postęp: %2%)").arg(next / 32).arg(percent);
}

std::optional<QString> ErrorText(uint8_t code) {
    switch (code) {
    case 0:
        return QStringLiteral("Przekroczony rozmiar pamięci");
    case 1:
        return QStringLiteral("Błąd sumy kontrolnej CRC");
    case 2:
        return QStringLiteral("Błąd nazwy");
    case 3:
        return QStringLiteral("Niezgodna wersja sprzętowa");
    case 4:
        return QStringLiteral("Błąd wersji");
    default:
        return std::nullopt;
    }
}

}  // namespace fenwoll

/*
 * Lays out the information page and derives two of its values. WriteInfoPage fills the page with
 * 0xFF before storing any field, so gaps and unused text bytes need no further care. The caller
 * supplies a buffer of at least kInfoPageSize bytes.
 */
#include "builder/info_page.h"

#include <algorithm>
#include <cstring>

#include "common/byte_order.h"
#include "common/crc16.h"
#include "common/numtext.h"

namespace fenwoll {
namespace {

void PutText(uint8_t* page, size_t lengthAt, size_t textAt, std::string_view text) {
    // Cuts by bytes, and the length byte holds the length after the cut.
    const size_t n = std::min(text.size(), kInfoTextMax);
    page[lengthAt] = static_cast<uint8_t>(n);
    std::memcpy(page + textAt, text.data(), n);
}

}  // namespace

void WriteInfoPage(uint8_t* page, const InfoPageFields& f) {
    std::memset(page, 0xFF, kInfoPageSize);
    page[0] = 0xD1;
    page[1] = 0xC2;
    page[2] = 0xB3;
    page[3] = 0xA4;
    byte_order::StoreU32Le(f.firmwareLength, page + 4);
    crc16::StoreLe(f.crc, page + 8);
    byte_order::StoreF32Be(f.version, page + 10);
    PutText(page, 14, 15, f.name);
    page[48] = f.processorNumber;
    PutText(page, 49, 50, f.info);
    page[100] = static_cast<uint8_t>(f.year - 1900);
    page[101] = static_cast<uint8_t>(f.month);
    page[102] = static_cast<uint8_t>(f.day);
}

uint8_t ProcessorNumber(unsigned pageSize, unsigned flashKb) {
    // Flash must stay below 2,048 KB, as 32 units would carry into the page-size bits.
    return static_cast<uint8_t>((pageSize / 1024) * 32 + flashKb / 64);
}

std::optional<float> ParseVersionText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string comma(text);
    // "2.5" becomes "2,5", so one parser serves both separators.
    numtext::DotToComma(comma);
    return numtext::ParseCommaFloat(comma);
}

}  // namespace fenwoll

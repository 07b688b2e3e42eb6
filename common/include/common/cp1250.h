// Code page 1250 (Central European) text.
//
// Program texts, list files and module messages are 8-bit code page 1250
// strings held in std::string. These helpers convert them to and from UTF-8
// without any locale or Qt dependency. The table is bijective: every byte
// decodes to a distinct code point and encodes back to the same byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp1250 {

// Unicode code point of one code page 1250 byte.
char32_t ToUnicode(uint8_t byte);

// Byte for a code point; '?' when the code page has no such character.
uint8_t FromUnicode(char32_t cp);

// Whole strings. Invalid UTF-8 sequences decode as U+FFFD and so encode as '?'.
std::string ToUtf8(std::string_view cp1250Bytes);
std::string FromUtf8(std::string_view utf8);

}  // namespace cp1250

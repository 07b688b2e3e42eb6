// UTF-8 text of the pure libraries (texts tables, captions, names) as a
// QString, for the Qt layers of every program.
#pragma once

#include <QString>

#include <string_view>

namespace suite {

// The view need not end in a zero byte: exactly its bytes are converted.
inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace suite

// The lines of a memo that only grows (the Modbus preview), held as UTF-8
// end to end in one block: a line costs about its own length plus 8 bytes,
// not a string object of its own.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string_view>

#include "common/packed_lines.h"
#include "qtcore/utf8.h"

namespace tqv {

class MemoLines {
public:
    MemoLines() = default;
    // The first `count` lines of `other`.
    MemoLines(const MemoLines& other, std::size_t count) : lines_(other.lines_.Prefix(count)) {}

    std::size_t size() const { return lines_.size(); }
    QString operator[](std::size_t i) const { return suite::ToQString(lines_.Text(i)); }
    void push_back(const QString& line) {
        const QByteArray utf8 = line.toUtf8();
        lines_.Append(0, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }

private:
    packed::PackedLines lines_;
};

}  // namespace tqv

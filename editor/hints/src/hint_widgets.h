// Small pieces shared by the hint window and the parameter dialog.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QString>

#include <string_view>

#include "qtcore/utf8.h"

namespace hints {

using suite::ToQString;

// The system's fixed-width font at the given size.
inline QFont FixedFont(int points, bool bold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// One of the two word-wrapped notes on units.
inline QLabel* UnitNote(QWidget* parent, std::string_view text, int x, int y, int width) {
    auto* label = new QLabel(ToQString(text), parent);
    label->setFont(FixedFont(8, false));
    label->setWordWrap(true);
    label->setGeometry(x, y, width, 34);
    return label;
}

}  // namespace hints

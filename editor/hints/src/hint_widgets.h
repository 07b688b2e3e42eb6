// Small pieces shared by the hint window and the parameter dialog.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QString>

#include <string_view>

namespace hints {

inline QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The system's fixed-width font at the given size.
inline QFont FixedFont(int points, bool bold) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// One of the two word-wrapped notes on units.
inline QLabel* UnitNote(QWidget* parent, std::string_view text, int x, int y, int width) {
    auto* label = new QLabel(Utf8(text), parent);
    label->setFont(FixedFont(8, false));
    label->setWordWrap(true);
    label->setGeometry(x, y, width, 34);
    return label;
}

}  // namespace hints

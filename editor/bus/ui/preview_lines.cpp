/*
 * Keeps the preview's lines in one packed store, each tagged with its kind, and makes the visible
 * text only when data() is asked for it. AddFrame and AddText both pass through Add, which tells
 * the attached views of the new row.
 */
#include "preview_lines.h"

#include "bus/frame.h"
#include "qtcore/utf8.h"

PreviewLines::PreviewLines(QColor receivedColour, QColor sentColour, QColor textColour, QObject* parent)
    : QAbstractListModel(parent), colours_{receivedColour, sentColour, textColour} {}

void PreviewLines::Add(Kind kind, std::span<const uint8_t> bytes) {
    const int row = static_cast<int>(lines_.size());
    // Announced before the append, while the old size is still the index of the new row.
    beginInsertRows(QModelIndex(), row, row);
    lines_.Append(static_cast<uint8_t>(kind), bytes);
    endInsertRows();
}

void PreviewLines::AddFrame(Kind direction, std::span<const uint8_t> frame) { Add(direction, frame); }

void PreviewLines::AddText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The span points into utf8, a named local so that the buffer outlives the call.
    Add(Kind::Text,
        std::span(reinterpret_cast<const uint8_t*>(utf8.constData()), static_cast<std::size_t>(utf8.size())));
}

void PreviewLines::Clear() {
    beginResetModel();
    lines_.clear();
    endResetModel();
}

int PreviewLines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant PreviewLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const auto kind = static_cast<Kind>(lines_.Tag(row));
    switch (role) {
    case Qt::DisplayRole:
        if (kind == Kind::Text) return suite::ToQString(lines_.Text(row));
        return QString::fromStdString(bus::PreviewLine(lines_.Bytes(row)));
    case Qt::ForegroundRole:
        // The kind's value is the index: 0 received, 1 sent, 2 text.
        return colours_[static_cast<int>(kind)];
    default:
        return {};
    }
}

// The lines of the transmission preview as a list model: each held as the
// frame's bytes and its direction, or a note's text, and drawn only when a
// view asks for it (a frame becomes its hexadecimal line then).
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <cstdint>
#include <span>

#include "common/packed_lines.h"

class PreviewLines : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind : uint8_t { Received = 0, Sent = 1, Text = 2 };

    // `textColour` is the colour of the lines of text.
    PreviewLines(QColor receivedColour, QColor sentColour, QColor textColour, QObject* parent = nullptr);

    void AddFrame(Kind direction, std::span<const uint8_t> frame);
    void AddText(const QString& text);
    void Clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void Add(Kind kind, std::span<const uint8_t> bytes);

    packed::PackedLines lines_;
    QColor colours_[3];
};

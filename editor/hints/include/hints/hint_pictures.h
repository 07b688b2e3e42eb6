// Pictures of the hint window: one small diagram per command, drawn by the
// program (speed profiles for the motion commands, flow sketches for jumps,
// signals for inputs and outputs), and the glyph of the insert buttons.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace hints {

// Picture img00..img26 at its size (PictureWidth x kPictureHeight); an empty
// pixmap for any other number.
QPixmap DrawHintPicture(int picture);

// The glyph of the insert buttons: an arrow into a text line.
QIcon InsertGlyph();

}  // namespace hints

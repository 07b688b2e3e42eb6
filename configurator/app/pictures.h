// The pictures TQV draws for itself: language flags, the motion-profile
// pictures of the control tab, the automatic-function sketch and the about
// picture.
#pragma once

#include "tqv/texts/texts.h"

#include <QPixmap>

namespace tqv {

// A flag for the language list, `size` wide and two thirds as high.
QPixmap FlagPicture(texts::Language language, int width = 21);

// The motion-profile pictures 0 to 3 (speed over time): 0 the plain
// trapezoid, 1 with the set speed marked, 2 with the acceleration ramps
// marked, 3 with the travelled distance shaded. Other indexes draw nothing.
inline constexpr int kProfilePictureCount = 4;
QPixmap ProfilePicture(int index, QSize size = QSize(120, 72));

// The sketch of the automatic direction change between HOME1 and HOME2.
QPixmap AutoFunctionPicture(QSize size = QSize(150, 60));

// The about window's picture, 81 by 81.
QPixmap AboutPicture();

}  // namespace tqv

// The bus windows of Pardex and the converter the main window uses.
#pragma once

#include <QString>
#include <optional>

class QLocale;

// Numbers of the jog panel in the locale's decimal separator, never with
// thousands separators: the position caption "X = " + fixed notation with
// two decimals, and the distance text as a number (no value when it is not
// one).
QString PositionCaption(float value, const QLocale& locale);
std::optional<float> DistanceValue(const QString& text, const QLocale& locale);

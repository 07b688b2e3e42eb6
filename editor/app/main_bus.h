// The bus windows of Pardex and the converter the main window uses.
#pragma once

#include <QString>
#include <optional>

class QLocale;
class TFPodglad;
class TFAdres;
namespace bus {
class BusLink;
}

// The transmission preview and the address dialog: created once at start
// (CreateForms, in the windows' order), children of the main window.
extern TFPodglad* FPodglad;
extern TFAdres* FAdres;
void CreatePreviewWindow();
void CreateAddressWindow();

// Runs the bus timers' handlers as if `milliseconds` passed, by the rules
// of UsbTimer and TimeoutTimer (bus::TimerDriver; tests drive time with it).
void DriveBusTimers(int milliseconds);

// Numbers of the jog panel in the locale's decimal separator, never with
// thousands separators: the position caption "X = " + fixed notation with
// two decimals, and the distance text as a number (no value when it is not
// one).
QString PositionCaption(float value, const QLocale& locale);
std::optional<float> DistanceValue(const QString& text, const QLocale& locale);

// The main window as the view of the bus session: what the link and the
// module operations report, shown through the bus text table in the status
// panels, the message pane, the module check boxes, boxes and the
// transmission preview. The jog panel's numbers.
#pragma once

#include <QString>
#include <optional>

#include "bus/bus_texts.h"
#include "bus/bus_view.h"

class QLocale;
class TFMain;
class TFPodglad;

// Numbers of the jog panel in the locale's decimal separator, never with
// thousands separators: the position caption "X = " + fixed notation with
// two decimals, and the distance text as a number (no value when it is not
// one).
QString PositionCaption(float value, const QLocale& locale);
std::optional<float> DistanceValue(const QString& text, const QLocale& locale);

// What the bus session shows, mapped onto the main window (the session's
// timers are its own).
class MainBusView : public bus::BusView {
public:
    explicit MainBusView(TFMain& w) : w_(w) {}

    TFPodglad* Preview = nullptr;  // the transmission preview, once it exists

    void Report(const bus::BusEvent& event) override;
    void SetLinkUp(bool up) override;
    void ShowFrame(int direction, std::span<const uint8_t> frame) override;
    void SetTxCount(uint32_t count) override;
    void SetRxCount(uint32_t count) override;
    void ShowPosition(float value) override;
    void MarkDistanceInvalid() override;

private:
    // One text of the bus text table, in its place.
    void Show(const bus::Shown& s);
    void AddPaneLine(const QString& text);
    // Rewrites the progress line. When something else wrote into the pane
    // since (a compile report, a cleared pane), its last line is not ours:
    // the progress goes on a new line rather than over that text.
    void ReplaceLastPaneLine(const QString& text);
    // A box caused by a received frame must not block the frame path: it
    // does not wait.
    void ShowNotice(bus::MessageIcon icon, const QString& caption, const QString& text);

    TFMain& w_;
    QString lastPaneLine_;  // the line the bus operations wrote last
};

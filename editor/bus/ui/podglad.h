// TFPodglad: the transmission preview. Shows the bus traffic as hex lines,
// the resend notes, the frame counters and the messages modules send. Every
// line stays until "Wyczyść": each is held as the frame's bytes or the
// note's text and drawn when it comes into sight.
#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <span>

class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;
class PreviewLines;
namespace suite {
class LineListView;
}

class TFPodglad : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kReceivedColour{0x7B, 0x28, 0x2A};
    static inline const QColor kSentColour{0x6D, 0xB2, 0x31};
    static inline const QColor kNoteColour{0x19, 0x1B, 0x1C};

    // `mainWindow` is the window the preview is centred on.
    explicit TFPodglad(QWidget* mainWindow = nullptr);

    suite::LineListView* RichEditRS = nullptr;   // frames and notes
    suite::LineListView* RichEditKom = nullptr;  // module messages
    QCheckBox* TXenable = nullptr;
    QCheckBox* RXenable = nullptr;
    QLabel* TXlen = nullptr;
    QLabel* RXlen = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // One line for one frame: direction 0 received, 1 sent; others nothing.
    void ShowFrame(int direction, std::span<const uint8_t> frame);
    // The same, only while the direction's check box is ticked.
    void FrameIfEnabled(int direction, std::span<const uint8_t> frame);
    void AddNote(const QString& text);
    void SetTxCount(uint32_t count);
    void SetRxCount(uint32_t count);
    // A module message, shown as plain text.
    void AddModuleMessage(const QString& text);
    // Shows the window centred on the main window (not modal).
    void ShowCentred();

public slots:
    void BitBtn1Click();

private:
    void FormCreate();
    QWidget* main_;
    PreviewLines* frames_;
    PreviewLines* messages_;
};

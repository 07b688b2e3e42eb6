/*
 * Shows the bus traffic in a small tool window: frames and notes in the upper list, module
 * messages in the lower one, with a count label for each direction. Callers pass frames to
 * FrameIfEnabled, which asks the check box of that direction before ShowFrame adds the line.
 * Counts arrive separately through SetTxCount and SetRxCount, so they go on while lines are
 * switched off. The lines live in two PreviewLines models, and the list views only display them.
 */
#include "podglad.h"
#include "centre.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "preview_lines.h"
#include "widgets/line_list_view.h"
#include "widgets/paint_pacer.h"

namespace {
// The parent owns the list, but setModel does not take over the lines, so the model needs an owner
// of its own; here both have the same window as parent.
suite::LineListView* MakeList(QWidget* parent, int top, int height, PreviewLines* lines) {
    auto* list = new suite::LineListView(parent);
    list->setGeometry(4, top, 305, height);
    // Keeping both bars on leaves the visible area the same size when a wide line or one line too
    // many arrives.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Courier New", 8);
    // Asks for another fixed-width font where Courier New is not installed, so that the bytes stay
    // in columns.
    font.setStyleHint(QFont::Monospace);
    list->setFont(font);
    list->setModel(lines);
    return list;
}
}  // namespace

// Both models are created in the initialiser list because MakeList needs them in the body. They
// differ in the third colour, used for lines added as text: kNoteColour among the frames, black
// for module messages.
TFPodglad::TFPodglad(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint),
      main_(mainWindow),
      frames_(new PreviewLines(kReceivedColour, kSentColour, kNoteColour, this)),
      messages_(new PreviewLines(kReceivedColour, kSentColour, QColor(0, 0, 0), this)) {
    setObjectName("FPodglad");
    setFixedSize(313, 483);
    RichEditRS = MakeList(this, 4, 305, frames_);
    RichEditRS->setObjectName("RichEditRS");
    RichEditKom = MakeList(this, 313, 105, messages_);
    RichEditKom->setObjectName("RichEditKom");
    TXenable = new QCheckBox("TX", this);
    TXenable->setObjectName("TXenable");
    TXenable->setChecked(true);
    TXenable->setGeometry(8, 422, 40, 17);
    RXenable = new QCheckBox("RX", this);
    RXenable->setObjectName("RXenable");
    RXenable->setChecked(true);
    RXenable->setGeometry(8, 442, 40, 17);
    TXlen = new QLabel("Wysłano ramek:  0", this);
    TXlen->setObjectName("TXlen");
    TXlen->setGeometry(52, 422, 160, 17);
    RXlen = new QLabel("Odebrano ramek: 0", this);
    RXlen->setObjectName("RXlen");
    RXlen->setGeometry(52, 442, 160, 17);
    BitBtn1 = new QPushButton("&Wyczyść", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(224, 424, 83, 30);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setGeometry(0, 464, 313, 19);
    StatusBar1->setSizeGripEnabled(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TFPodglad::BitBtn1Click);
    // A download writes lines and counters every millisecond: paint them
    // once per screen refresh.
    new suite::PaintPacer(*this);
    // Has to follow the creation of the labels and the button, whose start texts it replaces.
    FormCreate();
}

void TFPodglad::FormCreate() {
    setWindowTitle("Podgląd transmisji");
    TXlen->setText("Wysłano ramek:  0");
    RXlen->setText("Odebrano ramek:  0");
    BitBtn1->setText("Wyczyść");
}

void TFPodglad::ShowFrame(int direction, std::span<const uint8_t> frame) {
    // 0 is received and 1 is sent; any other value is dropped here, so it cannot end up as a sent
    // line in the choice below.
    if (direction != 0 && direction != 1) return;
    frames_->AddFrame(direction == 0 ? PreviewLines::Kind::Received : PreviewLines::Kind::Sent, frame);
}

void TFPodglad::FrameIfEnabled(int direction, std::span<const uint8_t> frame) {
    // Every direction but 0 is looked up in the TX box; a value other than 0 or 1 is still dropped
    // by ShowFrame.
    const QCheckBox* box = direction == 0 ? RXenable : TXenable;
    if (box->isChecked()) ShowFrame(direction, frame);
}

// Goes into the same list as the frames, so a timeout stands between the frames it happened
// between. The check boxes do not hold it back.
void TFPodglad::AddNote(const QString& text) { frames_->AddText(text); }

void TFPodglad::SetTxCount(uint32_t count) { TXlen->setText("Wysłano ramek:  " + QString::number(count)); }

void TFPodglad::SetRxCount(uint32_t count) { RXlen->setText("Odebrano ramek: " + QString::number(count)); }

void TFPodglad::AddModuleMessage(const QString& text) { messages_->AddText(text); }

// Leaves the count labels alone: the numbers are kept by the caller, and the next SetTxCount or
// SetRxCount would bring them back anyway.
void TFPodglad::BitBtn1Click() {
    frames_->Clear();
    messages_->Clear();
}

void TFPodglad::ShowCentred() { ShowCentredOn(this, main_); }

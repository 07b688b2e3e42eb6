#include "podglad.h"
#include "centre.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>

#include "bus/frame.h"

namespace {
QPlainTextEdit* MakeList(QWidget* parent, int top, int height) {
    auto* e = new QPlainTextEdit(parent);
    e->setGeometry(4, top, 305, height);
    e->setReadOnly(true);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Courier New", 8);
    font.setStyleHint(QFont::Monospace);
    e->setFont(font);
    return e;
}

// Appends one line of plain text in the colour and brings the start of
// that line into view: a frame wider than the list must not leave the list
// scrolled to the right, hiding the start of the lines after it.
void AppendLine(QPlainTextEdit* edit, const QString& text, const QColor& colour) {
    QTextCursor c(edit->document());
    c.movePosition(QTextCursor::End);
    if (!edit->document()->isEmpty()) c.insertBlock();
    QTextCharFormat f;
    f.setForeground(colour);
    c.insertText(text, f);
    c.movePosition(QTextCursor::StartOfBlock);
    edit->setTextCursor(c);
    edit->horizontalScrollBar()->setValue(0);
    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
}
}  // namespace

TFPodglad::TFPodglad(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint), main_(mainWindow) {
    setObjectName("FPodglad");
    setFixedSize(313, 483);
    RichEditRS = MakeList(this, 4, 305);
    RichEditRS->setObjectName("RichEditRS");
    RichEditKom = MakeList(this, 313, 105);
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
    FormCreate();
}

void TFPodglad::FormCreate() {
    setWindowTitle("Podgląd transmisji");
    TXlen->setText("Wysłano ramek:  0");
    RXlen->setText("Odebrano ramek:  0");
    BitBtn1->setText("Wyczyść");
}

void TFPodglad::ShowFrame(int direction, std::span<const uint8_t> frame) {
    if (direction != 0 && direction != 1) return;
    AppendLine(RichEditRS, QString::fromStdString(bus::PreviewLine(frame)),
               direction == 0 ? kReceivedColour : kSentColour);
}

void TFPodglad::FrameIfEnabled(int direction, std::span<const uint8_t> frame) {
    const QCheckBox* box = direction == 0 ? RXenable : TXenable;
    if (box->isChecked()) ShowFrame(direction, frame);
}

void TFPodglad::AddNote(const QString& text) { AppendLine(RichEditRS, text, kNoteColour); }

void TFPodglad::SetTxCount(uint32_t count) { TXlen->setText("Wysłano ramek:  " + QString::number(count)); }

void TFPodglad::SetRxCount(uint32_t count) { RXlen->setText("Odebrano ramek: " + QString::number(count)); }

void TFPodglad::AddModuleMessage(const QString& text) { AppendLine(RichEditKom, text, QColor(0, 0, 0)); }

void TFPodglad::BitBtn1Click() {
    RichEditRS->clear();
    RichEditKom->clear();
}

void TFPodglad::ShowCentred() { ShowCentredOn(this, main_); }

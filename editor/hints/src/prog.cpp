/*
 * Builds the hint window: a column of button pairs, one pair per command, beside a panel with the
 * command's name, picture, description and parameter help. The constructor creates all widgets and
 * pictures once; after that ShowCommand only swaps texts and visibility. The right button of a
 * pair leads through bn00Click to ShowCommand, the left one through ba00Click to InsertCommand,
 * and both slots find the command from the sender's object name. InsertCommand either puts text
 * into the editor through the hooks or prepares the parameter dialog and opens it.
 */
#include "hints/prog.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "hint_widgets.h"
#include "hints/hint_pictures.h"
#include "widgets/bgr_colour.h"

using compiler::kCommandInfo;
using compiler::kFunctionCount;
using enum compiler::Opcode;

namespace hints {

HintFrame::HintFrame(QWidget* parent) : QWidget(parent), colour_(suite::FromBgr(kFrameColourOther)) {}

// The new colour appears at the next paint event, which update() schedules.
void HintFrame::SetColour(uint32_t tcolor) {
    colour_ = suite::FromBgr(tcolor);
    update();
}

void HintFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(colour_);
    p.setBrush(colour_);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so both are reduced
    // by 1 to keep the right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace hints

namespace {

// Rows of the button column, top to bottom (top, command index).
struct ButtonRow {
    int top;
    int command;
};
// Buttons are 25 high but stand 24 apart within a group, so neighbours overlap by one pixel; a
// larger step, such as 104 to 134, separates groups. The order here is only the order on screen,
// and `command` is what ties a row to its data.
constexpr ButtonRow kRows[] = {
    {8, OpCfgDriver},     {32, OpSetVmin},       {56, OpSetVmax},     {80, OpSetAmax},     {104, OpCfgPower},
    {134, OpLabel},       {158, OpJump},         {182, OpJumpInput},  {206, OpJumpVal},    {230, OpJumpNotVal},
    {254, OpInterrupt},   {278, OpJumpMsg},      {308, OpWaitTime},   {332, OpWaitMsg},    {356, OpWaitInput},
    {386, OpMotorEnable}, {410, OpMotorDisable}, {434, OpSetVdest},   {458, OpSetXdest},   {482, OpSetXmove},
    {506, OpResetX},      {530, OpGoHome},       {554, OpBrake},      {578, OpStop},       {609, OpSetOut},
    {633, OpSetVal},      {657, OpIncVal},       {681, OpDecVal},     {705, OpSendMsg},    {729, OpEnd},
    {759, OpReturn},      {783, OpIntEnable},    {807, OpIntDisable}, {839, OpWriteMCoil}, {863, OpWriteMReg1},
    {887, OpWriteMReg2},
};
// This checks the number of rows only. Each command still has to be listed exactly once, since a
// double entry would overwrite the stored buttons of one command and leave another without any.
static_assert(std::size(kRows) == kFunctionCount);

using hints::FixedFont;
using hints::ToQString;

// A plain child widget doesn't paint its own background, hence the auto fill with a white Window
// colour. Siblings created later lie on top, so make the panel before whatever it should carry.
QWidget* WhitePanel(QWidget* parent, const QRect& geometry) {
    auto* panel = new QWidget(parent);
    panel->setGeometry(geometry);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

// scrollBar: always shown; else shown when the text is longer than the box.
QPlainTextEdit* Memo(QWidget* parent, const char* name, const QRect& geometry, bool scrollBar) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(geometry);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFont(FixedFont(10, false));
    // A tab is as wide as eight spaces, which the tabs in the hint texts need. It is measured in
    // the memo's own font, so the font must be set first.
    memo->setTabStopDistance(QFontMetricsF(memo->font()).horizontalAdvance(QLatin1Char(' ')) * 8);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    return memo;
}

}  // namespace

// `dialog` may be null; the parameter dialog is then never opened. Child widgets belong to their
// Qt parents, so the pointers kept here must not be deleted by hand.
TFProg::TFProg(hints::HintHooks hooks, TFCommand* dialog, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), hooks_(std::move(hooks)), dialog_(dialog) {
    setObjectName(QStringLiteral("FProg"));
    setWindowTitle(QStringLiteral("Podpowiedzi"));

    // The design area keeps its size; a small screen scrolls it.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    auto* area = new QWidget;
    area->setFixedSize(690, 915);
    scroll->setWidget(area);

    const QIcon glyph = hints::InsertGlyph();
    const QFont buttonFont = FixedFont(8, true);
    for (const ButtonRow& row : kRows) {
        const int k = row.command;
        const std::string_view name = kCommandInfo[static_cast<std::size_t>(k)].Name;
        auto* insert = new QPushButton(area);
        // The object name carries data: ba00Click and bn00Click turn it back into the command
        // index. Command 7 gets "ba07" and "bn07", and JumpVal's insert button is the one
        // exception. Renaming a button would cut it off from its command.
        insert->setObjectName(k == OpJumpVal ? QStringLiteral("b18")
                                             : QStringLiteral("ba%1").arg(k, 2, 10, QLatin1Char('0')));
        insert->setGeometry(8, row.top, 25, 25);
        insert->setIcon(glyph);
        insert->setToolTip(ToQString(name) + QStringLiteral("()"));
        connect(insert, &QPushButton::clicked, this, &TFProg::ba00Click);
        insertButtons_[static_cast<std::size_t>(k)] = insert;

        auto* show = new QPushButton(ToQString(name) + QStringLiteral("()"), area);
        show->setObjectName(QStringLiteral("bn%1").arg(k, 2, 10, QLatin1Char('0')));
        show->setGeometry(32, row.top, 113, 25);
        show->setFont(buttonFont);
        connect(show, &QPushButton::clicked, this, &TFProg::bn00Click);
        showButtons_[static_cast<std::size_t>(k)] = show;
    }

    auto* group = new QGroupBox(area);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(152, 2, 529, 909);

    WhitePanel(group, QRect(8, 16, 369, 33));
    func_name = new QLabel(group);
    func_name->setObjectName(QStringLiteral("func_name"));
    func_name->setFont(FixedFont(14, true));
    func_name->setGeometry(16, 22, 353, 24);

    // The panel, the coloured frame and the pictures are created in this order so that each lies
    // above the one before.
    WhitePanel(group, QRect(8, 56, 369, 113));
    Shape = new hints::HintFrame(group);
    Shape->setObjectName(QStringLiteral("Shape"));
    Shape->setGeometry(13, 62, 356, 100);
    Shape->hide();

    // FormCreate: each picture sizes itself to its drawing, all start hidden.
    for (int i = 0; i < hints::kPictureCount; ++i) {
        auto* picture = new QLabel(group);
        picture->setObjectName(QStringLiteral("img%1").arg(i, 2, 10, QLatin1Char('0')));
        picture->setPixmap(hints::DrawHintPicture(i));
        // The label takes the size of its pixmap, so a picture narrower than the frame leaves the
        // frame's colour visible at its sides.
        picture->resize(picture->pixmap().size());
        picture->move(40, 62);
        pictures_[static_cast<std::size_t>(i)] = picture;
    }
    HideAllPictures();

    WhitePanel(group, QRect(8, 176, 513, 249));
    func_desc = Memo(group, "func_desc", QRect(13, 184, 500, 233), true);
    WhitePanel(group, QRect(8, 440, 513, 201));
    func_param = Memo(group, "func_param", QRect(13, 448, 500, 185), false);

    hints::UnitNote(group, hints::kLinearUnitsNote, 8, 830, 505)->setObjectName(QStringLiteral("Label1"));
    hints::UnitNote(group, hints::kRotaryUnitsNote, 11, 865, 502)->setObjectName(QStringLiteral("Label2"));

    resize(692, 953);
    move(505, 7);
}

QPushButton* TFProg::ShowButton(int k) const {
    return k >= 0 && k < kFunctionCount ? showButtons_[static_cast<std::size_t>(k)] : nullptr;
}

QPushButton* TFProg::InsertButton(int k) const {
    return k >= 0 && k < kFunctionCount ? insertButtons_[static_cast<std::size_t>(k)] : nullptr;
}

// An index out of range, such as the -1 of a command without a picture, gives null, and
// ShowCommand then shows the frame alone.
QLabel* TFProg::Picture(int picture) const {
    return picture >= 0 && picture < hints::kPictureCount ? pictures_[static_cast<std::size_t>(picture)] : nullptr;
}

// Lines are added after the text already there, so ShowCommand clears the memo first. An empty
// line is added too and becomes the blank row under the title.
void TFProg::AddTextLines(std::string_view text, QPlainTextEdit* memo) {
    for (const std::string& line : hints::SplitHintLines(text)) memo->appendPlainText(QString::fromStdString(line));
}

void TFProg::HideAllPictures() {
    for (QLabel* picture : pictures_) picture->hide();
}

// Hides all fields, then empties and shows the first `count`, numbered from 1. A count above
// kDialogFieldCount is cut to it, and 0 leaves every field hidden.
void TFProg::PrepareCommandDialog(int count, std::string_view name) {
    if (dialog_ == nullptr) return;
    dialog_->GroupBox->setTitle(ToQString(name));
    for (int j = 1; j <= hints::kDialogFieldCount; ++j) dialog_->SetFieldVisible(j, false);
    for (int j = 1; j <= std::min(count, hints::kDialogFieldCount); ++j) {
        dialog_->Param(j)->clear();
        dialog_->SetParamLabel(j, QString());
        dialog_->SetFieldVisible(j, true);
    }
}

void TFProg::bn00Click() {
    // Without a sender the name is empty, which gives -1, and the click does nothing.
    const int k = hints::CommandIndexFromButtonName(sender() ? sender()->objectName().toStdString() : std::string());
    if (k >= 0) ShowCommand(k);
}

void TFProg::ba00Click() {
    const int k = hints::CommandIndexFromButtonName(sender() ? sender()->objectName().toStdString() : std::string());
    if (k >= 0) InsertCommand(k);
}

void TFProg::ShowCommand(int k) {
    if (k < 0 || k >= kFunctionCount) return;
    const std::size_t i = static_cast<std::size_t>(k);
    const std::string name(kCommandInfo[i].Name);
    func_name->setText(QString::fromStdString(name) + QStringLiteral("()"));
    HideAllPictures();
    Shape->show();
    func_desc->clear();
    func_param->clear();
    AddTextLines(hints::CommandDescriptions[i], func_desc);
    // The parameter help begins with its argument list, so the name goes in front without a space:
    // "CfgDriver" and "(A,B)" read as "CfgDriver(A,B)".
    AddTextLines(name + std::string(hints::CommandParameterHelp[i]), func_param);
    // Appending can leave a memo scrolled down; moving the cursor to the start brings its title
    // back into view.
    func_desc->moveCursor(QTextCursor::Start);
    func_param->moveCursor(QTextCursor::Start);
    Shape->SetColour(hints::FrameColourOfCommand(k));
    if (QLabel* picture = Picture(hints::PictureOfCommand(k))) {
        picture->move(40, 62);
        picture->show();
        picture->raise();
    }
}

// The mode comes from the commandHelp hook, or is InsertEmpty if that isn't set. Modes with a
// ready text write it in front of the caret's line and end there, and the document is marked as
// modified only if the insertion reports success. InsertFilled has no ready text and goes on to
// the dialog.
void TFProg::InsertCommand(int k) {
    if (k < 0 || k >= kFunctionCount) return;
    const std::size_t i = static_cast<std::size_t>(k);
    const int mode = hooks_.commandHelp ? hooks_.commandHelp() : hints::InsertEmpty;
    if (const auto text = hints::QuickCallText(mode, k)) {
        if (hints::PutInFrontOfCaretLine(hooks_.editor, QString::fromStdString(*text)) && hooks_.markModified)
            hooks_.markModified();
        return;
    }
    // A mode outside the known ones also arrives here without a text and is ignored.
    if (mode != hints::InsertFilled || dialog_ == nullptr) return;
    // This has to come before the labels are set, because it clears them.
    PrepareCommandDialog(static_cast<int>(kCommandInfo[i].ParamCount), kCommandInfo[i].Name);
    dialog_->SetParamLabel(1, ToQString(hints::kAddressLabel));
    const hints::DialogLabels& labels = hints::CommandDialogLabels[i];
    for (int j = 0; j < 4; ++j) {
        // Field 1 is the address for every command, so entry j belongs to field j + 2: entry 0
        // labels field 2 and entry 3 labels field 5. A null entry leaves the label as it was
        // prepared.
        if (labels[static_cast<std::size_t>(j)] != nullptr)
            dialog_->SetParamLabel(j + 2, QString::fromUtf8(labels[static_cast<std::size_t>(j)]));
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

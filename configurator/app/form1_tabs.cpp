// The five tab sheets of the main window. Each control is created with its
// object name, place and look; its captions, entries, values, ranges,
// visibility, enabled and checked state all come from the model, drawn by
// the binder's first rendering.
#include "build_helpers.h"
#include "form1.h"
#include "memo_lines_model.h"
#include "pictures.h"
#include "widgets/line_list_view.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tqv {

using namespace build;
using texts::F1;

namespace {

// The input and output rows of the control tab: caption, state, button.
constexpr F1 kInputRows[] = {F1::Label_InRun, F1::LabelInStop,  F1::Label9,
                             F1::Label10,     F1::Label_InHome1, F1::Label_InHome2};
// Index i of the three input arrays makes one row, so they must keep the same order and length.
// Index 2, for example, joins Label9, Edit_In1 and Btn_SimIN1.
constexpr F1 kInputEdits[] = {F1::Edit_Run, F1::Edit_StopIn3, F1::Edit_In1,
                              F1::Edit_In2, F1::Edit_Home1,   F1::Edit_Home2};
constexpr F1 kInputButtons[] = {F1::Btn_SimRUN, F1::Btn_SimSTOP,  F1::Btn_SimIN1,
                                F1::Btn_SimIN2, F1::Btn_SimHOME1, F1::Btn_SimHOME2};
// The two outputs follow the same rule: one index, one row across the three arrays.
constexpr F1 kOutputRows[] = {F1::Label_Out1, F1::Label_Out2};
constexpr F1 kOutputEdits[] = {F1::Edit_Out1, F1::Edit_Out2};
constexpr F1 kOutputButtons[] = {F1::btn_ChangeOut1, F1::btn_ChangeOut2};

constexpr int kSmallButtonWidth = 22;
constexpr int kStateEditWidth = 36;
constexpr int kNumberEditWidth = 72;
// The user registers' buttons and edits, 50 to 96 by twos.
struct RegisterRow {
    // The position in kRegisterRows stands for the register number: entry i belongs to register 50
    // + 2 * i, so BtnR74 must stay at index (74 - 50) / 2 = 12. An entry left out or moved would
    // tie the numbers after it to the wrong controls.
    F1 button, edit;
};
// clang-format off
constexpr RegisterRow kRegisterRows[] = {
    {F1::BtnR50, F1::editR50},
    {F1::btnR52, F1::editR52},
    {F1::btnR54, F1::editR54},
    {F1::btnR56, F1::editR56},
    {F1::btnR58, F1::editR58},
    {F1::btnR60, F1::editR60},
    {F1::btnR62, F1::editR62},
    {F1::btnR64, F1::editR64},
    {F1::btnR66, F1::editR66},
    {F1::btnR68, F1::editR68},
    {F1::btnR70, F1::editR70},
    {F1::btnR72, F1::editR72},
    {F1::BtnR74, F1::editR74},
    {F1::BtnR76, F1::editR76},
    {F1::BtnR78, F1::editR78},
    {F1::BtnR80, F1::editR80},
    {F1::BtnR82, F1::editR82},
    {F1::BtnR84, F1::editR84},
    {F1::BtnR86, F1::editR86},
    {F1::BtnR88, F1::editR88},
    {F1::BtnR90, F1::editR90},
    {F1::BtnR92, F1::editR92},
    {F1::BtnR94, F1::editR94},
    {F1::BtnR96, F1::editR96},
};
// clang-format on

// Between a caption and the field it names, where a row is laid out by hand.
constexpr int kCaptionGap = 6;
// What an edit's frame and margins take of its width.
constexpr int kEditTextMargins = 12;

// The page starts without a parent. The window's constructor hands it to the tab control, which
// takes ownership; only from then on does a search by name from the window reach the controls on
// it.
QWidget* Page(Name name) { return Named(new QWidget, name); }

// The tab sheets keep narrow margins: the control tab needs every pixel.
QGridLayout* PageGrid(QWidget* page) { return Grid(page, 3); }

QPushButton* SmallButton(QWidget* parent, Name name) {
    auto* button = Make<QPushButton>(parent, name);
    button->setFixedWidth(kSmallButtonWidth);
    return button;
}

// Make passes nothing but the parent, which would give a vertical bar, so the bar is constructed
// here and then named. An arrow moves it by 5 and a click beside the handle by 10, in the units of
// the range the model sets.
QScrollBar* CurrentBar(QWidget* parent, Name name) {
    auto* bar = Named(new QScrollBar(Qt::Horizontal, parent), name);
    bar->setSingleStep(5);
    bar->setPageStep(10);
    return bar;
}

// Base is the colour a line edit paints behind its text. The palette is copied, changed and set
// back, so the other colours stay those of the edit.
QLineEdit* GreyReadout(QWidget* parent, Name name) {
    QLineEdit* edit = ReadOnlyEdit(parent, name);
    QPalette grey = edit->palette();
    grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    edit->setPalette(grey);
    edit->setFixedWidth(50);
    return edit;
}

// An edit with its "Ustaw" button on one row of `grid`.
void EditAndSet(QWidget* group, QGridLayout* grid, int row, Name edit, Name button) {
    // The edit has only a minimum width and takes the room the group has to spare, while the
    // button stays at 56 pixels. Two such rows in one grid therefore keep their buttons in line.
    QLineEdit* e = Edit(group, edit);
    e->setMinimumWidth(50);
    grid->addWidget(e, row, 0);
    QPushButton* set = Make<QPushButton>(group, button);
    set->setFixedWidth(56);
    grid->addWidget(set, row, 1);
}

// A label and a value beside it.
void Reading(QWidget* group, QGridLayout* grid, int row, Name caption, QWidget* value) {
    // The value comes ready built, so an edit and a label go through the same path; the caller
    // must have created it with `group` as its parent and styled it.
    grid->addWidget(Make<QLabel>(group, caption), row, 0);
    grid->addWidget(value, row, 1);
}

}  // namespace

// Puts a wrapping caption above a framed panel, which has a grid of its own with four columns:
// picture, captions, edits and an empty one. The edits get no limits or values here.
QWidget* TForm1::BuildFunctionsTab() {
    QWidget* page = Page(F1::TabSheet1);
    QGridLayout* grid = PageGrid(page);
    QLabel* caption = Make<QLabel>(page, F1::Label_FunctionsCaption);
    caption->setWordWrap(true);
    grid->addWidget(caption, 0, 0);

    auto* panel = Make<QFrame>(page, F1::Panel1);
    panel->setFrameShape(QFrame::StyledPanel);
    // A child widget paints no background of its own unless told to; without this the white set
    // below would not show.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    QGridLayout* inside = Grid(panel, 8);
    QLabel* title = Make<QLabel>(panel, F1::Label_AutoFunc1);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    inside->addWidget(title, 0, 0, 1, 4);
    QLabel* image = Make<QLabel>(panel, F1::Image1);
    image->setPixmap(AutoFunctionPicture());
    // The picture stands beside rows 1 to 4, that is the three fields and the check box. Aligned
    // to the top, it stays level with the first field when the rows grow.
    inside->addWidget(image, 1, 0, 4, 1, Qt::AlignTop);
    const std::pair<F1, F1> fields[] = {
        {F1::Labe_lAutoFunc1_Speed, F1::Edit_AF_Speed},
        {F1::Label_AutoFunc1_Wait1, F1::Edit_AF_Wait1},
        {F1::Label_AutoFunc1_Wait2, F1::Edit_AF_Wait2},
    };
    // Row 0 is the title's, so the fields take rows 1 to 3, the check box 4 and the button 5. In
    // the loop the label is placed before the edit's row++ moves on, which keeps the two on one
    // row.
    int row = 1;
    for (const auto& [label, edit] : fields) {
        inside->addWidget(Make<QLabel>(panel, label), row, 1);
        QLineEdit* e = Edit(panel, edit);
        e->setFixedWidth(kNumberEditWidth);
        inside->addWidget(e, row++, 2);
    }
    inside->addWidget(Make<QCheckBox>(panel, F1::Edit_AF_Ain), row++, 1, 1, 2);
    inside->addWidget(Make<QPushButton>(panel, F1::btn_MotionFunctionSet), row++, 1, 1, 2, Qt::AlignLeft);
    // The empty fourth column takes the spare width, so the edits stay close to their captions.
    inside->setColumnStretch(3, 1);
    grid->addWidget(panel, 1, 0);
    // Row 2 holds nothing and takes the spare height, which keeps the panel at its natural size at
    // the top. The other tabs use an empty stretching row in the same way.
    grid->setRowStretch(2, 1);
    return page;
}

// Stacks the Modbus parameters above the preview group. The preview has three rows: the counters,
// a place shared by the frame list and the register table, and the buttons that belong to the two
// views. It also sets StringGrid1, which holds no valid pointer before this runs.
QWidget* TForm1::BuildRs485Tab() {
    QWidget* page = Page(F1::TabSheet2);
    QGridLayout* grid = PageGrid(page);

    // Group overwrites this pointer with the new box's grid. The widgets of one box must be placed
    // before the next box is built with the same variable, or they would land in the wrong layout.
    QGridLayout* g;
    QGroupBox* params = Group(page, F1::GroupBox_ModbusParams, &g);
    g->addWidget(Make<QLabel>(params, F1::Label_ModbusAdr), 0, 0);
    g->addWidget(Make<QComboBox>(params, F1::ComboBox_ModbusAdr), 0, 1);
    g->addWidget(Make<QPushButton>(params, F1::btn_SaveParamModbus), 0, 3);
    g->addWidget(Make<QLabel>(params, F1::Label_MBusRate), 1, 0);
    g->addWidget(Make<QComboBox>(params, F1::ComboBox_MBusRate), 1, 1);
    g->addWidget(Make<QPushButton>(params, F1::btn_ReadSettings), 1, 3);
    g->addWidget(Make<QLabel>(params, F1::Label_Parity), 2, 0, 1, 4);
    // Column 2 is empty and stretches, which pushes the two buttons in column 3 to the right edge
    // and leaves the lists beside their captions.
    g->setColumnStretch(2, 1);
    grid->addWidget(params, 0, 0);

    QGroupBox* preview = Group(page, F1::GroupBox_ModbusPreview, &g);
    auto* top = new QHBoxLayout;
    top->addWidget(Make<QCheckBox>(preview, F1::CheckBox_ModbusPrev));
    QLineEdit* rx = ReadOnlyEdit(preview, F1::EditRx);
    rx->setFixedWidth(30);
    top->addWidget(rx);
    top->addSpacing(20);
    top->addWidget(Make<QLabel>(preview, F1::Label_FrameCount));
    QLineEdit* count = ReadOnlyEdit(preview, F1::EditMbusFrameCnt);
    count->setFixedWidth(kNumberEditWidth);
    count->setAutoFillBackground(true);  // opaque: a new count repaints only itself
    top->addWidget(count);
    top->addStretch(1);
    g->addLayout(top, 0, 0);

    // The frame view and the register view share one place; the register
    // view lies on top when shown.
    auto* frames = new QWidget(preview);
    auto* framesColumn = new QVBoxLayout(frames);
    framesColumn->setContentsMargins(0, 0, 0, 0);
    // Frames may come every millisecond for hours: a list that holds them
    // compactly and paints at the screen's refresh.
    auto* memo = Make<suite::LineListView>(frames, F1::MemoMbusTrans);
    memo->setModel(new MemoLinesModel(memo));
    framesColumn->addWidget(memo, 1);
    framesColumn->addWidget(Make<QPushButton>(frames, F1::btn_MbusPrevievClear), 0, Qt::AlignLeft);
    g->addWidget(frames, 1, 0);

    // A second pointer is needed because `g` must go on meaning the preview's grid: the register
    // box and the view buttons are still to be added to it.
    QGridLayout* r;
    QGroupBox* registers = Group(preview, F1::UserRegisters, &r);
    // The box is made after `frames` under the same parent, so it stacks above it. Its own
    // background must be filled, or the frame list would show through between the controls.
    registers->setAutoFillBackground(true);
    StringGrid1 = Make<QTableWidget>(registers, F1::StringGrid1);
    // Row 0 and column 0 serve as headings, which leaves five by five cells for values.
    StringGrid1->setRowCount(6);
    StringGrid1->setColumnCount(6);
    // The table's own headers are hidden because cells take their part, but they still govern the
    // widths and heights of the sections.
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    // The smallest allowed size is lowered before the sizes are set, so that the style's own
    // minimum cannot get in the way of rows 20 pixels high.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(75);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    // The table is given the exact size of its cells further down, so a scroll bar would only
    // cover some of them.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    const QBrush fixed = StringGrid1->palette().button();
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            // An item is put in all 36 cells now, so code that later looks one up by row and
            // column gets no null pointer. The table owns the items once they are set.
            auto* cell = new QTableWidgetItem;
            if (row == 0 || column == 0) {
                // The header row and column: not selectable, in the fixed colour.
                cell->setFlags(Qt::ItemIsEnabled);
                cell->setBackground(fixed);
            }
            StringGrid1->setItem(row, column, cell);
        }
    }
    // The value columns take a REAL value of eight digits with its sign
    // and separator in this font.
    const int valueWidth =
        std::max(75, StringGrid1->fontMetrics().horizontalAdvance(QStringLiteral("-8,8888888")) + 12);
    // Column 0 keeps the default of 75 pixels; only the five value columns follow the font.
    for (int column = 1; column < 6; ++column) StringGrid1->setColumnWidth(column, valueWidth);
    const int frame = 2 * StringGrid1->frameWidth();
    // The size repeats the section sizes set above and must change with them. With valueWidth 75
    // and a frame one pixel thick, the table is 75 + 5 * 75 + 2 = 452 wide and 6 * 20 + 2 = 122
    // high.
    StringGrid1->setFixedSize(75 + 5 * valueWidth + frame, 6 * 20 + frame);
    r->addWidget(StringGrid1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* view = new QHBoxLayout;
    // Radio buttons with the same parent exclude one another, so sharing `registers` is what makes
    // REAL and DWORD a choice of one.
    view->addWidget(Make<QRadioButton>(registers, F1::RadioButton_REAL));
    view->addWidget(Make<QRadioButton>(registers, F1::RadioButton_DWORD));
    view->addStretch(1);
    view->addWidget(Make<QPushButton>(registers, F1::btn_ReadUserRegister));
    r->addLayout(view, 1, 0);
    auto* selected = new QHBoxLayout;
    selected->addWidget(Make<QLabel>(registers, F1::Label_SelectedReg));
    selected->addWidget(Make<QLabel>(registers, F1::LabelSelectUserReg));
    selected->addSpacing(20);
    selected->addWidget(Make<QLabel>(registers, F1::Label_RegValue));
    selected->addWidget(Make<QLabel>(registers, F1::Label_REGVAL));
    selected->addStretch(1);
    r->addLayout(selected, 2, 0);
    r->setRowStretch(3, 1);
    g->addWidget(registers, 1, 0);
    // The row shared by the two views gets the spare height, so the list grows while the counters
    // and buttons keep theirs.
    g->setRowStretch(1, 1);

    auto* viewButtons = new QGridLayout;
    // Both buttons sit in cell 0, 0 and take turns in one place. If both were visible, the second,
    // created later, would lie over the first.
    viewButtons->addWidget(Make<QPushButton>(preview, F1::btn_DispUserRegi), 0, 0);
    viewButtons->addWidget(Make<QPushButton>(preview, F1::btn_DispModbusReg), 0, 0);
    viewButtons->setColumnStretch(1, 1);
    g->addLayout(viewButtons, 2, 0);
    grid->addWidget(preview, 1, 0);
    grid->setRowStretch(1, 1);
    return page;
}

// Two columns of groups stand side by side above one group that spans both. The list for the
// decimal places belongs to the page but to no layout, so it takes no room.
QWidget* TForm1::BuildConfigurationTab() {
    QWidget* page = Page(F1::TabSheet3);
    QGridLayout* grid = PageGrid(page);
    // The columns are separate vertical layouts rather than rows of the page's grid; a tall group
    // on one side then does not stretch its neighbour on the other.
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(4);
    right->setSpacing(4);

    QGridLayout* g;
    QGroupBox* drive = Group(page, F1::GroupBox3, &g);
    g->addWidget(Make<QLabel>(drive, F1::Label_Current), 0, 0, 1, 2);
    g->addWidget(CurrentBar(drive, F1::ScrollBar_Current), 1, 0);
    g->addWidget(GreyReadout(drive, F1::Text_Current), 1, 1);
    g->addWidget(Make<QCheckBox>(drive, F1::cb_AutoRed), 2, 0, 1, 2);
    g->addWidget(CurrentBar(drive, F1::ScrollBar_RedCurrent), 3, 0);
    g->addWidget(GreyReadout(drive, F1::Text_RedCurrent), 3, 1);
    // The lists have a grid of their own, since in the group's grid they would have to share the
    // columns of the scroll bars and the narrow readouts.
    auto* lists = new QGridLayout;
    lists->addWidget(Make<QLabel>(drive, F1::Label_StepDiv), 0, 0);
    // DropDownList rather than QComboBox, for the droppedDown signal it sends just before the list
    // opens. Both lists of this group and cb_AINmode have it; the remaining lists on this tab are
    // plain.
    lists->addWidget(Make<DropDownList>(drive, F1::ComboBox_StepDiv), 0, 1);
    lists->addWidget(Make<QLabel>(drive, F1::Label_MotorResol), 1, 0);
    lists->addWidget(Make<DropDownList>(drive, F1::ComboBox_MotorResol), 1, 1);
    lists->setColumnStretch(1, 1);
    g->addLayout(lists, 4, 0, 1, 2);
    left->addWidget(drive);

    QGroupBox* motion = Group(page, F1::GroupBox2, &g);
    for (auto [row, label, edit] :
         {std::tuple{0, F1::Label_ConfigSpeedMin, F1::Edit_Vmin},
          std::tuple{1, F1::Label_ConfigSpeedMax, F1::Edit_Vmax}, std::tuple{2, F1::Label_ConfigAcc, F1::Edit_Amax}}) {
        g->addWidget(Make<QLabel>(motion, label), row, 0);
        QLineEdit* e = Edit(motion, edit);
        e->setFixedWidth(kNumberEditWidth);
        g->addWidget(e, row, 1);
    }
    left->addWidget(motion);

    QGroupBox* encoder = Group(page, F1::GroupBox_Encoder, &g);
    g->addWidget(Make<QRadioButton>(encoder, F1::RadioButton_EncOFF), 0, 0, 1, 2);
    g->addWidget(Make<QRadioButton>(encoder, F1::RadioButton_EncINKR), 1, 0, 1, 2);
    g->addWidget(Make<QRadioButton>(encoder, F1::RadioButton_EncABS), 2, 0, 1, 2);
    g->addWidget(Make<QLabel>(encoder, F1::label_encres), 3, 0);
    g->addWidget(Make<QPushButton>(encoder, F1::btn_EncoderTest), 3, 1);
    g->addWidget(Edit(encoder, F1::Edit_EncResol), 4, 0, 1, 2);
    // The SSI resolutions cover the resolution edit while shown.
    auto* ssi = Make<QGroupBox>(encoder, F1::GroupBox_SSI);
    // The box shares cell 4, 0 with the resolution edit and lies above it because it was created
    // later. Without a filled background the edit would show through.
    ssi->setAutoFillBackground(true);
    auto* ssiRow = new QHBoxLayout(ssi);
    ssiRow->setContentsMargins(4, 0, 4, 0);
    // These three have `ssi` as their parent, not `encoder`, so choosing a resolution does not
    // clear the encoder type chosen above: Qt makes radio buttons exclusive per parent.
    ssiRow->addWidget(Make<QRadioButton>(ssi, F1::CheckBox_SSI_8bit));
    ssiRow->addWidget(Make<QRadioButton>(ssi, F1::CheckBox_SSI_10bit));
    ssiRow->addWidget(Make<QRadioButton>(ssi, F1::CheckBox_SSI_12bit));
    g->addWidget(ssi, 4, 0, 1, 2);
    g->setColumnStretch(0, 1);
    right->addWidget(encoder);

    QGroupBox* homing = Group(page, F1::GroupBox_Homing, &g);
    int line = 0;
    for (F1 option : {F1::RadioButtonHome0, F1::RadioButtonHome1, F1::RadioButtonHome2})
        g->addWidget(Make<QRadioButton>(homing, option), line++, 0);
    right->addWidget(homing);

    QGroupBox* ain = Group(page, F1::GroupBox_Ain, &g);
    g->addWidget(Make<QLabel>(ain, F1::Label_AinMode), 0, 0);
    g->addWidget(Make<DropDownList>(ain, F1::cb_AINmode), 0, 1);
    for (auto [row, label, edit] :
         {std::tuple{1, F1::Label_AinMin, F1::Edit_AinMin}, std::tuple{2, F1::Label_AinMax, F1::Edit_AinMax}}) {
        g->addWidget(Make<QLabel>(ain, label), row, 0);
        QLineEdit* e = Edit(ain, edit);
        e->setFixedWidth(kNumberEditWidth);
        g->addWidget(e, row, 1);
    }
    right->addWidget(ain);

    auto* buttons = new QGridLayout;
    buttons->addWidget(Make<QPushButton>(page, F1::btn_SaveConfigSettings), 0, 0);
    buttons->addWidget(Make<QPushButton>(page, F1::btn_Reconnect), 0, 1);
    buttons->addWidget(Make<QPushButton>(page, F1::JvXPButton1), 1, 0, 1, 2);
    left->addLayout(buttons);
    // The decimal places: a list the user never sees.
    Make<QComboBox>(page, F1::ComboBox_Decp);
    // The closing stretches take the difference in height between the columns, so the groups stay
    // packed at the top instead of spreading out.
    left->addStretch(1);
    right->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);

    QGroupBox* other = Group(page, F1::GroupBox_Other, &g);
    // Six columns let two check boxes of three columns each stand above a row that uses the
    // columns singly. In row 3, column 3 stays empty and stretches, which sends Label12 and
    // Edit_KP to the right edge.
    g->addWidget(Make<QCheckBox>(other, F1::cb_HomeAsLimitSwitch), 0, 0, 1, 3);
    g->addWidget(Make<QCheckBox>(other, F1::cb_InStartStopMode), 0, 3, 1, 3);
    g->addWidget(Make<QCheckBox>(other, F1::cb_MotorAutoOff), 1, 0, 1, 3);
    g->addWidget(Make<QCheckBox>(other, F1::cb_AutoSavePos), 1, 3, 1, 3);
    g->addWidget(Make<QLabel>(other, F1::Label2), 2, 0, 1, 6);
    g->addWidget(Make<QLabel>(other, F1::Label26), 3, 0);
    QLineEdit* coefficient = Edit(other, F1::Edit_RevToLinearCoef);
    coefficient->setFixedWidth(kNumberEditWidth);
    g->addWidget(coefficient, 3, 1);
    g->addWidget(Make<QComboBox>(other, F1::ComboBox_Units), 3, 2);
    g->addWidget(Make<QLabel>(other, F1::Label12), 3, 4, Qt::AlignRight);
    QLineEdit* gain = Edit(other, F1::Edit_KP);
    gain->setFixedWidth(50);
    g->addWidget(gain, 3, 5);
    g->setColumnStretch(3, 1);
    grid->addWidget(other, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);

    return page;
}

// The page's grid has three columns. In rows 0 and 1 the inputs and the readings each span both
// rows, with outputs and drive status stacked between them; row 2 holds three vertical stacks for
// manual control, set values and motion parameters. `g` moves to the newest group here as on the
// other tabs.
QWidget* TForm1::BuildControlTab() {
    QWidget* page = Page(F1::TabSheet4);
    QGridLayout* grid = PageGrid(page);
    QGridLayout* g;

    // Inputs and outputs: a caption, the state and the simulation button.
    const auto rows = [](QGroupBox* group, QGridLayout* layout, std::span<const F1> captions,
                         std::span<const F1> edits, std::span<const F1> buttons) {
        // The captions set the number of rows; the other two spans are indexed without a check and
        // must be at least as long.
        for (size_t i = 0; i < captions.size(); ++i) {
            const int row = static_cast<int>(i);
            layout->addWidget(Make<QLabel>(group, captions[i]), row, 0);
            QLineEdit* state = ReadOnlyEdit(group, edits[i]);
            state->setFixedWidth(kStateEditWidth);
            layout->addWidget(state, row, 1);
            layout->addWidget(SmallButton(group, buttons[i]), row, 2);
        }
        // The row after the last one takes the spare height: row 6 for the inputs, row 2 for the
        // outputs. The rows then stay together at the top of their box.
        layout->setRowStretch(static_cast<int>(captions.size()), 1);
    };
    QGroupBox* inputs = Group(page, F1::GroupBox_Inputs, &g);
    rows(inputs, g, kInputRows, kInputEdits, kInputButtons);
    grid->addWidget(inputs, 0, 0, 2, 1);
    QGroupBox* outputs = Group(page, F1::GroupBox_Outputs, &g);
    rows(outputs, g, kOutputRows, kOutputEdits, kOutputButtons);
    grid->addWidget(outputs, 0, 1);
    QGroupBox* status = Group(page, F1::GroupBox_DriveStatus, &g);
    g->addWidget(ReadOnlyEdit(status, F1::Edit_MotorStatus), 0, 0);
    grid->addWidget(status, 1, 1);

    QGroupBox* readings = Group(page, F1::GroupBox_Readings, &g);
    // Each reading's edit holds a position of five digits with three
    // decimals whole.
    const auto reading = [readings](Name name) {
        QLineEdit* edit = ReadOnlyEdit(readings, name);
        // Measured in the edit's own font, so the number still fits when the font is larger. It is
        // a minimum, and the column may widen the edit further.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-99 999,000")) + kEditTextMargins);
        return edit;
    };
    // The lambda `reading` makes the edit, and the function Reading places it beside its caption.
    Reading(readings, g, 0, F1::Label_PosActual, reading(F1::Text_Xact));
    Reading(readings, g, 1, F1::Label_SpeedActual, reading(F1::Text_Vact));
    Reading(readings, g, 2, F1::Label_PosDest, reading(F1::Text_Xdest));
    // The values end where the edits end.
    const auto value = [readings](Name name) {
        auto* label = Make<QLabel>(readings, name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    Reading(readings, g, 3, F1::LabelTemp, value(F1::label_UcTemp));
    Reading(readings, g, 4, F1::Label_AinCaption, value(F1::Label_Vain));
    Reading(readings, g, 5, F1::Label_Vpower, value(F1::Label_Vzas));
    // The encoder count is the widest value ("-2147483648 [imp]"): its row
    // takes the captions' column too, so the longest caption above keeps
    // its unit whole and the edits keep one column.
    auto* encoder = new QHBoxLayout;
    // This row is outside the grid's columns and would otherwise take the style's spacing, so the
    // gap is set by hand.
    encoder->setSpacing(kCaptionGap);
    encoder->addWidget(Make<QLabel>(readings, F1::Label_Encoder));
    encoder->addStretch(1);
    encoder->addWidget(value(F1::Label_EncRAW));
    g->addLayout(encoder, 6, 0, 1, 2);
    g->setColumnStretch(1, 1);
    grid->addWidget(readings, 0, 2, 2, 1);

    // Manual control.
    auto* first = new QVBoxLayout;
    QGroupBox* control = Group(page, F1::GroupBox_Control, &g);
    int row = 0;
    for (F1 name : {F1::Btn_MotorEnable, F1::btn_MotorDisable, F1::btn_ResetPos, F1::btn_MotorStop})
        g->addWidget(Make<QPushButton>(control, name), row++, 0);
    first->addWidget(control);
    QGroupBox* home = Group(page, F1::GroupBox_HomeSet, &g);
    g->addWidget(Make<QLabel>(home, F1::Label_HomeSpeed), 0, 0, 1, 2);
    // Row 1, because the speed caption spans row 0.
    EditAndSet(home, g, 1, F1::Edit_HomeSpeed, F1::btn_Home);
    first->addWidget(home);
    first->addStretch(1);
    grid->addLayout(first, 2, 0);

    auto* second = new QVBoxLayout;
    // Each tuple describes one group of two set values. Group points `g` at the new box first, so
    // both EditAndSet calls fill the box just made.
    for (auto [groupName, edit1, button1, edit2, button2] :
         {std::tuple{F1::GroupBoxSpeedSets, F1::Edit_Vdest, F1::btn_SetVdest1, F1::Edit_Vdest2, F1::btn_SetVdest2},
          std::tuple{F1::GroupBox_PosSets, F1::Edit_Xdest, F1::btn_SetXdest1, F1::Edit_Xdest2, F1::btn_SetXdest2},
          std::tuple{F1::GroupBox_PosRelSet, F1::Edit_Xmove1, F1::btn_SetXmove1, F1::Edit_Xmove2, F1::btn_SetXmove2}}) {
        QGroupBox* group = Group(page, groupName, &g);
        EditAndSet(group, g, 0, edit1, button1);
        EditAndSet(group, g, 1, edit2, button2);
        second->addWidget(group);
    }
    second->addStretch(1);
    grid->addLayout(second, 2, 1);

    auto* third = new QVBoxLayout;
    QGroupBox* move = Group(page, F1::GroupBox_MoveParameters, &g);
    for (auto [line, label, edit] :
         {std::tuple{0, F1::Label_SpeedMax, F1::Edit_SetVmax}, std::tuple{1, F1::Label_Acc, F1::Edit_SetAcc}}) {
        g->addWidget(Make<QLabel>(move, label), line, 0);
        QLineEdit* e = Edit(move, edit);
        e->setFixedWidth(kNumberEditWidth);
        g->addWidget(e, line, 1);
    }
    g->addWidget(Make<QPushButton>(move, F1::btn_SetMoveParam), 2, 1);
    third->addWidget(move);
    QGroupBox* profile = Group(page, F1::GroupBox_Profile, &g);
    g->addWidget(Make<QLabel>(profile, F1::Image_XProfile), 0, 0, 1, 2, Qt::AlignHCenter);
    Reading(profile, g, 1, F1::Label_CzasRozpHam, Make<QLabel>(profile, F1::Label_TimeAccDec));
    Reading(profile, g, 2, F1::Label_CzasCalk, Make<QLabel>(profile, F1::Label_Time));
    Reading(profile, g, 3, F1::Label_DrogaRozpHam, Make<QLabel>(profile, F1::Label_DistAccDec));
    g->setColumnStretch(1, 1);
    third->addWidget(profile);
    third->addStretch(1);
    grid->addLayout(third, 2, 2);
    // The row below the three stacks is empty and takes the height left over, so the groups above
    // do not grow apart.
    grid->setRowStretch(3, 1);
    // The readings and the motion parameters carry the longest captions.
    grid->setColumnStretch(2, 1);
    return page;
}

// Stacks three groups: the program file with its buttons, the program's run control and the user
// registers. It also fills UserRegisterButtons, which has no entries before this runs.
QWidget* TForm1::BuildProgramTab() {
    QWidget* page = Page(F1::TabSheet5);
    QGridLayout* grid = PageGrid(page);
    QGridLayout* g;

    QGroupBox* programming = Group(page, F1::GroupBox_Programming, &g);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(kCaptionGap);
    figures->addWidget(Make<QLabel>(programming, F1::Label_ProgSize));
    QLineEdit* size = ReadOnlyEdit(programming, F1::EditProgSize);
    size->setFixedWidth(50);
    figures->addWidget(size);
    figures->addSpacing(12);
    figures->addWidget(Make<QLabel>(programming, F1::Label_ModulNumer));
    figures->addWidget(Make<QComboBox>(programming, F1::ComboBoxModulNumer));
    figures->addSpacing(12);
    figures->addWidget(Make<QLabel>(programming, F1::Label_ProgMemory));
    QLineEdit* memory = ReadOnlyEdit(programming, F1::EditProgMemory);
    memory->setFixedWidth(50);
    figures->addWidget(memory);
    figures->addStretch(1);
    // The row spans five columns because the five buttons of row 2 define them. Being a layout of
    // its own, it keeps its fields from being lined up with those buttons.
    g->addLayout(figures, 0, 0, 1, 5);
    auto* file = new QHBoxLayout;
    file->setSpacing(kCaptionGap);
    file->addWidget(Make<QLabel>(programming, F1::Label_FileNameCaption));
    // The file's name takes the room left and is cut to it (the binder keeps
    // its extension): a long name never widens the tab.
    auto* fileName = Make<QLabel>(programming, F1::LabelFileName);
    // Ignored makes the layout disregard the width the text asks for; the stretch factor of 1 then
    // gives the label what its caption leaves.
    fileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    file->addWidget(fileName, 1);
    g->addLayout(file, 1, 0, 1, 5);
    int column = 0;
    for (F1 name : {F1::btn_ProgOpen, F1::btn_SaveProg, F1::btn_SendProg, F1::JvXPButton3, F1::btn_MlProg})
        g->addWidget(Make<QPushButton>(programming, name), 2, column++);
    Make<QPlainTextEdit>(programming, F1::MemoProgram)->setReadOnly(true);
    grid->addWidget(programming, 0, 0);

    QGroupBox* running = Group(page, F1::GroupBox_ProgramControl, &g);
    g->addWidget(ReadOnlyEdit(running, F1::Edit_ProgramStatus), 0, 0);
    // Column 0 is taken by the status edit, which stretches, so the three buttons go to columns 1
    // to 3.
    column = 1;
    for (F1 name : {F1::btn_ProgStart, F1::btn_StopProg, F1::btn_ProgPause})
        g->addWidget(Make<QPushButton>(running, name), 0, column++);
    g->setColumnStretch(0, 1);
    grid->addWidget(running, 1, 0);

    // The user registers 50 to 96, six to a column.
    QGroupBox* registers = Group(page, F1::GroupBox_UserRegSet, &g);
    constexpr int kPerColumn = 6;
    for (int n = 50, i = 0; n <= 96; n += 2, ++i) {
        const RegisterRow& names = kRegisterRows[i];
        const int line = i % kPerColumn, pair = 2 * (i / kPerColumn);
        QPushButton* button = Make<QPushButton>(registers, names.button);
        button->setFixedWidth(48);
        // The key is the register number itself, not the index, so a lookup uses 50, 52 and so on
        // up to 96.
        UserRegisterButtons[n] = button;
        g->addWidget(button, line, pair);
        QLineEdit* value = Edit(registers, names.edit);
        value->setMinimumWidth(56);
        g->addWidget(value, line, pair + 1);
    }
    auto* store = new QHBoxLayout;
    store->addWidget(Make<QPushButton>(registers, F1::btn_ReadUserReg));
    store->addWidget(Make<QPushButton>(registers, F1::btn_saveUserReg));
    store->addStretch(1);
    g->addLayout(store, kPerColumn, 0, 1, 8);
    grid->addWidget(registers, 2, 0);
    grid->setRowStretch(3, 1);

    return page;
}

}  // namespace tqv

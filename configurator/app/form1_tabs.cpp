// The five tab sheets of the main window. Each control is created with its
// object name, designed start value, range, visibility and enabled state;
// the captions come from the text layer afterwards.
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

namespace {

// Captions of the input and output rows of the control tab that the text
// layer does not hold (yet). The model adaptation rewrites Label9, Label10
// and LabelInStop.
struct RowCaption {
    std::string_view control;
    const char* text;
};
constexpr RowCaption kInputRows[] = {
    {"Label_InRun", "RUN"}, {"LabelInStop", "Stop"},    {"Label9", "In1"},
    {"Label10", "In2"},     {"Label_InHome1", "HOME1"}, {"Label_InHome2", "HOME2"},
};
constexpr std::string_view kInputEdits[] = {"Edit_Run", "Edit_StopIn3", "Edit_In1",
                                            "Edit_In2", "Edit_Home1",   "Edit_Home2"};
constexpr std::string_view kInputButtons[] = {"Btn_SimRUN", "Btn_SimSTOP",  "Btn_SimIN1",
                                              "Btn_SimIN2", "Btn_SimHOME1", "Btn_SimHOME2"};
constexpr RowCaption kOutputRows[] = {{"Label_Out1", "OUT1"}, {"Label_Out2", "OUT2"}};
constexpr std::string_view kOutputEdits[] = {"Edit_Out1", "Edit_Out2"};
constexpr std::string_view kOutputButtons[] = {"btn_ChangeOut1", "btn_ChangeOut2"};

constexpr int kSmallButtonWidth = 22;
constexpr int kStateEditWidth = 36;
constexpr int kNumberEditWidth = 72;
// Between a caption and the field it names, where a row is laid out by hand.
constexpr int kCaptionGap = 6;

QWidget* Page(std::string_view name) { return Named(new QWidget, name); }

// The tab sheets keep narrow margins: the control tab needs every pixel.
QGridLayout* PageGrid(QWidget* page) { return Grid(page, 3); }

QPushButton* SmallButton(QWidget* parent, std::string_view name) {
    auto* button = Make<QPushButton>(parent, name);
    button->setFixedWidth(kSmallButtonWidth);
    return button;
}

QScrollBar* CurrentBar(QWidget* parent, std::string_view name) {
    auto* bar = Named(new QScrollBar(Qt::Horizontal, parent), name);
    bar->setRange(5, 100);
    bar->setSingleStep(5);
    bar->setPageStep(10);
    bar->setValue(5);
    return bar;
}

QLineEdit* GreyReadout(QWidget* parent, std::string_view name) {
    QLineEdit* edit = ReadOnlyEdit(parent, name);
    QPalette grey = edit->palette();
    grey.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    edit->setPalette(grey);
    edit->setFixedWidth(50);
    return edit;
}

// An edit with its "Ustaw" button on one row of `grid`.
void EditAndSet(QWidget* group, QGridLayout* grid, int row, std::string_view edit, std::string_view button) {
    QLineEdit* e = Edit(group, edit, QStringLiteral("0"));
    e->setMinimumWidth(50);
    grid->addWidget(e, row, 0);
    QPushButton* set = Make<QPushButton>(group, button);
    set->setFixedWidth(56);
    grid->addWidget(set, row, 1);
}

// A label and a value beside it.
void Reading(QWidget* group, QGridLayout* grid, int row, std::string_view caption, QWidget* value) {
    grid->addWidget(Make<QLabel>(group, caption), row, 0);
    grid->addWidget(value, row, 1);
}

}  // namespace

QWidget* TForm1::BuildFunctionsTab() {
    QWidget* page = Page("TabSheet1");
    QGridLayout* grid = PageGrid(page);
    QLabel* caption = Make<QLabel>(page, "Label_FunctionsCaption");
    caption->setWordWrap(true);
    grid->addWidget(caption, 0, 0);

    auto* panel = Make<QFrame>(page, "Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    QGridLayout* inside = Grid(panel, 8);
    QLabel* title = Make<QLabel>(panel, "Label_AutoFunc1");
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    inside->addWidget(title, 0, 0, 1, 4);
    QLabel* image = Make<QLabel>(panel, "Image1");
    image->setPixmap(AutoFunctionPicture());
    inside->addWidget(image, 1, 0, 4, 1, Qt::AlignTop);
    const std::pair<std::string_view, std::pair<std::string_view, const char*>> fields[] = {
        {"Labe_lAutoFunc1_Speed", {"Edit_AF_Speed", "1,0"}},
        {"Label_AutoFunc1_Wait1", {"Edit_AF_Wait1", "500"}},
        {"Label_AutoFunc1_Wait2", {"Edit_AF_Wait2", "500"}},
    };
    int row = 1;
    for (const auto& [label, edit] : fields) {
        inside->addWidget(Make<QLabel>(panel, label), row, 1);
        QLineEdit* e = Edit(panel, edit.first, QString::fromUtf8(edit.second));
        e->setFixedWidth(kNumberEditWidth);
        inside->addWidget(e, row++, 2);
    }
    inside->addWidget(Make<QCheckBox>(panel, "Edit_AF_Ain"), row++, 1, 1, 2);
    inside->addWidget(Make<QPushButton>(panel, "btn_MotionFunctionSet"), row++, 1, 1, 2, Qt::AlignLeft);
    inside->setColumnStretch(3, 1);
    grid->addWidget(panel, 1, 0);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* TForm1::BuildRs485Tab() {
    QWidget* page = Page("TabSheet2");
    QGridLayout* grid = PageGrid(page);

    QGridLayout* g;
    QGroupBox* params = Group(page, "GroupBox_ModbusParams", &g);
    g->addWidget(Make<QLabel>(params, "Label_ModbusAdr"), 0, 0);
    g->addWidget(List(params, "ComboBox_ModbusAdr", NumberItems(1, 32), 0), 0, 1);
    g->addWidget(Make<QPushButton>(params, "btn_SaveParamModbus"), 0, 3);
    g->addWidget(Make<QLabel>(params, "Label_MBusRate"), 1, 0);
    g->addWidget(DesignedList(params, "ComboBox_MBusRate", -1), 1, 1);
    g->addWidget(Make<QPushButton>(params, "btn_ReadSettings"), 1, 3);
    g->addWidget(Make<QLabel>(params, "Label_Parity"), 2, 0, 1, 4);
    g->setColumnStretch(2, 1);
    grid->addWidget(params, 0, 0);

    QGroupBox* preview = Group(page, "GroupBox_ModbusPreview", &g);
    auto* top = new QHBoxLayout;
    top->addWidget(Make<QCheckBox>(preview, "CheckBox_ModbusPrev"));
    QLineEdit* rx = ReadOnlyEdit(preview, "EditRx");
    rx->setEnabled(false);
    rx->setFixedWidth(30);
    top->addWidget(rx);
    top->addSpacing(20);
    top->addWidget(Make<QLabel>(preview, "Label_FrameCount"));
    QLineEdit* count = ReadOnlyEdit(preview, "EditMbusFrameCnt", QStringLiteral("0"));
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
    auto* memo = Make<suite::LineListView>(frames, "MemoMbusTrans");
    memo->setModel(new MemoLinesModel(memo));
    framesColumn->addWidget(memo, 1);
    framesColumn->addWidget(Make<QPushButton>(frames, "btn_MbusPrevievClear"), 0, Qt::AlignLeft);
    g->addWidget(frames, 1, 0);

    QGridLayout* r;
    QGroupBox* registers = Group(preview, "UserRegisters", &r);
    registers->setAutoFillBackground(true);
    StringGrid1 = Make<QTableWidget>(registers, "StringGrid1");
    StringGrid1->setRowCount(6);
    StringGrid1->setColumnCount(6);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(75);
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    const QBrush fixed = StringGrid1->palette().button();
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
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
    for (int column = 1; column < 6; ++column) StringGrid1->setColumnWidth(column, valueWidth);
    const int frame = 2 * StringGrid1->frameWidth();
    StringGrid1->setFixedSize(75 + 5 * valueWidth + frame, 6 * 20 + frame);
    r->addWidget(StringGrid1, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* view = new QHBoxLayout;
    auto* real = Make<QRadioButton>(registers, "RadioButton_REAL");
    real->setChecked(true);
    view->addWidget(real);
    view->addWidget(Make<QRadioButton>(registers, "RadioButton_DWORD"));
    view->addStretch(1);
    view->addWidget(Make<QPushButton>(registers, "btn_ReadUserRegister"));
    r->addLayout(view, 1, 0);
    auto* selected = new QHBoxLayout;
    selected->addWidget(Make<QLabel>(registers, "Label_SelectedReg"));
    selected->addWidget(Label(registers, "LabelSelectUserReg", QStringLiteral("50-51")));
    selected->addSpacing(20);
    selected->addWidget(Make<QLabel>(registers, "Label_RegValue"));
    selected->addWidget(Label(registers, "Label_REGVAL", QStringLiteral("0")));
    selected->addStretch(1);
    r->addLayout(selected, 2, 0);
    r->setRowStretch(3, 1);
    registers->hide();
    g->addWidget(registers, 1, 0);
    g->setRowStretch(1, 1);

    auto* viewButtons = new QGridLayout;
    viewButtons->addWidget(Make<QPushButton>(preview, "btn_DispUserRegi"), 0, 0);
    QPushButton* toFrames = Make<QPushButton>(preview, "btn_DispModbusReg");
    toFrames->hide();
    viewButtons->addWidget(toFrames, 0, 0);
    viewButtons->setColumnStretch(1, 1);
    g->addLayout(viewButtons, 2, 0);
    grid->addWidget(preview, 1, 0);
    grid->setRowStretch(1, 1);
    return page;
}

QWidget* TForm1::BuildConfigurationTab() {
    QWidget* page = Page("TabSheet3");
    QGridLayout* grid = PageGrid(page);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(4);
    right->setSpacing(4);

    QGridLayout* g;
    QGroupBox* drive = Group(page, "GroupBox3", &g);
    g->addWidget(Make<QLabel>(drive, "Label_Current"), 0, 0, 1, 2);
    g->addWidget(CurrentBar(drive, "ScrollBar_Current"), 1, 0);
    g->addWidget(GreyReadout(drive, "Text_Current"), 1, 1);
    g->addWidget(Make<QCheckBox>(drive, "cb_AutoRed"), 2, 0, 1, 2);
    g->addWidget(CurrentBar(drive, "ScrollBar_RedCurrent"), 3, 0);
    g->addWidget(GreyReadout(drive, "Text_RedCurrent"), 3, 1);
    auto* lists = new QGridLayout;
    lists->addWidget(Make<QLabel>(drive, "Label_StepDiv"), 0, 0);
    lists->addWidget(DesignedDropDown(drive, "ComboBox_StepDiv", 4), 0, 1);
    lists->addWidget(Make<QLabel>(drive, "Label_MotorResol"), 1, 0);
    lists->addWidget(DesignedDropDown(drive, "ComboBox_MotorResol", 2), 1, 1);
    lists->setColumnStretch(1, 1);
    g->addLayout(lists, 4, 0, 1, 2);
    left->addWidget(drive);

    QGroupBox* motion = Group(page, "GroupBox2", &g);
    for (auto [row, label, edit] :
         {std::tuple{0, "Label_ConfigSpeedMin", "Edit_Vmin"}, std::tuple{1, "Label_ConfigSpeedMax", "Edit_Vmax"},
          std::tuple{2, "Label_ConfigAcc", "Edit_Amax"}}) {
        g->addWidget(Make<QLabel>(motion, label), row, 0);
        QLineEdit* e = Edit(motion, edit);
        e->setFixedWidth(kNumberEditWidth);
        g->addWidget(e, row, 1);
    }
    left->addWidget(motion);

    QGroupBox* encoder = Group(page, "GroupBox_Encoder", &g);
    g->addWidget(Make<QRadioButton>(encoder, "RadioButton_EncOFF"), 0, 0, 1, 2);
    g->addWidget(Make<QRadioButton>(encoder, "RadioButton_EncINKR"), 1, 0, 1, 2);
    g->addWidget(Make<QRadioButton>(encoder, "RadioButton_EncABS"), 2, 0, 1, 2);
    g->addWidget(Make<QLabel>(encoder, "label_encres"), 3, 0);
    g->addWidget(Make<QPushButton>(encoder, "btn_EncoderTest"), 3, 1);
    g->addWidget(Edit(encoder, "Edit_EncResol"), 4, 0, 1, 2);
    // The SSI resolutions cover the resolution edit while shown.
    auto* ssi = Make<QGroupBox>(encoder, "GroupBox_SSI");
    ssi->setAutoFillBackground(true);
    auto* ssiRow = new QHBoxLayout(ssi);
    ssiRow->setContentsMargins(4, 0, 4, 0);
    auto* eight = Make<QRadioButton>(ssi, "CheckBox_SSI_8bit");
    eight->setChecked(true);
    ssiRow->addWidget(eight);
    ssiRow->addWidget(Make<QRadioButton>(ssi, "CheckBox_SSI_10bit"));
    ssiRow->addWidget(Make<QRadioButton>(ssi, "CheckBox_SSI_12bit"));
    ssi->hide();
    g->addWidget(ssi, 4, 0, 1, 2);
    g->setColumnStretch(0, 1);
    right->addWidget(encoder);

    QGroupBox* homing = Group(page, "GroupBox_Homing", &g);
    for (int i = 0; i < 3; ++i) g->addWidget(Make<QRadioButton>(homing, "RadioButtonHome" + std::to_string(i)), i, 0);
    right->addWidget(homing);

    QGroupBox* ain = Group(page, "GroupBox_Ain", &g);
    g->addWidget(Make<QLabel>(ain, "Label_AinMode"), 0, 0);
    g->addWidget(DesignedDropDown(ain, "cb_AINmode", 0), 0, 1);
    for (auto [row, label, edit] :
         {std::tuple{1, "Label_AinMin", "Edit_AinMin"}, std::tuple{2, "Label_AinMax", "Edit_AinMax"}}) {
        g->addWidget(Make<QLabel>(ain, label), row, 0);
        QLineEdit* e = Edit(ain, edit);
        e->setFixedWidth(kNumberEditWidth);
        g->addWidget(e, row, 1);
    }
    right->addWidget(ain);

    auto* buttons = new QGridLayout;
    buttons->addWidget(Make<QPushButton>(page, "btn_SaveConfigSettings"), 0, 0);
    buttons->addWidget(Make<QPushButton>(page, "btn_Reconnect"), 0, 1);
    buttons->addWidget(Make<QPushButton>(page, "JvXPButton1"), 1, 0, 1, 2);
    left->addLayout(buttons);
    QComboBox* decimals = List(page, "ComboBox_Decp", NumberItems(0, 4), 3);
    decimals->hide();
    left->addStretch(1);
    right->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);

    QGroupBox* other = Group(page, "GroupBox_Other", &g);
    g->addWidget(Make<QCheckBox>(other, "cb_HomeAsLimitSwitch"), 0, 0, 1, 3);
    g->addWidget(Make<QCheckBox>(other, "cb_InStartStopMode"), 0, 3, 1, 3);
    g->addWidget(Make<QCheckBox>(other, "cb_MotorAutoOff"), 1, 0, 1, 3);
    g->addWidget(Make<QCheckBox>(other, "cb_AutoSavePos"), 1, 3, 1, 3);
    g->addWidget(Make<QLabel>(other, "Label2"), 2, 0, 1, 6);
    g->addWidget(Make<QLabel>(other, "Label26"), 3, 0);
    QLineEdit* coefficient = Edit(other, "Edit_RevToLinearCoef", QStringLiteral("1"));
    coefficient->setFixedWidth(kNumberEditWidth);
    g->addWidget(coefficient, 3, 1);
    g->addWidget(DesignedList(other, "ComboBox_Units", 0), 3, 2);
    g->addWidget(Make<QLabel>(other, "Label12"), 3, 4, Qt::AlignRight);
    QLineEdit* gain = Edit(other, "Edit_KP");
    gain->setFixedWidth(50);
    g->addWidget(gain, 3, 5);
    g->setColumnStretch(3, 1);
    grid->addWidget(other, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);

    return page;
}

QWidget* TForm1::BuildControlTab() {
    QWidget* page = Page("TabSheet4");
    QGridLayout* grid = PageGrid(page);
    QGridLayout* g;

    // Inputs and outputs: a caption, the state and the simulation button.
    const auto rows = [](QGroupBox* group, QGridLayout* layout, std::span<const RowCaption> captions,
                         std::span<const std::string_view> edits, std::span<const std::string_view> buttons,
                         bool buttonsEnabled) {
        for (size_t i = 0; i < captions.size(); ++i) {
            const int row = static_cast<int>(i);
            layout->addWidget(Label(group, captions[i].control, QString::fromUtf8(captions[i].text)), row, 0);
            QLineEdit* state = ReadOnlyEdit(group, edits[i]);
            state->setFixedWidth(kStateEditWidth);
            layout->addWidget(state, row, 1);
            QPushButton* button = SmallButton(group, buttons[i]);
            button->setEnabled(buttonsEnabled);
            layout->addWidget(button, row, 2);
        }
        layout->setRowStretch(static_cast<int>(captions.size()), 1);
    };
    QGroupBox* inputs = Group(page, "GroupBox_Inputs", &g);
    rows(inputs, g, kInputRows, kInputEdits, kInputButtons, false);
    grid->addWidget(inputs, 0, 0, 2, 1);
    QGroupBox* outputs = Group(page, "GroupBox_Outputs", &g);
    rows(outputs, g, kOutputRows, kOutputEdits, kOutputButtons, true);
    grid->addWidget(outputs, 0, 1);
    QGroupBox* status = Group(page, "GroupBox_DriveStatus", &g);
    g->addWidget(ReadOnlyEdit(status, "Edit_MotorStatus"), 0, 0);
    grid->addWidget(status, 1, 1);

    QGroupBox* readings = Group(page, "GroupBox_Readings", &g);
    Reading(readings, g, 0, "Label_PosActual", ReadOnlyEdit(readings, "Text_Xact"));
    Reading(readings, g, 1, "Label_SpeedActual", ReadOnlyEdit(readings, "Text_Vact"));
    Reading(readings, g, 2, "Label_PosDest", ReadOnlyEdit(readings, "Text_Xdest"));
    Find<QLabel>(*readings, "Label_PosDest").hide();
    Reading(readings, g, 3, "LabelTemp", Make<QLabel>(readings, "label_UcTemp"));
    Reading(readings, g, 4, "Label_AinCaption", Make<QLabel>(readings, "Label_Vain"));
    Reading(readings, g, 5, "Label_Vpower", Make<QLabel>(readings, "Label_Vzas"));
    Reading(readings, g, 6, "Label_Encoder", Make<QLabel>(readings, "Label_EncRAW"));
    g->setColumnStretch(1, 1);
    grid->addWidget(readings, 0, 2, 2, 1);

    // Manual control.
    auto* first = new QVBoxLayout;
    QGroupBox* control = Group(page, "GroupBox_Control", &g);
    int row = 0;
    for (const char* name : {"Btn_MotorEnable", "btn_MotorDisable", "btn_ResetPos", "btn_MotorStop"})
        g->addWidget(Make<QPushButton>(control, name), row++, 0);
    first->addWidget(control);
    QGroupBox* home = Group(page, "GroupBox_HomeSet", &g);
    g->addWidget(Make<QLabel>(home, "Label_HomeSpeed"), 0, 0, 1, 2);
    EditAndSet(home, g, 1, "Edit_HomeSpeed", "btn_Home");
    first->addWidget(home);
    first->addStretch(1);
    grid->addLayout(first, 2, 0);

    auto* second = new QVBoxLayout;
    for (auto [groupName, edit1, button1, edit2, button2] :
         {std::tuple{"GroupBoxSpeedSets", "Edit_Vdest", "btn_SetVdest1", "Edit_Vdest2", "btn_SetVdest2"},
          std::tuple{"GroupBox_PosSets", "Edit_Xdest", "btn_SetXdest1", "Edit_Xdest2", "btn_SetXdest2"},
          std::tuple{"GroupBox_PosRelSet", "Edit_Xmove1", "btn_SetXmove1", "Edit_Xmove2", "btn_SetXmove2"}}) {
        QGroupBox* group = Group(page, groupName, &g);
        EditAndSet(group, g, 0, edit1, button1);
        EditAndSet(group, g, 1, edit2, button2);
        second->addWidget(group);
    }
    second->addStretch(1);
    grid->addLayout(second, 2, 1);

    auto* third = new QVBoxLayout;
    QGroupBox* move = Group(page, "GroupBox_MoveParameters", &g);
    for (auto [line, label, edit] :
         {std::tuple{0, "Label_SpeedMax", "Edit_SetVmax"}, std::tuple{1, "Label_Acc", "Edit_SetAcc"}}) {
        g->addWidget(Make<QLabel>(move, label), line, 0);
        QLineEdit* e = Edit(move, edit, QStringLiteral("0"));
        e->setFixedWidth(kNumberEditWidth);
        g->addWidget(e, line, 1);
    }
    g->addWidget(Make<QPushButton>(move, "btn_SetMoveParam"), 2, 1);
    third->addWidget(move);
    QGroupBox* profile = Group(page, "GroupBox_Profile", &g);
    QLabel* picture = Make<QLabel>(profile, "Image_XProfile");
    picture->setPixmap(ProfilePicture(3));
    g->addWidget(picture, 0, 0, 1, 2, Qt::AlignHCenter);
    Reading(profile, g, 1, "Label_CzasRozpHam", Make<QLabel>(profile, "Label_TimeAccDec"));
    Reading(profile, g, 2, "Label_CzasCalk", Make<QLabel>(profile, "Label_Time"));
    Reading(profile, g, 3, "Label_DrogaRozpHam", Make<QLabel>(profile, "Label_DistAccDec"));
    g->setColumnStretch(1, 1);
    third->addWidget(profile);
    third->addStretch(1);
    grid->addLayout(third, 2, 2);
    grid->setRowStretch(3, 1);
    // The readings and the motion parameters carry the longest captions.
    grid->setColumnStretch(2, 1);
    return page;
}

QWidget* TForm1::BuildProgramTab() {
    QWidget* page = Page("TabSheet5");
    QGridLayout* grid = PageGrid(page);
    QGridLayout* g;

    QGroupBox* programming = Group(page, "GroupBox_Programming", &g);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(kCaptionGap);
    figures->addWidget(Make<QLabel>(programming, "Label_ProgSize"));
    QLineEdit* size = ReadOnlyEdit(programming, "EditProgSize", QStringLiteral("0"));
    size->setFixedWidth(50);
    figures->addWidget(size);
    figures->addSpacing(12);
    figures->addWidget(Make<QLabel>(programming, "Label_ModulNumer"));
    figures->addWidget(List(programming, "ComboBoxModulNumer", NumberItems(0, 15), 0));
    figures->addSpacing(12);
    figures->addWidget(Make<QLabel>(programming, "Label_ProgMemory"));
    QLineEdit* memory = ReadOnlyEdit(programming, "EditProgMemory", QStringLiteral("0"));
    memory->setFixedWidth(50);
    figures->addWidget(memory);
    figures->addStretch(1);
    g->addLayout(figures, 0, 0, 1, 5);
    auto* file = new QHBoxLayout;
    file->setSpacing(kCaptionGap);
    file->addWidget(Make<QLabel>(programming, "Label_FileNameCaption"));
    file->addWidget(Make<QLabel>(programming, "LabelFileName"), 1);
    g->addLayout(file, 1, 0, 1, 5);
    int column = 0;
    for (const char* name : {"btn_ProgOpen", "btn_SaveProg", "btn_SendProg", "JvXPButton3", "btn_MlProg"})
        g->addWidget(Make<QPushButton>(programming, name), 2, column++);
    Find<QPushButton>(*programming, "btn_SaveProg").setEnabled(false);
    auto* listing = Make<QPlainTextEdit>(programming, "MemoProgram");
    listing->setReadOnly(true);
    listing->hide();
    grid->addWidget(programming, 0, 0);

    QGroupBox* running = Group(page, "GroupBox_ProgramControl", &g);
    g->addWidget(ReadOnlyEdit(running, "Edit_ProgramStatus"), 0, 0);
    column = 1;
    for (const char* name : {"btn_ProgStart", "btn_StopProg", "btn_ProgPause"})
        g->addWidget(Make<QPushButton>(running, name), 0, column++);
    g->setColumnStretch(0, 1);
    grid->addWidget(running, 1, 0);

    // The user registers 50 to 96, six to a column.
    QGroupBox* registers = Group(page, "GroupBox_UserRegSet", &g);
    constexpr int kPerColumn = 6;
    for (int n = 50, i = 0; n <= 96; n += 2, ++i) {
        const std::string number = std::to_string(n);
        const std::string buttonName = (n == 50 || n >= 74 ? "BtnR" : "btnR") + number;
        const int line = i % kPerColumn, pair = 2 * (i / kPerColumn);
        QPushButton* button = Make<QPushButton>(registers, buttonName);
        button->setFixedWidth(48);
        UserRegisterButtons[n] = button;
        g->addWidget(button, line, pair);
        QLineEdit* value = Edit(registers, "editR" + number, QStringLiteral("0"));
        value->setMinimumWidth(56);
        g->addWidget(value, line, pair + 1);
    }
    auto* store = new QHBoxLayout;
    store->addWidget(Make<QPushButton>(registers, "btn_ReadUserReg"));
    store->addWidget(Make<QPushButton>(registers, "btn_saveUserReg"));
    store->addStretch(1);
    g->addLayout(store, kPerColumn, 0, 1, 8);
    grid->addWidget(registers, 2, 0);
    grid->setRowStretch(3, 1);

    return page;
}

}  // namespace tqv

// The model: the forms as designed, start-up, the poll and the tab change,
// and the replies routed to the tab that handles them.
#include "tqv/core/configurator.h"


#include <utility>

#include "qtcore/utf8.h"
#include "tqv/texts/transfer_texts.h"

namespace tqv {

namespace {

using texts::Window;

using suite::ToQString;

// Both ends are included, so Numbers(1, 32) gives 32 entries, "1" to "32". A from above to gives
// an empty list.
QStringList Numbers(int from, int to) {
    QStringList list;
    for (int n = from; n <= to; ++n) list << QString::number(n);
    return list;
}

}  // namespace

// Maps the first byte of a reply to the part that handles it. The switch has no default: a byte
// without a case falls out of it and ends as Ignored, so a new reply code is dropped until it is
// listed here.
ReplyRoute RouteOf(uint8_t code) {
    using proto::ReplyCode;
    switch (static_cast<ReplyCode>(code)) {
    case ReplyCode::EncoderMode:
    case ReplyCode::MotionControlSettings:
    case ReplyCode::StatusReport:
    case ReplyCode::SettingsReport:
    case ReplyCode::IdentityReport:
        return ReplyRoute::Display;
    case ReplyCode::DriveOn:
    case ReplyCode::DriveOff:
    case ReplyCode::DriveStopped:
    case ReplyCode::Homing:
    case ReplyCode::MotionControlSettingsSaved:
    case ReplyCode::EncoderSettingsSaved:
    case ReplyCode::FactorySettingsRestored:
    case ReplyCode::Rs485ParametersSaved:
    case ReplyCode::DefaultMotionParametersSaved:
    case ReplyCode::MotionParametersSet:
    case ReplyCode::DriveParametersSaved:
    case ReplyCode::UserRegisterSet:
    case ReplyCode::UserRegistersSaved:
    case ReplyCode::AllSettingsSaved:
        return ReplyRoute::Notice;
    case ReplyCode::ModbusFrame:
    case ReplyCode::EncoderCount:
    case ReplyCode::EncoderTestResult:
    case ReplyCode::UserRegisters:
        return ReplyRoute::Test;
    case ReplyCode::ProgramState:
    case ReplyCode::ProgramLength:
    case ReplyCode::ReadBackCommand:
    case ReplyCode::UploadRequest:
        return ReplyRoute::Program;
    }
    // Any other byte is not a reply TQV knows.
    return ReplyRoute::Ignored;
}

// Goes from the general to the particular: controls and captions of the four forms first, then the
// item lists, then the start values that differ. The later writes rely on the earlier ones, since
// an index selects an entry of a list that must already be in place. The link gets a reference to
// this object here and is started separately by Start().
Configurator::Configurator(hid::Backend& backend, ConfiguratorView* view, QObject* parent)
    : QObject(parent), view_(view), link_(backend, *this) {
    // Every control holds its state from the start: the windows show
    // nothing of their own.
    for (Form* form : std::initializer_list<Form*>{&Form1, &FormProgress, &Form2, &Form3}) {
        for (size_t i = 0; i < texts::Controls(form->window).size(); ++i) (void)form->At(i);
        language_.ApplyCaptions(*form, std::nullopt);
    }
    // Fills the lists before the indexes below are set. Lists made of plain numbers are built
    // further down by Numbers().
    for (const texts::ItemsEntry& entry : texts::ItemsTable())
        ControlOfEntry(FormOf(entry.window), entry.control).items = ListOf(entry.items);

    // The main window as designed, where its controls start other than
    // at the defaults.
    MainForm& m = Form1;
    m.caption = ToQString(texts::kMainCaptionPrefix) + ToQString(texts::kVersion);
    // Indexes count from 0, so 4 selects the fifth entry.
    m[F1::ComboBox_StepDiv].index = 4;  // "1/20"
    m[F1::ComboBox_MotorResol].index = 2;
    m[F1::ComboBox_Units].index = 0;
    m[F1::cb_AINmode].index = 0;
    m[F1::siLangCombo1].index = 0;
    // The list begins at 1, so the index is one less than the address shown: index 0 is "1" and
    // index 31 is "32".
    m[F1::ComboBox_ModbusAdr].items = Numbers(1, 32);
    m[F1::ComboBox_ModbusAdr].index = 0;  // "1"
    m[F1::EditMbusFrameCnt].text = QStringLiteral("0");
    m[F1::LabelSelectUserReg].text = QStringLiteral("50-51");
    m[F1::Label_REGVAL].text = QStringLiteral("0");
    for (F1 edit : kUserRegisterEdits) m[edit].text = QStringLiteral("0");
    // This list begins at 0, so index and number of decimals are equal. That is why DecimalPlaces
    // can be stored as the index directly, here and in SetupForModel.
    m[F1::ComboBox_Decp].items = Numbers(0, 4);
    m[F1::ComboBox_Decp].index = DecimalPlaces;
    m[F1::ComboBox_Decp].visible = false;
    // Both bars start at their minimum of 5. When a known model connects, SetupForModel changes
    // the maximum of ScrollBar_Current alone, to 100 or 80, and clamps its value into the new
    // range.
    for (F1 bar : {F1::ScrollBar_Current, F1::ScrollBar_RedCurrent}) {
        m[bar].minimum = 5;
        m[bar].maximum = 100;
        m[bar].value = 5;
    }
    // The input and output rows of the control tab; the model adaptation
    // rewrites Label9, Label10 and LabelInStop.
    for (const auto& [label, caption] : {std::pair{F1::Label_InRun, "RUN"}, std::pair{F1::LabelInStop, "Stop"},
                                         std::pair{F1::Label9, "In1"}, std::pair{F1::Label10, "In2"},
                                         std::pair{F1::Label_InHome1, "HOME1"}, std::pair{F1::Label_InHome2, "HOME2"},
                                         std::pair{F1::Label_Out1, "OUT1"}, std::pair{F1::Label_Out2, "OUT2"}})
        m[label].text = QString::fromLatin1(caption);
    m[F1::Edit_AF_Speed].text = QStringLiteral("1,0");
    m[F1::Edit_RevToLinearCoef].text = QStringLiteral("1");
    m[F1::EditRx].enabled = false;
    // Never shown: the devices of the last enumeration.
    m[F1::ListBox1].visible = false;
    m[F1::Label_PosDest].visible = false;
    // The RS485 preview shows the frames, its register view hidden; the
    // SSI resolutions show only with the absolute encoder.
    m[F1::UserRegisters].visible = false;
    m[F1::btn_DispModbusReg].visible = false;
    m[F1::GroupBox_SSI].visible = false;
    // These buttons send simulated input bits through ControlTab. They start disabled, while
    // RadioButton_REAL starts checked.
    for (F1 button :
         {F1::Btn_SimRUN, F1::Btn_SimSTOP, F1::Btn_SimIN1, F1::Btn_SimIN2, F1::Btn_SimHOME1, F1::Btn_SimHOME2})
        m[button].enabled = false;
    m[F1::CheckBox_SSI_8bit].checked = true;
    control_.DesignControlTab();
    functions_.DesignFunctionsTab();
    m[F1::RadioButton_REAL].checked = true;

    Form3[F3::Edit_EncoderVal].text = QStringLiteral("0");
    Form3[F3::Edit_EncoderVal].visible = false;
    Form3[F3::Label_EncoderVal].visible = false;
    FormProgress[FP::ProgressBar].maximum = 5;
    FormProgress[FP::BtnOK].enabled = false;
    program_.InitProgramTab();
}

Configurator::~Configurator() = default;

// ---- start ------------------------------------------------------------------

void Configurator::FormCreate(const std::filesystem::path& appDir) {
    Form1.caption = ToQString(texts::kMainCaptionPrefix) + ToQString(texts::kVersion);

    Control& grid = Form1[F1::StringGrid1];
    // Cells are addressed as column, then row. Cell 0,0 is the corner; for k = 4 the loop writes
    // the row header at {0, 5} and the column header at {5, 0}.
    grid.cells[{0, 0}] = Ids(Window::Main, 1);
    for (int k = 0; k < 5; ++k) {
        grid.cells[{0, k + 1}] = ToQString(texts::kRegisterGridRowHeaders[static_cast<size_t>(k)]);
        grid.cells[{k + 1, 0}] = ToQString(texts::kRegisterGridColumnHeaders[static_cast<size_t>(k)]);
    }
    Form1[F1::Image_XProfile].picture = 3;  // the picture shown while a position is entered

    AppDir = appDir;
    const std::filesystem::path build = AppDir / "KQ_PROG" / "build";
    program_.OpenDialog2Folder = suite::PathText(build);
    // The file must be set before LoadProgram(), which takes no path of its own.
    SetProgramFile(build / "program_data.kqp");
    LoadProgram();  // a file missing or too long leaves the tab as it was
    ShowProgramPath();
    // Holds until a known model connects: SetupForModel then sets 3 for TQV962 and TQV952, or 1
    // for KQA-TQV.
    DecimalPlaces = 3;
    Changed();
}

void Configurator::Start() { link_.Start(); }

// ---- link -------------------------------------------------------------------

SendResult Configurator::Send(const proto::Command& command) {
    // Only a command that is too long leaves a note for the user, with the command's code filled
    // into the text. Every result goes back to the caller, so other outcomes are the caller's to
    // handle.
    const SendResult result = link_.Send(command);
    if (result == SendResult::TooLong) {
        ShowControllerNote(ToQString(texts::kCommandTooLong.Text(Form1.language)).arg(command.Code()));
        Changed();
    }
    return result;
}

void Configurator::LinkDisconnected() { connection_.LinkDisconnected(); }

void Configurator::LinkConnected() { connection_.LinkConnected(); }

void Configurator::LinkReply(std::span<const uint8_t> reply) { HidDataReceived(reply); }

void Configurator::PageControl1Change(Tab tab) {
    ActivePage = tab;
    // 0 means that the tab has no help text of its own; the pane then keeps what it showed before.
    int help = 0;
    if (tab == Tab::TabSheet4)
        help = 209;
    else if (tab == Tab::TabSheet2)
        help = 210;
    else if (tab == Tab::TabSheet5)
        help = 211;
    if (help) Form1[F1::MemoHelp].text = Ids(Window::Main, help);
    Changed();
}

void Configurator::DataTimerTimer() {
    // The active tab is passed on with each tick. On false the tick ends here and the colour of
    // EditRx stays as it is.
    if (!link_.DataTimerTimer(ActivePage)) return;
    Control& rx = Form1[F1::EditRx];
    // Turns a blue EditRx back to the window colour. Changed() is called only when the colour
    // really changes, so further ticks cause no needless update.
    if (rx.colour == kColourBlue) {
        rx.colour = kColourWindow;
        Changed();
    }
}

// ---- replies ----------------------------------------------------------------

void Configurator::HidDataReceived(std::span<const uint8_t> reply) {
    // An empty reply has no code byte to read, so it is dropped before reply[0] and is not
    // counted.
    if (reply.empty()) return;
    const ReplyRoute route = RouteOf(reply[0]);
    // Counts every non-empty reply by route, ignored ones included. The route's numeric value is
    // the index, so the array needs a slot for each ReplyRoute.
    ++routed[static_cast<size_t>(route)];
    // The handlers get the whole reply, code byte included, because several codes share one route.
    // A StatusReport, for example, goes as Display to config_, and a DriveOn as Notice to
    // connection_.
    switch (route) {
    case ReplyRoute::Display:
        config_.HandleDisplayReply(reply);
        break;
    case ReplyRoute::Notice:
        connection_.HandleNoticeReply(reply);
        break;
    case ReplyRoute::Program:
        program_.HandleProgramReply(reply);
        break;
    case ReplyRoute::Test:
        rs485_.HandleTestReply(reply);
        break;
    case ReplyRoute::Ignored:
        break;
    }
}

// The live display, settings and identity: display_replies.cpp; the
// notices and confirmations: notices.cpp; the program transfer:
// program_tab.cpp.

}  // namespace tqv

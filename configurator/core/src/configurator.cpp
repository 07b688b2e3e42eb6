#include "tqv/core/configurator.h"
#include "qtcore/utf8.h"

#include <QDir>

#include <algorithm>
#include <utility>

#include "tqv/texts/transfer_texts.h"

namespace tqv {

namespace {

using texts::Language;
using texts::Window;

using suite::ToQString;

QStringList ListOf(std::span<const std::string_view> items) {
    QStringList list;
    for (std::string_view item : items) list << ToQString(item);
    return list;
}

QStringList Numbers(int from, int to) {
    QStringList list;
    for (int n = from; n <= to; ++n) list << QString::number(n);
    return list;
}

constexpr std::string_view kTqv962 = "TQV962", kTqv952 = "TQV952", kKqaTqv = "KQA-TQV";

// Captions that name the unit, per model family: revolutions for TQV962 and
// TQV952, millimetres for KQA-TQV.
struct UnitCaption {
    const char* control;
    const char* revolutions;
    const char* millimetres;
};
constexpr UnitCaption kUnitCaptions[] = {
    {"GroupBoxSpeedSets", "Prędkosc zadana [obr/s]", "Prędkosc zadana [mm/s]"},
    {"GroupBox_PosSets", "Pozycja zadana [obr]", "Pozycja zadana [mm]"},
    {"Label_SpeedMax", "Prędkosc maks [obr/s]", "Prędkosc maks [mm/s]"},
    {"Label_Acc", "Przyspieszenie [obr/sek2]", "Przyspieszenie [mm/sek2]"},
    {"Label_HomeSpeed", "Prędkosc [obr/sek]", "Prędkosc [mm/sek]"},
    {"Label_SpeedActual", "Prędkosc aktualna [obr/s]", "Prędkosc aktualna [mm/s]"},
    {"Label_PosActual", "Pozycja aktualna [obr]", "Pozycja aktualna [mm]"},
    {"Label_PosDest", "Pozycja docelowa [obr]", "Pozycja docelowa [mm]"},
    {"Label_ConfigSpeedMin", "Prędkosc min. [obr/s]", "Prędkosc min. [mm/s]"},
    {"Label_ConfigSpeedMax", "Prędkosc maks.[obr/s]", "Prędkosc maks.[mm/s]"},
    {"Label_ConfigAcc", "Przyspieszenie [obr/s^2]", "Przyspieszenie [mm/s^2]"},
    {"Labe_lAutoFunc1_Speed", "Prędkosc [obr/s]", "Prędkosc [mm/s]"},
};

constexpr const char* kTabNames[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5"};

// The note when a command does not fit the device's output report.
QString TooLongNote(Language language, uint8_t code) {
    return language == Language::English
               ? QStringLiteral("Command %1 does not fit the device's report").arg(code)
               : QStringLiteral("Polecenie %1 nie mieści się w raporcie urządzenia").arg(code);
}

}  // namespace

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

Configurator::Configurator(hid::Backend& backend, ConfiguratorView* view, QObject* parent)
    : QObject(parent), view_(view), link_(backend, *this) {
    Form1.window = Window::Main;
    FormProgress.window = Window::Progress;
    Form2.window = Window::About;
    Form3.window = Window::EncoderTest;
    for (Form* form : {&Form1, &FormProgress, &Form2, &Form3}) language_.ApplyCaptions(*form, std::nullopt);
    for (const texts::ItemsEntry& entry : texts::ItemsTable())
        FormOf(entry.window)[ToQString(entry.control)].items = ListOf(entry.items);

    // The main window as designed, where its controls start other than
    // at the defaults.
    Form& m = Form1;
    m["ComboBox_StepDiv"].index = 4;  // "1/20"
    m["ComboBox_MotorResol"].index = 2;
    m["ComboBox_Units"].index = 0;
    m["cb_AINmode"].index = 0;
    m["siLangCombo1"].index = 0;
    m["ComboBox_ModbusAdr"].items = Numbers(1, 32);
    m["ComboBox_ModbusAdr"].index = 0;  // "1"
    m["EditMbusFrameCnt"].text = QStringLiteral("0");
    m["LabelSelectUserReg"].text = QStringLiteral("50-51");
    m["Label_REGVAL"].text = QStringLiteral("0");
    for (int n = 50; n <= 96; n += 2) m[QStringLiteral("editR%1").arg(n)].text = QStringLiteral("0");
    m["ComboBox_Decp"].items = Numbers(0, 4);
    m["ComboBox_Decp"].index = DecimalPlaces;
    m["ComboBox_Decp"].visible = false;
    for (const char* bar : {"ScrollBar_Current", "ScrollBar_RedCurrent"}) {
        m[bar].minimum = 5;
        m[bar].maximum = 100;
        m[bar].value = 5;
    }
    m["Label9"].text = QStringLiteral("In1");
    m["Label10"].text = QStringLiteral("In2");
    m["LabelInStop"].text = QStringLiteral("Stop");
    m["Edit_AF_Speed"].text = QStringLiteral("1,0");
    m["Edit_RevToLinearCoef"].text = QStringLiteral("1");
    m["EditRx"].enabled = false;
    m["Label_PosDest"].visible = false;
    m["UserRegisters"].visible = false;
    for (const char* button : {"Btn_SimRUN", "Btn_SimSTOP", "Btn_SimIN1", "Btn_SimIN2", "Btn_SimHOME1", "Btn_SimHOME2"})
        m[button].enabled = false;
    m["CheckBox_SSI_8bit"].checked = true;
    control_.DesignControlTab();
    functions_.DesignFunctionsTab();
    m["RadioButton_REAL"].checked = true;
    for (const char* control : {"Edit_EncResol", "label_UcTemp", "Label_Vzas", "StringGrid1", "Image_XProfile"})
        (void)m[control];

    Form3["Memo_Enc"];
    Form3["Edit_EncoderVal"].text = QStringLiteral("0");
    Form3["Edit_EncoderVal"].visible = false;
    Form3["Label_EncoderVal"].visible = false;
    Form2["Info"];
    FormProgress["ProgressBar"].maximum = 5;
    FormProgress["Message"];
    FormProgress["BtnOK"].enabled = false;
    program_.InitProgramTab();
}

Configurator::~Configurator() = default;

QString Configurator::TabName(Tab tab) { return QString::fromLatin1(kTabNames[static_cast<int>(tab)]); }

// ---- start ------------------------------------------------------------------

void Configurator::FormCreate(const QString& appDir) {
    Form1.caption = ToQString(texts::kMainCaptionPrefix) + ToQString(texts::kVersion);

    Control& grid = Form1["StringGrid1"];
    grid.cells[{0, 0}] = Ids(Window::Main, 1);
    for (int k = 0; k < 5; ++k) {
        grid.cells[{0, k + 1}] = ToQString(texts::kRegisterGridRowHeaders[static_cast<size_t>(k)]);
        grid.cells[{k + 1, 0}] = ToQString(texts::kRegisterGridColumnHeaders[static_cast<size_t>(k)]);
    }
    Form1["Image_XProfile"].picture = 3;  // the picture shown while a position is entered

    AppDir = QDir::fromNativeSeparators(appDir);
    if (!AppDir.endsWith(QLatin1Char('/'))) AppDir += QLatin1Char('/');
    program_.OpenDialog2Folder = AppDir + QStringLiteral("KQ_PROG/build");
    ProgramPath = program_.OpenDialog2Folder + QStringLiteral("/program_data.kqp");
    LoadProgram();  // a file missing or too long leaves the tab as it was
    StatusBar[0] = ProgramPath;
    DecimalPlaces = 3;
    Changed();
}

void Configurator::Start() { link_.Start(); }

// ---- link -------------------------------------------------------------------

SendResult Configurator::Send(const proto::Command& command) {
    const SendResult result = link_.Send(command);
    if (result == SendResult::TooLong) {
        StatusBar[2] = TooLongNote(Form1.language, command.Code());
        Changed();
    }
    return result;
}

void Configurator::LinkDisconnected() {
    StatusBar[1] = Ids(Window::Main, 16);
    Control& status = Form1["TextStatus"];
    const std::string& denied = link_.DeniedProduct();
    status.text =
        denied.empty()
            ? Ids(Window::Main, 17)
            : QString::fromUtf8(texts::kControllerNoAccess.Text(Form1.language)).arg(QString::fromStdString(denied));
    status.colour = kColourRed;
    // A transfer does not outlive its controller.
    if (TransferRunning()) program_.FailTransfer(ProgramTab::TransferFailure::ControllerLost);
    Changed();
}

void Configurator::LinkConnected() {
    const QString text = Ids(Window::Main, 20) + QString::fromStdString(link_.ModelName());
    StatusBar[1] = text;
    Control& status = Form1["TextStatus"];
    status.text = text;
    status.colour = kColourLightGreen;
    for (Tab tab : {Tab::TabSheet2, Tab::TabSheet3, Tab::TabSheet4, Tab::TabSheet5}) Form1[TabName(tab)].enabled = true;
    SetupForModel();
    Changed();
}

void Configurator::LinkReply(std::span<const uint8_t> reply) { HidDataReceived(reply); }

void Configurator::btn_ReconnectClick() {
    Send(proto::IdentityRequest());
    Send(proto::SettingsRequest());
}

void Configurator::btn_ReadSettingsClick() {
    Send(proto::SettingsRequest());
    Send(proto::IdentityRequest());
}

void Configurator::PageControl1Change(Tab tab) {
    ActivePage = tab;
    int help = 0;
    if (tab == Tab::TabSheet4)
        help = 209;
    else if (tab == Tab::TabSheet2)
        help = 210;
    else if (tab == Tab::TabSheet5)
        help = 211;
    if (help) Form1["MemoHelp"].text = Ids(Window::Main, help);
    Changed();
}

void Configurator::DataTimerTimer() {
    if (!link_.DataTimerTimer(ActivePage)) return;
    Control& rx = Form1["EditRx"];
    if (rx.colour == kColourBlue) {
        rx.colour = kColourWindow;
        Changed();
    }
}

// ---- replies ----------------------------------------------------------------

void Configurator::HidDataReceived(std::span<const uint8_t> reply) {
    if (reply.empty()) return;
    const ReplyRoute route = RouteOf(reply[0]);
    ++routed[static_cast<size_t>(route)];
    switch (route) {
    case ReplyRoute::Display:
        config_.HandleDisplayReply(reply);
        break;
    case ReplyRoute::Notice:
        HandleNoticeReply(reply);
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

// ---- model adaptation -------------------------------------------------------

void Configurator::SetupForModel() {
    const std::string& model = link_.ModelName();
    Form& m = Form1;
    auto show = [&m](std::initializer_list<const char*> names, bool visible) {
        for (const char* name : names) m[name].visible = visible;
    };
    auto enable = [&m](std::initializer_list<const char*> names, bool enabled) {
        for (const char* name : names) m[name].enabled = enabled;
    };
    auto setCurrentMaximum = [&m](int maximum) {
        Control& bar = m["ScrollBar_Current"];
        bar.maximum = maximum;
        bar.value = std::clamp(bar.value, bar.minimum, bar.maximum);
    };

    if (model == kTqv962 || model == kTqv952) {
        const bool tqv962 = model == kTqv962;
        DecimalPlaces = 3;
        show({"cb_InStartStopMode", "cb_AutoSavePos", "btn_EncoderTest", "Edit_EncResol", "label_encres", "LabelTemp",
              "label_UcTemp"},
             true);
        enable({"ComboBox_ModbusAdr", "ComboBox_MotorResol", "Label_MotorResol"}, true);
        m["Edit_AF_Speed"].text = QStringLiteral("1");
        m["LabelInStop"].text = QStringLiteral("Stop");
        for (const UnitCaption& unit : kUnitCaptions)
            language_.WriteUnitCaption(unit.control, QString::fromUtf8(unit.revolutions), 0);
        setCurrentMaximum(100);
        // A KQA-TQV before may have renamed the incremental option.
        language_.WriteProgramCaption(
            "RadioButton_EncINKR", ToQString(texts::Caption(Window::Main, "RadioButton_EncINKR", Language::Polish)),
            ToQString(texts::Caption(Window::Main, "RadioButton_EncINKR", Language::English)));
        CurrentScale = tqv962 ? 4.0f : 3.0f;
        show({"RadioButton_EncABS", "Label_Vpower", "Label_Vzas"}, tqv962);
        Control& steps = m["ComboBox_StepDiv"];
        steps.items = tqv962 ? ListOf(texts::kStepDivisionsTqv962) : ListOf(texts::kStepDivisionsTqv952);
        steps.index = -1;  // the settings report selects the controller's entry
        m["Label9"].text = tqv962 ? QStringLiteral("In1") : QStringLiteral("EncA");
        m["Label10"].text = tqv962 ? QStringLiteral("In2") : QStringLiteral("EncB");
    } else if (model == kKqaTqv) {
        DecimalPlaces = 1;
        show({"cb_InStartStopMode", "cb_AutoSavePos", "label_encres", "RadioButton_EncABS"}, false);
        enable({"ComboBox_ModbusAdr", "ComboBox_MotorResol", "Label_MotorResol"}, false);
        show({"btn_EncoderTest", "LabelTemp", "label_UcTemp"}, true);
        language_.WriteProgramCaption("RadioButton_EncINKR", QStringLiteral("Enkoder absolutny"),
                                      QStringLiteral("Absolute encoder"));
        setCurrentMaximum(80);
        m["Edit_AF_Speed"].text = QStringLiteral("100");
        m["LabelInStop"].text = QStringLiteral("In3");
        for (const UnitCaption& unit : kUnitCaptions)
            language_.WriteUnitCaption(unit.control, QString::fromUtf8(unit.millimetres), 1);
        // The amperes of 100 % on this model are not known.
        CurrentScale.reset();
    }
    m["ComboBox_Decp"].index = DecimalPlaces;
    // The scale and the bar's maximum may have changed: the readouts and
    // the rule that the reduced current stays at most the current follow
    // now, not only when a bar moves.
    ScrollBar_CurrentChange();
    ScrollBar_RedCurrentChange();
    Changed();
}

// ---- language ---------------------------------------------------------------

// The switch itself, the designed captions and the program's own: language.cpp.

}  // namespace tqv

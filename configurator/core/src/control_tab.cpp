// The control tab "Sterowanie": the drive by hand (on, off, stop, position
// reset), typed speeds, positions, moves and homing speed sent as clamped
// floats, the motion parameters, the outputs and the simulated inputs, the
// motion-profile picture; and the factory settings of the configuration tab.
#include "tqv/core/configurator.h"

#include <QLocale>

#include "common/numformat.h"
#include "common/numtext.h"

namespace tqv {

namespace {

using texts::Window;

constexpr const char* kNumberEdits[] = {"Edit_Vdest",  "Edit_Vdest2",    "Edit_Xdest",   "Edit_Xdest2", "Edit_Xmove1",
                                        "Edit_Xmove2", "Edit_HomeSpeed", "Edit_SetVmax", "Edit_SetAcc"};

// Output bits of command 149 and input bits of command 150.
constexpr uint8_t kOut1 = 0x01, kOut2 = 0x02;
constexpr uint8_t kRun = 0x01, kStop = 0x02, kIn1 = 0x04, kIn2 = 0x08, kHome1 = 0x10, kHome2 = 0x20;

// Digits of the write-backs: General(5, 4) after a single value, Fixed(8,
// DecimalPlaces) after the motion parameters.
constexpr int kGeneralPrecision = 5, kGeneralExponentDigits = 4, kFixedPrecision = 8;

}  // namespace

std::string SystemDecimalSeparator() { return QLocale::system().decimalPoint().toStdString(); }
std::string SystemThousandsSeparator() { return QLocale::system().groupSeparator().toStdString(); }

void Configurator::DesignControlTab() {
    for (const char* edit : kNumberEdits) Form1[edit].text = QStringLiteral("0");
}

// Both "," and "." are taken as the decimal separator. The parse is strict:
// "nan", "inf" and a value beyond the double range are no numbers (a NaN
// would pass any clamp).
std::optional<double> Configurator::TypedNumber(Control& edit) {
    edit.colour = kColourWindow;
    const std::optional<double> value = numtext::ParseUserFloat(edit.text.toStdString(), numtext::kCommaOrPoint);
    if (value) return value;
    edit.colour = kColourRed;
    Changed();
    if (view_) view_->ShowMessage(MessageIcon::Warning, Ids(Window::Main, 110), Ids(Window::Main, 109));
    return std::nullopt;
}

bool Configurator::SetParam(const QString& edit, proto::Command (*build)(float), double maximum, double minimum) {
    Control& field = Form1[edit];
    std::optional<double> value = TypedNumber(field);
    if (!value) return false;
    // Clamped silently in double, then narrowed: nothing beyond the float
    // range turns into infinity.
    if (*value > maximum) *value = maximum;
    if (*value < minimum) *value = minimum;
    const float sent = static_cast<float>(*value);
    field.text = QString::fromStdString(numformat::FormatGeneral(sent, kGeneralPrecision, kGeneralExponentDigits,
                                                                 {DecimalSeparator, ThousandsSeparator}));
    Changed();
    Send(build(sent));
    return true;
}

void Configurator::Btn_MotorEnableClick() { Send(proto::DriveOn()); }
void Configurator::btn_MotorDisableClick() { Send(proto::DriveOff()); }
void Configurator::btn_MotorStopClick() { Send(proto::Stop()); }
void Configurator::btn_ResetPosClick() { Send(proto::ResetPosition()); }

void Configurator::btn_SetVdest1Click() {
    SetParam(QStringLiteral("Edit_Vdest"), proto::RunAtSpeed, proto::kSpeedLimit, -proto::kSpeedLimit);
}
void Configurator::btn_SetVdest2Click() {
    SetParam(QStringLiteral("Edit_Vdest2"), proto::RunAtSpeed, proto::kSpeedLimit, -proto::kSpeedLimit);
}
void Configurator::btn_SetXdest1Click() {
    SetParam(QStringLiteral("Edit_Xdest"), proto::GoToPosition, proto::kPositionLimit, -proto::kPositionLimit);
}
void Configurator::btn_SetXdest2Click() {
    SetParam(QStringLiteral("Edit_Xdest2"), proto::GoToPosition, proto::kPositionLimit, -proto::kPositionLimit);
}
void Configurator::btn_SetXmove1Click() {
    SetParam(QStringLiteral("Edit_Xmove1"), proto::MoveRelative, proto::kSpeedLimit, -proto::kSpeedLimit);
}
void Configurator::btn_SetXmove2Click() {
    SetParam(QStringLiteral("Edit_Xmove2"), proto::MoveRelative, proto::kSpeedLimit, -proto::kSpeedLimit);
}
void Configurator::btn_HomeClick() {
    SetParam(QStringLiteral("Edit_HomeSpeed"), proto::Homing, proto::kHomingSpeedLimit, -proto::kHomingSpeedLimit);
}

void Configurator::btn_SetMoveParamClick() {
    // Each edit in turn: a failing acceleration leaves the maximum speed
    // written back but sends nothing.
    float values[2] = {};
    int i = 0;
    for (const char* name : {"Edit_SetVmax", "Edit_SetAcc"}) {
        Control& field = Form1[name];
        std::optional<double> value = TypedNumber(field);
        if (!value) return;
        if (*value > proto::kMotionParameterMax) *value = proto::kMotionParameterMax;
        if (*value < proto::kMotionParameterMin) *value = proto::kMotionParameterMin;
        values[i++] = static_cast<float>(*value);
        field.text = QString::fromStdString(numformat::FormatFixed(values[i - 1], kFixedPrecision, DecimalPlaces,
                                                                   {DecimalSeparator, ThousandsSeparator}));
        Changed();
    }
    // Bytes 1 to 4 carry nothing of this command: zeros.
    Send(proto::SetMotionParameters(values[0], values[1]));
}

// Both ask for the opposite of what the last status reported; the shown
// state follows with a later status.
void Configurator::InvertOutput(uint8_t bit) { Send(proto::SetOutputs(static_cast<uint8_t>(StatusOutputBits ^ bit))); }
void Configurator::InvertInput(uint8_t bit) {
    Send(proto::SimulateInputs(static_cast<uint8_t>(StatusInputBits ^ bit)));
}

void Configurator::btn_ChangeOut1Click() { InvertOutput(kOut1); }
void Configurator::btn_ChangeOut2Click() { InvertOutput(kOut2); }
void Configurator::Btn_SimRUNClick() { InvertInput(kRun); }
void Configurator::Btn_SimSTOPClick() { InvertInput(kStop); }
void Configurator::Btn_SimIN1Click() { InvertInput(kIn1); }
void Configurator::Btn_SimIN2Click() { InvertInput(kIn2); }
void Configurator::Btn_SimHOME1Click() { InvertInput(kHome1); }
void Configurator::Btn_SimHOME2Click() { InvertInput(kHome2); }

void Configurator::JvXPButton1Click() {
    // The confirmation (reply 221) and the settings read back are the
    // reply handling's.
    if (view_ && view_->AskOkCancel(Ids(Window::Main, 55), Ids(Window::Main, 124)))
        Send(proto::RestoreFactorySettings());
}

void Configurator::ProfileFieldClick(const QString& edit) {
    for (const ProfileField& field : kProfileFields)
        if (edit == QLatin1String(field.edit.data(), static_cast<qsizetype>(field.edit.size()))) {
            Form1["Image_XProfile"].picture = field.picture;
            Changed();
            return;
        }
}

}  // namespace tqv

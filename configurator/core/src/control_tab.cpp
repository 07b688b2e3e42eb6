// The control tab "Sterowanie": the drive by hand (on, off, stop, position
// reset), typed speeds, positions, moves and homing speed sent as clamped
// floats, the motion parameters, the outputs and the simulated inputs, the
// motion-profile picture; and the factory settings of the configuration tab.
#include "tqv/core/control_tab.h"

#include <QLocale>

#include <cmath>
#include <utility>

#include "common/numformat.h"
#include "common/numtext.h"

namespace tqv {

namespace {

using texts::Window;

constexpr F1 kNumberEdits[] = {F1::Edit_Vdest,  F1::Edit_Vdest2,    F1::Edit_Xdest,   F1::Edit_Xdest2, F1::Edit_Xmove1,
                               F1::Edit_Xmove2, F1::Edit_HomeSpeed, F1::Edit_SetVmax, F1::Edit_SetAcc};

// Output bits of command 149 and input bits of command 150.
constexpr uint8_t kOut1 = 0x01, kOut2 = 0x02;
constexpr uint8_t kRun = 0x01, kStop = 0x02, kIn1 = 0x04, kIn2 = 0x08, kHome1 = 0x10, kHome2 = 0x20;

// Digits of the write-backs: General(5, 4) after a single value, Fixed(8,
// DecimalPlaces) after the motion parameters; Fixed(5, DecimalPlaces) of
// the motion parameters a settings report shows.
constexpr int kGeneralPrecision = 5, kGeneralExponentDigits = 4, kFixedPrecision = 8, kReportedPrecision = 5;

// A motion parameter within the range command 224 takes, in double so that
// nothing beyond the float range turns into infinity; NaN stays NaN.
float MotionParameter(double value) {
    if (value > proto::kMotionParameterMax) value = proto::kMotionParameterMax;
    if (value < proto::kMotionParameterMin) value = proto::kMotionParameterMin;
    return static_cast<float>(value);
}

}  // namespace

void ControlTab::DesignControlTab() {
    for (F1 edit : kNumberEdits) Form1[edit].text = QStringLiteral("0");
}

bool ControlTab::SetParam(F1 edit, proto::Command (*build)(float), double maximum, double minimum) {
    Control& field = Form1[edit];
    std::optional<double> value = TypedNumber(field);
    if (!value) return false;
    // Clamped silently in double, then narrowed: nothing beyond the float
    // range turns into infinity.
    if (*value > maximum) *value = maximum;
    if (*value < minimum) *value = minimum;
    const float sent = static_cast<float>(*value);
    field.text = QString::fromStdString(numformat::FormatGeneral(
        sent, kGeneralPrecision, kGeneralExponentDigits, {context_.DecimalSeparator, context_.ThousandsSeparator}));
    Changed();
    Send(build(sent));
    return true;
}

void ControlTab::Btn_MotorEnableClick() { Send(proto::DriveOn()); }
void ControlTab::btn_MotorDisableClick() { Send(proto::DriveOff()); }
void ControlTab::btn_MotorStopClick() { Send(proto::Stop()); }
void ControlTab::btn_ResetPosClick() { Send(proto::ResetPosition()); }

void ControlTab::btn_SetVdest1Click() {
    SetParam(F1::Edit_Vdest, proto::RunAtSpeed, proto::kSpeedLimit, -proto::kSpeedLimit);
}
void ControlTab::btn_SetVdest2Click() {
    SetParam(F1::Edit_Vdest2, proto::RunAtSpeed, proto::kSpeedLimit, -proto::kSpeedLimit);
}
void ControlTab::btn_SetXdest1Click() {
    SetParam(F1::Edit_Xdest, proto::GoToPosition, proto::kPositionLimit, -proto::kPositionLimit);
}
void ControlTab::btn_SetXdest2Click() {
    SetParam(F1::Edit_Xdest2, proto::GoToPosition, proto::kPositionLimit, -proto::kPositionLimit);
}
void ControlTab::btn_SetXmove1Click() {
    SetParam(F1::Edit_Xmove1, proto::MoveRelative, proto::kSpeedLimit, -proto::kSpeedLimit);
}
void ControlTab::btn_SetXmove2Click() {
    SetParam(F1::Edit_Xmove2, proto::MoveRelative, proto::kSpeedLimit, -proto::kSpeedLimit);
}
void ControlTab::btn_HomeClick() {
    SetParam(F1::Edit_HomeSpeed, proto::Homing, proto::kHomingSpeedLimit, -proto::kHomingSpeedLimit);
}

void ControlTab::btn_SetMoveParamClick() {
    // Each edit in turn: a failing acceleration leaves the maximum speed
    // written back but sends nothing. An edit that still shows what the
    // program wrote there sends the float behind its text.
    float values[2] = {};
    int i = 0;
    for (F1 name : {F1::Edit_SetVmax, F1::Edit_SetAcc}) {
        Control& field = Form1[name];
        float value;
        if (const std::optional<float> written = motionParameters_.Behind(name, field.text)) {
            field.colour = kColourWindow;
            value = *written;
        } else {
            const std::optional<double> typed = TypedNumber(field);
            if (!typed) return;
            value = MotionParameter(*typed);
        }
        values[i++] = value;
        field.text = QString::fromStdString(numformat::FormatFixed(
            value, kFixedPrecision, context_.DecimalPlaces, {context_.DecimalSeparator, context_.ThousandsSeparator}));
        motionParameters_.Wrote(name, field.text, value);
        Changed();
    }
    // Bytes 1 to 4 carry nothing of this command: zeros.
    Send(proto::SetMotionParameters(values[0], values[1]));
}

void ControlTab::ShowMotionParameters(float maxSpeed, float acceleration) {
    for (const auto& [name, reported] :
         {std::pair{F1::Edit_SetVmax, maxSpeed}, std::pair{F1::Edit_SetAcc, acceleration}}) {
        const float value = MotionParameter(reported);
        const QString text = Fixed(value, kReportedPrecision, context_.DecimalPlaces);
        Form1[name].text = text;
        // A NaN is shown as it is; "Ustaw" then parses its text.
        if (std::isfinite(value))
            motionParameters_.Wrote(name, text, value);
        else
            motionParameters_.Forget(name);
    }
    Changed();
}

// Both ask for the opposite of what the last status reported; the shown
// state follows with a later status.
void ControlTab::InvertOutput(uint8_t bit) { Send(proto::SetOutputs(static_cast<uint8_t>(StatusOutputBits ^ bit))); }
void ControlTab::InvertInput(uint8_t bit) { Send(proto::SimulateInputs(static_cast<uint8_t>(StatusInputBits ^ bit))); }

void ControlTab::btn_ChangeOut1Click() { InvertOutput(kOut1); }
void ControlTab::btn_ChangeOut2Click() { InvertOutput(kOut2); }
void ControlTab::Btn_SimRUNClick() { InvertInput(kRun); }
void ControlTab::Btn_SimSTOPClick() { InvertInput(kStop); }
void ControlTab::Btn_SimIN1Click() { InvertInput(kIn1); }
void ControlTab::Btn_SimIN2Click() { InvertInput(kIn2); }
void ControlTab::Btn_SimHOME1Click() { InvertInput(kHome1); }
void ControlTab::Btn_SimHOME2Click() { InvertInput(kHome2); }

void ControlTab::JvXPButton1Click() {
    // The confirmation (reply 221) and the settings read back are the
    // reply handling's.
    if (View() && View()->AskOkCancel(Ids(Window::Main, 55), Ids(Window::Main, 124)))
        Send(proto::RestoreFactorySettings());
}

void ControlTab::ProfileFieldClick(F1 edit) {
    for (const ProfileField& field : kProfileFields)
        if (edit == field.edit) {
            Form1[F1::Image_XProfile].picture = field.picture;
            Changed();
            return;
        }
}

}  // namespace tqv

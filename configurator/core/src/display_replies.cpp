// The replies that feed the main window: the status report (97) on
// "Sterowanie", the settings report (99) on "Konfiguracja" and "RS485", the
// identity report (100) with the firmware check and gates, and the small
// replies 35 and 86. A reply shorter than its layout changes nothing.
#include "tqv/core/config_tab.h"

#include <cmath>

#include "common/cp1250.h"
#include "common/numformat.h"
#include "common/numtext.h"
#include "tqv/proto/replies.h"

namespace tqv {

namespace {

using texts::Window;
using namespace config_fields;

// These are compared with the whole of ModelName() in the identity report and choose the firmware
// limit there. A model that matches none of them is not checked for old firmware.
constexpr std::string_view kTqv962 = "TQV962", kTqv952 = "TQV952", kKqaTqv = "KQA-TQV";

// Indexed by the mode number of reply 35, so the order is part of the protocol: 0, 1, 2 from left
// to right.
constexpr F1 kEncoderOptions[] = {F1::RadioButton_EncOFF, F1::RadioButton_EncINKR, F1::RadioButton_EncABS};
constexpr F1 kHomingOptions[] = {F1::RadioButtonHome0, F1::RadioButtonHome1, F1::RadioButtonHome2};

// A mode other than 1 or 2 falls back to entry 0, so a reply with mode 7 selects RadioButtonHome0
// and cannot index past the array.
F1 HomingOption(uint8_t mode) { return kHomingOptions[mode == 1 ? 1 : mode == 2 ? 2 : 0]; }

// The firmware version as shown (three significant digits) as a number, so
// 2.04f (2.0399999...) counts as 2.04.
double ShownVersion(float version) {
    // NaN and infinity have no digits to round, so they go back unchanged. NaN then fails both
    // comparisons in HandleIdentityReport and takes the branch for versions below 2.
    if (!std::isfinite(version)) return version;
    // The same "." is used for writing and for reading back, so the result does not depend on the
    // user's decimal separator. Compared directly, 2.04f would lie just below the double 2.04 and
    // miss that gate.
    const std::string shown = numformat::FormatGeneral(version, 3, 2, {".", ""});
    return numtext::ParseUserFloat(shown, ".").value_or(version);
}

}  // namespace

// Dispatches on the reply code in byte 0, so the reply must not be empty. The handlers only write
// the controls; the one Changed() at the end announces the result for all of them.
void ConfigTab::HandleDisplayReply(std::span<const uint8_t> reply) {
    const Control& units = Form1[F1::ComboBox_Units];
    // value() gives an empty string when no unit is selected (index -1), where operator[] would be
    // out of range. Only the status report uses it, for the distance label.
    const QString unit = units.items.value(units.index);
    switch (static_cast<proto::ReplyCode>(reply[0])) {
    case proto::ReplyCode::StatusReport:
        HandleStatusReport(reply, unit);
        break;
    case proto::ReplyCode::SettingsReport:
        HandleSettingsReport(reply);
        break;
    case proto::ReplyCode::IdentityReport:
        HandleIdentityReport(reply);
        break;
    case proto::ReplyCode::EncoderMode:
        // A reply too short for its layout decodes to nothing, and the selected option stays. The
        // mode is mapped before indexing: 1 and 2 keep their entry, anything else becomes 0.
        if (const auto r = proto::DecodeEncoderMode(reply))
            SelectEncoderOption(kEncoderOptions[r->mode == 1 ? 1 : r->mode == 2 ? 2 : 0]);
        break;
    case proto::ReplyCode::MotionControlSettings:
        if (const auto r = proto::DecodeMotionControlSettings(reply)) {
            // CheckOneOf gets the whole group together with the option to check, so the three
            // buttons stay exclusive.
            CheckOneOf({kHomingOptions[0], kHomingOptions[1], kHomingOptions[2]}, HomingOption(r->homingMode));
            Form1[F1::cb_MotorAutoOff].checked = r->switchOffAfterBlocking;
            Form1[F1::cb_AutoSavePos].checked = r->positionMemory;
            Form1[F1::cb_HomeAsLimitSwitch].checked = r->homeAsLimitSwitches;
        }
        break;
    default:
        // A code this tab does not show leaves without Changed(), as nothing was written.
        return;
    }
    Changed();
}

// ---- 97 ---------------------------------------------------------------------------

void ConfigTab::HandleStatusReport(std::span<const uint8_t> reply, const QString& unit) {
    // The decoder refuses a short reply, so either the whole report is shown or the previous one
    // stays.
    const std::optional<proto::StatusReport> r = proto::DecodeStatusReport(reply);
    if (!r) return;
    MainForm& m = Form1;
    m[F1::Text_Xact].text = Number(r->position, 5, context_.DecimalPlaces);
    m[F1::Text_Vact].text = Number(r->speed, 5, context_.DecimalPlaces);

    // The position in this list is the bit number in ioBits: bit 0 is Edit_Run, bit 7 is
    // Edit_Out2. Reordering the entries would show one line's state in another's field.
    const F1 bitEdits[] = {F1::Edit_Run,   F1::Edit_StopIn3, F1::Edit_In1,  F1::Edit_In2,
                           F1::Edit_Home1, F1::Edit_Home2,   F1::Edit_Out1, F1::Edit_Out2};
    for (int bit = 0; bit < 8; ++bit) {
        Control& edit = m[bitEdits[bit]];
        const bool on = (r->ioBits >> bit) & 1;
        edit.text = on ? QStringLiteral("On") : QStringLiteral("Off");
        edit.colour = on ? kColourGreen : kColourRed;
    }
    // The low six bits are the inputs and the top two the outputs. For ioBits 0xC5 the inputs
    // become 0x05 and the outputs 3.
    control_.StatusInputBits = r->ioBits & 0x3F;
    control_.StatusOutputBits = (r->ioBits >> 6) & 3;

    Control& state = m[F1::Edit_MotorStatus];
    // Sets text and colour together. The ids are looked up in the text table for each report, so a
    // language switch shows with the next one.
    auto steady = [&](int ids, uint32_t colour) {
        state.text = Ids(Window::Main, ids);
        state.colour = colour;
    };
    // The blinking has no timer of its own: it advances once per status report and changes colour
    // on every second one. StateBlinkCount is a member because the count must survive from one
    // report to the next.
    auto blinking = [&](int ids, uint32_t colour) {
        state.text = Ids(Window::Main, ids);
        if (++StateBlinkCount >= 2) {
            StateBlinkCount = 0;
            // Alternates between the given colour and the window colour. Coming from a third
            // colour, such as green, the field first takes the given one.
            state.colour = state.colour != colour ? colour : kColourWindow;
        }
    };
    switch (r->driveState) {
    case 0:
        steady(44, kColourRed);
        break;
    case 1:
        steady(45, kColourOrange);
        break;
    case 2:
        steady(46, kColourGreen);
        break;
    case 3:
        steady(47, kColourGreen);
        break;
    case 4:
        steady(48, kColourLightBlue);
        break;
    case 5:
        blinking(51, kColourOrange);
        break;
    case 6:
        steady(49, kColourGreen);
        break;
    case 7:
        blinking(52, kColourPureRed);
        break;
    case 8:
        steady(50, kColourOrange);
        break;
    case 9:
        state.text = QStringLiteral("Prędkosc we. 0-10V");
        state.colour = kColourGreen;
        break;
    default:
        // An unknown drive state leaves the text and colour of the last known one.
        break;
    }

    // The controller sends the temperature with 25 added. It is widened to a signed type before
    // the subtraction, so a raw 20 becomes -5 and is shown as 0 instead of wrapping to a huge
    // number.
    const int64_t temperature = std::max<int64_t>(int64_t{r->temperaturePlus25} - 25, 0);
    Control& temp = m[F1::label_UcTemp];
    temp.text = QString::number(temperature) + QStringLiteral(" [C]");
    // The limit itself is still black: a raw 95 shows 70 in black, 96 shows 71 in red.
    temp.textColour = temperature > 70 ? kColourRed : kColourBlack;

    m[F1::Label_Vain].text = Fixed(r->analogInputMillivolts * 0.001, 3, 1) + QStringLiteral(" [V]");
    Control& supply = m[F1::Label_Vzas];
    supply.text = Fixed(r->supplyMillivolts * 0.001, 2, 0) + QStringLiteral(" [V]");
    // Compared in millivolts, before any rounding for display. Exactly 12000 and 36000 are still
    // black, 11999 and 36001 are red.
    supply.textColour = r->supplyMillivolts < 12000 || r->supplyMillivolts > 36000 ? kColourRed : kColourBlack;

    m[F1::Label_EncRAW].text = QString::number(r->encoderCount) + QStringLiteral(" [imp]");
    m[F1::Text_Xdest].text = Number(r->targetPosition, 5, context_.DecimalPlaces);
    m[F1::Label_Time].text = Number(r->profileTime, 4, 2) + QStringLiteral(" [s]");
    m[F1::Label_TimeAccDec].text = Number(r->accelerationTime, 4, 2) + QStringLiteral(" [s]");
    // The unit is the word selected in ComboBox_Units, taken by the caller before the dispatch.
    m[F1::Label_DistAccDec].text =
        Number(r->accelerationDistance, 5, context_.DecimalPlaces) + QStringLiteral(" [") + unit + QStringLiteral("]");
}

// ---- 99 ---------------------------------------------------------------------------

// Field by field; a value out of its control's range leaves the control as
// it was. Only the encoder options and the bars run their handlers.
void ConfigTab::HandleSettingsReport(std::span<const uint8_t> reply) {
    // Nothing is written until the whole report has been decoded, so a short reply cannot leave
    // the tab half filled.
    const std::optional<proto::SettingsReport> r = proto::DecodeSettingsReport(reply);
    if (!r) return;
    MainForm& m = Form1;
    // Guards the lists whose index comes straight from the reply. Address 0, for example, gives
    // index -1 and is ignored, while addresses 1 to 32 select entries 0 to 31.
    auto select = [&m](F1 list, int index, int count) {
        if (index >= 0 && index < count) m[list].index = index;
    };

    // 1. Default motion, also on "Sterowanie".
    SetNumberEdit(kMinSpeed, r->minSpeed);
    SetNumberEdit(kMaxSpeed, r->maxSpeed);
    SetNumberEdit(kAcceleration, r->maxAcceleration);
    // The control tab shows them within its own range, not this tab's.
    control_.ShowMotionParameters(r->maxSpeed, r->maxAcceleration);

    // 2. Encoder.
    if (r->encoderMode == 0) {
        // There is no final else: a mode above 2 leaves the encoder option as it was, unlike reply
        // 35, which falls back to entry 0.
        SelectEncoderOption(F1::RadioButton_EncOFF);
    } else if (r->encoderMode == 1) {
        SelectEncoderOption(F1::RadioButton_EncINKR);
        // The resolution is written as a number for this mode only. In mode 2 it picks a check box
        // instead, and the text here stays.
        m[F1::Edit_EncResol].text = QString::number(r->encoderResolution);
    } else if (r->encoderMode == 2) {
        SelectEncoderOption(F1::RadioButton_EncABS);
        // The resolution is a count of steps: 1024 is 2 to the power 10 and 4096 is 2 to the power
        // 12. Any other value, not just 256, checks the 8-bit box.
        CheckOneOf({F1::CheckBox_SSI_8bit, F1::CheckBox_SSI_10bit, F1::CheckBox_SSI_12bit},
                   r->encoderResolution == 1024   ? F1::CheckBox_SSI_10bit
                   : r->encoderResolution == 4096 ? F1::CheckBox_SSI_12bit
                                                  : F1::CheckBox_SSI_8bit);
    }

    // 3. Firmware version (the identity text and gates stay).
    FirmwareVersion = General(r->firmwareVersion, 3, 2);

    // 4. Step division. A code whose entry this model's list lacks (128 on
    // a TQV952's eight entries) leaves none selected, as a settings file
    // does, so "Zapisz" cannot send another division unnoticed.
    if (const std::optional<int> position = proto::StepDivPositionOf(r->microstepCode)) {
        // Two cases differ here: a code that StepDivPositionOf does not know never gets this far
        // and keeps the old selection, while a known code missing from the list clears it to -1.
        Control& steps = m[F1::ComboBox_StepDiv];
        steps.index = *position < steps.items.size() ? *position : -1;
    }

    // 5, 6. Currents.
    SetBarPosition(F1::ScrollBar_Current, std::min<int>(r->motorCurrent, 100));
    // Above 100 the two currents are treated differently: the motor current is capped at 100, the
    // reduced current is ignored together with its check box.
    if (r->reducedCurrent <= 100) {
        SetBarPosition(F1::ScrollBar_RedCurrent, r->reducedCurrent);
        // Both 0 and 100 count as no automatic reduction, so the box is cleared and the bar
        // disabled; 50 checks the box and enables it. This comes after the bar is moved, because
        // moving it runs its handler, and the report must have the last word.
        const bool reduced = r->reducedCurrent != 0 && r->reducedCurrent != 100;
        m[F1::cb_AutoRed].checked = reduced;
        m[F1::ScrollBar_RedCurrent].enabled = reduced;
    }

    // 7. Homing.
    CheckOneOf({kHomingOptions[0], kHomingOptions[1], kHomingOptions[2]}, HomingOption(r->homingMode));

    // 8, 9. RS485: every address and rate the tab "RS485" can send.
    select(F1::ComboBox_ModbusAdr, r->modbusAddress - 1, 32);
    // The index is sent as it stands, without the shift by one that the address needs. A value of
    // 5 or more keeps the current selection.
    select(F1::ComboBox_MBusRate, r->baudRateIndex, 5);

    // 10, 11. Motor resolution and the four options.
    select(F1::ComboBox_MotorResol, r->motorResolutionIndex, 6);
    m[F1::cb_MotorAutoOff].checked = r->switchOffAfterBlocking;
    m[F1::cb_AutoSavePos].checked = r->positionMemory;
    m[F1::cb_HomeAsLimitSwitch].checked = r->homeAsLimitSwitches;
    m[F1::cb_InStartStopMode].checked = r->startInputStartStop;

    // 12, 13. Analog input and scaling.
    m[F1::cb_AINmode].index = r->analogInputMode <= 2 ? r->analogInputMode : -1;
    // SetNumberEdit applies the range of the field, so a value outside it leaves the old text
    // standing.
    SetNumberEdit(kAnalogAt0V, r->analogAt0V);
    SetNumberEdit(kAnalogAt10V, r->analogAt10V);
    SetNumberEdit(kCoefficient, r->scalingCoefficient);

    // 14, 15. Unit and gain.
    select(F1::ComboBox_Units, r->unitIndex, 4);
    // Assigning the index does not run the handler, so it is called by hand. It runs also when the
    // reported unit was out of range and the old selection stayed.
    ComboBox_UnitsChange();
    m[F1::Edit_KP].text = QString::number(r->positionGain);
}

// ---- 100 --------------------------------------------------------------------------

// The identity; the warning box on an old firmware opens after the gates
// are applied and does not hold up further replies.
void ConfigTab::HandleIdentityReport(std::span<const uint8_t> reply) {
    // A short reply changes neither the identity text nor the gates.
    const std::optional<proto::IdentityReport> r = proto::DecodeIdentityReport(reply);
    if (!r) return;
    FirmwareVersion = General(r->firmwareVersion, 3, 2);
    // The controller sends this text in code page 1250. It is converted to UTF-8 first, as
    // fromStdString expects that and would garble Polish letters otherwise.
    FirmwareInfo = QString::fromStdString(cp1250::ToUtf8(r->firmwareInfo));
    Form1[F1::TextStatus].text = Ids(Window::Main, 25) + QString::fromStdString(ModelName()) +
                                 QStringLiteral(" ver. ") + FirmwareVersion + QStringLiteral(" [") + FirmwareInfo +
                                 QStringLiteral("]");

    const std::string& model = ModelName();
    // Stays false for a model not named below, so such a controller never brings up the notice.
    bool old = false;
    // Written as a negated >= so that a NaN version counts as old; a plain < would let it pass.
    // The raw float is compared with a float constant, so a controller reporting exactly 1.16f is
    // not old.
    if (model == kTqv962 || model == kTqv952)
        old = !(r->firmwareVersion >= 1.16f);
    else if (model == kKqaTqv)
        old = !(r->firmwareVersion >= 1.10f);

    // The gates use the rounded version, so that they agree with the number the user reads in the
    // status text.
    const double shown = ShownVersion(r->firmwareVersion);
    MainForm& m = Form1;
    // This gives three bands. Version 1.20 takes the else branch; 2.03 shows the analog group but
    // keeps the simulation buttons disabled; 2.04 also enables those and shows the encoder, target
    // and time fields.
    if (shown >= 2) {
        m[F1::GroupBox_Ain].visible = true;
        m[F1::cb_AutoSavePos].visible = false;
        m[F1::Edit_Vmin].enabled = false;
        // Applied in both directions, so connecting a 2.03 controller after a 2.04 one hides and
        // disables these controls again.
        const bool newer = shown >= 2.04;
        for (F1 name : {F1::Label_Encoder, F1::Label_EncRAW, F1::Label_PosDest, F1::Text_Xdest, F1::Label_CzasCalk,
                        F1::Label_Time, F1::Label_CzasRozpHam, F1::Label_TimeAccDec, F1::Label_DrogaRozpHam,
                        F1::Label_DistAccDec})
            m[name].visible = newer;
        for (F1 name :
             {F1::Btn_SimRUN, F1::Btn_SimSTOP, F1::Btn_SimIN1, F1::Btn_SimIN2, F1::Btn_SimHOME1, F1::Btn_SimHOME2})
            m[name].enabled = newer;
    } else {
        m[F1::GroupBox_Ain].visible = false;
        m[F1::cb_AutoSavePos].visible = false;
        m[F1::Edit_Vmin].enabled = true;
        // The unit cannot be chosen on this firmware. The list is not just hidden but also set to
        // entry 0 with its handler run, so that a unit picked earlier does not stay in effect
        // unseen.
        for (F1 name : {F1::Label2, F1::Label26, F1::Edit_RevToLinearCoef, F1::ComboBox_Units}) m[name].visible = false;
        m[F1::ComboBox_Units].index = 0;
        ComboBox_UnitsChange();
    }
    if (old) {
        // The caller's Changed() comes only after this method returns, so the gates are announced
        // here first and the notice opens over an up-to-date window.
        Changed();
        if (View()) View()->ShowNotice(MessageIcon::Information, Ids(Window::Main, 27), Ids(Window::Main, 26));
    }
}

}  // namespace tqv

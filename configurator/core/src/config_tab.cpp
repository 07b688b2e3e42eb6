// The tab "Konfiguracja": number entry, the configuration block of command
// 236 ("Zapisz"), the current readouts, the encoder rule, the unit captions
// and the help shown when a list opens.
#include "tqv/core/config_tab.h"

#include <cmath>

#include "common/numformat.h"
#include "common/numtext.h"
#include "qtcore/utf8.h"

namespace tqv {

namespace {

using texts::Window;

using namespace config_fields;

constexpr F1 kEncoderOptions[] = {F1::RadioButton_EncOFF, F1::RadioButton_EncINKR, F1::RadioButton_EncABS};

// The value a typed number becomes: the nearest limit when out of range,
// then narrowed to float32; nothing when that is no finite float.
std::optional<float> Clamped(double value, const ConfigNumberField& field) {
    if (!std::isnan(field.maximum) && value > field.maximum) value = field.maximum;
    if (!std::isnan(field.minimum) && value < field.minimum) value = field.minimum;
    const auto narrowed = static_cast<float>(value);
    if (!std::isfinite(narrowed)) return std::nullopt;
    return narrowed;
}

}  // namespace

// ---- number entry ------------------------------------------------------------

// The program writes `value` into the edit: normalised as a typed value
// would be, its text in the field's format, and the exact float behind it.
// A value that is no finite float is shown as it is and parsed at "Zapisz".
void ConfigTab::SetNumberEdit(const ConfigNumberField& field, float value) {
    const std::optional<float> exact = Clamped(value, field);
    const QString text = Fixed(exact.value_or(value), field.precision, context_.DecimalPlaces);
    Form1[field.edit].text = text;
    if (exact)
        exactValues_.Wrote(field.edit, text, *exact);
    else
        exactValues_.Forget(field.edit);
}

// A number edit of the tab: the float it stands for, the edit rewritten in
// its format; nothing (the edit red, the warning shown) when its text is no
// number. A text the program wrote itself stands for the exact float behind
// it, so a save without edits sends what was shown, digit for digit or not.
std::optional<float> ConfigTab::NumberEntry(const ConfigNumberField& field) {
    Control& edit = Form1[field.edit];
    edit.colour = kColourWindow;
    if (const std::optional<float> written = exactValues_.Behind(field.edit, edit.text)) return written;
    const std::optional<double> typed = numtext::ParseUserFloat(edit.text.toStdString(), numtext::kCommaOrPoint);
    const std::optional<float> value = typed ? Clamped(*typed, field) : std::nullopt;
    if (!value) {
        EntryFailed(field.edit, 109);
        return std::nullopt;
    }
    SetNumberEdit(field, *value);
    return value;
}

// The encoder resolution, compared unsigned: a negative entry is very large.
std::optional<uint32_t> ConfigTab::EncoderResolutionEntry() {
    const std::optional<int32_t> typed = IntegerEntry(F1::Edit_EncResol, 132);
    if (!typed) return std::nullopt;
    const uint32_t value =
        std::clamp(static_cast<uint32_t>(*typed), proto::kEncoderResolutionMin, proto::kEncoderResolutionMax);
    Form1[F1::Edit_EncResol].text = QString::number(value);
    return value;
}

// The position controller's gain, compared signed.
std::optional<int32_t> ConfigTab::GainEntry() {
    const std::optional<int32_t> typed = IntegerEntry(F1::Edit_KP, 109);
    if (!typed) return std::nullopt;
    const int32_t value = std::clamp(*typed, proto::kPositionGainMin, proto::kPositionGainMax);
    Form1[F1::Edit_KP].text = QString::number(value);
    return value;
}

// The typed number, the encoder resolution and the gain as their entries
// convert them; a range is no condition, its limit is taken instead.
bool ConfigTab::EntryConverts(F1 edit, const QString& text) {
    if (edit == F1::Edit_EncResol || edit == F1::Edit_KP)
        return numtext::ParseDecimalInt(text.toStdString()).has_value();
    for (const ConfigNumberField& field : {kMinSpeed, kMaxSpeed, kAcceleration, kAnalogAt0V, kAnalogAt10V, kCoefficient})
        if (field.edit == edit) {
            const std::optional<double> typed = numtext::ParseUserFloat(text.toStdString(), numtext::kCommaOrPoint);
            return typed && Clamped(*typed, field);
        }
    return true;
}

bool ConfigTab::EditInReach(F1 edit) {
    MainForm& m = Form1;
    const bool groupShown = (edit != F1::Edit_AinMin && edit != F1::Edit_AinMax) || m[F1::GroupBox_Ain].visible;
    return groupShown && m[edit].visible && m[edit].enabled;
}

// ---- "Zapisz" ----------------------------------------------------------------

// Steps 1 to 7 in order; the first failure ends it with nothing sent, and
// the edits handled before keep their rewritten text. A list or option
// group with nothing selected fails at the step that reads it, unless the
// model or firmware hides it: it turns red, as a bad number's edit does,
// and the warning names it. The encoder fields the current choice does not
// write repeat the last block sent.
void ConfigTab::btn_SaveConfigSettingsClick() {
    MainForm& m = Form1;
    // A list or option group: its normal colour once reached, red with the
    // warning when nothing in it is chosen.
    auto chosen = [this, &m](F1 control, bool isChosen, const texts::OwnText& missing) {
        m[control].colour = isChosen ? kColourWindow : kColourRed;
        if (isChosen) return true;
        Changed();
        if (View())
            View()->ShowMessage(MessageIcon::Warning, Ids(Window::Main, 110), suite::ToQString(missing.Text(m.language)));
        return false;
    };
    proto::ConfigBlock b;
    b.encoderResolution = lastSentBlock_.encoderResolution;
    b.encoderMode = lastSentBlock_.encoderMode;

    // 1. Currents, step division, motor resolution.
    b.motorCurrent = static_cast<uint8_t>(m[F1::ScrollBar_Current].value);
    b.reducedCurrent = m[F1::cb_AutoRed].checked ? static_cast<uint8_t>(m[F1::ScrollBar_RedCurrent].value) : 0;
    const std::optional<uint8_t> step = proto::MicrostepCodeAt(m[F1::ComboBox_StepDiv].index);
    if (!chosen(F1::ComboBox_StepDiv, step.has_value(), texts::kStepDivisionMissing)) return;
    b.microstepCode = *step;
    const int resolution = m[F1::ComboBox_MotorResol].index;
    b.motorResolutionIndex =
        resolution >= 0 && resolution <= 5 ? static_cast<uint8_t>(resolution) : proto::kNoMotorResolution;

    // 2. Default motion.
    const std::optional<float> minSpeed = NumberEntry(kMinSpeed);
    if (!minSpeed) return;
    const std::optional<float> maxSpeed = NumberEntry(kMaxSpeed);
    if (!maxSpeed) return;
    const std::optional<float> acceleration = NumberEntry(kAcceleration);
    if (!acceleration) return;
    b.minSpeed = *minSpeed;
    b.maxSpeed = *maxSpeed;
    b.acceleration = *acceleration;

    // 3. Encoder.
    const bool encoderChosen =
        m[F1::RadioButton_EncOFF].checked || m[F1::RadioButton_EncINKR].checked || m[F1::RadioButton_EncABS].checked;
    if (!chosen(F1::GroupBox_Encoder, encoderChosen, texts::kEncoderMissing)) return;
    if (m[F1::RadioButton_EncOFF].checked) {
        b.encoderMode = 0;
    } else if (m[F1::RadioButton_EncINKR].checked) {
        const std::optional<uint32_t> pulses = EncoderResolutionEntry();
        if (!pulses) return;
        b.encoderResolution = *pulses;
        b.encoderMode = 1;
    } else {
        b.encoderResolution = m[F1::CheckBox_SSI_10bit].checked ? 1024 : m[F1::CheckBox_SSI_12bit].checked ? 4096 : 256;
        b.encoderMode = 2;
    }

    // 4. Homing, the four options, the analog mode.
    b.homingMode = m[F1::RadioButtonHome1].checked ? 1 : m[F1::RadioButtonHome2].checked ? 2 : 0;
    b.switchOffAfterBlocking = m[F1::cb_MotorAutoOff].checked;
    b.positionMemory = m[F1::cb_AutoSavePos].checked;
    b.homeAsLimitSwitches = m[F1::cb_HomeAsLimitSwitch].checked;
    b.startInputStartStop = m[F1::cb_InStartStopMode].checked;
    const int analogMode = m[F1::cb_AINmode].index;
    const bool analogShown = m[F1::GroupBox_Ain].visible && m[F1::cb_AINmode].visible;
    if (!chosen(F1::cb_AINmode, analogMode >= 0 || !analogShown, texts::kAnalogModeMissing)) return;
    b.analogInputMode = static_cast<uint8_t>(analogMode);

    // 5. Analog values, scaling coefficient.
    const std::optional<float> at0V = NumberEntry(kAnalogAt0V);
    if (!at0V) return;
    const std::optional<float> at10V = NumberEntry(kAnalogAt10V);
    if (!at10V) return;
    const std::optional<float> coefficient = NumberEntry(kCoefficient);
    if (!coefficient) return;
    b.analogAt0V = *at0V;
    b.analogAt10V = *at10V;
    b.scalingCoefficient = *coefficient;

    // 6. Unit and gain.
    const int unit = m[F1::ComboBox_Units].index;
    if (!chosen(F1::ComboBox_Units, unit >= 0 || !m[F1::ComboBox_Units].visible, texts::kUnitMissing)) return;
    b.unitIndex = static_cast<uint8_t>(unit);
    const std::optional<int32_t> gain = GainEntry();
    if (!gain) return;
    b.positionGain = *gain;

    // 7. Send.
    Changed();
    if (Send(proto::SaveAllSettings(b)) == SendResult::Sent) lastSentBlock_ = b;
}

// ---- bars and readouts ---------------------------------------------------------

// A new position set by the program runs the bar's change handler.
void ConfigTab::SetBarPosition(F1 name, int position) {
    Control& bar = Form1[name];
    position = std::clamp(position, bar.minimum, bar.maximum);
    if (bar.value == position) return;
    bar.value = position;
    if (name == F1::ScrollBar_Current)
        ScrollBar_CurrentChange();
    else
        ScrollBar_RedCurrentChange();
}

namespace {

// Amperes of a bar's percent; empty while the model's scale is unknown.
QString Amperes(const TabContext& c, int percent) {
    if (!c.CurrentScale) return {};
    const auto amperes = static_cast<float>(percent * static_cast<double>(*c.CurrentScale) * 0.01);
    return QString::fromStdString(numformat::FormatGeneral(amperes, 2, 2, {c.DecimalSeparator, c.ThousandsSeparator}));
}

}  // namespace

void ConfigTab::ScrollBar_CurrentChange() {
    Form1[F1::Text_Current].text = Amperes(context_, Form1[F1::ScrollBar_Current].value);
    if (Form1[F1::ScrollBar_Current].value < Form1[F1::ScrollBar_RedCurrent].value)
        SetBarPosition(F1::ScrollBar_RedCurrent, Form1[F1::ScrollBar_Current].value);
    Changed();
}

void ConfigTab::ScrollBar_RedCurrentChange() {
    Form1[F1::Text_RedCurrent].text = Amperes(context_, Form1[F1::ScrollBar_RedCurrent].value);
    if (Form1[F1::ScrollBar_Current].value < Form1[F1::ScrollBar_RedCurrent].value)
        SetBarPosition(F1::ScrollBar_RedCurrent, Form1[F1::ScrollBar_Current].value);
    Changed();
}

void ConfigTab::cb_AutoRedClick() {
    Form1[F1::ScrollBar_RedCurrent].enabled = Form1[F1::cb_AutoRed].checked;
    Changed();
}

// ---- encoder ---------------------------------------------------------------------

void ConfigTab::CheckOneOf(std::initializer_list<F1> group, F1 option) {
    for (F1 name : group) Form1[name].checked = name == option;
}

// Checking an option that was not checked runs its click handler.
void ConfigTab::SelectEncoderOption(F1 option) {
    const bool was = Form1[option].checked;
    CheckOneOf({kEncoderOptions[0], kEncoderOptions[1], kEncoderOptions[2]}, option);
    if (!was) RadioButton_EncModeSelected();
}

void ConfigTab::RadioButton_EncModeSelected() {
    MainForm& m = Form1;
    const F1 followers[] = {F1::RadioButtonHome2, F1::Edit_EncResol, F1::cb_MotorAutoOff, F1::btn_EncoderTest};
    if (m[F1::RadioButton_EncOFF].checked || m[F1::RadioButton_EncINKR].checked) {
        const bool enabled = m[F1::RadioButton_EncINKR].checked;
        for (F1 name : followers) m[name].enabled = enabled;
        m[F1::GroupBox_SSI].visible = false;
    } else {
        m[F1::GroupBox_SSI].visible = true;
        m[F1::btn_EncoderTest].enabled = true;
    }
    Changed();
}

void ConfigTab::cb_MotorAutoOffClick() {
    if (Form1[F1::RadioButton_EncOFF].checked && View())
        View()->ShowMessage(MessageIcon::Information, Ids(Window::Main, 55), Ids(Window::Main, 171));
}

// ---- units, decimals, help ---------------------------------------------------------

void ConfigTab::ComboBox_UnitsChange() {
    // The unit by its index: the entry shown may be in the other language.
    const int index = Form1[F1::ComboBox_Units].index;
    const auto units = texts::Items(F1::ComboBox_Units, texts::Language::Polish);
    const QString u =
        index >= 0 && index < static_cast<int>(units.size()) ? suite::ToQString(units[size_t(index)]) : QString();
    const std::pair<F1, QString> captions[] = {
        {F1::Label_SpeedActual, QStringLiteral("Prędkosc aktualna [") + u + QStringLiteral("/s]")},
        {F1::Label_PosActual, QStringLiteral("Pozycja aktualna [") + u + QStringLiteral("]")},
        {F1::Label_PosDest, QStringLiteral("Pozycja docelowa [") + u + QStringLiteral("]")},
        {F1::Label_SpeedMax, QStringLiteral("Prędkosc maks. [") + u + QStringLiteral("/s]")},
        {F1::Label_Acc, QStringLiteral("Przyspieszenie [") + u + QStringLiteral("/s^2]")},
        {F1::Label_HomeSpeed, QStringLiteral("Prędkosc [") + u + QStringLiteral("/s]")},
        {F1::Label_ConfigSpeedMin, QStringLiteral("Prędkosc min. [") + u + QStringLiteral("/s]")},
        {F1::Label_ConfigSpeedMax, QStringLiteral("Prędkosc maks. [") + u + QStringLiteral("/s]")},
        {F1::Label_ConfigAcc, QStringLiteral("Przyspieszenie [") + u + QStringLiteral("/s^2]")},
        {F1::Labe_lAutoFunc1_Speed, QStringLiteral("Prędkosc [") + u + QStringLiteral("/s]")},
        {F1::GroupBoxSpeedSets, QStringLiteral("Prędkosc zadana [") + u + QStringLiteral("/s]")},
        {F1::GroupBox_PosSets, QStringLiteral("Pozycja zadana [") + u + QStringLiteral("]")},
    };
    for (const auto& [control, caption] : captions) language_.WriteUnitCaption(control, caption, index);
    Changed();
}

void ConfigTab::ComboBox_DecpChange() {
    const int index = Form1[F1::ComboBox_Decp].index;
    if (index >= 0) context_.DecimalPlaces = static_cast<uint8_t>(index);
}

void ConfigTab::ComboBox_StepDivDropDown() {
    QStringList lines;
    for (int number = 189; number <= 198; ++number) lines << Ids(Window::Main, number);
    Form1[F1::MemoHelp].text = lines.join(QLatin1Char('\n'));
    Changed();
}

void ConfigTab::ComboBox_MotorResolDropDown() {
    Form1[F1::MemoHelp].text = Ids(Window::Main, 199) + QLatin1Char('\n') + Ids(Window::Main, 200);
    Changed();
}

}  // namespace tqv

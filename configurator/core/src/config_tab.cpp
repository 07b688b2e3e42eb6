// The tab "Konfiguracja": number entry, the configuration block of command
// 236 ("Zapisz"), the current readouts, the encoder rule, the unit captions
// and the help shown when a list opens.
#include "tqv/core/config_tab.h"

#include <cmath>

#include "common/numformat.h"
#include "common/numtext.h"

namespace tqv {

namespace {

using texts::Window;

using namespace config_fields;

constexpr const char* kEncoderOptions[] = {"RadioButton_EncOFF", "RadioButton_EncINKR", "RadioButton_EncABS"};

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
        exactValues_[QString::fromLatin1(field.edit)] = {text, *exact};
    else
        exactValues_.erase(QString::fromLatin1(field.edit));
}

// A number edit of the tab: the float it stands for, the edit rewritten in
// its format; nothing (the edit red, the warning shown) when its text is no
// number. A text the program wrote itself stands for the exact float behind
// it, so a save without edits sends what was shown, digit for digit or not.
std::optional<float> ConfigTab::NumberEntry(const ConfigNumberField& field) {
    Control& edit = Form1[field.edit];
    edit.colour = kColourWindow;
    const QString name = QString::fromLatin1(field.edit);
    if (const auto known = exactValues_.find(name); known != exactValues_.end() && known->second.written == edit.text)
        return known->second.value;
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
    const std::optional<int32_t> typed = IntegerEntry("Edit_EncResol", 132);
    if (!typed) return std::nullopt;
    const uint32_t value =
        std::clamp(static_cast<uint32_t>(*typed), proto::kEncoderResolutionMin, proto::kEncoderResolutionMax);
    Form1["Edit_EncResol"].text = QString::number(value);
    return value;
}

// The position controller's gain, compared signed.
std::optional<int32_t> ConfigTab::GainEntry() {
    const std::optional<int32_t> typed = IntegerEntry("Edit_KP", 109);
    if (!typed) return std::nullopt;
    const int32_t value = std::clamp(*typed, proto::kPositionGainMin, proto::kPositionGainMax);
    Form1["Edit_KP"].text = QString::number(value);
    return value;
}

// ---- "Zapisz" ----------------------------------------------------------------

// Steps 1 to 7 in order; the first failure ends it with nothing sent, and
// the edits handled before keep their rewritten text. A list or option
// group with nothing selected fails at the step that reads it, unless the
// model or firmware hides it: it turns red, as a bad number's edit does,
// and the warning names it. The encoder fields the current choice does not
// write repeat the last block sent.
void ConfigTab::btn_SaveConfigSettingsClick() {
    Form& m = Form1;
    // A list or option group: its normal colour once reached, red with the
    // warning when nothing in it is chosen.
    auto chosen = [this, &m](const char* control, bool isChosen, const texts::OwnText& missing) {
        m[control].colour = isChosen ? kColourWindow : kColourRed;
        if (isChosen) return true;
        Changed();
        const std::string_view text = missing.Text(m.language);
        if (View())
            View()->ShowMessage(MessageIcon::Warning, Ids(Window::Main, 110),
                                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        return false;
    };
    proto::ConfigBlock b;
    b.encoderResolution = lastSentBlock_.encoderResolution;
    b.encoderMode = lastSentBlock_.encoderMode;

    // 1. Currents, step division, motor resolution.
    b.motorCurrent = static_cast<uint8_t>(m["ScrollBar_Current"].value);
    b.reducedCurrent = m["cb_AutoRed"].checked ? static_cast<uint8_t>(m["ScrollBar_RedCurrent"].value) : 0;
    const std::optional<uint8_t> step = proto::MicrostepCodeAt(m["ComboBox_StepDiv"].index);
    if (!chosen("ComboBox_StepDiv", step.has_value(), texts::kStepDivisionMissing)) return;
    b.microstepCode = *step;
    const int resolution = m["ComboBox_MotorResol"].index;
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
        m["RadioButton_EncOFF"].checked || m["RadioButton_EncINKR"].checked || m["RadioButton_EncABS"].checked;
    if (!chosen("GroupBox_Encoder", encoderChosen, texts::kEncoderMissing)) return;
    if (m["RadioButton_EncOFF"].checked) {
        b.encoderMode = 0;
    } else if (m["RadioButton_EncINKR"].checked) {
        const std::optional<uint32_t> pulses = EncoderResolutionEntry();
        if (!pulses) return;
        b.encoderResolution = *pulses;
        b.encoderMode = 1;
    } else {
        b.encoderResolution = m["CheckBox_SSI_10bit"].checked ? 1024 : m["CheckBox_SSI_12bit"].checked ? 4096 : 256;
        b.encoderMode = 2;
    }

    // 4. Homing, the four options, the analog mode.
    b.homingMode = m["RadioButtonHome1"].checked ? 1 : m["RadioButtonHome2"].checked ? 2 : 0;
    b.switchOffAfterBlocking = m["cb_MotorAutoOff"].checked;
    b.positionMemory = m["cb_AutoSavePos"].checked;
    b.homeAsLimitSwitches = m["cb_HomeAsLimitSwitch"].checked;
    b.startInputStartStop = m["cb_InStartStopMode"].checked;
    const int analogMode = m["cb_AINmode"].index;
    const bool analogShown = m["GroupBox_Ain"].visible && m["cb_AINmode"].visible;
    if (!chosen("cb_AINmode", analogMode >= 0 || !analogShown, texts::kAnalogModeMissing)) return;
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
    const int unit = m["ComboBox_Units"].index;
    if (!chosen("ComboBox_Units", unit >= 0 || !m["ComboBox_Units"].visible, texts::kUnitMissing)) return;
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
void ConfigTab::SetBarPosition(const char* name, int position) {
    Control& bar = Form1[name];
    position = std::clamp(position, bar.minimum, bar.maximum);
    if (bar.value == position) return;
    bar.value = position;
    if (QLatin1String(name) == QLatin1String("ScrollBar_Current"))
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
    Form1["Text_Current"].text = Amperes(context_, Form1["ScrollBar_Current"].value);
    if (Form1["ScrollBar_Current"].value < Form1["ScrollBar_RedCurrent"].value)
        SetBarPosition("ScrollBar_RedCurrent", Form1["ScrollBar_Current"].value);
    Changed();
}

void ConfigTab::ScrollBar_RedCurrentChange() {
    Form1["Text_RedCurrent"].text = Amperes(context_, Form1["ScrollBar_RedCurrent"].value);
    if (Form1["ScrollBar_Current"].value < Form1["ScrollBar_RedCurrent"].value)
        SetBarPosition("ScrollBar_RedCurrent", Form1["ScrollBar_Current"].value);
    Changed();
}

void ConfigTab::cb_AutoRedClick() {
    Form1["ScrollBar_RedCurrent"].enabled = Form1["cb_AutoRed"].checked;
    Changed();
}

// ---- encoder ---------------------------------------------------------------------

void ConfigTab::CheckOneOf(std::initializer_list<const char*> group, const char* option) {
    for (const char* name : group) Form1[name].checked = QLatin1String(name) == QLatin1String(option);
}

// Checking an option that was not checked runs its click handler.
void ConfigTab::SelectEncoderOption(const char* option) {
    const bool was = Form1[option].checked;
    CheckOneOf({kEncoderOptions[0], kEncoderOptions[1], kEncoderOptions[2]}, option);
    if (!was) RadioButton_EncModeSelected();
}

void ConfigTab::RadioButton_EncModeSelected() {
    Form& m = Form1;
    const char* const followers[] = {"RadioButtonHome2", "Edit_EncResol", "cb_MotorAutoOff", "btn_EncoderTest"};
    if (m["RadioButton_EncOFF"].checked || m["RadioButton_EncINKR"].checked) {
        const bool enabled = m["RadioButton_EncINKR"].checked;
        for (const char* name : followers) m[name].enabled = enabled;
        m["GroupBox_SSI"].visible = false;
    } else {
        m["GroupBox_SSI"].visible = true;
        m["btn_EncoderTest"].enabled = true;
    }
    Changed();
}

void ConfigTab::cb_MotorAutoOffClick() {
    if (Form1["RadioButton_EncOFF"].checked && View())
        View()->ShowMessage(MessageIcon::Information, Ids(Window::Main, 55), Ids(Window::Main, 171));
}

// ---- units, decimals, help ---------------------------------------------------------

void ConfigTab::ComboBox_UnitsChange() {
    // The unit by its index: the entry shown may be in the other language.
    const int index = Form1["ComboBox_Units"].index;
    const auto units = texts::Items(Window::Main, "ComboBox_Units", texts::Language::Polish);
    const QString u = index >= 0 && index < static_cast<int>(units.size())
                          ? QString::fromUtf8(units[size_t(index)].data(), qsizetype(units[size_t(index)].size()))
                          : QString();
    const std::pair<const char*, QString> captions[] = {
        {"Label_SpeedActual", QStringLiteral("Prędkosc aktualna [") + u + QStringLiteral("/s]")},
        {"Label_PosActual", QStringLiteral("Pozycja aktualna [") + u + QStringLiteral("]")},
        {"Label_PosDest", QStringLiteral("Pozycja docelowa [") + u + QStringLiteral("]")},
        {"Label_SpeedMax", QStringLiteral("Prędkosc maks. [") + u + QStringLiteral("/s]")},
        {"Label_Acc", QStringLiteral("Przyspieszenie [") + u + QStringLiteral("/s^2]")},
        {"Label_HomeSpeed", QStringLiteral("Prędkosc [") + u + QStringLiteral("/s]")},
        {"Label_ConfigSpeedMin", QStringLiteral("Prędkosc min. [") + u + QStringLiteral("/s]")},
        {"Label_ConfigSpeedMax", QStringLiteral("Prędkosc maks. [") + u + QStringLiteral("/s]")},
        {"Label_ConfigAcc", QStringLiteral("Przyspieszenie [") + u + QStringLiteral("/s^2]")},
        {"Labe_lAutoFunc1_Speed", QStringLiteral("Prędkosc [") + u + QStringLiteral("/s]")},
        {"GroupBoxSpeedSets", QStringLiteral("Prędkosc zadana [") + u + QStringLiteral("/s]")},
        {"GroupBox_PosSets", QStringLiteral("Pozycja zadana [") + u + QStringLiteral("]")},
    };
    for (const auto& [control, caption] : captions) language_.WriteUnitCaption(control, caption, index);
    Changed();
}

void ConfigTab::ComboBox_DecpChange() {
    const int index = Form1["ComboBox_Decp"].index;
    if (index >= 0) context_.DecimalPlaces = static_cast<uint8_t>(index);
}

void ConfigTab::ComboBox_StepDivDropDown() {
    QStringList lines;
    for (int number = 189; number <= 198; ++number) lines << Ids(Window::Main, number);
    Form1["MemoHelp"].text = lines.join(QLatin1Char('\n'));
    Changed();
}

void ConfigTab::ComboBox_MotorResolDropDown() {
    Form1["MemoHelp"].text = Ids(Window::Main, 199) + QLatin1Char('\n') + Ids(Window::Main, 200);
    Changed();
}

}  // namespace tqv

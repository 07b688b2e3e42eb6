// The tab "Konfiguracja" with the block of command 236, and the replies that
// feed the main window's live display, settings and identity (35, 86, 97,
// 99, 100).
#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>

#include "tqv/core/control_tab.h"
#include "tqv/core/language.h"
#include "tqv/core/tab_context.h"
#include "tqv/core/written_numbers.h"
#include "tqv/proto/config_block.h"

namespace tqv {

// A number edit of the configuration tab: its range (NaN limits: none) and
// the significant digits of the fixed text written back into it.
struct ConfigNumberField {
    F1 edit;
    double minimum, maximum;
    int precision;
};
namespace config_fields {
inline constexpr double kNoLimit = std::numeric_limits<double>::quiet_NaN();
inline constexpr ConfigNumberField kMinSpeed{F1::Edit_Vmin, proto::kConfigMinSpeedMin, proto::kConfigMinSpeedMax, 5};
inline constexpr ConfigNumberField kMaxSpeed{F1::Edit_Vmax, proto::kConfigMaxSpeedMin, proto::kConfigMaxSpeedMax, 5};
inline constexpr ConfigNumberField kAcceleration{F1::Edit_Amax, proto::kConfigAccelerationMin,
                                                 proto::kConfigAccelerationMax, 5};
inline constexpr ConfigNumberField kAnalogAt0V{F1::Edit_AinMin, kNoLimit, kNoLimit, 5};
inline constexpr ConfigNumberField kAnalogAt10V{F1::Edit_AinMax, kNoLimit, kNoLimit, 5};
inline constexpr ConfigNumberField kCoefficient{F1::Edit_RevToLinearCoef, kNoLimit, kNoLimit, 6};
}  // namespace config_fields

class ConfigTab : TabBase {
public:
    // The status report writes the control tab's input and output bits;
    // the unit captions follow the language.
    ConfigTab(TabContext& context, ControlTab& control, LanguageSwitch& language)
        : TabBase(context), control_(control), language_(language) {}

    // Status reports in the blinking drive states 5 and 7 (one counter for both).
    int8_t StateBlinkCount = 0;
    // The firmware version and text last reported.
    QString FirmwareVersion, FirmwareInfo;

    // "Konfiguracja"
    void btn_SaveConfigSettingsClick();  // "Zapisz": checks the tab and sends 236
    void ScrollBar_CurrentChange();
    void ScrollBar_RedCurrentChange();
    void cb_AutoRedClick();
    void RadioButton_EncModeSelected();
    void cb_MotorAutoOffClick();
    void ComboBox_StepDivDropDown();  // also of cb_AINmode
    void ComboBox_MotorResolDropDown();
    void ComboBox_UnitsChange();
    void ComboBox_DecpChange();
    // A settings file wrote the numeric edits: their texts are parsed at the
    // next "Zapisz" even where they read as before.
    void ForgetExactValues() { exactValues_.Clear(); }

    // What a settings file writes as the user's change would.
    void SetBarPosition(F1 bar, int position);
    void SelectEncoderOption(F1 option);
    void CheckOneOf(std::initializer_list<F1> group, F1 option);
    // Whether the user can change an edit of the tab now: it and the group
    // the program hides with it shown, and it enabled.
    bool EditInReach(F1 edit);
    // Whether "Zapisz" takes `text` in a number edit of the tab (the typed
    // number, the encoder resolution or the gain) without the warning.
    static bool EntryConverts(F1 edit, const QString& text);

    // 35, 86, 97, 99, 100.
    void HandleDisplayReply(std::span<const uint8_t> reply);

private:
    std::optional<float> NumberEntry(const ConfigNumberField& field);
    std::optional<uint32_t> EncoderResolutionEntry();
    std::optional<int32_t> GainEntry();
    void SetNumberEdit(const ConfigNumberField& field, float value);
    void HandleStatusReport(std::span<const uint8_t> reply, const QString& unit);
    void HandleSettingsReport(std::span<const uint8_t> reply);
    void HandleIdentityReport(std::span<const uint8_t> reply);

    ControlTab& control_;
    LanguageSwitch& language_;
    WrittenNumbers exactValues_;        // behind the tab's number edits
    proto::ConfigBlock lastSentBlock_;  // bytes 17 to 21 repeat it where not written
};

}  // namespace tqv

// TQV's logic without widgets: the model. It owns the forms of the main
// window and the three small windows, the link to the controller, and the
// tabs and small windows (each in a header of its own) that hold the rest
// of the state and run the handlers; it routes the replies. A thin window
// renders the forms after each Changed() of its view (under
// QSignalBlocker) and forwards the user's own actions to the handlers
// below; timers come in as plain calls.
#pragma once

#include <QLocale>
#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hid/hid.h"
#include "qtcore/path.h"
#include "tqv/core/config_tab.h"
#include "tqv/core/connection.h"
#include "tqv/core/context_help.h"
#include "tqv/core/control_tab.h"
#include "tqv/core/controls.h"
#include "tqv/core/functions_tab.h"
#include "tqv/core/language.h"
#include "tqv/core/link.h"
#include "tqv/core/program_tab.h"
#include "tqv/core/rs485_tab.h"
#include "tqv/core/settings_file.h"
#include "tqv/core/small_windows.h"
#include "tqv/core/tab_context.h"
#include "tqv/core/view.h"
#include "tqv/proto/commands.h"
#include "tqv/proto/program_transfer.h"
#include "tqv/proto/replies.h"
#include "tqv/proto/test_results.h"
#include "tqv/texts/texts.h"

namespace tqv {

// Window geometry (client areas) and the status bar's panels.
inline constexpr QSize kMainClientSize{597, 678};
inline constexpr QSize kEncoderTestClientSize{541, 120};
inline constexpr QSize kAboutClientSize{483, 234};
inline constexpr QSize kProgressClientSize{307, 106};
inline constexpr std::array<int, 3> kStatusPanelWidths = {320, 120, 50};

// Which handling a reply code goes to.
enum class ReplyRoute {
    Ignored,  // not a reply TQV knows
    Display,  // 35, 86, 97, 99, 100: the main window's live display and settings
    Notice,   // 151..236: drive-state notices and confirmations of stored settings
    Program,  // 31, 103, 104, 230: the program transfer
    Test,     // 87, 90, 91, 106: Modbus preview, encoder test, user registers
};
ReplyRoute RouteOf(uint8_t code);

// The model: the forms and the link, the tabs and small windows that own
// the rest of the state and run the handlers, and the routing of replies.
// The handlers the windows and the tests start from are forwarded under
// their names.
class Configurator : public QObject, public TabContext, private LinkEvents {
    Q_OBJECT
public:
    explicit Configurator(hid::Backend& backend, ConfiguratorView* view = nullptr, QObject* parent = nullptr);
    ~Configurator() override;

    void SetView(ConfiguratorView* view) { view_ = view; }
    ConfiguratorView* View() const override { return view_; }

    uint8_t Connected() const override { return link_.Connected(); }
    const std::string& ModelName() const override { return link_.ModelName(); }
    bool DataTimerEnabled() const { return link_.DataTimerEnabled(); }
    const Link& link() const { return link_; }

    // The tabs and small windows, each with its own state.
    LanguageSwitch& languageSwitch() { return language_; }
    const LanguageSwitch& languageSwitch() const { return language_; }
    SmallWindows& smallWindows() { return windows_; }
    const SmallWindows& smallWindows() const { return windows_; }
    ContextHelp& contextHelp() { return help_; }
    const ContextHelp& contextHelp() const { return help_; }
    ControlTab& controlTab() { return control_; }
    const ControlTab& controlTab() const { return control_; }
    ConfigTab& configTab() { return config_; }
    const ConfigTab& configTab() const { return config_; }
    Rs485Tab& rs485Tab() { return rs485_; }
    const Rs485Tab& rs485Tab() const { return rs485_; }
    ProgramTab& programTab() { return program_; }
    const ProgramTab& programTab() const { return program_; }
    FunctionsTab& functionsTab() { return functions_; }
    const FunctionsTab& functionsTab() const { return functions_; }
    SettingsFile& settingsFile() { return settings_; }
    const SettingsFile& settingsFile() const { return settings_; }
    Connection& connection() { return connection_; }
    const Connection& connection() const { return connection_; }

    // Reports routed to each handling since start (Ignored counts the rest).
    std::array<size_t, 5> routed{};

    // ---- start ---------------------------------------------------------
    // The main window's start-up; appDir is the program's folder, whose
    // bytes every path to the program's own files keeps.
    void FormCreate(const std::filesystem::path& appDir);
    // The same for a folder given as text (valid UTF-8).
    void FormCreate(const QString& appDir) { FormCreate(suite::FsPath(appDir)); }
    // Starts watching the devices; the first device change follows.
    void Start();

    // ---- main window: connection, tabs, poll -------------------------------
    void btn_ReconnectClick() { connection_.btn_ReconnectClick(); }        // 100, then 99
    void btn_ReadSettingsClick() { connection_.btn_ReadSettingsClick(); }  // 99, then 100
    void PageControl1Change(Tab tab);
    void DataTimerTimer();  // every 200 ms while DataTimerEnabled()
    // One input report of the current controller (offset 0 the reply code).
    void HidDataReceived(std::span<const uint8_t> reply);
    SendResult Send(const proto::Command& command) override;

    // ---- the entry points of the tabs and small windows -------------------
    void siLangCombo1Change(int index) { language_.siLangCombo1Change(index); }
    void Oprogramie1Click() { windows_.Oprogramie1Click(); }
    void btn_EncoderTestClick() { windows_.btn_EncoderTestClick(); }
    void Form3_FormShow() { windows_.Form3_FormShow(); }
    void Form3_btn_EncoderTestClick() { windows_.Form3_btn_EncoderTestClick(); }
    void Form3_JvXPButton1Click() { windows_.Form3_JvXPButton1Click(); }
    void Form2_btn_CloseClick() { windows_.Form2_btn_CloseClick(); }
    void FormProgress_FormShow() { windows_.FormProgress_FormShow(); }
    void FormProgress_BtnOKClick() { windows_.FormProgress_BtnOKClick(); }
    // The user closed the progress window (OK, its close box or Escape).
    void FormProgress_FormClose() { program_.ProgressWindowClosed(); }

    bool SetParam(F1 edit, proto::Command (*build)(float), double maximum, double minimum) {
        return control_.SetParam(edit, build, maximum, minimum);
    }
    void Btn_MotorEnableClick() { control_.Btn_MotorEnableClick(); }
    void btn_MotorDisableClick() { control_.btn_MotorDisableClick(); }
    void btn_MotorStopClick() { control_.btn_MotorStopClick(); }
    void btn_ResetPosClick() { control_.btn_ResetPosClick(); }
    void btn_SetVdest1Click() { control_.btn_SetVdest1Click(); }
    void btn_SetVdest2Click() { control_.btn_SetVdest2Click(); }
    void btn_SetXdest1Click() { control_.btn_SetXdest1Click(); }
    void btn_SetXdest2Click() { control_.btn_SetXdest2Click(); }
    void btn_SetXmove1Click() { control_.btn_SetXmove1Click(); }
    void btn_SetXmove2Click() { control_.btn_SetXmove2Click(); }
    void btn_HomeClick() { control_.btn_HomeClick(); }
    void btn_SetMoveParamClick() { control_.btn_SetMoveParamClick(); }
    void btn_ChangeOut1Click() { control_.btn_ChangeOut1Click(); }
    void btn_ChangeOut2Click() { control_.btn_ChangeOut2Click(); }
    void Btn_SimRUNClick() { control_.Btn_SimRUNClick(); }
    void Btn_SimSTOPClick() { control_.Btn_SimSTOPClick(); }
    void Btn_SimIN1Click() { control_.Btn_SimIN1Click(); }
    void Btn_SimIN2Click() { control_.Btn_SimIN2Click(); }
    void Btn_SimHOME1Click() { control_.Btn_SimHOME1Click(); }
    void Btn_SimHOME2Click() { control_.Btn_SimHOME2Click(); }
    void JvXPButton1Click() { control_.JvXPButton1Click(); }
    void ProfileFieldClick(F1 edit) { control_.ProfileFieldClick(edit); }

    void btn_SaveConfigSettingsClick() { config_.btn_SaveConfigSettingsClick(); }
    void ScrollBar_CurrentChange() { config_.ScrollBar_CurrentChange(); }
    void ScrollBar_RedCurrentChange() { config_.ScrollBar_RedCurrentChange(); }
    void cb_AutoRedClick() { config_.cb_AutoRedClick(); }
    void RadioButton_EncModeSelected() { config_.RadioButton_EncModeSelected(); }
    void cb_MotorAutoOffClick() { config_.cb_MotorAutoOffClick(); }
    void ComboBox_StepDivDropDown() { config_.ComboBox_StepDivDropDown(); }
    void ComboBox_MotorResolDropDown() { config_.ComboBox_MotorResolDropDown(); }
    void ComboBox_UnitsChange() { config_.ComboBox_UnitsChange(); }
    void ComboBox_DecpChange() { config_.ComboBox_DecpChange(); }

    void btn_SaveParamModbusClick() { rs485_.btn_SaveParamModbusClick(); }
    void CheckBox_ModbusPrevClick() { rs485_.CheckBox_ModbusPrevClick(); }
    void btn_DispUserRegiClick() { rs485_.btn_DispUserRegiClick(); }
    void btn_DispModbusRegClick() { rs485_.btn_DispModbusRegClick(); }
    void btn_MbusPrevievClearClick() { rs485_.btn_MbusPrevievClearClick(); }
    void StringGrid1SelectCell(int column, int row) { rs485_.StringGrid1SelectCell(column, row); }
    void btn_ReadUserRegisterClick() { rs485_.btn_ReadUserRegisterClick(); }
    void btn_ReadUserRegClick() { rs485_.btn_ReadUserRegClick(); }
    void btn_saveUserRegClick() { rs485_.btn_saveUserRegClick(); }
    void SetUserReg(int registerNumber) { rs485_.SetUserReg(registerNumber); }

    int LoadProgram() { return program_.LoadProgram(); }
    void ComboBoxModulNumerChange() { program_.ComboBoxModulNumerChange(); }
    void btn_ProgOpenClick() { program_.btn_ProgOpenClick(); }
    void btn_SaveProgClick() { program_.btn_SaveProgClick(); }
    void btn_SendProgClick() { program_.btn_SendProgClick(); }
    void JvXPButton3Click() { program_.JvXPButton3Click(); }
    void btn_ProgStartClick() { program_.btn_ProgStartClick(); }
    void btn_StopProgClick() { program_.btn_StopProgClick(); }
    void btn_ProgPauseClick() { program_.btn_ProgPauseClick(); }
    void btn_EmergencyStopClick() { program_.btn_EmergencyStopClick(); }
    void btn_MlProgClick() { program_.btn_MlProgClick(); }
    const proto::Upload& ProgramUpload() const { return program_.ProgramUpload(); }
    bool TransferRunning() const { return program_.TransferRunning(); }
    void TransferTick(int64_t elapsedMs) { program_.TransferTick(elapsedMs); }

    void btn_MotionFunctionSetClick() { functions_.btn_MotionFunctionSetClick(); }
    void Edit_AF_AinClick() { functions_.Edit_AF_AinClick(); }

    void Zapiszdopliku1Click() { settings_.Zapiszdopliku1Click(); }
    void Odczytajzpliku1Click() { settings_.Odczytajzpliku1Click(); }
    std::optional<QString> SaveSettingsFile(const QString& chosen) { return settings_.SaveSettingsFile(chosen); }
    bool LoadSettingsFile(const QString& path) { return settings_.LoadSettingsFile(path); }

    void HelpMouseMove(const QString& control) { help_.HelpMouseMove(control); }
    void HelpListClick(const QString& control) { help_.HelpListClick(control); }

private:
    // LinkEvents
    void LinkDisconnected() override;
    void LinkConnected() override;
    void LinkReply(std::span<const uint8_t> reply) override;

    ConfiguratorView* view_;
    Link link_;
    LanguageSwitch language_{*this};
    SmallWindows windows_{*this, language_};
    ContextHelp help_{*this};
    ControlTab control_{*this};
    ConfigTab config_{*this, control_, language_};
    Rs485Tab rs485_{*this};
    ProgramTab program_{*this, windows_};
    FunctionsTab functions_{*this, program_};
    SettingsFile settings_{*this, config_};
    Connection connection_{*this, link_, language_, config_, program_};
};

}  // namespace tqv

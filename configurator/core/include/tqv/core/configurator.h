// TQV's logic without widgets: the state of every control of the main
// window and the three small windows, every handler, and the link to the
// controller. A thin window renders the forms after each Changed() of its
// view (under QSignalBlocker) and forwards the user's own actions to the
// handlers below; timers come in as plain calls.
#pragma once

#include <QLocale>
#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/message_icon.h"
#include "hid/hid.h"
#include "tqv/core/controls.h"
#include "tqv/core/link.h"
#include "tqv/proto/commands.h"
#include "tqv/proto/program_transfer.h"
#include "tqv/proto/replies.h"
#include "tqv/proto/test_results.h"
#include "tqv/texts/texts.h"

namespace ini {
class IniFile;
}

namespace tqv {

// Window geometry (client areas) and the status bar's panels.
inline constexpr QSize kMainClientSize{597, 678};
inline constexpr QSize kEncoderTestClientSize{541, 120};
inline constexpr QSize kAboutClientSize{483, 234};
inline constexpr QSize kProgressClientSize{307, 106};
inline constexpr std::array<int, 3> kStatusPanelWidths = {320, 120, 50};

// The about window's web address (placeholder until the project has one).
inline constexpr std::string_view kAboutWebAddress = "www.example.com/tqv";

using MessageIcon = suite::MessageIcon;

// What the model asks of the windows.
class ConfiguratorView {
public:
    virtual ~ConfiguratorView() = default;
    // The model changed: render the forms again.
    virtual void Changed() {}
    // A box for an action of the user (modal).
    virtual void ShowMessage(MessageIcon /*icon*/, const QString& /*caption*/, const QString& /*text*/) {}
    // A box caused by a reply: it must not run a nested event loop.
    virtual void ShowNotice(MessageIcon icon, const QString& caption, const QString& text) {
        ShowMessage(icon, caption, text);
    }
    // The same box; `afterwards` runs once the user has closed it (later,
    // never inside this call). A view without boxes runs it at once.
    virtual void ShowNoticeThen(MessageIcon icon, const QString& caption, const QString& text,
                                std::function<void()> afterwards) {
        ShowNotice(icon, caption, text);
        if (afterwards) afterwards();
    }
    // Show a small window modally; the model has run its show handler.
    virtual void ShowModal(texts::Window /*window*/) {}
    virtual void CloseWindow(texts::Window /*window*/) {}
    // A question for an action of the user (modal, question icon, OK and
    // Cancel): true for OK.
    virtual bool AskOkCancel(const QString& /*caption*/, const QString& /*text*/) { return false; }

    // ---- program transfer ----
    // Shows a small window without making it modal; the model has run its
    // show handler.
    virtual void ShowModeless(texts::Window window) { ShowModal(window); }
    // File dialogs: the chosen path, or "" when cancelled. The filter is the
    // designed one ("description|*.ext"); the save dialog asks nothing about
    // existing files.
    virtual QString OpenFileName(const QString& /*filter*/, const QString& /*folder*/, const QString& /*proposed*/) {
        return {};
    }
    virtual QString SaveFileName(const QString& /*filter*/) { return {}; }
    // A yes/no question for an action of the user (modal); true for yes.
    virtual bool AskYesNo(const QString& /*caption*/, const QString& /*text*/) { return false; }
    // The default system beep.
    virtual void Beep() {}

    // ---- settings file ----
    // A question for an action of the user (modal, exclamation icon, OK and
    // Cancel): true for OK.
    virtual bool AskWarningOkCancel(const QString& /*caption*/, const QString& /*text*/) { return false; }
    // Starts `program` (an absolute path) on its own, without a shell or
    // arguments; false when it could not be started.
    virtual bool StartDetached(const QString& /*program*/) { return false; }
};

// The control tab's fields that switch the motion-profile picture when
// clicked, with the picture of `ImageList_VProfile` each shows.
struct ProfileField {
    std::string_view edit;
    int picture;
};
inline constexpr ProfileField kProfileFields[] = {
    {"Edit_Vdest", 1}, {"Edit_Vdest2", 1}, {"Edit_SetVmax", 1}, {"Edit_SetAcc", 2},
    {"Edit_Xdest", 3}, {"Edit_Xdest2", 3}, {"Edit_Xmove1", 3},  {"Edit_Xmove2", 3},
};

// The system's decimal and thousands separators (UTF-8), for the numbers
// the user types and the numbers shown.
std::string SystemDecimalSeparator();
std::string SystemThousandsSeparator();

// Which handling a reply code goes to.
enum class ReplyRoute {
    Ignored,  // not a reply TQV knows
    Display,  // 35, 86, 97, 99, 100: the main window's live display and settings
    Notice,   // 151..236: drive-state notices and confirmations of stored settings
    Program,  // 31, 103, 104, 230: the program transfer
    Test,     // 87, 90, 91, 106: Modbus preview, encoder test, user registers
};
ReplyRoute RouteOf(uint8_t code);

// A number edit of the configuration tab: its range (NaN limits: none) and
// the significant digits of the fixed text written back into it.
struct ConfigNumberField {
    const char* edit;
    double minimum, maximum;
    int precision;
};
namespace config_fields {
inline constexpr double kNoLimit = std::numeric_limits<double>::quiet_NaN();
inline constexpr ConfigNumberField kMinSpeed{"Edit_Vmin", proto::kConfigMinSpeedMin, proto::kConfigMinSpeedMax, 5};
inline constexpr ConfigNumberField kMaxSpeed{"Edit_Vmax", proto::kConfigMaxSpeedMin, proto::kConfigMaxSpeedMax, 5};
inline constexpr ConfigNumberField kAcceleration{"Edit_Amax", proto::kConfigAccelerationMin,
                                                 proto::kConfigAccelerationMax, 5};
inline constexpr ConfigNumberField kAnalogAt0V{"Edit_AinMin", kNoLimit, kNoLimit, 5};
inline constexpr ConfigNumberField kAnalogAt10V{"Edit_AinMax", kNoLimit, kNoLimit, 5};
inline constexpr ConfigNumberField kCoefficient{"Edit_RevToLinearCoef", kNoLimit, kNoLimit, 6};
}  // namespace config_fields

class Configurator : public QObject, private LinkEvents {
    Q_OBJECT
public:
    explicit Configurator(hid::Backend& backend, ConfiguratorView* view = nullptr, QObject* parent = nullptr);
    ~Configurator() override;

    void SetView(ConfiguratorView* view) { view_ = view; }

    // ---- state ---------------------------------------------------------
    Form Form1;                        // main window (TForm1)
    Form FormProgress;                 // progress of a program upload (TFormProgress)
    Form Form2;                        // about (TForm2)
    Form Form3;                        // encoder test (TForm3)
    std::array<QString, 3> StatusBar;  // the three panels' texts
    Tab ActivePage = Tab::TabSheet3;   // PageControl1
    QString OpenDialog2Folder;         // initial folder of the program-open dialog

    uint8_t DecimalPlaces = 3;
    QString AppDir;       // the program's folder, with a trailing '/'
    QString ProgramPath;  // the compiled-program file in use
    QString FirmwareVersion, FirmwareInfo;
    // Amperes that 100 % of the current bars means; nothing while unknown
    // (before any TQV962/TQV952 and after a KQA-TQV).
    std::optional<float> CurrentScale;

    uint8_t Connected() const { return link_.Connected(); }
    const std::string& ModelName() const { return link_.ModelName(); }
    bool DataTimerEnabled() const { return link_.DataTimerEnabled(); }
    const Link& link() const { return link_; }
    Form& FormOf(texts::Window window);
    const Form& FormOf(texts::Window window) const;
    static QString TabName(Tab tab);  // "TabSheet1" ...

    // Reports routed to each handling since start (Ignored counts the rest).
    std::array<size_t, 5> routed{};

    // ---- start ---------------------------------------------------------
    // The main window's start-up; appDir is the program's folder.
    void FormCreate(const QString& appDir);
    // Starts watching the devices; the first device change follows.
    void Start();

    // ---- main window handlers -------------------------------------------
    void btn_ReconnectClick();     // 100, then 99
    void btn_ReadSettingsClick();  // 99, then 100
    void PageControl1Change(Tab tab);
    void DataTimerTimer();  // every 200 ms while DataTimerEnabled()
    void SetupForModel();
    void siLangCombo1Change(int index);  // 0 Polski, 1 English
    void Oprogramie1Click();             // menu "Pomoc" > "O programie"
    void btn_EncoderTestClick();         // "Testuj": the encoder test window
    // One input report of the current controller (offset 0 the reply code).
    void HidDataReceived(std::span<const uint8_t> reply);
    // Every command goes out here; a command that does not fit the device's
    // report is not sent and noted in the status bar.
    SendResult Send(const proto::Command& command);

    // ---- control tab ("Sterowanie") and factory settings -----------------
    // Written by the status reply: the inputs (bit 0 RUN, 1 STOP, 2 IN1,
    // 3 IN2, 4 HOME1, 5 HOME2) and outputs (bit 0 OUT1, bit 1 OUT2) last
    // reported; 0 before any status.
    uint8_t StatusInputBits = 0;
    uint8_t StatusOutputBits = 0;
    // The separators of typed and shown numbers; the system's unless set.
    std::string DecimalSeparator = SystemDecimalSeparator();
    std::string ThousandsSeparator = SystemThousandsSeparator();

    // The typed number of `edit` clamped to [minimum, maximum], written back
    // in the general format (5 digits) and sent as the float of the
    // command `build` makes. Text that is no number turns the edit red,
    // shows IDS_109 and sends nothing (false).
    bool SetParam(const QString& edit, proto::Command (*build)(float), double maximum, double minimum);
    void Btn_MotorEnableClick();   // 151
    void btn_MotorDisableClick();  // 152
    void btn_MotorStopClick();     // 157
    void btn_ResetPosClick();      // 217
    void btn_SetVdest1Click();     // 132 from Edit_Vdest
    void btn_SetVdest2Click();     // 132 from Edit_Vdest2
    void btn_SetXdest1Click();     // 131 from Edit_Xdest
    void btn_SetXdest2Click();     // 131 from Edit_Xdest2
    void btn_SetXmove1Click();     // 135 from Edit_Xmove1
    void btn_SetXmove2Click();     // 135 from Edit_Xmove2
    void btn_HomeClick();          // 162 from Edit_HomeSpeed
    void btn_SetMoveParamClick();  // 224 from Edit_SetVmax and Edit_SetAcc
    void btn_ChangeOut1Click();    // 149, OUT1 inverted
    void btn_ChangeOut2Click();    // 149, OUT2 inverted
    void Btn_SimRUNClick();        // 150, RUN inverted
    void Btn_SimSTOPClick();
    void Btn_SimIN1Click();
    void Btn_SimIN2Click();
    void Btn_SimHOME1Click();
    void Btn_SimHOME2Click();
    // "Przywróc fabryczne" on the configuration tab: 221 after the question.
    void JvXPButton1Click();
    // A click into a field of the control tab: the field's motion-profile
    // picture (kProfileFields); other fields change nothing.
    void ProfileFieldClick(const QString& edit);
    // ---- configuration tab, live display, notices -------------------------
    // Number texts use DecimalSeparator and ThousandsSeparator (above);
    // the status report writes StatusInputBits and StatusOutputBits.
    // Status reports in the blinking drive states 5 and 7 (one counter for both).
    int8_t StateBlinkCount = 0;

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
    void ForgetExactValues() { exactValues_.clear(); }

    // ---- small windows ---------------------------------------------------
    void Form3_FormShow();
    void Form3_btn_EncoderTestClick();  // "START"
    void Form3_JvXPButton1Click();      // "Zamknij"
    void Form2_FormShow();
    void Form2_btn_CloseClick();
    void FormProgress_FormShow();
    void FormProgress_BtnOKClick();

    // ---- RS485, Modbus and user-register tabs; encoder test, Modbus
    // preview and user-register replies (rs485_tab.cpp, test_replies.cpp) --
    bool UserRegReadRequested = false;  // the user asked for the registers; cleared by block 1 of 106
    uint32_t ModbusFrameCount = 0;      // frames counted in the preview
    // The register values are typed and shown with the system's decimal
    // separator (DecimalSeparator above).

    void btn_SaveParamModbusClick();   // 222: rate and address
    void CheckBox_ModbusPrevClick();   // 216: the preview's mode
    void btn_DispUserRegiClick();      // the register view, preview on
    void btn_DispModbusRegClick();     // the frame view, preview on
    void btn_MbusPrevievClearClick();  // empties the frame view
    void StringGrid1SelectCell(int column, int row);
    void btn_ReadUserRegisterClick();     // 106 from the RS485 tab
    void btn_ReadUserRegClick();          // 106 from the tab "Program"
    void btn_saveUserRegClick();          // 235
    void SetUserReg(int registerNumber);  // 234: the button "R" + N

    // ---- program transfer (tab "Program") --------------------------------
    // The held program: what Save writes and the listing shows.
    proto::ProgramMemory ProgramBuffer{};
    uint32_t ProgramCount = 0;
    // The index last asked for (upload) or last received (read-back).
    uint32_t TransferIndex = 0;

    // Reads ProgramPath for the module chosen in ComboBoxModulNumer.
    enum LoadResult { kLoaded = 0, kNoProgram = 1, kTooLong = 2, kNoPath = 3 };
    int LoadProgram();
    void ComboBoxModulNumerChange();  // the user chose a module: reload
    void btn_ProgOpenClick();         // "Otwórz z pliku"
    void btn_SaveProgClick();         // "Zapisz do pliku"
    void btn_SendProgClick();         // "Wyslij program": upload
    void JvXPButton3Click();          // "Odczytaj program": read-back
    void btn_ProgStartClick();        // "Uruchom"
    void btn_StopProgClick();         // "Zatrzymaj"
    void btn_ProgPauseClick();        // "Wstrzymaj"
    void btn_EmergencyStopClick();    // "STOP" outside the tabs
    void btn_MlProgClick();           // "KQ-PROG": starts Pardex
    // The upload in progress, if any (also used by the automatic motion).
    const proto::Upload& ProgramUpload() const { return upload_; }
    // An upload or read-back waits for the controller.
    bool TransferRunning() const { return upload_.Open() || readBack_.Running(); }
    // The transfer clock while TransferRunning(): `elapsedMs` passed since the
    // previous tick. The wait counts from the first tick after the last
    // command, request or reply of the transfer, so it is never cut short;
    // kTransferTimeoutMs without one ends the transfer as failed.
    void TransferTick(int64_t elapsedMs);
    static constexpr int kTransferTimeoutMs = 3000;

    // ---- automatic motion function (tab "Funkcje", functions_tab.cpp) ------
    // "Programuj": checks the speed and the waits, asks, replaces the held
    // program with the back-and-forth program and uploads it.
    void btn_MotionFunctionSetClick();
    // "We. 0-10V": the speed is typed only while the analog input is off.
    void Edit_AF_AinClick();

    // ---- controller settings file (settings_file.cpp) ---------------------
    // Menu "Konfiguracja": the settings of the tabs "Konfiguracja" and
    // "RS485" into a settings file, and back into the controls.
    void Zapiszdopliku1Click();   // "Zapisz ustawienia do pliku"
    void Odczytajzpliku1Click();  // "Odczytaj ustawienia z pliku"
    // The work of the two without their dialogs: the path written (".tqv"
    // added by the rule), or nothing when the file could not be written
    // (the error shown, the file as before).
    std::optional<QString> SaveSettingsFile(const QString& chosen);
    // False, with the error shown and nothing changed, for a file that
    // cannot be read or holds none of the settings' sections.
    bool LoadSettingsFile(const QString& path);

    // ---- context help (context_help.cpp) -----------------------------------
    // The mouse moved over the free area of `control`, or the user chose an
    // entry of the list `control`: its hint in MemoHelp; a control without
    // that binding changes nothing.
    void HelpMouseMove(const QString& control);
    void HelpListClick(const QString& control);

private:
    void DesignFunctionsTab();
    // The typed speed and waits, clamped and written back; nothing (the
    // edit red, IDS_109 shown) when the text is no number.
    std::optional<float> AutoSpeedEntry();
    std::optional<int32_t> AutoWaitEntry(const char* edit);
    void ShowHelp(const QString& control, texts::HelpTrigger trigger);
    void ReadSettingsFile(const ini::IniFile& file);

    void InitProgramTab();
    // Starts the upload of the held program and shows its progress, the
    // bar at `barPosition` of `barMaximum` (-1: the count).
    void UploadHeldProgram(int barPosition = 0, int barMaximum = -1);
    void ShowHeldProgram(uint32_t shownCount);
    QString ProgramListing() const;

    enum class TransferFailure { NoController, ControllerLost, NoReply };
    // Ends the running upload or read-back as failed and says why.
    void FailTransfer(TransferFailure why);

    proto::Upload upload_;
    proto::ReadBack readBack_;
    bool readBackShown_ = false;     // the read-back's progress window is shown
    bool transferActivity_ = false;  // a command, request or reply since the last tick
    int64_t transferWaitedMs_ = 0;

    void ReadUserRegisters();
    void CountModbusFrame();
    void ShowModbusFrame(std::span<const uint8_t> frame);
    void ShowUserRegisters(const proto::UserRegisters& block);
    void ShowEncoderVerdict(int32_t pulses, uint8_t result);
    int64_t ExpectedEncoderPulses(proto::EncoderKind* kind) const;

    // LinkEvents
    void LinkDisconnected() override;
    void LinkConnected() override;
    void LinkReply(std::span<const uint8_t> reply) override;

    // Filled by the reply handling of the display, notices and program.
    void HandleDisplayReply(std::span<const uint8_t> reply);
    void HandleNoticeReply(std::span<const uint8_t> reply);
    void HandleProgramReply(std::span<const uint8_t> reply);
    void HandleTestReply(std::span<const uint8_t> reply);

    // Control tab: the designed state of its edits; the typed number of an
    // edit (normal colour first; red and IDS_109 when it is none).
    void DesignControlTab();
    std::optional<double> TypedNumber(Control& edit);
    void InvertOutput(uint8_t bit);
    void InvertInput(uint8_t bit);
    // ---- configuration tab, live display, notices (private) ---------------
    // The exact float behind a number edit of the configuration tab.
    struct ExactValue {
        QString written;  // the text the program last wrote into the edit
        float value;
    };
    std::optional<float> NumberEntry(const ConfigNumberField& field);
    std::optional<int32_t> IntegerEntry(const char* edit, int failText);
    std::optional<uint32_t> EncoderResolutionEntry();
    std::optional<int32_t> GainEntry();
    void EntryFailed(const char* control, int text);
    void SetNumberEdit(const ConfigNumberField& field, float value);
    void SetBarPosition(const char* bar, int position);
    void SelectEncoderOption(const char* option);
    void CheckOneOf(std::initializer_list<const char*> group, const char* option);
    void ApplyFirmwareGates();
    void HandleStatusReport(std::span<const uint8_t> reply, const QString& unit);
    void HandleSettingsReport(std::span<const uint8_t> reply);
    void HandleIdentityReport(std::span<const uint8_t> reply);
    QString Fixed(double value, int precision, int digits) const;
    QString Number(double value, int precision, int digits) const;
    QString General(double value, int precision, int digits) const;

    std::map<QString, ExactValue> exactValues_;
    proto::ConfigBlock lastSentBlock_;  // bytes 17 to 21 repeat it where not written

    // ---- language: designed captions and the captions the program writes
    // The designed captions in the form's language: all of them at start
    // (no `from`), on a switch from `from` those still showing their
    // designed text (texts::CaptionEntry::FollowsSwitch).
    void ApplyCaptions(Form& form, std::optional<texts::Language> from);
    // A main-window caption the program owns (the unit captions, the
    // encoder option the model renames): written in the current language,
    // and again in the other one when the language is switched.
    void WriteProgramCaption(const char* control, const QString& polish, const QString& english);
    // A unit caption: `polish` as the caller composed it; the English of
    // ours names the unit of index `unit` of ComboBox_Units.
    void WriteUnitCaption(const char* control, const QString& polish, int unit);
    void RewriteProgramCaptions();
    struct ProgramCaption {
        QString polish, english;
    };
    std::map<QString, ProgramCaption> programCaptions_;

    QString Ids(texts::Window window, int number) const;
    void ShowForm(texts::Window window);
    void Changed();

    ConfiguratorView* view_;
    Link link_;
};

}  // namespace tqv

// TQV's logic without widgets: the state of every control of the main
// window and the three small windows, every handler, and the link to the
// controller. A thin window renders the forms after each Changed() of its
// view (under QSignalBlocker) and forwards the user's own actions to the
// handlers below; timers come in as plain calls.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "hid/hid.h"
#include "tqv/core/controls.h"
#include "tqv/core/link.h"
#include "tqv/proto/commands.h"
#include "tqv/proto/program_transfer.h"
#include "tqv/texts/texts.h"

namespace tqv {

// Window geometry (client areas) and the status bar's panels.
inline constexpr QSize kMainClientSize{597, 678};
inline constexpr QSize kEncoderTestClientSize{541, 120};
inline constexpr QSize kAboutClientSize{483, 234};
inline constexpr QSize kProgressClientSize{307, 106};
inline constexpr std::array<int, 3> kStatusPanelWidths = {320, 120, 50};

// The about window's web address (placeholder until the project has one).
inline constexpr std::string_view kAboutWebAddress = "www.example.com/tqv";

enum class MessageIcon { Information, Warning, Error };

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
    // Show a small window modally; the model has run its show handler.
    virtual void ShowModal(texts::Window /*window*/) {}
    virtual void CloseWindow(texts::Window /*window*/) {}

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
    // Starts `program` (an absolute path) on its own, without a shell or
    // arguments; false when it could not be started.
    virtual bool StartDetached(const QString& /*program*/) { return false; }
};

// Which handling a reply code goes to.
enum class ReplyRoute {
    Ignored,  // not a reply TQV knows
    Display,  // 35, 86, 97, 99, 100: the main window's live display and settings
    Notice,   // 151..236: drive-state notices and confirmations of stored settings
    Program,  // 31, 103, 104, 230: the program transfer
    Test,     // 87, 90, 91, 106: Modbus preview, encoder test, user registers
};
ReplyRoute RouteOf(uint8_t code);

class Configurator : public QObject, private LinkEvents {
    Q_OBJECT
public:
    explicit Configurator(hid::Backend& backend, ConfiguratorView* view = nullptr, QObject* parent = nullptr);
    ~Configurator() override;

    void SetView(ConfiguratorView* view) { view_ = view; }

    // ---- state ---------------------------------------------------------
    Form Form1;         // main window (TForm1)
    Form FormProgress;  // progress of a program upload (TFormProgress)
    Form Form2;         // about (TForm2)
    Form Form3;         // encoder test (TForm3)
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
    void DataTimerTimer();         // every 200 ms while DataTimerEnabled()
    void SetupForModel();
    void siLangCombo1Change(int index);  // 0 Polski, 1 English
    void Oprogramie1Click();       // menu "Pomoc" > "O programie"
    void btn_EncoderTestClick();   // "Testuj": the encoder test window
    // One input report of the current controller (offset 0 the reply code).
    void HidDataReceived(std::span<const uint8_t> reply);
    // Every command goes out here; a command that does not fit the device's
    // report is not sent and noted in the status bar.
    SendResult Send(const proto::Command& command);

    // ---- small windows ---------------------------------------------------
    void Form3_FormShow();
    void Form3_btn_EncoderTestClick();  // "START"
    void Form3_JvXPButton1Click();      // "Zamknij"
    void Form2_FormShow();
    void Form2_btn_CloseClick();
    void FormProgress_FormShow();
    void FormProgress_BtnOKClick();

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

private:
    void InitProgramTab();
    // Starts the upload of the held program and shows its progress.
    void UploadHeldProgram();
    void ShowHeldProgram(uint32_t shownCount);
    QString ProgramListing() const;

    proto::Upload upload_;
    proto::ReadBack readBack_;

private:
    // LinkEvents
    void LinkDisconnected() override;
    void LinkConnected() override;
    void LinkReply(std::span<const uint8_t> reply) override;

    // Filled by the reply handling of the display, notices and program.
    void HandleDisplayReply(std::span<const uint8_t> reply);
    void HandleNoticeReply(std::span<const uint8_t> reply);
    void HandleProgramReply(std::span<const uint8_t> reply);
    void HandleTestReply(std::span<const uint8_t> reply);

    QString Ids(texts::Window window, int number) const;
    void ApplyCaptions(Form& form, bool translatedOnly);
    void ShowForm(texts::Window window);
    void Changed();

    ConfiguratorView* view_;
    Link link_;
};

}  // namespace tqv

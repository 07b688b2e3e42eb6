// Fenwoll's logic without widgets: device detection, the boot-mode switch,
// the firmware file and the block upload. The window shows `view` after each
// ViewChanged and forwards its buttons here.
#pragma once

#include "hid/hid.h"
#include "hid/tracker.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fenwoll {

// What a coloured field tells; the window chooses the colour of each.
enum class ColourRole {
    Plain,        // the log's ordinary text
    Alarm,        // no device; a failed upload
    DeviceFound,  // a device in normal mode
    BootActive,   // the bootloader answers
};

inline constexpr size_t kImageBufferSize = 2097152;
inline constexpr std::string_view kBootloaderName = "USB bootloader";

// Known models in normal mode, in the order they are tried.
inline constexpr std::array<std::string_view, 13> DeviceTable = {"RX740-A", "RX740-E", "RX740-T", "RX740-M", "PJ-WUHR",
                                                                 "KQA-TQV", "TQV962",  "PJ-KV4",  "PJ-VOH4", "PJ-RH4",
                                                                 "BQH7W",   "BQS71",   "BQEK71W"};

// Texts of the link display.
inline const QString kTextBootInactive = QStringLiteral("Tryb Boot nieaktywny");
inline const QString kTextBootActive = QStringLiteral("Tryb Boot aktywny");
inline const QString kTextDeviceFound = QStringLiteral("Znaleziono urzadzenie: ");
inline const QString kTextNoDevice = QStringLiteral("Brak urządzenia");
inline const QString kTextConnectionLost = QStringLiteral("Utracono połączenie z urządzeniem");
inline const QString kTextSendFailed = QStringLiteral("Błąd wysyłania danych do urządzenia");
inline const QString kTextNoReply = QStringLiteral("Urządzenie nie odpowiada");

// The log line for a matching device that this user may not open.
QString NoPermissionText(const std::string& product);

// How long an upload waits for the reply to a report it wrote.
inline constexpr int kReplyTimeoutMs = 3000;

// The module state shared by detection, reader and upload.
struct ModuleState {
    uint8_t LinkState = 0;                  // 0 none, 1 bootloader linked, 2 known device linked
    hid::Device* SelectedDevice = nullptr;  // owned by the updater's device tracker
    std::string MatchedDeviceName;
    uint8_t FileReady = 0;
    uint64_t FileSize = 0;
    uint32_t FileBlockCount = 0;
    uint32_t SendBlockCount = 0;
    std::vector<uint8_t> ImageBuffer = std::vector<uint8_t>(kImageBufferSize, 0);
    QString HexPath;
    QString BasePath;
};

// What the main window shows.
struct ViewState {
    QString statusText = kTextBootInactive;
    ColourRole statusColour = ColourRole::Alarm;
    bool ledOn = false;
    bool bootEnabled = false;
    bool startEnabled = false;
    bool openEnabled = true;
    bool closeEnabled = true;
    bool closeBoxRemoved = false;  // once an upload started; back only after a reply time-out
    QStringList memo;
    ColourRole memoColour = ColourRole::Plain;
    uint64_t memoRevision = 0;      // changes when lines are added or the memo is replaced
    uint64_t lastLineRevision = 0;  // changes when only the last line is rewritten in place
    int progressMax = 100;
    int progressValue = 0;
    QStringList deviceLabels;  // the last scan's device list
};

class Updater : public QObject {
    Q_OBJECT
public:
    explicit Updater(hid::Backend& backend, const QLocale& locale = QLocale());
    ~Updater() override;

    ModuleState state;
    ViewState view;

    // The scan after every change of the device list.
    void HidUpdateDeviceChange();
    // The reader: BeginOpenFile when the button is pressed, then OpenFile with
    // the chosen file (nothing more when the dialog is cancelled).
    void BeginOpenFile();
    void OpenFile(const QString& path);
    void SetBootMode();
    void StartUpdate();
    void DeviceData(hid::Device* device, uint8_t reportId, const QByteArray& data);

    bool TransferRunning() const { return transfer_ != Transfer::Idle; }
    // The reply clock while an upload runs: `elapsedMs` passed since the
    // previous tick. The wait for a reply counts from the first tick after the
    // report was written, so it is never cut short; a wait of kReplyTimeoutMs
    // ends the upload as failed.
    void Tick(int64_t elapsedMs);
    // The log lines before any operation.
    void AddStartupText();

signals:
    void ViewChanged();

private:
    enum class Transfer { Idle, Sending, Finishing };

    void ShowBootActive();
    void ShowDeviceFound();
    void ShowNoDevice();
    bool SendCommand(uint8_t command, std::span<const uint8_t> payload = {});
    bool SendBlock(const uint8_t* block, uint16_t index);
    void DeviceGone(hid::Device* device);
    void ReportNoPermission(const hid::Scan& scan);
    void EndTransfer(ColourRole colour, const std::optional<QString>& line);
    void SetMemo(QStringList lines);
    void AddLines(const QStringList& lines);
    void ReplaceLastLine(const QString& line);
    void AddRedLine(const QString& line);

    hid::Backend& backend_;
    QLocale locale_;
    hid::DeviceTracker tracker_;  // holds the open devices, the selected one among them
    Transfer transfer_ = Transfer::Idle;
    std::string transferPath_;
    bool writtenSinceTick_ = false;
    int64_t waitedMs_ = 0;  // for the reply to the last report written
    // Devices already named as not permitted, by path and product string.
    std::set<std::pair<std::string, std::string>> noPermissionShown_;
    bool imageLoaded_ = false;  // the buffer holds the last accepted file
};

}  // namespace fenwoll

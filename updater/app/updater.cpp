#include "updater.h"

#include "firmware_file.h"
#include "protocol.h"

#include "common/byte_order.h"

#include <algorithm>
#include <exception>

namespace fenwoll {

namespace {

// The two groups of the detection rule: a bootloader wins wherever it
// stands; otherwise the last known model in list order decides.
constexpr size_t kBootloaderGroup = 0, kKnownGroup = 1;

std::vector<hid::MatchGroup> DetectionRule() {
    hid::MatchGroup bootloader{{std::string(kBootloaderName)}, hid::Pick::First};
    hid::MatchGroup known{{DeviceTable.begin(), DeviceTable.end()}, hid::Pick::Last};
    return {bootloader, known};
}

}  // namespace

QString NoPermissionText(const std::string& product) {
    return QStringLiteral("Brak dostępu do urządzenia %1: zainstaluj regułę udev/70-motion-suite.rules (README)")
        .arg(QString::fromStdString(product));
}

Updater::Updater(hid::Backend& backend, const QLocale& locale)
    : backend_(backend), locale_(locale), tracker_(backend, DetectionRule()) {
    connect(&backend_, &hid::Backend::DevicesChanged, this, &Updater::HidUpdateDeviceChange);
    connect(&tracker_, &hid::DeviceTracker::InputReport, this, &Updater::DeviceData);
    connect(&tracker_, &hid::DeviceTracker::DeviceGone, this, &Updater::DeviceGone);
}

Updater::~Updater() { state.SelectedDevice = nullptr; }

void Updater::AddStartupText() {
    view.memoColour = ColourRole::Plain;
    AddLines({QStringLiteral("By przelaczyc urządzenie w tryb bootloadera nalezy wcisnac przycisk \"Tryb Boot\"."),
              QStringLiteral(" "),
              QStringLiteral("Jesli nie jest to możliwe tryb boot można wymusic ręcznie za pomocą klawiatury "
                             "urządzenia. By tego dokona należy:"),
              QStringLiteral(" "), QStringLiteral("1) Wyłączyc zasilanie urządzenia"),
              QStringLiteral("2) Wcisnąc i przytrzymac razem klawisze ESC i ENTER"),
              QStringLiteral("3) Trzymając wcisnięte klawisze włączy zasilanie urządzenia")});
    emit ViewChanged();
}

// ---- link display -------------------------------------------------------

void Updater::ShowBootActive() {
    view.statusText = kTextBootActive;
    view.statusColour = ColourRole::BootActive;
    view.ledOn = true;  // nothing switches it off again
    view.bootEnabled = false;
    // A rescan while blocks go out must not offer a second, interleaved upload.
    view.startEnabled = state.FileReady == 1 && !TransferRunning();
}

void Updater::ShowDeviceFound() {
    view.statusText = kTextDeviceFound + QString::fromStdString(state.MatchedDeviceName);
    view.statusColour = ColourRole::DeviceFound;
    view.bootEnabled = true;
    view.startEnabled = false;
}

void Updater::ShowNoDevice() {
    view.statusText = kTextNoDevice;
    view.statusColour = ColourRole::Alarm;
    view.bootEnabled = false;
    view.startEnabled = false;
}

// ---- detection ----------------------------------------------------------

void Updater::HidUpdateDeviceChange() {
    // Clear the selection before any device is closed.
    state.SelectedDevice = nullptr;
    view.deviceLabels.clear();
    try {
        const hid::Scan& scan = tracker_.Rescan();
        for (const hid::DeviceInfo& info : scan.devices)
            view.deviceLabels << QString::fromStdString(hid::DeviceLabel(info));
        ReportNoPermission(scan);
        ShowNoDevice();
        state.LinkState = 0;
        if (const hid::Match* chosen = scan.Selected()) {
            // The name stays that of the last known model up to the chosen device,
            // as a walk in list order that stops at a bootloader leaves it.
            for (size_t k = 0; k <= *scan.selected; ++k)
                if (scan.matches[k].group == kKnownGroup) state.MatchedDeviceName = scan.matches[k].info.product;
            // A device that does not open for reading and writing is no device.
            state.SelectedDevice = chosen->device;
            if (chosen->device) {
                const bool boot = chosen->group == kBootloaderGroup;
                state.LinkState = boot ? 1 : 2;
                if (boot)
                    ShowBootActive();
                else
                    ShowDeviceFound();
            }
        }
    } catch (const std::exception&) {
        // The display keeps the state reached so far.
    }
    if (TransferRunning() &&
        (state.LinkState != 1 || !state.SelectedDevice || state.SelectedDevice->Path() != transferPath_))
        EndTransfer(ColourRole::Alarm, kTextConnectionLost);
    emit ViewChanged();
}

// A matching device this user may not open looks like no device at all:
// say why, once for as long as it stays listed.
void Updater::ReportNoPermission(const hid::Scan& scan) {
    std::erase_if(noPermissionShown_, [&](const auto& shown) {
        return std::none_of(scan.devices.begin(), scan.devices.end(), [&](const hid::DeviceInfo& info) {
            return info.path == shown.first && info.product == shown.second;
        });
    });
    for (const hid::Match& m : scan.matches)
        if (m.error == hid::Error::NoPermission && noPermissionShown_.emplace(m.info.path, m.info.product).second)
            AddRedLine(NoPermissionText(m.info.product));
}

void Updater::DeviceGone(hid::Device* device) {
    if (device != state.SelectedDevice) return;
    state.SelectedDevice = nullptr;
    if (TransferRunning()) EndTransfer(ColourRole::Alarm, kTextConnectionLost);
    // The tracker drops the dead handle: look again at what is listed now
    // (from the event loop, not inside the device's own signal).
    QMetaObject::invokeMethod(this, &Updater::HidUpdateDeviceChange, Qt::QueuedConnection);
    emit ViewChanged();
}

// ---- output reports -----------------------------------------------------

bool Updater::SendCommand(uint8_t command, std::span<const uint8_t> payload) {
    if (state.LinkState == 0 || !state.SelectedDevice) return false;
    const size_t length = state.SelectedDevice->OutputReportLength();
    const auto report = BuildReport(command, payload, length);
    if (!report) return false;
    if (!state.SelectedDevice->Write(*report).ok()) return false;
    writtenSinceTick_ = true;
    return true;
}

bool Updater::SendBlock(const uint8_t* block, uint16_t index) {
    const auto payload = BlockPayload(block, index);
    return SendCommand(CmdBlock, payload);
}

void Updater::SetBootMode() {
    if (state.LinkState != 2) return;
    SendCommand(CmdEnterBoot);
}

// ---- firmware file ------------------------------------------------------

void Updater::BeginOpenFile() {
    view.memoColour = ColourRole::Plain;
    state.FileReady = 0;
    emit ViewChanged();
}

void Updater::OpenFile(const QString& path) {
    if (TransferRunning()) return;
    state.FileReady = 0;
    imageLoaded_ = false;
    const ReadOutcome out = ReadFirmwareFile(path, state.ImageBuffer, state.LinkState == 1, locale_);
    if (out.fileSizeRead) state.FileSize = out.fileSize;
    AddLines(out.lines);
    view.memoColour = out.red ? ColourRole::Alarm : ColourRole::Plain;
    if (out.result != ReadResult::Ok) {
        view.startEnabled = false;
        emit ViewChanged();
        return;
    }
    state.FileBlockCount = out.fileBlockCount;
    state.SendBlockCount = out.sendBlockCount;
    view.progressValue = 0;
    view.progressMax = static_cast<int>(state.FileBlockCount);
    state.FileReady = 1;
    imageLoaded_ = true;
    if (state.LinkState == 1) view.startEnabled = true;
    emit ViewChanged();
}

// ---- upload -------------------------------------------------------------

void Updater::StartUpdate() {
    if (TransferRunning() || !imageLoaded_ || state.LinkState != 1 || !state.SelectedDevice) return;
    transfer_ = Transfer::Sending;
    transferPath_ = state.SelectedDevice->Path();
    view.progressValue = 0;
    const bool sent = SendBlock(state.ImageBuffer.data(), 0);
    view.startEnabled = false;
    view.openEnabled = false;
    view.memoColour = ColourRole::Plain;
    SetMemo({QStringLiteral("Czekaj...")});
    view.closeBoxRemoved = true;
    view.closeEnabled = false;
    if (!sent) EndTransfer(ColourRole::Alarm, kTextSendFailed);
    emit ViewChanged();
}

void Updater::Tick(int64_t elapsedMs) {
    if (!TransferRunning()) return;
    if (writtenSinceTick_) {
        writtenSinceTick_ = false;
        waitedMs_ = 0;
        return;
    }
    waitedMs_ += elapsedMs;
    if (waitedMs_ < kReplyTimeoutMs) return;
    EndTransfer(ColourRole::Alarm, kTextNoReply);
    // Nothing holds the window any more: its close box comes back.
    view.closeBoxRemoved = false;
    emit ViewChanged();
}

void Updater::EndTransfer(ColourRole colour, const std::optional<QString>& line) {
    transfer_ = Transfer::Idle;
    view.memoColour = colour;
    view.openEnabled = true;
    view.closeEnabled = true;
    view.progressValue = 0;
    if (line) AddLines({*line});
}

void Updater::DeviceData(hid::Device* device, uint8_t /*reportId*/, const QByteArray& data) {
    // Replies count only from the linked bootloader while an upload runs.
    if (device != state.SelectedDevice || !TransferRunning() || state.LinkState != 1 || data.isEmpty()) return;
    const auto* d = reinterpret_cast<const uint8_t*>(data.constData());
    switch (d[0]) {
    case RspBlockAck: {
        if (data.size() < 3) return;
        const auto next = static_cast<uint16_t>(byte_order::LoadU16Be(d + 1) + 1);
        if (next >= state.SendBlockCount) {
            transfer_ = Transfer::Finishing;
            if (!SendCommand(CmdFinish)) EndTransfer(ColourRole::Alarm, kTextSendFailed);
            break;
        }
        transfer_ = Transfer::Sending;
        if (!SendBlock(state.ImageBuffer.data() + size_t{next} * kBlockSize, next)) {
            EndTransfer(ColourRole::Alarm, kTextSendFailed);
            break;
        }
        view.progressValue = std::min(view.progressValue + 1, view.progressMax);
        ReplaceLastLine(ProgressLine(next, static_cast<uint32_t>(view.progressValue), state.FileBlockCount));
        break;
    }
    case RspFinished:
        EndTransfer(ColourRole::Plain, QStringLiteral("Aktualizacja zakończona"));
        break;
    case RspError:
        if (data.size() < 2) return;
        EndTransfer(ColourRole::Alarm, ErrorText(d[1]));
        break;
    default:
        return;
    }
    emit ViewChanged();
}

// ---- log ----------------------------------------------------------------

void Updater::SetMemo(QStringList lines) {
    view.memo = std::move(lines);
    ++view.memoRevision;
}

void Updater::AddLines(const QStringList& lines) {
    view.memo << lines;
    ++view.memoRevision;
}

void Updater::ReplaceLastLine(const QString& line) {
    if (view.memo.isEmpty()) {
        AddLines({line});
        return;
    }
    // The line's text moves every kilobyte and every percent, not with every
    // block: the window redraws only a changed text.
    if (view.memo.last() == line) return;
    view.memo.last() = line;
    ++view.lastLineRevision;
}

// The log has one colour: a red line turns it all red, except while an
// upload runs, when the line goes above the progress line.
void Updater::AddRedLine(const QString& line) {
    if (!TransferRunning() || view.memo.isEmpty()) {
        view.memoColour = ColourRole::Alarm;
        AddLines({line});
        return;
    }
    view.memo.insert(view.memo.size() - 1, line);
    ++view.memoRevision;
}

}  // namespace fenwoll

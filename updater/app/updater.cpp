#include "updater.h"

#include "firmware_file.h"
#include "protocol.h"

#include <algorithm>
#include <exception>

namespace fenwoll {

Updater::Updater(hid::Backend& backend, const QLocale& locale) : backend_(backend), locale_(locale) {
  connect(&backend_, &hid::Backend::DevicesChanged, this, &Updater::HidUpdateDeviceChange);
}

Updater::~Updater() {
  state.SelectedDevice = nullptr;
  open_.reset();
}

void Updater::AddStartupText() {
  view.memoColour = kColourBlack;
  AddLines({QStringLiteral("By przelaczyc urządzenie w tryb bootloadera nalezy wcisnac przycisk \"Tryb Boot\"."),
            QStringLiteral(" "),
            QStringLiteral("Jesli nie jest to możliwe tryb boot można wymusic ręcznie za pomocą klawiatury "
                           "urządzenia. By tego dokona należy:"),
            QStringLiteral(" "),
            QStringLiteral("1) Wyłączyc zasilanie urządzenia"),
            QStringLiteral("2) Wcisnąc i przytrzymac razem klawisze ESC i ENTER"),
            QStringLiteral("3) Trzymając wcisnięte klawisze włączy zasilanie urządzenia")});
  emit ViewChanged();
}

// ---- link display -------------------------------------------------------

void Updater::ShowBootActive() {
  view.statusText = kTextBootActive;
  view.statusColour = kColourGreen;
  view.ledOn = true;  // nothing switches it off again
  view.bootEnabled = false;
  // A rescan while blocks go out must not offer a second, interleaved upload.
  view.startEnabled = state.FileReady == 1 && !TransferRunning();
}

void Updater::ShowDeviceFound() {
  view.statusText = kTextDeviceFound + QString::fromStdString(state.MatchedDeviceName);
  view.statusColour = kColourBlue;
  view.bootEnabled = true;
  view.startEnabled = false;
}

void Updater::ShowNoDevice() {
  view.statusText = kTextNoDevice;
  view.statusColour = kColourRed;
  view.bootEnabled = false;
  view.startEnabled = false;
}

// ---- detection ----------------------------------------------------------

std::unique_ptr<hid::Device> Updater::OpenDevice(const std::string& path,
                                                 std::unique_ptr<hid::Device>& previous) {
  // The device linked before keeps its handle, so no report in flight is lost.
  if (previous && previous->Path() == path) return std::move(previous);
  std::unique_ptr<hid::Device> device = backend_.Open(path);
  if (device) {
    hid::Device* raw = device.get();
    connect(raw, &hid::Device::InputReport, this,
            [this, raw](quint8 id, const QByteArray& data) { DeviceData(raw, id, data); });
    connect(raw, &hid::Device::Gone, this, [this, raw] { DeviceGone(raw); });
  }
  return device;
}

void Updater::Select(std::unique_ptr<hid::Device> device) {
  state.SelectedDevice = nullptr;
  open_ = std::move(device);
  state.SelectedDevice = open_.get();
}

void Updater::HidUpdateDeviceChange() {
  // Clear the selection before any device is closed.
  state.SelectedDevice = nullptr;
  std::unique_ptr<hid::Device> previous = std::move(open_);
  view.deviceLabels.clear();
  try {
    const std::vector<hid::DeviceInfo> devices = backend_.Enumerate();
    std::vector<std::string> labels;
    for (const hid::DeviceInfo& info : devices) {
      labels.push_back(hid::DeviceLabel(info));
      view.deviceLabels << QString::fromStdString(labels.back());
      ShowNoDevice();
      state.LinkState = 0;
    }
    if (devices.empty()) {
      ShowNoDevice();
      state.LinkState = 0;
    }
    // Opens the item's device; linked in `linkedState` when it opens for
    // reading and writing, else no device.
    auto link = [&](size_t j, uint8_t linkedState) {
      Select(OpenDevice(devices[j].path, previous));
      state.LinkState = open_ ? linkedState : 0;
      if (!open_)
        ShowNoDevice();
      else if (linkedState == 1)
        ShowBootActive();
      else
        ShowDeviceFound();
    };
    for (size_t j = 0; j < devices.size(); ++j) {
      if (labels[j] == kBootloaderName) {
        link(j, 1);
        break;  // the bootloader wins wherever it stands
      }
      const auto match = std::find(DeviceTable.begin(), DeviceTable.end(), labels[j]);
      if (match == DeviceTable.end()) continue;
      state.MatchedDeviceName = std::string(*match);
      link(j, 2);  // a later known device replaces this one
    }
  } catch (const std::exception&) {
    // The display keeps the state reached so far.
  }
  previous.reset();
  if (TransferRunning() && (state.LinkState != 1 || !open_ || open_->Path() != transferPath_))
    EndTransfer(kColourRed, kTextConnectionLost);
  emit ViewChanged();
}

void Updater::DeviceGone(hid::Device* device) {
  if (device != state.SelectedDevice) return;
  state.SelectedDevice = nullptr;
  if (TransferRunning()) EndTransfer(kColourRed, kTextConnectionLost);
  // The handle is dead: look again at what is listed now (from the event
  // loop, not inside the device's own signal).
  if (open_.get() == device) open_.release()->deleteLater();
  QMetaObject::invokeMethod(this, &Updater::HidUpdateDeviceChange, Qt::QueuedConnection);
  emit ViewChanged();
}

// ---- output reports -----------------------------------------------------

bool Updater::SendCommand(uint8_t command, std::span<const uint8_t> payload) {
  if (state.LinkState == 0 || !state.SelectedDevice) return false;
  const size_t length = state.SelectedDevice->OutputReportLength();
  const auto report = BuildReport(command, payload, length);
  if (!report) return false;
  return state.SelectedDevice->Write(*report) == static_cast<long>(length);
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
  view.memoColour = kColourBlack;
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
  view.memoColour = out.red ? kColourRed : kColourBlack;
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
  view.memoColour = kColourBlack;
  SetMemo({QStringLiteral("Czekaj...")});
  view.closeBoxRemoved = true;
  view.closeEnabled = false;
  if (!sent) EndTransfer(kColourRed, kTextSendFailed);
  emit ViewChanged();
}

void Updater::EndTransfer(uint32_t colour, const std::optional<QString>& line) {
  transfer_ = Transfer::Idle;
  view.memoColour = colour;
  view.openEnabled = true;
  view.closeEnabled = true;
  view.progressValue = 0;
  if (line) AddLines({*line});
}

void Updater::DeviceData(hid::Device* device, uint8_t /*reportId*/, const QByteArray& data) {
  // Replies count only from the linked bootloader while an upload runs.
  if (device != state.SelectedDevice || !TransferRunning() || state.LinkState != 1 || data.isEmpty())
    return;
  const auto* d = reinterpret_cast<const uint8_t*>(data.constData());
  switch (d[0]) {
    case RspBlockAck: {
      if (data.size() < 3) return;
      const auto next = static_cast<uint16_t>((d[1] << 8 | d[2]) + 1);
      if (next >= state.SendBlockCount) {
        transfer_ = Transfer::Finishing;
        if (!SendCommand(CmdFinish)) EndTransfer(kColourRed, kTextSendFailed);
        break;
      }
      transfer_ = Transfer::Sending;
      if (!SendBlock(state.ImageBuffer.data() + size_t{next} * kBlockSize, next)) {
        EndTransfer(kColourRed, kTextSendFailed);
        break;
      }
      view.progressValue = std::min(view.progressValue + 1, view.progressMax);
      ReplaceLastLine(ProgressLine(next, static_cast<uint32_t>(view.progressValue), state.FileBlockCount));
      break;
    }
    case RspFinished:
      EndTransfer(kColourBlack, QStringLiteral("Aktualizacja zakończona"));
      break;
    case RspError:
      if (data.size() < 2) return;
      EndTransfer(kColourRed, ErrorText(d[1]));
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
  if (view.memo.isEmpty())
    view.memo << line;
  else
    view.memo.last() = line;
  ++view.memoRevision;
}

}  // namespace fenwoll

// The tab "RS485" (Modbus address and rate, the preview of the frames the
// controller sees, the user-register table) and the user-register group of
// the tab "Program".
#include "tqv/core/rs485_tab.h"

#include <QLocale>

#include <cmath>

#include "common/numtext.h"
#include "qtcore/utf8.h"
#include "tqv/proto/commands.h"
#include "tqv/proto/test_results.h"

namespace tqv {

namespace {

using texts::Window;

constexpr int kRateCount = 5;      // 9600 to 115200
constexpr int kAddressCount = 32;  // 1 to 32

}  // namespace

void Rs485Tab::btn_SaveParamModbusClick() {
    const int rate = Form1[F1::ComboBox_MBusRate].index;
    const int address = Form1[F1::ComboBox_ModbusAdr].index;
    // Without a rate it would go out as 255, without an address as 0 (the
    // broadcast address): either may cut the controller off its bus.
    if (rate < 0 || rate >= kRateCount || address < 0 || address >= kAddressCount) {
        if (View())
            View()->ShowMessage(MessageIcon::Warning, Ids(Window::Main, 110),
                                suite::ToQString(texts::kModbusChoiceMissing.Text(Form1.language)));
        return;
    }
    Send(proto::SaveRs485Parameters(rate, static_cast<uint8_t>(address + 1)));
}

void Rs485Tab::CheckBox_ModbusPrevClick() {
    using proto::PreviewMode;
    PreviewMode mode = PreviewMode::Off;
    if (Form1[F1::CheckBox_ModbusPrev].checked)
        mode = Form1[F1::UserRegisters].visible ? PreviewMode::FramesWithRegisters : PreviewMode::Frames;
    Send(proto::ModbusPreview(mode));
}

void Rs485Tab::btn_DispUserRegiClick() {
    Form1[F1::UserRegisters].visible = true;
    Form1[F1::btn_DispModbusReg].visible = true;
    Form1[F1::btn_DispUserRegi].visible = false;
    Form1[F1::CheckBox_ModbusPrev].checked = true;  // no click of its own
    CheckBox_ModbusPrevClick();
    Changed();
}

void Rs485Tab::btn_DispModbusRegClick() {
    Form1[F1::UserRegisters].visible = false;
    Form1[F1::btn_DispModbusReg].visible = false;
    Form1[F1::btn_DispUserRegi].visible = true;
    Form1[F1::CheckBox_ModbusPrev].checked = true;
    CheckBox_ModbusPrevClick();
    Changed();
}

void Rs485Tab::btn_MbusPrevievClearClick() {
    // The counter's text stays until the next frame is counted.
    Form1[F1::MemoMbusTrans].ClearLines();
    ModbusFrameCount = 0;
    Changed();
}

void Rs485Tab::StringGrid1SelectCell(int column, int row) {
    // The header row and column hold no pair.
    if (column < 1 || column > 5 || row < 1 || row > 5) return;
    const proto::GridCell cell{column, row};
    Form1[F1::LabelSelectUserReg].text = QString::fromStdString(proto::PairText(cell));
    const auto& cells = Form1[F1::StringGrid1].cells;
    const auto it = cells.find({column, row});
    Form1[F1::Label_REGVAL].text = it == cells.end() ? QString() : it->second;
    Changed();
}

void Rs485Tab::ReadUserRegisters() {
    Send(proto::UserRegistersRequest());
    UserRegReadRequested = true;
}

void Rs485Tab::btn_ReadUserRegisterClick() { ReadUserRegisters(); }

void Rs485Tab::btn_ReadUserRegClick() { ReadUserRegisters(); }

void Rs485Tab::btn_saveUserRegClick() { Send(proto::SaveUserRegisters()); }

void Rs485Tab::SetUserReg(int registerNumber) {
    const std::optional<F1> id = UserRegisterEdit(registerNumber);
    if (!id) return;
    Control& edit = Form1[*id];
    edit.colour = kColourWindow;
    // The system's separator only, no range: a value beyond float32 would go
    // out as an infinity, so it is "not a number" like any other bad text.
    const std::string typed = edit.text.toStdString();
    const std::optional<double> parsed = numtext::ParseUserFloat(typed, context_.DecimalSeparator);
    const float value = parsed ? static_cast<float>(*parsed) : 0.0f;
    const std::optional<proto::Command> command =
        parsed && std::isfinite(value) ? proto::SetUserRegister(registerNumber, value) : std::nullopt;
    if (!command) {
        edit.colour = kColourRed;
        Changed();
        if (View()) View()->ShowMessage(MessageIcon::Warning, Ids(Window::Main, 110), Ids(Window::Main, 122));
        return;
    }
    Changed();
    Send(*command);
}

}  // namespace tqv

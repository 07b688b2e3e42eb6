// The tabs "RS485" (Modbus address and rate, the preview of the frames the
// controller sees, the user-register table) with the user-register group of
// the tab "Program", and the replies of the encoder test, the Modbus
// preview and the user registers (87, 90, 91, 106).
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <span>

#include "tqv/core/tab_context.h"
#include "tqv/proto/replies.h"
#include "tqv/proto/test_results.h"

namespace tqv {

// The edits of the user registers 50 to 96, one per pair of registers (the
// pair 98 has none).
inline constexpr F1 kUserRegisterEdits[] = {
    F1::editR50, F1::editR52, F1::editR54, F1::editR56, F1::editR58, F1::editR60, F1::editR62, F1::editR64,
    F1::editR66, F1::editR68, F1::editR70, F1::editR72, F1::editR74, F1::editR76, F1::editR78, F1::editR80,
    F1::editR82, F1::editR84, F1::editR86, F1::editR88, F1::editR90, F1::editR92, F1::editR94, F1::editR96};

// The edit of the user register pair starting at `registerNumber`; nothing
// for a number without one.
constexpr std::optional<F1> UserRegisterEdit(int registerNumber) {
    const int i = (registerNumber - proto::kFirstUserRegister) / 2;
    if (registerNumber < proto::kFirstUserRegister || registerNumber % 2 != 0 ||
        i >= static_cast<int>(std::size(kUserRegisterEdits)))
        return std::nullopt;
    return kUserRegisterEdits[i];
}

class Rs485Tab : TabBase {
public:
    explicit Rs485Tab(TabContext& context) : TabBase(context) {}

    bool UserRegReadRequested = false;  // the user asked for the registers; cleared by block 1 of 106
    uint32_t ModbusFrameCount = 0;      // frames counted in the preview
    // The register values are typed and shown with the context's decimal
    // separator.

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

    // 87, 90, 91, 106.
    void HandleTestReply(std::span<const uint8_t> reply);

private:
    void ReadUserRegisters();
    void CountModbusFrame();
    void ShowModbusFrame(std::span<const uint8_t> frame);
    void ShowUserRegisters(const proto::UserRegisters& block);
    void ShowEncoderVerdict(int32_t pulses, uint8_t result);
    int64_t ExpectedEncoderPulses(proto::EncoderKind* kind) const;
};

}  // namespace tqv

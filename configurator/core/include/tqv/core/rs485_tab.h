// The tabs "RS485" (Modbus address and rate, the preview of the frames the
// controller sees, the user-register table) with the user-register group of
// the tab "Program", and the replies of the encoder test, the Modbus
// preview and the user registers (87, 90, 91, 106).
#pragma once

#include <cstdint>
#include <span>

#include "tqv/core/tab_context.h"
#include "tqv/proto/replies.h"
#include "tqv/proto/test_results.h"

namespace tqv {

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

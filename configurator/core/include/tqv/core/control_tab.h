// The control tab ("Sterowanie"): the drive by hand, typed speeds,
// positions and moves, the motion parameters, the outputs and simulated
// inputs, the motion-profile picture; and the factory settings of the
// configuration tab.
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

#include "tqv/core/tab_context.h"
#include "tqv/core/written_numbers.h"

namespace tqv {

// The control tab's fields that switch the motion-profile picture when
// clicked, with the picture of `ImageList_VProfile` each shows.
struct ProfileField {
    F1 edit;
    int picture;
};
inline constexpr ProfileField kProfileFields[] = {
    {F1::Edit_Vdest, 1}, {F1::Edit_Vdest2, 1}, {F1::Edit_SetVmax, 1}, {F1::Edit_SetAcc, 2},
    {F1::Edit_Xdest, 3}, {F1::Edit_Xdest2, 3}, {F1::Edit_Xmove1, 3},  {F1::Edit_Xmove2, 3},
};

class ControlTab : TabBase {
public:
    explicit ControlTab(TabContext& context) : TabBase(context) {}

    // The designed state of the tab's edits (once, at construction of the model).
    void DesignControlTab();

    // Written by the status reply: the inputs (bit 0 RUN, 1 STOP, 2 IN1,
    // 3 IN2, 4 HOME1, 5 HOME2) and outputs (bit 0 OUT1, bit 1 OUT2) last
    // reported; 0 before any status.
    uint8_t StatusInputBits = 0;
    uint8_t StatusOutputBits = 0;

    // The typed number of `edit` clamped to [minimum, maximum], written back
    // in the general format (5 digits) and sent as the float of the
    // command `build` makes. Text that is no number turns the edit red,
    // shows IDS_109 and sends nothing (false).
    bool SetParam(F1 edit, proto::Command (*build)(float), double maximum, double minimum);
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
    // A settings report: "Parametry ruchu" show the maximum speed and
    // acceleration the controller holds, within this tab's own range, and
    // "Ustaw" sends exactly those until the user types into an edit.
    void ShowMotionParameters(float maxSpeed, float acceleration);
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
    void ProfileFieldClick(F1 edit);

private:
    void InvertOutput(uint8_t bit);
    void InvertInput(uint8_t bit);

    WrittenNumbers motionParameters_;  // behind Edit_SetVmax and Edit_SetAcc
};

}  // namespace tqv

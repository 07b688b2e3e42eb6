// The ready-made back-and-forth program of the tab "Funkcje": the drive runs
// towards Home2, stops, waits, runs back towards Home1, stops, waits and
// starts again. Built as program commands without the compiler, in the
// layouts the compiler's encoders give the same commands (label and jump
// indexes being positions in the program); only the return-leg source
// `AnalogInReturnLeg` is never written by the compiler.
#pragma once

#include <cstdint>
#include <vector>

#include "compiler/program_record.h"

namespace tqv::proto {

// Every maker starts from ten zero bytes.
compiler::ProgramCommand MakeCmdMotorEnable();
compiler::ProgramCommand MakeCmdSetVdest(float speed);                   // source Literal
compiler::ProgramCommand MakeCmdSetVdestAin(compiler::ParamSource leg);  // AnalogIn or AnalogInReturnLeg
compiler::ProgramCommand MakeCmdStop();
compiler::ProgramCommand MakeCmdLabel(uint32_t index);  // the label's own position
compiler::ProgramCommand MakeCmdJump(uint32_t target);
compiler::ProgramCommand MakeCmdWaitInput(uint8_t input, uint8_t state);
compiler::ProgramCommand MakeCmdWaitTime(int32_t milliseconds);  // source Literal
compiler::ProgramCommand MakeCmdJumpInput(uint32_t target, uint8_t input, uint8_t state);

// Inputs as the program language numbers them, and their states.
inline constexpr uint8_t kInputHome1 = 3, kInputHome2 = 4;
inline constexpr uint8_t kInputOn = 1, kInputOff = 2;

// The ranges the tab clamps its numbers to.
inline constexpr double kAutoSpeedMin = 0.001, kAutoSpeedMax = 1000;
inline constexpr int32_t kAutoWaitMin = 0, kAutoWaitMax = 1'000'000;
// How often the analog program takes the speed again while it runs.
inline constexpr int32_t kAnalogSpeedPeriodMs = 20;

struct AutoMotion {
    float speed = 1;      // turns per second, both ways (not used with the analog input)
    int32_t wait1 = 0;    // ms at Home2
    int32_t wait2 = 0;    // ms at Home1
    bool analog = false;  // the speed from the 0-10 V input
};

// The program: 11 commands with a fixed speed, 14 with the analog input.
std::vector<compiler::ProgramCommand> AutoMotionProgram(const AutoMotion& settings);

}  // namespace tqv::proto

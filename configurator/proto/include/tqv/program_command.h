// One stored command of the controller's program: bytes 1 to 10 of a
// ProgramRecord (opcode, then the nine operand bytes), without the module
// address.
#pragma once

#include <array>
#include <cstdint>

#include "compiler/program_record.h"

// TEMPORARY until program_record.h provides it: drop this alias as soon as
// compiler/program_record.h defines compiler::ProgramCommand itself.
namespace compiler {
using ProgramCommand = std::array<uint8_t, 10>;
}  // namespace compiler

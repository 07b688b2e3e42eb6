// Command encoders: each allocates its record, tests its operands and writes
// the operand bytes 2..10.
#include "compiler/comp.h"

// Commands without operands: the record holds only module and opcode.
uint8_t CComp::EncodeMotorEnable(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeMotorDisable(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeBrake(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeStop(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeEnd(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeReturn(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeResetX(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

// Encoders with operands are not written yet.
uint8_t CComp::EncodeCfgDriver(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeSetVmin(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeSetVmax(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeSetAmax(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeSetVdest(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeSetXdest(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeGoHome(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeSetOut(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeSetVal(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeIncVal(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeDecVal(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeLabel(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeJump(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeJumpInput(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeJumpVal(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeWaitTime(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeWaitMsg(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeWaitInput(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeSendMsg(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeJumpNotVal(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeInterrupt(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeCfgPower(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeJumpMsg(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeSetXmove(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeIntEnable(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeIntDisable(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeWriteMCoil(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeWriteMReg1(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}

uint8_t CComp::EncodeWriteMReg2(SCommadn& cmd, uint8_t opcode) {
    return AllocRecord(cmd, opcode) ? code::Encoded : code::BadModule;
}


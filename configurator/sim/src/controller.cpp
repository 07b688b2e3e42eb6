/*
 * Plays the controller's side of the HID exchange. An output report is checked, logged and
 * dispatched on its command code, which changes the state, draws replies, or both. Replies are
 * encoded in Answer, given their length in SendReply and handed to the backend as input reports.
 * State lasts between reports, so order matters: UploadStart has to come before UploadCommand, and
 * ReadBackStart rewinds the index that ReadBackNext advances. TqvSim attaches one such model to a
 * device and finds it again by path.
 */
#include "tqv/sim/controller.h"

#include <algorithm>
#include <memory>

#include "tqv/proto/bytes.h"
#include "tqv/proto/commands.h"
#include "tqv/proto/config_block.h"

namespace tqv::sim {

using proto::Cmd;
using proto::ReplyCode;

// Serves both as the initial settings and as the target of RestoreFactorySettings. Fields not
// assigned keep their value-initialised defaults; the firmware version is among them, since
// SettingsRequest fills it in from the state.
proto::SettingsReport ControllerState::FactorySettings() {
    proto::SettingsReport s{};
    s.minSpeed = 0.1f;
    s.maxSpeed = 5.0f;
    s.maxAcceleration = 10.0f;
    s.encoderResolution = 1000;
    s.encoderMode = 0;
    s.microstepCode = 16;
    s.motorCurrent = 50;
    s.reducedCurrent = 0;
    s.modbusAddress = 1;
    s.baudRateIndex = 3;
    s.motorResolutionIndex = 2;
    s.analogAt10V = 10.0f;
    s.scalingCoefficient = 1.0f;
    s.positionGain = 10;
    return s;
}

// A cut takes precedence over padding and can only shorten. Padding can only lengthen: the single
// byte {220} becomes 64 bytes, or 300 with padRepliesTo = 300, and a reply already longer than the
// target stays whole.
void Controller::SendReply(hid::sim::SimBackend& sim, const std::string& path, std::vector<uint8_t> reply) const {
    if (faults_.cutRepliesTo)
        reply.resize(std::min(reply.size(), *faults_.cutRepliesTo));
    else
        reply.resize(std::max(reply.size(), faults_.padRepliesTo.value_or(kInputLength)), 0);
    sim.SendInput(path, kReportId, std::move(reply));
}

void Controller::Answer(hid::sim::SimBackend& sim, const std::string& path, const proto::Reply& reply) const {
    std::vector<uint8_t> bytes = proto::EncodeReply(reply);
    // The fill has to reach kInputLength here, because SendReply would pad a shorter reply with
    // zeros and so put a terminator back behind the text.
    if (faults_.identityWithoutZero && std::holds_alternative<proto::IdentityReport>(reply)) {
        // The text fills the report up to its last byte.
        bytes.pop_back();
        while (bytes.size() < kInputLength) bytes.push_back('x');
    }
    SendReply(sim, path, std::move(bytes));
    // Goes straight to SendReply, so the extra reply gets the same length treatment but does not
    // draw another extra one.
    if (faults_.unknownCode) SendReply(sim, path, {*faults_.unknownCode});
}

void Controller::Received(hid::sim::SimBackend& sim, const std::string& path, std::span<const uint8_t> report) {
    // The id and a command code are the least a report needs; anything less, or another id, is not
    // even logged.
    if (report.size() < 2 || report[0] != kReportId) return;
    const auto c = report.subspan(1);  // offset 0 = command code
    // Logged before the length check and the silent fault, so tests can also see commands that
    // drew no answer.
    received.emplace_back(c.begin(), c.end());
    const std::optional<size_t> length = proto::CommandLength(c[0]);
    // Longer input is accepted because reports arrive padded to the device's output length. The
    // cases below index c without checks of their own, so CommandLength has to cover the highest
    // offset each of them reads.
    if (!length || c.size() < *length || faults_.silent) return;

    ControllerState& s = state;
    auto answer = [&](const proto::Reply& reply) { Answer(sim, path, reply); };
    auto confirm = [&](ReplyCode code) { answer(proto::Confirmation{code}); };
    // Decoded for whatever command arrives, hence the size guard: a one-byte command passes the
    // length check but has no bytes 1 to 4. Only the three motion commands use the result.
    const float value = c.size() >= 5 ? proto::GetF32(&c[1]) : 0.0f;

    switch (static_cast<Cmd>(c[0])) {
    case Cmd::ProgramStateRequest:
        answer(proto::ProgramState{s.programState});
        break;
    case Cmd::StatusRequest:
        answer(s.status);
        break;
    case Cmd::SettingsRequest: {
        // Works on a copy, so state.firmwareVersion remains the one source for both this reply and
        // the identity.
        proto::SettingsReport settings = s.settings;
        settings.firmwareVersion = s.firmwareVersion;
        answer(settings);
        break;
    }
    case Cmd::IdentityRequest:
        answer(proto::IdentityReport{s.firmwareVersion, s.firmwareInfo});
        break;
    case Cmd::ReadBackStart:
        s.readBackIndex = 0;
        answer(proto::ProgramLength{static_cast<uint16_t>(s.program.size())});
        break;
    case Cmd::ReadBackNext: {
        const uint16_t index = s.readBackIndex;
        // With two commands stored, indices 0 and 1 return them, 2 returns an empty record as the
        // end mark, and 3 gets no reply. Leaving before the increment keeps the index in place, so
        // later requests stay unanswered until ReadBackStart.
        if (index > s.program.size() || (faults_.readBackStopsAt && index >= *faults_.readBackStopsAt)) break;
        answer(proto::ReadBackCommand{index, index < s.program.size() ? s.program[index] : compiler::ProgramCommand{}});
        ++s.readBackIndex;
        break;
    }
    case Cmd::UserRegistersRequest:
        for (bool second : {false, true}) {
            proto::UserRegisters block{};
            block.secondBlock = second;
            // The 25 pairs go out as 15 and 10: the first block carries registers 50 to 78, the
            // second 80 to 98.
            const size_t first = second ? 15 : 0, count = second ? 10 : 15;
            std::copy_n(s.registers.begin() + static_cast<std::ptrdiff_t>(first), count, block.values.begin());
            answer(block);
        }
        break;
    case Cmd::GoToPosition:
        // There is no motion over time: the position is at the target as soon as the command is
        // handled.
        s.status.targetPosition = value;
        s.status.position = value;
        break;
    case Cmd::RunAtSpeed:
        s.status.speed = value;
        break;
    case Cmd::MoveRelative:
        s.status.position += value;
        break;
    case Cmd::SetOutputs:
        // Outputs sit in bits 6 and 7, inputs in bits 0 to 5. This case and SimulateInputs use
        // complementary masks, so neither disturbs the other's bits.
        s.status.ioBits = static_cast<uint8_t>((s.status.ioBits & 0x3F) | (c[1] & 3) << 6);
        break;
    case Cmd::SimulateInputs:
        s.status.ioBits = static_cast<uint8_t>((s.status.ioBits & 0xC0) | (c[1] & 0x3F));
        break;
    case Cmd::DriveOn:
        s.status.driveState = 1;
        confirm(ReplyCode::DriveOn);
        break;
    case Cmd::DriveOff:
        s.status.driveState = 0;
        confirm(ReplyCode::DriveOff);
        break;
    case Cmd::ProgramStart:
        s.programState = 1;
        break;
    case Cmd::Stop:
        s.programState = 0;
        s.status.speed = 0;
        break;
    case Cmd::ProgramPause:
        s.programState = 3;
        break;
    case Cmd::Homing:
        s.status.driveState = 6;
        confirm(ReplyCode::Homing);
        break;
    case Cmd::ModbusPreview:
        s.previewMode = c[1];
        break;
    case Cmd::ResetPosition:
        s.status.position = 0;
        break;
    case Cmd::EncoderTest:
        // Two counts on the way, then the result: with 4000 pulses the replies carry 2000, 4000
        // and 4000.
        answer(proto::EncoderCount{s.encoderPulses / 2});
        answer(proto::EncoderCount{s.encoderPulses});
        answer(proto::EncoderTestResult{s.encoderPulses, s.encoderResult});
        break;
    case Cmd::RestoreFactorySettings:
        s.settings = ControllerState::FactorySettings();
        confirm(ReplyCode::FactorySettingsRestored);
        break;
    case Cmd::SaveRs485Parameters:
        // Only this command and the factory reset change these two fields; SaveAllSettings leaves
        // them as they are.
        s.settings.baudRateIndex = c[1];
        s.settings.modbusAddress = c[2];
        confirm(ReplyCode::Rs485ParametersSaved);
        break;
    case Cmd::SetMotionParameters:
        s.settings.maxSpeed = proto::GetF32(&c[5]);
        s.settings.maxAcceleration = proto::GetF32(&c[9]);
        confirm(ReplyCode::MotionParametersSet);
        break;
    case Cmd::UploadStart:
        s.uploadCount = proto::GetU16BE(&c[1]);
        // Emptying the program makes its size the next index expected, which UploadCommand relies
        // on.
        s.program.clear();
        answer(proto::UploadRequest{0});
        break;
    case Cmd::UploadCommand: {
        const uint16_t index = proto::GetU16BE(&c[1]);
        // Commands are taken strictly in order. After index 0 the size is 1, so a repeated 0 or an
        // early 2 is dropped without a reply and the program stays unchanged.
        if (index >= s.uploadCount || index != s.program.size()) break;
        compiler::ProgramCommand command{};
        // The record starts behind the code and the two-byte big-endian index.
        std::copy_n(&c[3], command.size(), command.begin());
        s.program.push_back(command);
        // Asking for the index at the count ends the upload.
        answer(proto::UploadRequest{static_cast<uint16_t>(index + 1)});
        break;
    }
    case Cmd::SetUserRegister: {
        // Register 52 arrives as offset 4 and becomes pair 1; 98 arrives as 96 and becomes pair
        // 24. Other offsets store nothing but are still confirmed.
        const size_t pair = c[5] / 4u;  // byte offset (N - 50) * 2
        if (c[5] % 4 == 0 && pair < s.registers.size()) s.registers[pair] = proto::GetRegister(&c[1]);
        confirm(ReplyCode::UserRegisterSet);
        break;
    }
    case Cmd::SaveUserRegisters:
        confirm(ReplyCode::UserRegistersSaved);
        break;
    case Cmd::SaveAllSettings:
        // A block that does not decode leaves the settings untouched, and the confirmation is sent
        // either way.
        if (const auto block = proto::DecodeConfigBlock(c.subspan(1))) {
            proto::SettingsReport& t = s.settings;
            t.motorCurrent = block->motorCurrent;
            t.reducedCurrent = block->reducedCurrent;
            t.microstepCode = block->microstepCode;
            t.motorResolutionIndex = block->motorResolutionIndex;
            t.minSpeed = block->minSpeed;
            t.maxSpeed = block->maxSpeed;
            t.maxAcceleration = block->acceleration;
            t.encoderResolution = static_cast<int32_t>(block->encoderResolution);
            t.encoderMode = block->encoderMode;
            t.homingMode = block->homingMode;
            t.switchOffAfterBlocking = block->switchOffAfterBlocking;
            t.positionMemory = block->positionMemory;
            t.homeAsLimitSwitches = block->homeAsLimitSwitches;
            t.startInputStartStop = block->startInputStartStop;
            t.analogInputMode = block->analogInputMode;
            t.analogAt0V = block->analogAt0V;
            t.analogAt10V = block->analogAt10V;
            t.scalingCoefficient = block->scalingCoefficient;
            t.unitIndex = block->unitIndex;
            t.positionGain = block->positionGain;
        }
        confirm(ReplyCode::AllSettingsSaved);
        break;
    }
}

std::string TqvSim::AddController(const std::string& product, const ControllerFaults& faults, DeviceSpec spec,
                                  std::optional<size_t> position) {
    // The product argument replaces whatever name the caller put into spec.
    spec.product = product;
    return AddDevice(spec, position, std::make_shared<Controller>(faults));
}

void TqvSim::PlugController(const std::string& product, const ControllerFaults& faults, DeviceSpec spec) {
    spec.product = product;
    Plug(spec, std::make_shared<Controller>(faults));
}

// Also null when the device at the path is driven by another kind of model.
Controller* TqvSim::ControllerAt(const std::string& path) const { return dynamic_cast<Controller*>(Model(path)); }

std::vector<uint8_t> TqvSim::Commands(const std::string& path) const {
    std::vector<uint8_t> codes;
    // Byte 0 of a written report is the report id and byte 1 the code, so a report of one byte has
    // no code to list.
    for (const Written& w : writes)
        if ((path.empty() || w.path == path) && w.report.size() > 1) codes.push_back(w.report[1]);
    return codes;
}

}  // namespace tqv::sim

/*
 * Turns reply bytes from the controller into typed values and, for the simulated side, typed
 * values back into bytes. DecodeReply picks a decoder by the first byte; the decoder checks code
 * and length against MinimumReplyLength and then reads its fields at fixed offsets. EncodeReply
 * goes the other way through one Encode overload for each type in the variant. The offsets are
 * written out once for decoding and once for encoding, so a change of layout has to be made in
 * both and in the minimum length.
 */
#include "tqv/proto/replies.h"

#include <algorithm>

#include "tqv/proto/bytes.h"

namespace tqv::proto {

namespace {

constexpr size_t kStatusReportLength = 51;    // the float at offset 47 is the last field
constexpr size_t kSettingsReportLength = 51;  // KP at offset 47
constexpr size_t kBlock0Pairs = 15;           // pairs 50 to 78, offsets 2 to 61
constexpr size_t kBlock1Pairs = 10;           // pairs 80 to 98, offsets 2 to 41
constexpr size_t kFirstPairOffset = 2;

// Code and block number come first, then 4 bytes for each pair: 62 bytes for 15 pairs, 42 for 10.
size_t UserRegisterLength(size_t pairs) { return kFirstPairOffset + 4 * pairs; }

// The reply carries this code and holds the layout's minimum.
bool Holds(std::span<const uint8_t> reply, ReplyCode code) {
    const auto c = static_cast<uint8_t>(code);
    // The order of the tests matters: the first byte may be read only once the reply is known not
    // to be empty. The length is read from the optional unchecked, so a code passed in here must
    // have a case in MinimumReplyLength. After a true result the decoders index up to that minimum
    // without further checks.
    return !reply.empty() && reply[0] == c && reply.size() >= *MinimumReplyLength(c);
}

bool Flag(uint8_t byte) { return byte != 0; }

}  // namespace

// Besides guarding the decoders, this table sorts the replies: DecodeConfirmation takes every code
// with length 1 as a confirmation. A reply with a payload must therefore never be listed with 1,
// or its payload would be dropped silently.
std::optional<size_t> MinimumReplyLength(uint8_t code) {
    switch (static_cast<ReplyCode>(code)) {
    case ReplyCode::DriveOn:
    case ReplyCode::DriveOff:
    case ReplyCode::DriveStopped:
    case ReplyCode::Homing:
    case ReplyCode::MotionControlSettingsSaved:
    case ReplyCode::EncoderSettingsSaved:
    case ReplyCode::FactorySettingsRestored:
    case ReplyCode::Rs485ParametersSaved:
    case ReplyCode::DefaultMotionParametersSaved:
    case ReplyCode::MotionParametersSet:
    case ReplyCode::DriveParametersSaved:
    case ReplyCode::UserRegisterSet:
    case ReplyCode::UserRegistersSaved:
    case ReplyCode::AllSettingsSaved:
        return 1;
    case ReplyCode::ProgramState:
    case ReplyCode::EncoderMode:
    case ReplyCode::ModbusFrame:    // the frame behind its length byte may be cut
    case ReplyCode::UserRegisters:  // the block's values may be cut
        return 2;
    case ReplyCode::ProgramLength:
    case ReplyCode::UploadRequest:
        return 3;
    case ReplyCode::MotionControlSettings:
    case ReplyCode::EncoderCount:
    case ReplyCode::IdentityReport:  // the text may be empty or cut
        return 5;
    case ReplyCode::EncoderTestResult:
        return 6;
    case ReplyCode::ReadBackCommand:
        // The code, two index bytes and the program command behind them. DecodeReadBackCommand
        // copies as many bytes as the command type has, so this number must grow with that type.
        return 13;
    case ReplyCode::StatusReport:
        return kStatusReportLength;
    case ReplyCode::SettingsReport:
        return kSettingsReportLength;
    }
    return std::nullopt;
}

std::optional<ProgramState> DecodeProgramState(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::ProgramState)) return std::nullopt;
    return ProgramState{r[1]};
}

std::optional<EncoderModeReply> DecodeEncoderMode(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::EncoderMode)) return std::nullopt;
    return EncoderModeReply{r[1]};
}

std::optional<MotionControlSettings> DecodeMotionControlSettings(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::MotionControlSettings)) return std::nullopt;
    return MotionControlSettings{r[1], Flag(r[2]), Flag(r[3]), Flag(r[4])};
}

std::optional<ModbusFrame> DecodeModbusFrame(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::ModbusFrame)) return std::nullopt;
    // The subtraction cannot wrap, as Holds has made sure of 2 bytes. In a reply of 64 bytes a
    // length byte of 8 gives 8 bytes, and one of 200 is cut to the 62 that are there.
    const size_t n = std::min<size_t>(r[1], r.size() - 2);
    return ModbusFrame{std::vector<uint8_t>(r.begin() + 2, r.begin() + 2 + static_cast<ptrdiff_t>(n))};
}

std::optional<EncoderCount> DecodeEncoderCount(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::EncoderCount)) return std::nullopt;
    return EncoderCount{GetI32(&r[1])};
}

std::optional<EncoderTestResult> DecodeEncoderTestResult(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::EncoderTestResult)) return std::nullopt;
    return EncoderTestResult{GetI32(&r[1]), r[5]};
}

// Bytes 11 to 14 and 43 to 46 belong to no field of the struct. They are skipped here and left
// zero by the encoder, so they do not survive decoding and encoding again.
std::optional<StatusReport> DecodeStatusReport(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::StatusReport)) return std::nullopt;
    StatusReport s;
    s.position = GetF32(&r[1]);
    s.speed = GetF32(&r[5]);
    s.ioBits = r[9];
    s.driveState = r[10];
    s.temperaturePlus25 = GetI32(&r[15]);
    s.analogInputMillivolts = GetU32(&r[19]);
    s.supplyMillivolts = GetU32(&r[23]);
    s.encoderCount = GetI32(&r[27]);
    s.targetPosition = GetF32(&r[31]);
    s.profileTime = GetF32(&r[35]);
    s.accelerationTime = GetF32(&r[39]);
    s.accelerationDistance = GetF32(&r[47]);
    return s;
}

// The fields follow each other without a gap from offset 1 to 50, so several of the 32-bit ones
// start at odd addresses and are read through byte pointers. The order is not that of the
// configuration block, whose field list cannot be reused here.
std::optional<SettingsReport> DecodeSettingsReport(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::SettingsReport)) return std::nullopt;
    SettingsReport s;
    s.minSpeed = GetF32(&r[1]);
    s.maxSpeed = GetF32(&r[5]);
    s.maxAcceleration = GetF32(&r[9]);
    s.encoderResolution = GetI32(&r[13]);
    s.encoderMode = r[17];
    s.firmwareVersion = GetF32(&r[18]);
    s.microstepCode = r[22];
    s.motorCurrent = r[23];
    s.reducedCurrent = r[24];
    s.homingMode = r[25];
    s.modbusAddress = r[26];
    s.baudRateIndex = r[27];
    s.motorResolutionIndex = r[28];
    s.switchOffAfterBlocking = Flag(r[29]);
    s.positionMemory = Flag(r[30]);
    s.homeAsLimitSwitches = Flag(r[31]);
    s.startInputStartStop = Flag(r[32]);
    s.analogInputMode = r[33];
    s.analogAt0V = GetF32(&r[34]);
    s.analogAt10V = GetF32(&r[38]);
    s.scalingCoefficient = GetF32(&r[42]);
    s.unitIndex = r[46];
    s.positionGain = GetI32(&r[47]);
    return s;
}

std::optional<IdentityReport> DecodeIdentityReport(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::IdentityReport)) return std::nullopt;
    const auto text = r.subspan(5);
    // Without a zero byte the search stops at the end of the reply, so a cut text is still taken.
    // A reply of exactly 5 bytes gives an empty text, and anything behind the first zero is
    // dropped.
    const auto end = std::find(text.begin(), text.end(), uint8_t{0});
    return IdentityReport{GetF32(&r[1]), std::string(text.begin(), end)};
}

std::optional<ProgramLength> DecodeProgramLength(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::ProgramLength)) return std::nullopt;
    return ProgramLength{GetU16BE(&r[1])};
}

std::optional<ReadBackCommand> DecodeReadBackCommand(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::ReadBackCommand)) return std::nullopt;
    ReadBackCommand c{GetU16BE(&r[1]), {}};
    std::copy_n(&r[3], c.command.size(), c.command.begin());
    return c;
}

std::optional<UserRegisters> DecodeUserRegisters(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::UserRegisters)) return std::nullopt;
    // Zeroing the whole struct first is what keeps the values behind the count at 0 when the block
    // is short or cut.
    UserRegisters u{};
    u.secondBlock = r[1] != 0;
    // The full size of the block at first; the length of the reply may lower it below. A second
    // block of 40 bytes has room for (40 - 2) / 4 = 9 whole values, so the count becomes 9 instead
    // of 10, and a reply of 2 bytes gives 0.
    u.count = static_cast<uint8_t>(u.secondBlock ? kBlock1Pairs : kBlock0Pairs);
    u.firstRegister = u.secondBlock ? 80 : 50;
    // Only the values that arrived whole.
    u.count = static_cast<uint8_t>(std::min<size_t>(u.count, (r.size() - kFirstPairOffset) / 4));
    for (size_t k = 0; k < u.count; ++k) u.values[k] = GetRegister(&r[kFirstPairOffset + 4 * k]);
    return u;
}

std::optional<Confirmation> DecodeConfirmation(std::span<const uint8_t> r) {
    // An unknown code gives an empty optional, which also differs from 1, so it is turned away by
    // the same test. Just the minimum is compared: a confirmation padded with further bytes is
    // accepted.
    if (r.empty() || MinimumReplyLength(r[0]) != size_t{1}) return std::nullopt;
    return Confirmation{static_cast<ReplyCode>(r[0])};
}

std::optional<UploadRequest> DecodeUploadRequest(std::span<const uint8_t> r) {
    if (!Holds(r, ReplyCode::UploadRequest)) return std::nullopt;
    return UploadRequest{GetU16BE(&r[1])};
}

namespace {

// Lifts a decoder's result into the variant. The empty case is passed on by hand, so a failed
// decode stays "nothing" for the caller of DecodeReply.
template <typename T>
std::optional<Reply> Wrap(std::optional<T> decoded) {
    if (!decoded) return std::nullopt;
    return Reply{std::move(*decoded)};
}

}  // namespace

std::optional<Reply> DecodeReply(std::span<const uint8_t> r) {
    if (r.empty()) return std::nullopt;
    switch (static_cast<ReplyCode>(r[0])) {
    case ReplyCode::ProgramState:
        return Wrap(DecodeProgramState(r));
    case ReplyCode::EncoderMode:
        return Wrap(DecodeEncoderMode(r));
    case ReplyCode::MotionControlSettings:
        return Wrap(DecodeMotionControlSettings(r));
    case ReplyCode::ModbusFrame:
        return Wrap(DecodeModbusFrame(r));
    case ReplyCode::EncoderCount:
        return Wrap(DecodeEncoderCount(r));
    case ReplyCode::EncoderTestResult:
        return Wrap(DecodeEncoderTestResult(r));
    case ReplyCode::StatusReport:
        return Wrap(DecodeStatusReport(r));
    case ReplyCode::SettingsReport:
        return Wrap(DecodeSettingsReport(r));
    case ReplyCode::IdentityReport:
        return Wrap(DecodeIdentityReport(r));
    case ReplyCode::ProgramLength:
        return Wrap(DecodeProgramLength(r));
    case ReplyCode::ReadBackCommand:
        return Wrap(DecodeReadBackCommand(r));
    case ReplyCode::UserRegisters:
        return Wrap(DecodeUserRegisters(r));
    case ReplyCode::UploadRequest:
        return Wrap(DecodeUploadRequest(r));
    default:
        // Confirmations share this branch, and DecodeConfirmation rejects the codes it does not
        // know. A new reply with a payload needs its own case above, since its minimum length is
        // not 1 and it would come out as nothing here.
        return Wrap(DecodeConfirmation(r));
    }
}

namespace {

// A reply of `size` bytes with its code in front, zeros behind.
std::vector<uint8_t> Sized(ReplyCode code, size_t size) {
    // The size must be at least 1 for the code. The zero fill also supplies the bytes no encoder
    // writes, such as the gaps in the status report and the zero behind the identity text.
    std::vector<uint8_t> r(size, 0);
    r[0] = static_cast<uint8_t>(code);
    return r;
}

std::vector<uint8_t> Encode(const ProgramState& v) {
    auto r = Sized(ReplyCode::ProgramState, 2);
    r[1] = v.state;
    return r;
}

std::vector<uint8_t> Encode(const EncoderModeReply& v) {
    auto r = Sized(ReplyCode::EncoderMode, 2);
    r[1] = v.mode;
    return r;
}

std::vector<uint8_t> Encode(const MotionControlSettings& v) {
    auto r = Sized(ReplyCode::MotionControlSettings, 5);
    r[1] = v.homingMode;
    // A bool is written as 0 or 1, while the decoder takes any nonzero byte as true; a flag
    // received as 5 is thus sent again as 1.
    r[2] = v.switchOffAfterBlocking;
    r[3] = v.positionMemory;
    r[4] = v.homeAsLimitSwitches;
    return r;
}

std::vector<uint8_t> Encode(const ModbusFrame& v) {
    // The length has to fit its single byte, so a longer frame is cut: 300 bytes give a reply of
    // 257, holding the first 255.
    const size_t n = std::min<size_t>(v.frame.size(), 255);
    auto r = Sized(ReplyCode::ModbusFrame, 2 + n);
    r[1] = static_cast<uint8_t>(n);
    std::copy_n(v.frame.begin(), n, r.begin() + 2);
    return r;
}

std::vector<uint8_t> Encode(const EncoderCount& v) {
    auto r = Sized(ReplyCode::EncoderCount, 5);
    // The cast keeps the bit pattern of a negative count, so -1 is written as 0xFFFFFFFF and
    // GetI32 can bring it back.
    PutU32(static_cast<uint32_t>(v.pulses), &r[1]);
    return r;
}

std::vector<uint8_t> Encode(const EncoderTestResult& v) {
    auto r = Sized(ReplyCode::EncoderTestResult, 6);
    PutU32(static_cast<uint32_t>(v.pulsesPerRevolution), &r[1]);
    r[5] = v.result;
    return r;
}

std::vector<uint8_t> Encode(const StatusReport& s) {
    auto r = Sized(ReplyCode::StatusReport, kStatusReportLength);
    PutF32(s.position, &r[1]);
    PutF32(s.speed, &r[5]);
    r[9] = s.ioBits;
    r[10] = s.driveState;
    PutU32(static_cast<uint32_t>(s.temperaturePlus25), &r[15]);
    PutU32(s.analogInputMillivolts, &r[19]);
    PutU32(s.supplyMillivolts, &r[23]);
    PutU32(static_cast<uint32_t>(s.encoderCount), &r[27]);
    PutF32(s.targetPosition, &r[31]);
    PutF32(s.profileTime, &r[35]);
    PutF32(s.accelerationTime, &r[39]);
    PutF32(s.accelerationDistance, &r[47]);
    return r;
}

std::vector<uint8_t> Encode(const SettingsReport& s) {
    auto r = Sized(ReplyCode::SettingsReport, kSettingsReportLength);
    PutF32(s.minSpeed, &r[1]);
    PutF32(s.maxSpeed, &r[5]);
    PutF32(s.maxAcceleration, &r[9]);
    PutU32(static_cast<uint32_t>(s.encoderResolution), &r[13]);
    r[17] = s.encoderMode;
    PutF32(s.firmwareVersion, &r[18]);
    r[22] = s.microstepCode;
    r[23] = s.motorCurrent;
    r[24] = s.reducedCurrent;
    r[25] = s.homingMode;
    r[26] = s.modbusAddress;
    r[27] = s.baudRateIndex;
    r[28] = s.motorResolutionIndex;
    r[29] = s.switchOffAfterBlocking;
    r[30] = s.positionMemory;
    r[31] = s.homeAsLimitSwitches;
    r[32] = s.startInputStartStop;
    r[33] = s.analogInputMode;
    PutF32(s.analogAt0V, &r[34]);
    PutF32(s.analogAt10V, &r[38]);
    PutF32(s.scalingCoefficient, &r[42]);
    r[46] = s.unitIndex;
    PutU32(static_cast<uint32_t>(s.positionGain), &r[47]);
    return r;
}

std::vector<uint8_t> Encode(const IdentityReport& v) {
    // Five bytes of code and version, then the text and its end: a text of 10 characters makes a
    // reply of 16 bytes. A zero inside the text would end it early when decoded.
    auto r = Sized(ReplyCode::IdentityReport, 5 + v.firmwareInfo.size() + 1);  // the text, its zero
    PutF32(v.firmwareVersion, &r[1]);
    std::copy(v.firmwareInfo.begin(), v.firmwareInfo.end(), r.begin() + 5);
    return r;
}

std::vector<uint8_t> Encode(const ProgramLength& v) {
    auto r = Sized(ReplyCode::ProgramLength, 3);
    PutU16BE(v.count, &r[1]);
    return r;
}

std::vector<uint8_t> Encode(const ReadBackCommand& v) {
    auto r = Sized(ReplyCode::ReadBackCommand, 3 + v.command.size());
    PutU16BE(v.index, &r[1]);
    std::copy(v.command.begin(), v.command.end(), r.begin() + 3);
    return r;
}

std::vector<uint8_t> Encode(const UserRegisters& v) {
    // The block alone decides how many pairs are written; count and firstRegister are not looked
    // at. A block that was decoded from a cut reply is therefore encoded at full length, with
    // zeros for the values that never arrived.
    const size_t pairs = v.secondBlock ? kBlock1Pairs : kBlock0Pairs;
    auto r = Sized(ReplyCode::UserRegisters, UserRegisterLength(pairs));
    r[1] = v.secondBlock ? 1 : 0;
    for (size_t k = 0; k < pairs; ++k) PutRegister(v.values[k], &r[kFirstPairOffset + 4 * k]);
    return r;
}

// The code comes from the value itself and is not checked. It must be one without a payload, as a
// single byte with any other code is too short for its decoder.
std::vector<uint8_t> Encode(const Confirmation& v) { return Sized(v.code, 1); }

std::vector<uint8_t> Encode(const UploadRequest& v) {
    auto r = Sized(ReplyCode::UploadRequest, 3);
    PutU16BE(v.index, &r[1]);
    return r;
}

}  // namespace

std::vector<uint8_t> EncodeReply(const Reply& reply) {
    // The overload is chosen by the type held in the variant, so a type added to Reply does not
    // compile until it has an Encode of its own above.
    return std::visit([](const auto& v) { return Encode(v); }, reply);
}

}  // namespace tqv::proto

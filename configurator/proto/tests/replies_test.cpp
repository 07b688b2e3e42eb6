/*
 * Checks how replies of the controller are decoded, from raw bytes to the typed alternatives of a
 * variant. Most tests build a reply by hand, put values at fixed offsets and pass it through the
 * helper that decodes it and takes out the expected type. Lengths are tested first, then the
 * fields of each layout, including replies that are cut short or padded. The last test goes the
 * other way, encoding typed replies and decoding them again, so encoder and decoder have to agree
 * on each layout.
 */
#include "tqv/proto/replies.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "tqv/proto/bytes.h"

using namespace tqv::proto;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kReplyCapacity = 63;  // a 64-byte input report behind its identifier

// A reply of `size` bytes: the code, then `fill` (zeros unless told).
Bytes MakeReply(uint8_t code, size_t size, uint8_t fill = 0) {
    // The size must be at least 1, because the code is written to the first byte without a check.
    Bytes r(size, fill);
    r[0] = code;
    return r;
}

// The offset counts from the code byte, and the reply must already hold four bytes from there on.
void PutF(Bytes& r, size_t offset, float v) { PutF32(v, &r[offset]); }
void PutI(Bytes& r, size_t offset, int32_t v) { PutU32(static_cast<uint32_t>(v), &r[offset]); }

template <typename T>
T As(const Bytes& r) {
    const auto decoded = DecodeReply(r);
    // Soft checks, because the ASSERT macros cannot be used in a function that returns a value. On
    // a failure the caller gets a default T and its field checks run on that instead of on an
    // empty optional.
    EXPECT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded && std::holds_alternative<T>(*decoded));
    return decoded && std::holds_alternative<T>(*decoded) ? std::get<T>(*decoded) : T{};
}

}  // namespace

// Every reply code: decoded at its layout's length and beyond, dropped when
// one byte short (or empty).
TEST(ProtoReplies, LengthIsCheckedBeforeAnyField) {
    struct Case {
        uint8_t code;
        size_t length;
    };
    // The length includes the code byte, so a bare confirmation has 1 and a status report 51.
    const Case cases[] = {
        {31, 2},  {35, 2},   {86, 5},  {87, 2},  {90, 5},  {91, 6},  {97, 51}, {99, 51}, {100, 5},
        {103, 3}, {104, 13}, {106, 2}, {151, 1}, {152, 1}, {153, 1}, {162, 1}, {214, 1}, {220, 1},
        {221, 1}, {222, 1},  {223, 1}, {224, 1}, {226, 1}, {230, 3}, {234, 1}, {235, 1}, {236, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        // Three sizes are accepted: the exact minimum, a full input report and one far beyond it.
        // Surplus bytes are no reason to drop a reply.
        EXPECT_TRUE(DecodeReply(MakeReply(c.code, c.length, 0x01)));
        EXPECT_TRUE(DecodeReply(MakeReply(c.code, kReplyCapacity, 0x01)));
        EXPECT_TRUE(DecodeReply(MakeReply(c.code, 256, 0x01)));
        EXPECT_EQ(MinimumReplyLength(c.code), c.length);
        // A layout of length 1 has no shorter form with a code in it; the empty reply below stands
        // for that case.
        if (c.length > 1) {
            EXPECT_FALSE(DecodeReply(MakeReply(c.code, c.length - 1, 0x01)));
        }
    }
    EXPECT_FALSE(DecodeReply(Bytes{}));
    // Full-sized replies, so the unknown code is the only reason left to refuse them.
    for (uint8_t unknown : {0, 1, 98, 101, 150, 225, 255}) {
        EXPECT_FALSE(DecodeReply(MakeReply(unknown, kReplyCapacity))) << int(unknown);
        EXPECT_FALSE(MinimumReplyLength(unknown)) << int(unknown);
    }
}

TEST(ProtoReplies, DecodersRejectAnotherCode) {
    // Long enough for the other decoders too, so their refusal must come from the code and not
    // from the length.
    const Bytes status = MakeReply(97, kReplyCapacity);
    EXPECT_FALSE(DecodeSettingsReport(status));
    EXPECT_FALSE(DecodeProgramState(status));
    EXPECT_FALSE(DecodeConfirmation(status));
    EXPECT_TRUE(DecodeStatusReport(status));
}

TEST(ProtoReplies, ConfirmationsAreUnsignedCodes) {
    // 0xEC is 236; read as a signed byte it would be -20 and match no code.
    EXPECT_EQ(As<Confirmation>(Bytes{0xEC}).code, ReplyCode::AllSettingsSaved);
    // 0xD6 is 214, and the 0xFF bytes behind it must not matter.
    EXPECT_EQ(As<Confirmation>(MakeReply(0xD6, kReplyCapacity, 0xFF)).code, ReplyCode::MotionControlSettingsSaved);
    EXPECT_EQ(As<Confirmation>(Bytes{153}).code, ReplyCode::DriveStopped);
}

TEST(ProtoReplies, StatusReportFields) {
    Bytes r = MakeReply(97, 51);
    PutF(r, 1, 1.5f);
    PutF(r, 5, -2.0f);
    r[9] = 0x41;
    r[10] = 7;
    PutI(r, 11, -1);  // not read
    PutI(r, 15, 96);
    PutI(r, 19, 4200);
    // Above the largest signed 32-bit value, so a signed read would come out negative.
    PutU32(4000000000u, &r[23]);
    PutI(r, 27, -123456);
    PutF(r, 31, 100.0f);
    PutF(r, 35, 3.25f);
    PutF(r, 39, 0.5f);
    PutI(r, 43, -1);  // not read
    PutF(r, 47, 12.0f);
    // The same fields are expected from the exact 51 bytes and from a padded report; the 0xEE
    // filler would show up in a field read from a wrong offset behind the layout.
    for (const Bytes& reply : {r, [&] {
                                   Bytes big = r;
                                   big.resize(kReplyCapacity, 0xEE);
                                   return big;
                               }()}) {
        const auto s = As<StatusReport>(reply);
        EXPECT_EQ(s.position, 1.5f);
        EXPECT_EQ(s.speed, -2.0f);
        EXPECT_EQ(s.ioBits, 0x41);
        EXPECT_EQ(s.driveState, 7);
        // The raw value is handed on as sent; the decoder subtracts nothing.
        EXPECT_EQ(s.temperaturePlus25, 96);
        EXPECT_EQ(s.analogInputMillivolts, 4200u);
        EXPECT_EQ(s.supplyMillivolts, 4000000000u);
        EXPECT_EQ(s.encoderCount, -123456);
        EXPECT_EQ(s.targetPosition, 100.0f);
        EXPECT_EQ(s.profileTime, 3.25f);
        EXPECT_EQ(s.accelerationTime, 0.5f);
        EXPECT_EQ(s.accelerationDistance, 12.0f);
    }
}

TEST(ProtoReplies, SettingsReportFields) {
    Bytes r = MakeReply(99, 51);
    PutF(r, 1, 0.5f);
    PutF(r, 5, 10.0f);
    PutF(r, 9, 20.0f);
    PutI(r, 13, 2048);
    r[17] = 2;
    // A float at an even offset that is not a multiple of four, since fields are packed behind
    // single bytes.
    PutF(r, 18, 1.16f);
    r[22] = 128;
    r[23] = 120;
    r[24] = 40;
    r[25] = 2;
    r[26] = 20;
    r[27] = 4;
    r[28] = 5;
    r[29] = 1;
    r[30] = 0;
    // 0xFF here and 7 in the next byte: a flag is true for a value other than zero, not just for
    // 1.
    r[31] = 0xFF;
    r[32] = 7;
    r[33] = 3;
    PutF(r, 34, -1.0f);
    PutF(r, 38, 4.0f);
    PutF(r, 42, 0.25f);
    r[46] = 1;
    // The last field ends at offset 50, which makes up the 51 bytes of the layout.
    PutI(r, 47, 55);
    const auto s = As<SettingsReport>(r);
    EXPECT_EQ(s.minSpeed, 0.5f);
    EXPECT_EQ(s.maxSpeed, 10.0f);
    EXPECT_EQ(s.maxAcceleration, 20.0f);
    EXPECT_EQ(s.encoderResolution, 2048);
    EXPECT_EQ(s.encoderMode, 2);
    EXPECT_EQ(s.firmwareVersion, 1.16f);
    EXPECT_EQ(s.microstepCode, 128);
    EXPECT_EQ(s.motorCurrent, 120);
    EXPECT_EQ(s.reducedCurrent, 40);
    EXPECT_EQ(s.homingMode, 2);
    EXPECT_EQ(s.modbusAddress, 20);
    EXPECT_EQ(s.baudRateIndex, 4);
    EXPECT_EQ(s.motorResolutionIndex, 5);
    EXPECT_TRUE(s.switchOffAfterBlocking);
    EXPECT_FALSE(s.positionMemory);
    EXPECT_TRUE(s.homeAsLimitSwitches);
    EXPECT_TRUE(s.startInputStartStop);
    EXPECT_EQ(s.analogInputMode, 3);
    EXPECT_EQ(s.analogAt0V, -1.0f);
    EXPECT_EQ(s.analogAt10V, 4.0f);
    EXPECT_EQ(s.scalingCoefficient, 0.25f);
    EXPECT_EQ(s.unitIndex, 1);
    EXPECT_EQ(s.positionGain, 55);
}

TEST(ProtoReplies, IdentityTextEndsAtZeroOrAtTheReplyEnd) {
    Bytes r = MakeReply(100, 5);
    PutF(r, 1, 2.04f);
    EXPECT_EQ(As<IdentityReport>(r).firmwareVersion, 2.04f);
    // With five bytes the reply ends right behind the version, and the text is empty rather than
    // an error.
    EXPECT_EQ(As<IdentityReport>(r).firmwareInfo, "");

    // The byte 0xB9 lies outside ASCII and must come through unchanged. The blank after it ends
    // the hex escape; without it the b would be read as another hex digit.
    for (char ch : std::string("TQV \xB9 b")) r.push_back(static_cast<uint8_t>(ch));
    EXPECT_EQ(As<IdentityReport>(r).firmwareInfo, "TQV \xB9 b");  // no zero byte
    r.push_back(0);
    // The x bytes stand behind the zero, so they would appear in the text if the decoder did not
    // stop there.
    r.resize(kReplyCapacity, 'x');
    EXPECT_EQ(As<IdentityReport>(r).firmwareInfo, "TQV \xB9 b");
}

TEST(ProtoReplies, ModbusFrameIsCutToTheReply) {
    const Bytes frame = {0x01, 0x03, 0x00, 0x32, 0x00, 0x02, 0x65, 0xC4};
    // Byte 1 gives the length of the frame, which starts at offset 2.
    Bytes r = {87, 8};
    r.insert(r.end(), frame.begin(), frame.end());
    EXPECT_EQ(As<ModbusFrame>(r).frame, frame);

    r.resize(kReplyCapacity, 0xAA);  // bytes behind the frame are not part of it
    EXPECT_EQ(As<ModbusFrame>(r).frame, frame);

    r[1] = 255;  // longer than the report: what the report holds
    // 255 bytes are announced but a report of 63 has room for 61 behind its two leading bytes, so
    // 61 are taken.
    EXPECT_EQ(As<ModbusFrame>(r).frame.size(), kReplyCapacity - 2);

    // Eight announced, two arrived: the short frame is delivered, not dropped.
    EXPECT_EQ(As<ModbusFrame>(Bytes{87, 8, 0x01, 0x03}).frame, (Bytes{0x01, 0x03}));
    EXPECT_TRUE(As<ModbusFrame>(Bytes{87, 0}).frame.empty());
}

TEST(ProtoReplies, UserRegisterBlocks) {
    // Pair k travels at offsets 4k - 2 to 4k + 1 as b1 b0 b3 b2 (those that fit).
    auto block = [](uint8_t which, size_t pairs, size_t size) {
        Bytes r = MakeReply(106, size, 0xEE);
        r[1] = which;
        // Pair k ends at offset 4k + 1, which must lie inside the reply. In 61 bytes pair 15 would
        // end at 61 and is left out, so 14 remain.
        for (size_t k = 1; k <= pairs && 4 * k + 1 < size; ++k)
            PutRegister(std::bit_cast<uint32_t>(static_cast<float>(k)), &r[4 * k - 2]);
        return r;
    };
    const auto first = As<UserRegisters>(block(0, 15, 62));
    EXPECT_FALSE(first.secondBlock);
    ASSERT_EQ(first.count, 15);
    // Registers go up in steps of two: index 14 is 50 + 28 = 78, and in the second block index 9
    // is 80 + 18 = 98.
    EXPECT_EQ(first.RegisterOf(0), 50);
    EXPECT_EQ(first.RegisterOf(14), 78);
    for (size_t i = 0; i < first.count; ++i)
        EXPECT_EQ(std::bit_cast<float>(first.values[i]), static_cast<float>(i + 1)) << i;

    const Bytes onePointZero = {106, 0, 0x00, 0x00, 0x3F, 0x80};
    Bytes r = onePointZero;
    r.resize(62, 0);
    // Low word 0000, then high word 3F80, gives 3F800000, which is 1065353216 and the bit pattern
    // of 1.0f.
    EXPECT_EQ(As<UserRegisters>(r).values[0], 1065353216u);

    // A block number other than 0 selects the second block.
    for (uint8_t which : {1, 0xFF}) {
        const auto second = As<UserRegisters>(block(which, 10, 42));
        EXPECT_TRUE(second.secondBlock);
        ASSERT_EQ(second.count, 10);
        EXPECT_EQ(second.RegisterOf(0), 80);
        EXPECT_EQ(second.RegisterOf(9), 98);
        EXPECT_EQ(std::bit_cast<float>(second.values[9]), 10.0f);
        EXPECT_EQ(second.values[10], 0u);  // nothing read past the block's layout
    }

    // A cut block gives the values that arrived whole, nothing behind them.
    struct Cut {
        uint8_t which;
        size_t size;
        uint8_t count;
    };
    // The sizes sit right at the edge of a pair: 5 bytes end one short of the first, 6 hold it
    // whole. In the last case 15 pairs are present, but the second block still counts 10.
    for (const Cut& c : {Cut{0, 61, 14}, Cut{0, 42, 10}, Cut{0, 5, 0}, Cut{0, 2, 0}, Cut{1, 41, 9}, Cut{1, 6, 1},
                         Cut{1, kReplyCapacity, 10}}) {
        SCOPED_TRACE(c.size);
        const auto cut = As<UserRegisters>(block(c.which, 15, c.size));
        EXPECT_EQ(cut.count, c.count);
        // Runs over the full array, so values behind the count must be zero and not leftovers of
        // the filler.
        for (size_t i = 0; i < UserRegisters::kMaxPairs; ++i)
            EXPECT_EQ(cut.values[i], i < c.count ? std::bit_cast<uint32_t>(static_cast<float>(i + 1)) : 0u) << i;
    }
    // Without the block number there is nothing to decide which registers are meant.
    EXPECT_FALSE(DecodeReply(Bytes{106}));
}

TEST(ProtoReplies, ProgramTransferReplies) {
    // Counts and indices come high byte first: 01 2C is 300. The index 301 is passed on as it is,
    // since limits are not the decoder's concern.
    EXPECT_EQ(As<ProgramLength>(Bytes{103, 0x01, 0x2C}).count, 300);
    EXPECT_EQ(As<UploadRequest>(Bytes{230, 0x01, 0x2D}).index, 301);
    EXPECT_EQ(As<ProgramState>(Bytes{31, 3}).state, 3);

    // The index 00 0A is 10, and the ten command bytes follow from offset 3; the padding added
    // next must not get into them.
    Bytes r = {104, 0x00, 0x0A, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    r.resize(kReplyCapacity, 0xEE);
    const auto c = As<ReadBackCommand>(r);
    EXPECT_EQ(c.index, 10);
    EXPECT_EQ(c.command, (compiler::ProgramCommand{15, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ProtoReplies, SmallReplies) {
    EXPECT_EQ(As<EncoderModeReply>(Bytes{35, 2}).mode, 2);
    // The flags follow the homing mode byte; 0x80 counts as true like 1.
    const auto m = As<MotionControlSettings>(Bytes{86, 1, 0, 0x80, 1});
    EXPECT_EQ(m.homingMode, 1);
    EXPECT_FALSE(m.switchOffAfterBlocking);
    EXPECT_TRUE(m.positionMemory);
    EXPECT_TRUE(m.homeAsLimitSwitches);
    EXPECT_EQ(As<EncoderCount>(Bytes{90, 0xFF, 0xFF, 0xFF, 0xFF}).pulses, -1);
    // The count is low byte first: 01 04 00 00 is 1 + 4 * 256 = 1025, and the result byte stands
    // behind it.
    const auto t = As<EncoderTestResult>(Bytes{91, 0x01, 0x04, 0x00, 0x00, 0x02});
    EXPECT_EQ(t.pulsesPerRevolution, 1025);
    EXPECT_EQ(t.result, 2);
}

// The controller's side of each layout: what it sends decodes to the same
// fields and is exactly as long as the layout needs.
TEST(ProtoReplies, EncodedRepliesDecodeBack) {
    StatusReport status{1.5f, -2.0f, 0x41, 7, 96, 4500, 24000, -12, 3.0f, 1.25f, 0.5f, 0.75f};
    SettingsReport settings{};
    settings.maxSpeed = 10.0f;
    settings.firmwareVersion = 2.04f;
    settings.microstepCode = 128;
    settings.positionGain = -5;
    settings.startInputStartStop = true;
    UserRegisters block1{};
    block1.secondBlock = true;
    // The last value of the second block, so encoding or decoding too few registers would lose it.
    block1.values[9] = std::bit_cast<uint32_t>(1.0f);
    const Reply replies[] = {
        ProgramState{3},
        EncoderModeReply{2},
        MotionControlSettings{2, true, false, true},
        ModbusFrame{{1, 3, 0, 0x32, 0, 2}},
        EncoderCount{-400},
        EncoderTestResult{4000, 1},
        status,
        settings,
        IdentityReport{1.16f, "v1.16 TQV"},
        ProgramLength{300},
        ReadBackCommand{299, {7, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        UserRegisters{},
        block1,
        Confirmation{ReplyCode::AllSettingsSaved},
        UploadRequest{0x1234},
    };
    for (const Reply& reply : replies) {
        const Bytes bytes = EncodeReply(reply);
        SCOPED_TRACE(static_cast<int>(bytes[0]));
        const auto decoded = DecodeReply(bytes);
        ASSERT_TRUE(decoded);
        // Same index means the same alternative of the variant.
        EXPECT_EQ(decoded->index(), reply.index());
        // Encoding the decoded reply again compares the fields as they travel, without needing an
        // equality operator on each type.
        EXPECT_EQ(EncodeReply(*decoded), bytes);
        // These three have no single fixed length: the text and the frame vary, and a cut register
        // block still decodes to the values that arrived.
        if (!std::holds_alternative<IdentityReport>(reply) && !std::holds_alternative<ModbusFrame>(reply) &&
            !std::holds_alternative<UserRegisters>(reply)) {
            // A fixed layout one byte short is no reply.
            EXPECT_EQ(bytes.size(), MinimumReplyLength(bytes[0]));
            EXPECT_FALSE(DecodeReply(std::span(bytes).first(bytes.size() - 1)).has_value());
        }
    }
    // Two leading bytes and 15 registers of four bytes make 62.
    EXPECT_EQ(EncodeReply(UserRegisters{}).size(), 62u);  // block 0: offsets 2 to 61
    // The text is closed with a zero byte, although the decoder also accepts one without it.
    EXPECT_EQ(EncodeReply(IdentityReport{1.0f, "ab"}), (Bytes{100, 0, 0, 0x80, 0x3F, 'a', 'b', 0}));
}

/*
 * Pins the bytes of the commands sent to the controller. A table pairs each built command with its
 * expected bytes, and the first test runs through it, comparing contents, length and code, then
 * checks that the codes seen match the known set. The configuration block is too large for a table
 * row and is checked field by field in its own test, which also decodes it again. The remaining
 * tests cover the limits of the user registers and the microstep list.
 */
#include "tqv/proto/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace tqv::proto;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the command's bytes into a vector, so that a mismatch is compared and printed as a whole,
// length included.
Bytes Of(const Command& c) { return Bytes(c.Bytes().begin(), c.Bytes().end()); }

struct CommandCase {
    std::string name;
    Command command;
    Bytes expected;  // the code, the payload, exactly the command's length
};

std::vector<CommandCase> AllCommands() {
    // Opcode 6 with 1.0f in bytes 1 to 4, low byte first, and 254 in the last byte; the upload row
    // below must carry these ten bytes unchanged.
    const compiler::ProgramCommand setVdest = {6, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 254};
    // Byte order differs by field. Floats go low byte first, so 1.0f is 00 00 80 3F, but the count
    // and index of an upload go high byte first, so 300 is 01 2C. A register value in 234 has its
    // own order, 00 00 3F 80 for 1.0f. A rate of -1 in 222 is sent as 255.
    return {
        {"31 program state", ProgramStateRequest(), {31}},
        {"97 status", StatusRequest(), {97}},
        {"99 settings", SettingsRequest(), {99}},
        {"100 identity", IdentityRequest(), {100}},
        {"103 read-back start", ReadBackStart(), {103}},
        {"104 read-back next", ReadBackNext(), {104}},
        {"106 user registers", UserRegistersRequest(), {106}},
        {"131 go to position", GoToPosition(1.0f), {131, 0x00, 0x00, 0x80, 0x3F}},
        {"131 lower limit", GoToPosition(-1e8f), {131, 0x20, 0xBC, 0xBE, 0xCC}},
        {"132 run at speed", RunAtSpeed(12.5f), {132, 0x00, 0x00, 0x48, 0x41}},
        {"132 upper limit", RunAtSpeed(9999999.0f), {132, 0x7F, 0x96, 0x18, 0x4B}},
        {"135 relative move", MoveRelative(-2.0f), {135, 0x00, 0x00, 0x00, 0xC0}},
        {"149 outputs", SetOutputs(3), {149, 3}},
        {"150 inputs", SimulateInputs(0x0D), {150, 0x0D}},
        {"151 drive on", DriveOn(), {151}},
        {"152 drive off", DriveOff(), {152}},
        {"156 program start", ProgramStart(), {156}},
        {"157 stop", Stop(), {157}},
        {"158 program pause", ProgramPause(), {158}},
        {"162 homing", Homing(30000.0f), {162, 0x00, 0x60, 0xEA, 0x46}},
        {"216 preview off", ModbusPreview(PreviewMode::Off), {216, 0}},
        {"216 preview registers", ModbusPreview(PreviewMode::FramesWithRegisters), {216, 2}},
        {"217 reset position", ResetPosition(), {217}},
        {"219 encoder test", EncoderTest(), {219}},
        {"221 factory settings", RestoreFactorySettings(), {221}},
        {"222 rs485", SaveRs485Parameters(4, 32), {222, 4, 32}},
        {"222 no rate selected", SaveRs485Parameters(-1, 1), {222, 255, 1}},
        {"224 motion parameters",
         SetMotionParameters(1.0f, 0.5f),
         {224, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F}},
        {"229 upload start", UploadStart(300), {229, 0x01, 0x2C}},
        {"230 upload command",
         UploadCommand(0x0102, setVdest),
         {230, 0x01, 0x02, 6, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 254}},
        {"234 R50", *SetUserRegister(50, 1.0f), {234, 0x00, 0x00, 0x3F, 0x80, 0}},
        {"234 R60", *SetUserRegister(60, 1.1f), {234, 0xCC, 0xCD, 0x3F, 0x8C, 20}},
        {"234 R96", *SetUserRegister(96, 0.0f), {234, 0, 0, 0, 0, 92}},
        {"235 save user registers", SaveUserRegisters(), {235}},
    };
}

}  // namespace

TEST(ProtoCommands, EveryCommandHasItsCodeLengthAndBytes) {
    // A new command needs its code here and a row in the table above; with only one of the two,
    // the set comparison below fails.
    const std::set<uint8_t> spoken = {31,  97,  99,  100, 103, 104, 106, 131, 132, 135, 149, 150, 151, 152, 156,
                                      157, 158, 162, 216, 217, 219, 221, 222, 224, 229, 230, 234, 235, 236};
    std::set<uint8_t> built = {236};  // the configuration block has its own test
    for (const auto& c : AllCommands()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Of(c.command), c.expected);
        // CommandLength counts the code byte as well as the payload.
        EXPECT_EQ(CommandLength(c.command.Code()), c.expected.size());
        built.insert(c.command.Code());
    }
    EXPECT_EQ(built, spoken);
    // Goes through the whole range of a byte, so a length given for a code outside the set is
    // found too.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(CommandLength(static_cast<uint8_t>(code)).has_value(), spoken.contains(static_cast<uint8_t>(code)))
            << code;
}

TEST(ProtoCommands, UserRegisterOnlyForEvenPairsFrom50To98) {
    // The last byte is twice the distance from register 50: (98 - 50) * 2 = 96.
    EXPECT_EQ(Of(*SetUserRegister(98, 0.0f)), (Bytes{234, 0, 0, 0, 0, 96}));
    // Covers both sides of the range, odd numbers inside it, and a negative number.
    for (int n : {48, 49, 51, 97, 99, 100, -50, 1000}) EXPECT_FALSE(SetUserRegister(n, 1.0f)) << n;
}

TEST(ProtoCommands, ConfigurationBlockFieldByField) {
    ConfigBlock b;
    b.motorCurrent = 80;
    b.reducedCurrent = 40;
    // List position 7 stands for code 64, the value expected at offset 3.
    b.microstepCode = *MicrostepCodeAt(7);
    b.motorResolutionIndex = kNoMotorResolution;
    b.minSpeed = 0.5f;
    b.maxSpeed = 1.0f;
    b.acceleration = 2.0f;
    b.encoderResolution = 1024;  // absolute encoder, "10bit"
    b.encoderMode = static_cast<uint8_t>(EncoderMode::Absolute);
    b.homingMode = static_cast<uint8_t>(HomingMode::Intelligent);
    b.switchOffAfterBlocking = true;
    // The one false among the flags: a swap with a neighbour would change the bytes.
    b.positionMemory = false;
    b.homeAsLimitSwitches = true;
    b.startInputStartStop = true;
    b.analogInputMode = static_cast<uint8_t>(AnalogInputMode::Position);
    b.analogAt0V = -1.0f;
    b.analogAt10V = 4.0f;
    b.scalingCoefficient = 0.25f;
    b.unitIndex = 3;
    b.positionGain = 100;

    // The offsets in these notes count from the code byte, so the block itself starts at offset 1.
    // Fields are packed without padding: the encoder resolution, 1024, fills 17 to 20 low byte
    // first, and single bytes follow directly.
    Bytes expected = {236,  80,   40,   64,   255, 0x00, 0x00, 0x00, 0x3F,  // 5: minimum speed
                      0x00, 0x00, 0x80, 0x3F,                               // 9: maximum speed
                      0x00, 0x00, 0x00, 0x40,                               // 13: acceleration
                      0x00, 0x04, 0x00, 0x00,                               // 17: encoder resolution
                      2,    2,    1,    0,    1,   1,    2,                 // 21 to 27
                      0x00, 0x00, 0x80, 0xBF,                               // 28: value at 0 V
                      0x00, 0x00, 0x80, 0x40,                               // 32: value at 10 V
                      0x00, 0x00, 0x80, 0x3E,                               // 36: scaling coefficient
                      3,                                                    // 40: unit
                      100,  0,    0,    0};                                 // 41: gain
    // One code byte and 62 bytes of block; the reserved tail is sent as zeros.
    expected.resize(63, 0);                                                 // 45 to 62 reserved
    const Command c = SaveAllSettings(b);
    EXPECT_EQ(c.Code(), 236);
    EXPECT_EQ(Of(c), expected);
    // A default block must come out as zeros, so a member with another default value would fail
    // here.
    Bytes empty(63, 0);
    empty[0] = 236;
    EXPECT_EQ(Of(SaveAllSettings(ConfigBlock{})), empty);

    // The controller reads back what was sent; a cut block is no block.
    EXPECT_EQ(DecodeConfigBlock(std::span(expected).subspan(1)), b);
    // One byte less than the block size is refused, even though the bytes cut off are reserved
    // ones.
    EXPECT_FALSE(DecodeConfigBlock(std::span(expected).subspan(1, kConfigBlockSize - 1)));
}

TEST(ProtoCommands, MicrostepCodesByListPosition) {
    // Position 8 is TQV962's "1/128": it sends the code its report gives.
    const uint8_t codes[] = {2, 8, 10, 16, 20, 32, 40, 64, 128};
    for (int pos = 0; pos < 9; ++pos) {
        // Both directions are checked at each position, so the two lookups cannot drift apart.
        EXPECT_EQ(MicrostepCodeAt(pos), codes[pos]);
        EXPECT_EQ(StepDivPositionOf(codes[pos]), pos);
    }
    EXPECT_FALSE(MicrostepCodeAt(9));
    EXPECT_FALSE(MicrostepCodeAt(-1));  // nothing selected
    // Codes that are not in the list have no position, among them 0 and 1.
    for (uint8_t code : {0, 1, 4, 100, 255}) EXPECT_FALSE(StepDivPositionOf(code)) << int(code);
}

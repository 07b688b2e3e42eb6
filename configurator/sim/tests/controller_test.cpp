// The simulated controller on its own: each command's answer through an
// opened simulated device, and the fault switches.
#include "tqv/sim/controller.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <bit>
#include <memory>

#include "tqv/proto/bytes.h"
#include "tqv/proto/commands.h"

namespace {

using namespace tqv;
using sim::ControllerFaults;
using Bytes = std::vector<uint8_t>;

// QCoreApplication keeps references to argc and argv, and a process may have only one instance.
// Static storage meets both needs, and the first call builds it.
QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "tqv_sim_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// One controller opened directly, its replies collected.
struct Rig {
    // The default output length is the report id plus 64 bytes.
    explicit Rig(const ControllerFaults& faults = {}, size_t outputLength = 65) {
        App();
        // Replies stay queued until Pump, which lets Send tell a queued answer from one given
        // inside the write.
        backend.autoDeliver = false;
        hid::sim::DeviceSpec spec;
        spec.outputLength = outputLength;
        path = backend.AddController("TQV962", faults, spec);
        auto opened = backend.Open(path);
        device = std::move(*opened);
        // The handler captures this, so a Rig has to stay where it was constructed.
        QObject::connect(device.get(), &hid::Device::InputReport, [this](quint8 id, const QByteArray& data) {
            ids.push_back(id);
            replies.emplace_back(data.begin(), data.end());
        });
    }

    // Writes the command as the link does and delivers what comes back.
    void Send(const proto::Command& command) {
        // The report has the device's full length with zeros behind the command, so the controller
        // sees more bytes than a short command needs.
        Bytes report(device->OutputReportLength(), 0);
        report[0] = 1;
        std::copy(command.Bytes().begin(), command.Bytes().end(), report.begin() + 1);
        // A failed ASSERT leaves only Send; the calling test goes on.
        ASSERT_TRUE(device->Write(report).ok());
        // The count may not have grown since the last Pump. An empty list passes too, because a
        // test may clear replies without resetting delivered.
        EXPECT_TRUE(replies.empty() || delivered == replies.size()) << "answered inside the write";
        backend.Pump();
        delivered = replies.size();
    }

    sim::Controller& controller() { return *backend.ControllerAt(path); }

    // Members are destroyed in reverse order, so the device goes before the backend that opened
    // it.
    sim::TqvSim backend;
    std::string path;
    std::unique_ptr<hid::Device> device;
    std::vector<quint8> ids;
    std::vector<Bytes> replies;
    size_t delivered = 0;
};

// A reply of another type records a failure and yields a default T, so the test carries on where
// std::get would throw.
template <typename T>
T Decoded(const Bytes& reply) {
    const auto decoded = proto::DecodeReply(reply);
    EXPECT_TRUE(decoded && std::holds_alternative<T>(*decoded)) << "code " << int(reply.empty() ? -1 : reply[0]);
    return decoded && std::holds_alternative<T>(*decoded) ? std::get<T>(*decoded) : T{};
}

std::vector<uint8_t> Codes(const std::vector<Bytes>& replies) {
    std::vector<uint8_t> codes;
    // An empty reply counts as code 0, which keeps the list as long as the replies.
    for (const Bytes& r : replies) codes.push_back(r.empty() ? 0 : r[0]);
    return codes;
}

}  // namespace

// Every command: the reply codes it draws, in order (none for the commands
// the controller only carries out).
TEST(SimController, EveryCommandHasItsAnswer) {
    compiler::ProgramCommand command{};
    struct Case {
        proto::Command command;
        std::vector<uint8_t> codes;
    };
    // The rows share one controller, so their order counts. UploadCommand(0) is accepted only
    // because UploadStart(1) comes before it, and ReadBackNext draws its single reply because the
    // program is still empty at that point.
    const Case cases[] = {
        {proto::ProgramStateRequest(), {31}},
        {proto::StatusRequest(), {97}},
        {proto::SettingsRequest(), {99}},
        {proto::IdentityRequest(), {100}},
        {proto::ReadBackStart(), {103}},
        {proto::ReadBackNext(), {104}},  // nothing stored: the one reply at the count
        {proto::UserRegistersRequest(), {106, 106}},
        {proto::GoToPosition(1.0f), {}},
        {proto::RunAtSpeed(1.0f), {}},
        {proto::MoveRelative(1.0f), {}},
        {proto::SetOutputs(1), {}},
        {proto::SimulateInputs(1), {}},
        {proto::DriveOn(), {151}},
        {proto::DriveOff(), {152}},
        {proto::ProgramStart(), {}},
        {proto::Stop(), {}},
        {proto::ProgramPause(), {}},
        {proto::Homing(1.0f), {162}},
        {proto::ModbusPreview(proto::PreviewMode::Frames), {}},
        {proto::ResetPosition(), {}},
        {proto::EncoderTest(), {90, 90, 91}},
        {proto::RestoreFactorySettings(), {221}},
        {proto::SaveRs485Parameters(4, 20), {222}},
        {proto::SetMotionParameters(2.0f, 3.0f), {224}},
        {proto::UploadStart(1), {230}},
        {proto::UploadCommand(0, command), {230}},
        {*proto::SetUserRegister(52, 1.0f), {234}},
        {proto::SaveUserRegisters(), {235}},
        {proto::SaveAllSettings({}), {236}},
    };
    Rig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command.Code()));
        // Both are reset together, so the check inside Send starts from zero for each row.
        rig.replies.clear();
        rig.delivered = 0;
        rig.Send(c.command);
        EXPECT_EQ(Codes(rig.replies), c.codes);
        for (const Bytes& r : rig.replies) {
            EXPECT_EQ(r.size(), sim::Controller::kInputLength);
            EXPECT_TRUE(proto::DecodeReply(r).has_value());
        }
    }
    // Commands without a reply are logged too, so the count matches the table and not the number
    // of replies.
    EXPECT_EQ(rig.controller().received.size(), std::size(cases));
    // Compares against a list of ones of the same length: it checks the id of each reply, not how
    // many there were. Unlike replies, ids is not cleared between rows.
    EXPECT_EQ(rig.ids, std::vector<quint8>(rig.ids.size(), 1));
}

TEST(SimController, KeepsWhatItIsSent) {
    Rig rig;
    // Set directly in the state, since a float sent and decoded unchanged can be compared exactly.
    rig.controller().state.firmwareVersion = 1.16f;
    rig.Send(proto::IdentityRequest());
    EXPECT_EQ(Decoded<proto::IdentityReport>(rig.replies.back()).firmwareVersion, 1.16f);

    proto::ConfigBlock block;
    block.motorCurrent = 80;
    block.microstepCode = 64;
    block.unitIndex = 2;
    // The two saves write separate fields, so a single settings reply can show the effect of both.
    rig.Send(proto::SaveAllSettings(block));
    rig.Send(proto::SaveRs485Parameters(4, 20));
    rig.Send(proto::SettingsRequest());
    const auto settings = Decoded<proto::SettingsReport>(rig.replies.back());
    EXPECT_EQ(settings.motorCurrent, 80);
    EXPECT_EQ(settings.microstepCode, 64);
    EXPECT_EQ(settings.unitIndex, 2);
    EXPECT_EQ(settings.baudRateIndex, 4);
    EXPECT_EQ(settings.modbusAddress, 20);
    EXPECT_EQ(settings.firmwareVersion, 1.16f);

    rig.Send(proto::SimulateInputs(0x21));
    rig.Send(proto::SetOutputs(2));
    rig.Send(proto::GoToPosition(12.5f));
    rig.Send(proto::StatusRequest());
    const auto status = Decoded<proto::StatusReport>(rig.replies.back());
    // Inputs 0x21 fill the low six bits and outputs 2 << 6 = 0x80 the top two, together 0xA1.
    EXPECT_EQ(status.ioBits, 0xA1);
    EXPECT_EQ(status.position, 12.5f);

    // Register 52 is the second pair of block 0.
    rig.Send(*proto::SetUserRegister(52, 1.0f));
    // Cleared so that indices 0 and 1 below are the two blocks. delivered keeps its old value
    // here, which is the case the empty check in Send allows for.
    rig.replies.clear();
    rig.Send(proto::UserRegistersRequest());
    ASSERT_EQ(rig.replies.size(), 2u);
    // Registers hold raw 32-bit patterns, so the expected value is the pattern of 1.0f and not the
    // number 1.
    EXPECT_EQ(Decoded<proto::UserRegisters>(rig.replies[0]).values[1], std::bit_cast<uint32_t>(1.0f));
    EXPECT_TRUE(Decoded<proto::UserRegisters>(rig.replies[1]).secondBlock);

    // Upload two commands, then read them back.
    compiler::ProgramCommand a{}, b{};
    // Differing first bytes make a swapped or repeated command show up in the comparisons below.
    a[0] = 7;
    b[0] = 9;
    // The controller asks for 0, then 1, then 2; the last equals the announced count and so marks
    // the end.
    rig.Send(proto::UploadStart(2));
    EXPECT_EQ(Decoded<proto::UploadRequest>(rig.replies.back()).index, 0);
    rig.Send(proto::UploadCommand(0, a));
    rig.Send(proto::UploadCommand(1, b));
    EXPECT_EQ(Decoded<proto::UploadRequest>(rig.replies.back()).index, 2);  // the end
    EXPECT_EQ(rig.controller().state.program, (std::vector{a, b}));
    rig.Send(proto::ReadBackStart());
    EXPECT_EQ(Decoded<proto::ProgramLength>(rig.replies.back()).count, 2);
    rig.Send(proto::ReadBackNext());
    rig.Send(proto::ReadBackNext());
    EXPECT_EQ(Decoded<proto::ReadBackCommand>(rig.replies.back()).command, b);
    // One reply at the count ends the read-back; then nothing.
    rig.Send(proto::ReadBackNext());
    // Index 2 equals the program's size, so this reply carries no stored command.
    EXPECT_EQ(Decoded<proto::ReadBackCommand>(rig.replies.back()).index, 2);
    const size_t replies = rig.replies.size();
    rig.Send(proto::ReadBackNext());
    EXPECT_EQ(rig.replies.size(), replies);
}

// Each block builds its own Rig, so neither a fault nor a logged command carries over to the next.
TEST(SimController, FaultSwitches) {
    {
        SCOPED_TRACE("silent");
        Rig rig({.silent = true});
        rig.Send(proto::IdentityRequest());
        EXPECT_TRUE(rig.replies.empty());
        // Silence applies after logging, so the command shows up here although nothing came back.
        EXPECT_EQ(rig.controller().received.size(), 1u);
    }
    {
        SCOPED_TRACE("short");
        Rig rig({.cutRepliesTo = 10});
        rig.Send(proto::StatusRequest());
        ASSERT_EQ(rig.replies.size(), 1u);
        EXPECT_EQ(rig.replies[0].size(), 10u);
        // Ten bytes are too few for a status report, so decoding has to yield nothing instead of a
        // partly filled one.
        EXPECT_FALSE(proto::DecodeReply(rig.replies[0]));
    }
    {
        SCOPED_TRACE("oversized");
        Rig rig({.padRepliesTo = 300});
        rig.Send(proto::SettingsRequest());
        ASSERT_EQ(rig.replies.size(), 1u);
        EXPECT_EQ(rig.replies[0].size(), 300u);
    }
    {
        SCOPED_TRACE("unknown code after each answer");
        // A code of 0 still counts as set, because the switch is an optional and is tested for
        // presence, not for value.
        Rig rig({.unknownCode = 0});
        rig.Send(proto::DriveOn());
        EXPECT_EQ(Codes(rig.replies), (std::vector<uint8_t>{151, 0}));
    }
    {
        SCOPED_TRACE("identity without its zero byte");
        Rig rig({.identityWithoutZero = true});
        rig.Send(proto::IdentityRequest());
        ASSERT_EQ(rig.replies.size(), 1u);
        EXPECT_NE(rig.replies[0].back(), 0);
        // The text takes what the code byte and the four-byte version leave: 64 - 5 = 59
        // characters.
        EXPECT_EQ(Decoded<proto::IdentityReport>(rig.replies[0]).firmwareInfo.size(),
                  sim::Controller::kInputLength - 5);
    }
    {
        SCOPED_TRACE("unsolicited");
        Rig rig;
        // Calls SendReply without a command first, the way a reply the controller sends on its own
        // would start. It still waits in the queue until Pump.
        rig.controller().SendReply(rig.backend, rig.path, {220});
        EXPECT_TRUE(rig.replies.empty());  // queued
        rig.backend.Pump();
        EXPECT_EQ(Codes(rig.replies), std::vector<uint8_t>{220});
    }
}

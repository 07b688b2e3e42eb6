// The controller's settings through the whole program: reported by reply 99,
// shown on the tab "Konfiguracja", sent back unchanged by "Zapisz" as the
// block of 236. Each field travels at its own offset both ways, so a field
// read from or written to a neighbour's place shows up as a changed value.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config_rig.h"
#include "tqv/proto/config_block.h"

namespace tqv {
namespace {

using testing::ConfigRig;

// Reported settings whose fields all differ from their neighbours and from
// the factory settings; each case changes what one model or option needs.
proto::SettingsReport Distinct() {
    proto::SettingsReport s = sim::ControllerState::FactorySettings();
    s.minSpeed = 0.25f;
    s.maxSpeed = 1234.5f;
    s.maxAcceleration = 0.0625f;
    s.encoderResolution = 2500;
    s.encoderMode = 1;
    s.microstepCode = 40;
    s.motorCurrent = 65;
    s.reducedCurrent = 35;
    s.homingMode = 2;
    s.motorResolutionIndex = 4;
    s.switchOffAfterBlocking = true;
    s.positionMemory = false;
    s.homeAsLimitSwitches = true;
    s.startInputStartStop = true;
    s.analogInputMode = 2;
    s.analogAt0V = -3.5f;
    s.analogAt10V = 7.75f;
    s.scalingCoefficient = 0.0125f;
    s.unitIndex = 3;
    s.positionGain = 42;
    return s;
}

// The block the settings give when sent back unchanged.
proto::ConfigBlock BlockOf(const proto::SettingsReport& s) {
    proto::ConfigBlock b;
    b.motorCurrent = s.motorCurrent;
    b.reducedCurrent = s.reducedCurrent == 100 ? 0 : s.reducedCurrent;  // 100: no reduction
    b.microstepCode = s.microstepCode;
    b.motorResolutionIndex = s.motorResolutionIndex;
    b.minSpeed = s.minSpeed;
    b.maxSpeed = s.maxSpeed;
    b.acceleration = s.maxAcceleration;
    b.encoderResolution = static_cast<uint32_t>(s.encoderResolution);
    b.encoderMode = s.encoderMode;
    b.homingMode = s.homingMode;
    b.switchOffAfterBlocking = s.switchOffAfterBlocking;
    b.positionMemory = s.positionMemory;
    b.homeAsLimitSwitches = s.homeAsLimitSwitches;
    b.startInputStartStop = s.startInputStartStop;
    b.analogInputMode = s.analogInputMode;
    b.analogAt0V = s.analogAt0V;
    b.analogAt10V = s.analogAt10V;
    b.scalingCoefficient = s.scalingCoefficient;
    b.unitIndex = s.unitIndex;
    b.positionGain = s.positionGain;
    return b;
}

TEST(SettingsRoundTrip, ReportedSettingsAreSentBackUnchanged) {
    struct Case {
        const char* name;
        std::string product;
        std::function<void(proto::SettingsReport&)> change;
    };
    auto absolute = [](int32_t pulses, uint8_t analogMode) {
        return [=](proto::SettingsReport& s) {
            s.encoderMode = 2;
            s.encoderResolution = pulses;
            s.analogInputMode = analogMode;
        };
    };
    const Case cases[] = {
        {"incremental encoder, TQV962", "TQV962", [](proto::SettingsReport&) {}},
        {"TQV962 1/128, homing precise", "TQV962",
         [](proto::SettingsReport& s) {
             s.microstepCode = 128;
             s.homingMode = 1;
         }},
        {"TQV952 1/128 (its last entry)", "TQV952", [](proto::SettingsReport& s) { s.microstepCode = 64; }},
        {"absolute 8bit", "TQV962", absolute(256, 2)},
        {"absolute 10bit", "TQV962", absolute(1024, 2)},
        {"absolute 12bit, analog speed", "TQV962", absolute(4096, 1)},
        {"full reduction, simple homing, all options off", "TQV962",
         [](proto::SettingsReport& s) {
             s.reducedCurrent = 100;
             s.homingMode = 0;
             s.switchOffAfterBlocking = s.homeAsLimitSwitches = s.startInputStartStop = false;
             s.analogInputMode = 0;
             s.unitIndex = 0;
         }},
        {"KQA-TQV", "KQA-TQV",
         [](proto::SettingsReport& s) {
             s.motorCurrent = 80;
             s.reducedCurrent = 5;
             s.unitIndex = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proto::SettingsReport reported = Distinct();
        c.change(reported);
        ConfigRig rig(c.product, false);
        rig.Connect(c.product, [&reported](sim::ControllerState& s) { s.settings = reported; });
        rig.Save();
        const std::vector<uint8_t> sent = rig.LastBlock();
        ASSERT_EQ(sent.size(), 63u);
        const std::optional<proto::ConfigBlock> block = proto::DecodeConfigBlock(std::span(sent).subspan(1));
        ASSERT_TRUE(block);
        EXPECT_EQ(*block, BlockOf(reported));
        EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 45, sent.end()), std::vector<uint8_t>(18, 0));
    }
}

}  // namespace
}  // namespace tqv

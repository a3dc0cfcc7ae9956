/*
 * Drives the static haptics and analytics entry points through recorders that live on the test's
 * stack. Calls go to whichever recorder is installed and the recorder is inspected afterwards.
 * Both tests install nullptr before their recorder goes out of scope, since the static side would
 * otherwise keep pointing at it.
 */
#include <gtest/gtest.h>

#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"

using namespace Engine;

TEST(Haptics, SwitchGatesEveryPulse) {
    RecordingHaptics device;
    Haptics::Pulse(HapticStrength::Heavy);  // no device yet: nowhere to go, no failure
    Haptics::Install(&device);
    Haptics::Pulse(HapticStrength::Medium);
    Haptics::SetEnabled(false);
    Haptics::Pulse(HapticStrength::Light);
    EXPECT_FALSE(Haptics::Enabled());
    Haptics::SetEnabled(true);
    Haptics::Pulse(HapticStrength::Heavy);
    Haptics::Install(nullptr);
    // The first Heavy had no device and Light came while switched off; neither is queued and
    // delivered later.
    EXPECT_EQ(device.pulses, (std::vector<HapticStrength>{HapticStrength::Medium, HapticStrength::Heavy}));
}

TEST(Analytics, RecordingSinkKeepsEventsInOrder) {
    RecordingAnalyticsSink sink;
    Analytics::Install(&sink);
    Analytics::Sink()->Initialize();
    Analytics::Sink()->Progression(ProgressionStatus::Start, "Level_1");
    Analytics::Sink()->Progression(ProgressionStatus::Fail, "Level_1");
    Analytics::Install(nullptr);
    EXPECT_EQ(Analytics::Sink(), nullptr);
    EXPECT_EQ(sink.initializeCount, 1);
    EXPECT_EQ(sink.events, (std::vector<RecordingAnalyticsSink::Event>{
                               {ProgressionStatus::Start, "Level_1"}, {ProgressionStatus::Fail, "Level_1"}}));
    EXPECT_EQ(static_cast<int>(ProgressionStatus::Complete), 2);
}

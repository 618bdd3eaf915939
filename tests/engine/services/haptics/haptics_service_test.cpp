/*
 * Plays haptics on a recording service and compares the text entries it keeps, then swaps such a
 * service in and out as the current one.
 */
#include "engine/services/haptics/haptics_service.hpp"

#include <gtest/gtest.h>

namespace Velmora::Engine {
namespace {

TEST(RecordingHapticsServiceTest, RecordsWhatIsPlayedOnlyWhileEnabled) {
    RecordingHapticsService haptics(false);
    haptics.PlayPreset(HapticPreset::MediumImpact);
    haptics.PlayConstant(0.5f, 0.25f, 0.2f);
    haptics.SetEnabled(false);
    haptics.PlayPreset(HapticPreset::LightImpact);
    haptics.SetEnabled(true);
    haptics.PlayPreset(HapticPreset::LightImpact);
    // Four plays give three entries: the one made while disabled is dropped, not held back until
    // the service is enabled again.
    EXPECT_EQ(haptics.Played(),
              (std::vector<std::string>{"preset MediumImpact", "constant 0.5 0.25 0.2",
                                        "preset LightImpact"}));
}

TEST(RecordingHapticsServiceTest, TheCurrentServiceCanBeReplacedAndRestored) {
    RecordingHapticsService mine(false);
    HapticsService::SetCurrent(&mine);
    HapticsService::Current().PlayPreset(HapticPreset::Success);
    // Must happen while mine still exists, since SetCurrent was given its address; the second
    // Success then goes elsewhere.
    HapticsService::SetCurrent(nullptr);
    HapticsService::Current().PlayPreset(HapticPreset::Success);
    EXPECT_EQ(mine.Played().size(), 1u);
}

}  // namespace
}  // namespace Velmora::Engine

/*
 * Checks the order in which a clip group hands out its clips. One helper builds a group of
 * distinct clips, the other draws from it repeatedly and turns each handle back into its index, so
 * expectations read as lists of numbers. The caller passes the random generator in, and one test
 * makes sure the shared generator is not touched.
 */
#include "client/audio/audio_clips_group.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/null_audio_device.hpp"
#include "engine/random/shared_random.hpp"

namespace Velmora {
namespace {

AudioClipsGroup Group(Engine::AudioDevice& device, SequenceMode mode, int clips) {
    AudioClipsGroup group;
    group.sequenceMode = mode;
    for (int i = 0; i < clips; ++i) {
        group.audioClips.push_back(device.CreateClip("c" + std::to_string(i), 100, nullptr));
    }
    return group;
}

// The group is taken by reference, so what it remembers between draws carries over from one pick
// to the next.
std::vector<int> Picks(AudioClipsGroup& group, Engine::RandomGenerator& random, int count) {
    std::vector<int> picks;
    for (int i = 0; i < count; ++i) {
        Engine::ClipHandle clip = group.GetNextClip(random);
        // -1 stands for a handle that is not in the group, including null, and matches no expected
        // index.
        int index = -1;
        for (std::size_t j = 0; j < group.audioClips.size(); ++j) {
            if (group.audioClips[j] == clip) index = static_cast<int>(j);
        }
        picks.push_back(index);
    }
    return picks;
}

TEST(AudioClipsGroupTest, SequenceModes) {
    Engine::NullAudioDevice device;
    struct Case {
        SequenceMode mode;
        int clips;
        std::vector<int> expected;
    };
    // Four draws from three clips wrap round to 0. A lone clip must keep coming back even when
    // immediate repeats are forbidden, as there is no other to choose.
    const Case cases[] = {
        {SequenceMode::Sequential, 3, {0, 1, 2, 0}},
        {SequenceMode::Random, 1, {0, 0, 0}},
        {SequenceMode::RandomNoImmediateRepeat, 1, {0, 0, 0}},
        {SequenceMode::Sequential, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        Engine::RandomGenerator random(7);
        AudioClipsGroup group = Group(device, c.mode, c.clips);
        EXPECT_EQ(Picks(group, random, static_cast<int>(c.expected.size())), c.expected)
            << static_cast<int>(c.mode) << " of " << c.clips;
    }
}

TEST(AudioClipsGroupTest, NoImmediateRepeatAlternatesTwoAndNeverRepeatsOnItsOwnGenerator) {
    Engine::NullAudioDevice device;
    Engine::SharedRandom::Seed(42);
    const auto sharedBefore = Engine::SharedRandom::State();
    Engine::RandomGenerator random(3);

    // With two clips, forbidding a repeat leaves one choice each time, so the picks must
    // alternate.
    AudioClipsGroup two = Group(device, SequenceMode::RandomNoImmediateRepeat, 2);
    std::vector<int> alternating = Picks(two, random, 6);
    for (std::size_t i = 1; i < alternating.size(); ++i) {
        EXPECT_NE(alternating[i], alternating[i - 1]);
    }

    AudioClipsGroup five = Group(device, SequenceMode::RandomNoImmediateRepeat, 5);
    std::vector<int> picks = Picks(five, random, 1000);
    for (std::size_t i = 1; i < picks.size(); ++i) ASSERT_NE(picks[i], picks[i - 1]) << i;
    // After 1006 draws the shared state is unchanged, so all randomness came from the generator
    // passed in.
    EXPECT_EQ(Engine::SharedRandom::State(), sharedBefore);
}

TEST(AudioClipsGroupTest, EmptyGroupGivesNoClip) {
    Engine::RandomGenerator random(1);
    AudioClipsGroup empty;
    EXPECT_EQ(empty.GetNextClip(random), nullptr);
}

}  // namespace
}  // namespace Velmora

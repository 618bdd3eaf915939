/*
 * Checks the audio code from two sides: the null device is pumped one 1/60 s frame at a time and
 * asked which voices ended, while the mixer writes 16-bit samples that are read back. The expected
 * pump counts follow from 44,100 clip frames per second, or 735 per pump. Both sides get their
 * voices from the same helper.
 */
#include "engine/audio/voice_mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/null_audio_device.hpp"

namespace Velmora::Engine {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

ClipHandle SilentClip(NullAudioDevice& device, double seconds) {
    // Rounded, not truncated, because a product such as 0.6 * 44100 may land just under the whole
    // number and lose a frame.
    return device.CreateClip("clip", std::llround(seconds * 44100), nullptr);
}

VoiceStart Voice(ClipHandle clip, bool loop = false, double startSeconds = 0.0,
                 std::string group = {}) {
    VoiceStart start;
    start.clip = std::move(clip);
    start.loop = loop;
    start.startSeconds = startSeconds;
    start.group = std::move(group);
    return start;
}

// The pump on which the voice is reported, counting from 1; 0 when it never is.
int PumpsUntilEnded(NullAudioDevice& device, VoiceId voice, int limit) {
    for (int pump = 1; pump <= limit; ++pump) {
        // Each pump moves the whole device on, so counting starts from wherever earlier pumps left
        // it, and ends of other voices met here are dropped.
        for (VoiceId ended : device.Pump(kFrameSeconds)) {
            if (ended == voice) return pump;
        }
    }
    return 0;
}

TEST(VoiceMixerTest, DecibelsToGain) {
    struct Case {
        float decibels;
        float gain;
    };
    // -80 dB counts as silence: the plain formula would give 0.0001, which the 1e-5 tolerance
    // tells apart from 0.
    for (Case c : {Case{0.0f, 1.0f}, Case{-20.0f, 0.1f}, Case{-40.0f, 0.01f}, Case{-80.0f, 0.0f},
                   Case{-120.0f, 0.0f}, Case{NAN, 0.0f}}) {
        EXPECT_NEAR(VoiceMixer::DecibelsToGain(c.decibels), c.gain, 1e-5f) << c.decibels;
    }
}

TEST(NullAudioDeviceTest, ClipEndsOnTheFrameItsLastSampleFallsIn) {
    NullAudioDevice device;
    // 0.6 s = 26,460 frames = 36 frames of 735.
    VoiceId voice = device.Play(Voice(SilentClip(device, 0.6)));
    EXPECT_EQ(PumpsUntilEnded(device, voice, 100), 36);
    EXPECT_EQ(device.VoiceCount(), 0u);

    NullAudioDevice again;
    VoiceId second = again.Play(Voice(SilentClip(again, 0.6)));
    EXPECT_EQ(PumpsUntilEnded(again, second, 100), 36);
}

TEST(NullAudioDeviceTest, FadeOutEndsTheVoiceAfterItsDuration) {
    NullAudioDevice device;
    VoiceId voice = device.Play(Voice(SilentClip(device, 30.0), true));
    // The voice loops, so only the fade can end it: 2 s * 60 = 120 pumps.
    device.FadeTo(voice, 0.0f, 2.0, true);
    EXPECT_EQ(PumpsUntilEnded(device, voice, 500), 120);
}

TEST(NullAudioDeviceTest, LoopingVoiceEndsWithItsPassOnceLoopingStops) {
    NullAudioDevice device;
    VoiceId voice = device.Play(Voice(SilentClip(device, 1.0), true));
    // 90 pumps are one and a half passes of 60, so the wrap at pump 60 must not be reported as an
    // end.
    for (int i = 0; i < 90; ++i) EXPECT_TRUE(device.Pump(kFrameSeconds).empty());
    device.SetLooping(voice, false);  // 0.5 s into the second pass
    EXPECT_EQ(PumpsUntilEnded(device, voice, 500), 30);
}

TEST(NullAudioDeviceTest, StartTimeOutsideTheClipStartsAtZero) {
    NullAudioDevice device;
    ClipHandle clip = SilentClip(device, 20.0);
    VoiceId inside = device.Play(Voice(clip, false, 12.5));
    VoiceId outside = device.Play(Voice(clip, false, 25.0));
    EXPECT_DOUBLE_EQ(device.PositionSeconds(inside), 12.5);
    EXPECT_DOUBLE_EQ(device.PositionSeconds(outside), 0.0);
}

TEST(VoiceMixerTest, MixAppliesGroupAndMasterGainsAndClips) {
    auto loud = std::make_shared<AudioClip>();
    loud->frames = 64;
    // Two samples per frame, all equal, so the result does not depend on the read position.
    loud->samples.assign(128, 30000);
    VoiceMixer mixer(44100);
    std::vector<std::int16_t> out(32 * 2);

    mixer.Start(Voice(loud, true, 0.0, "SFX"));
    mixer.SetGroupDecibels("SFX", -80.0f);
    mixer.Mix(out.data(), 32);
    EXPECT_EQ(out[10], 0);

    mixer.SetGroupDecibels("SFX", 0.0f);
    mixer.SetMasterDecibels(-20.0f);
    mixer.Mix(out.data(), 32);
    EXPECT_EQ(out[10], 3000);

    mixer.SetMasterDecibels(0.0f);
    // The first voice is still looping, so the sum is 60000, which would wrap to -5536 in 16 bits.
    mixer.Start(Voice(loud, true, 0.0, "SFX"));
    mixer.Mix(out.data(), 32);
    EXPECT_EQ(out[10], 32767);  // two voices clip, they do not wrap
}

}  // namespace
}  // namespace Velmora::Engine

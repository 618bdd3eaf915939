/*
 * Exercises the sound manager against a silent device that still keeps voices, positions and
 * decibels. Requests come in by event or by direct call, and time moves only when the manager is
 * pumped, mostly in steps of 1/60 s, so fades and clip ends can be checked to the frame. The
 * fixture listens for finished sounds and records the emitters reported. Preferences and events
 * are shared by the whole process, so the tests clean up what they store or subscribe.
 */
#include "client/audio/sound_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/prefs/preference_store.hpp"

namespace Velmora {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class SoundManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The keys must go before the manager is built, because it reads the stored volumes in its
        // constructor.
        for (const char* key : {"MasterVolumeValue", "MusicVolumeValue", "SFXVolumeValue"}) {
            Engine::PreferenceStore::Main().DeleteKey(key);
        }
        manager_ = std::make_unique<SoundManager>(device_, 11);
        EventManager::Get<GameEvent::OnSoundFinishedPlaying>().Subscribe(this,
                                                                         &SoundManagerTest::Heard);
    }
    void TearDown() override {
        EventManager::Get<GameEvent::OnSoundFinishedPlaying>().Unsubscribe(
            this, &SoundManagerTest::Heard);
    }

    // Each inner list becomes one clip group, and each number in it the length of one clip in
    // seconds.
    AudioCueSO* Cue(std::vector<std::vector<double>> groups, bool looping = false) {
        auto cue = std::make_unique<AudioCueSO>();
        cue->_looping = looping;
        for (const auto& lengths : groups) {
            AudioClipsGroup group;
            for (double seconds : lengths) {
                // Rounding matters because a product such as 0.6 * 44100 may fall just below
                // 26460, and cutting it off would lose a sample frame.
                group.audioClips.push_back(device_.CreateClip(
                    "clip" + std::to_string(cues_.size()), std::llround(seconds * 44100), nullptr));
            }
            cue->_audioClipGroups.push_back(std::move(group));
        }
        // The fixture owns the cues, and each sits in its own allocation, so returned pointers
        // stay valid while the vector grows.
        cues_.push_back(std::move(cue));
        return cues_.back().get();
    }
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) manager_->Pump(kFrame);
    }
    void Heard(SoundEmitter* emitter) { reports_.push_back(emitter); }

    // Declared before the manager, so it is built first and destroyed after it; the manager works
    // on a reference to it.
    Engine::NullAudioDevice device_;
    std::unique_ptr<SoundManager> manager_;
    std::vector<std::unique_ptr<AudioCueSO>> cues_;
    std::vector<SoundEmitter*> reports_;
};

TEST_F(SoundManagerTest, VolumesBecomeDecibels) {
    struct Case {
        const char* parameter;
        float volume;
        float music, sfx, master;
    };
    // The expected values lie on a straight line, 80 * (volume - 1): 0.5 gives -40 and 0 gives
    // -80. Volumes outside 0 to 1 are held at the ends, unknown names change nothing, and NaN
    // leaves the group at 0 dB.
    const Case cases[] = {
        {"MusicVolume", 1.0f, 0.0f, 0.0f, 0.0f},
        {"MusicVolume", 0.5f, -40.0f, 0.0f, 0.0f},
        {"MusicVolume", 0.0f, -80.0f, 0.0f, 0.0f},
        {"SFXVolume", 1.5f, 0.0f, 0.0f, 0.0f},
        {"SFXVolume", -1.0f, 0.0f, -80.0f, 0.0f},
        {"MasterVolume", 0.5f, 0.0f, 0.0f, -40.0f},
        {"", 0.0f, 0.0f, 0.0f, 0.0f},
        {"Unknown", 0.0f, 0.0f, 0.0f, 0.0f},
        {"MusicVolume", NAN, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // The manager lives through all cases, so each one starts again from full volume.
        manager_->SetGroupVolume("MusicVolume", 1.0f);
        manager_->SetGroupVolume("SFXVolume", 1.0f);
        manager_->SetGroupVolume("MasterVolume", 1.0f);
        EventManager::Get<GameEvent::OnSetAudioVolume>().Invoke(c.parameter, c.volume);
        EXPECT_FLOAT_EQ(device_.GroupDecibels(SoundManager::kMusicGroup), c.music) << c.parameter;
        EXPECT_FLOAT_EQ(device_.GroupDecibels(SoundManager::kSfxGroup), c.sfx) << c.parameter;
        EXPECT_FLOAT_EQ(device_.MasterDecibels(), c.master) << c.parameter;
    }
}

TEST_F(SoundManagerTest, StoredVolumesApplyAtWakeAndAbsentOnesAreFull) {
    EXPECT_FLOAT_EQ(device_.GroupDecibels(SoundManager::kMusicGroup), 0.0f);
    Engine::PreferenceStore::Main().SetFloat("MusicVolumeValue", 0.0f);
    Engine::PreferenceStore::Main().SetFloat("SFXVolumeValue", 0.5f);
    // A second manager on its own device is needed, as the fixture's one was built before these
    // values were stored.
    Engine::NullAudioDevice fresh;
    SoundManager woken(fresh, 1);
    EXPECT_FLOAT_EQ(fresh.GroupDecibels(SoundManager::kMusicGroup), -80.0f);
    EXPECT_FLOAT_EQ(fresh.GroupDecibels(SoundManager::kSfxGroup), -40.0f);
    EXPECT_FLOAT_EQ(fresh.MasterDecibels(), 0.0f);
    Engine::PreferenceStore::Main().DeleteKey("MusicVolumeValue");
    Engine::PreferenceStore::Main().DeleteKey("SFXVolumeValue");
}

TEST_F(SoundManagerTest, DamagedOrOutOfRangeStoredVolumesAreSafe) {
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
    // Text where a number belongs counts as full volume, 7.5 is held at 1 for 0 dB, and -3 is held
    // at 0 for -80 dB.
    prefs.SetString("MusicVolumeValue", "loud");
    prefs.SetFloat("SFXVolumeValue", 7.5f);
    prefs.SetFloat("MasterVolumeValue", -3.0f);
    Engine::NullAudioDevice fresh;
    SoundManager woken(fresh, 1);
    EXPECT_FLOAT_EQ(fresh.GroupDecibels(SoundManager::kMusicGroup), 0.0f);
    EXPECT_FLOAT_EQ(fresh.GroupDecibels(SoundManager::kSfxGroup), 0.0f);
    EXPECT_FLOAT_EQ(fresh.MasterDecibels(), -80.0f);
    for (const char* key : {"MasterVolumeValue", "MusicVolumeValue", "SFXVolumeValue"}) {
        prefs.DeleteKey(key);
    }
}

TEST_F(SoundManagerTest, OneEmitterPerClipGroup) {
    struct Case {
        std::vector<std::vector<double>> groups;
        std::size_t voices;
    };
    // Two groups sound together as two voices, a cue without groups makes none, and two clips in
    // one group give a single voice because only one is picked.
    const Case cases[] = {{{{0.5}, {0.5}}, 2}, {{}, 0}, {{{0.5, 0.2}}, 1}};
    for (const Case& c : cases) {
        EventManager::Get<GameEvent::OnSFXPlayRequested>().Invoke(Cue(c.groups), nullptr);
        EXPECT_EQ(device_.VoiceCount(), c.voices);
        // 60 frames are one second, longer than the longest clip of 0.5 s, so no voice may be
        // left.
        Pump(60);
        EXPECT_EQ(device_.VoiceCount(), 0u);
    }
}

TEST_F(SoundManagerTest, PoolReturnsToItsSizeAfterABurst) {
    AudioCueSO* cue = Cue({{0.1}});
    for (int i = 0; i < 50; ++i) manager_->PlaySFX(cue, nullptr);
    // The size is read after the burst, so the later check wants every emitter back in the grown
    // pool.
    std::size_t size = manager_->Pool().Size();
    EXPECT_GE(size, 50u);
    Pump(10);
    EXPECT_EQ(reports_.size(), 50u);
    EXPECT_EQ(manager_->Pool().Available(), size);
    // A late report for an emitter already pooled changes nothing.
    EventManager::Get<GameEvent::OnSoundFinishedPlaying>().Invoke(reports_.front());
    EXPECT_EQ(manager_->Pool().Available(), size);
}

TEST_F(SoundManagerTest, FinishedLoopReportsAtTheEndOfItsPass) {
    AudioCueSO* loop = Cue({{1.0}}, true);
    manager_->PlaySFX(loop, nullptr);
    // 90 frames are one and a half passes of the 1 s loop; wrapping round must not count as
    // finishing.
    Pump(90);
    ASSERT_TRUE(reports_.empty());
    SoundEmitter* direct = manager_->PlayDirect(loop);
    ASSERT_NE(direct, nullptr);
    direct->Finish();
    // Finish lets the current pass play out. The source started just now, so its voice lasts 60
    // frames: still there after 59, gone after one more.
    Pump(59);
    EXPECT_EQ(device_.VoiceCount(), 2u);
    Pump(1);
    EXPECT_EQ(device_.VoiceCount(), 1u);  // its pass ended; the bus cue keeps looping
    EXPECT_TRUE(reports_.empty());        // a direct source is its owner's, never reported
}

TEST_F(SoundManagerTest, SameTrackIsNotRestarted) {
    AudioCueSO* menu = Cue({{32.0}}, true);
    manager_->PlayMusicTrack(menu, nullptr);
    SoundEmitter* first = manager_->CurrentMusic();
    Pump(60);
    manager_->PlayMusicTrack(menu, nullptr);
    EXPECT_EQ(manager_->CurrentMusic(), first);
    // The same emitter could have been rewound, so the position is checked as well: 60 frames in,
    // it must stand at 1 s.
    EXPECT_NEAR(device_.PositionSeconds(first->Voice()), 1.0, 1e-9);
    EXPECT_EQ(device_.VoiceCount(), 1u);
}

TEST_F(SoundManagerTest, ChangeContinuesAtTheOldPositionWhenItLiesInTheNewClip) {
    struct Case {
        double newLength;
        double expectedStart;
    };
    // The old track stands at 25 s when the change comes. A 30 s clip reaches that far and starts
    // there; a 20 s clip does not and starts at 0.
    for (Case c : {Case{30.0, 25.0}, Case{20.0, 0.0}}) {
        manager_->StopMusicTrack();
        // 200 frames outlast the 2 s fade of the previous round, so its report arrives before the
        // list is cleared.
        Pump(200);
        reports_.clear();
        manager_->PlayMusicTrack(Cue({{32.0}}, true), nullptr);
        Pump(25 * 60);
        SoundEmitter* old = manager_->CurrentMusic();
        manager_->PlayMusicTrack(Cue({{c.newLength}}, true), nullptr);
        SoundEmitter* current = manager_->CurrentMusic();
        ASSERT_NE(current, old);
        EXPECT_NEAR(device_.PositionSeconds(current->Voice()), c.expectedStart, 1e-9);
        // The old track fades out over 2 s and reports; the new one fades in over 1 s.
        Pump(119);
        EXPECT_TRUE(reports_.empty());
        Pump(1);
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_EQ(reports_.front(), old);
        EXPECT_EQ(manager_->CurrentMusic(), current);
        EXPECT_EQ(device_.VoiceCount(), 1u);
    }
}

TEST_F(SoundManagerTest, StopWithoutMusicDoesNothingAndNewestRequestWinsDuringAFade) {
    EventManager::Get<GameEvent::OnMusicStopRequested>().Invoke();
    EXPECT_EQ(device_.VoiceCount(), 0u);
    manager_->PlayMusicTrack(Cue({{20.0}}, true), nullptr);
    Pump(30);
    manager_->PlayMusicTrack(Cue({{20.0}}, true), nullptr);
    Pump(30);
    AudioCueSO* last = Cue({{20.0}}, true);
    manager_->PlayMusicTrack(last, nullptr);
    // Only half a second passed since the first change, so the first track is still fading, the
    // second has just begun to, and the third is starting.
    EXPECT_EQ(device_.VoiceCount(), 3u);
    // This is longer than the 2 s fade, so both replaced tracks have ended and reported, and only
    // the newest is left.
    Pump(200);
    EXPECT_EQ(reports_.size(), 2u);
    EXPECT_EQ(device_.VoiceCount(), 1u);
    EXPECT_EQ(manager_->CurrentMusic()->GetClip(), last->_audioClipGroups[0].audioClips[0]);
}

TEST_F(SoundManagerTest, ClipReportsOnItsFrameOnTheVirtualClockAtAnyTimeScale) {
    // A scale of 0 is a paused game. Sound has to run on regardless, which is why the hook pumps
    // with the unscaled time.
    for (float scale : {1.0f, 0.0f}) {
        Engine::Engine engine(std::make_unique<Engine::VirtualClock>());
        engine.AddPhaseHook(Engine::FramePhase::PlatformEvents,
                            [this] { manager_->Pump(Engine::Time::UnscaledDeltaTime()); });
        Engine::Time::SetTimeScale(scale);
        AudioCueSO* cue = Cue({{0.6}});
        engine.RunFrame();
        std::uint64_t requested = Engine::Time::FrameCount();
        manager_->PlaySFX(cue, nullptr);
        reports_.clear();
        std::uint64_t reported = 0;
        // The limit of 60 frames keeps the loop from running forever if no report comes; reported
        // then stays 0 and the check fails.
        for (int i = 0; i < 60 && !reported; ++i) {
            engine.RunFrame();
            if (!reports_.empty()) reported = Engine::Time::FrameCount();
        }
        // 0.6 s at 60 frames a second is 36 frames, counted from the frame in which the sound was
        // requested.
        EXPECT_EQ(reported, requested + 36) << scale;
    }
}

}  // namespace
}  // namespace Velmora

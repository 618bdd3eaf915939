// Whole matches: the gameplay managers and the match-3 scene together, on the virtual
// clock, with the auto-player at the controls.
#include <gtest/gtest.h>

#include "client/audio/audio_cue_library.hpp"
#include "client/audio/sound_manager.hpp"
#include "client/games/match3/match3_auto_player.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/match3_scene.hpp"
#include "client/games/match3/model/line_clear.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/settings/content_root.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/client/match/match_fixture.hpp"

namespace Velmora::Testing {
namespace {

// Runs complete matches on the base fixture's engine, session and recorder, and reduces each to an
// outcome that tests can compare.
class Match3MatchTest : public MatchFixture {
  protected:
    // The base goes first because the UI system is installed on the engine it provides.
    void SetUp() override {
        MatchFixture::SetUp();
        // Touches reach the game through the input system's frame phase, as in the client.
        Engine::InputSystem::Main().Reset();
        Engine::UiSystem::Main().Install(*engine);
    }
    // The input system is shared by the whole process, so it is reset here too, lest a touch left
    // by the bot reach a later test.
    void TearDown() override {
        Engine::InputSystem::Main().Reset();
        MatchFixture::TearDown();
    }

    // Keeps its defaults when a match is never saved, so two failed runs would compare equal; the
    // comparing tests therefore also require a hash that isn't empty.
    struct Outcome {
        int score = 0;
        float duration = 0.0f;
        std::string hash;
        int moves = 0;
        std::vector<std::string> lines;
    };

    // Needs an empty save list on entry: the wait ends at the first save, so one left from an
    // earlier match would end it at once and be read as this result. Callers playing twice clear
    // the list in between.
    Outcome PlayWholeMatch(int seed, float seconds) {
        Outcome outcome;
        // State shared between line clears outlives a match, so it is reset for a second match to
        // start like the first.
        Match3::LineClear::ResetShared();
        session->Join(7, seed);
        game._gameDuration = seconds;
        Engine::World::BeginBuild();
        managers = BuildGameplayManagers();
        const Match3::Match3Scene scene = Match3::BuildMatch3Scene();
        Engine::World::EndBuild({managers.root, scene.root});
        Match3::Match3AutoPlayer* bot = Match3::Match3AutoPlayer::AttachToRunningGame();
        // Recording starts before the first frame, so the hash covers the opening of the match
        // too.
        recorder.Clear();
        recorder.Start();
        RunFrames(1);
        EventManager::Get<GameEvent::OnSceneReady>().Invoke(AsScene(game));
        // Allows 30 seconds beyond the match length, so 40 seconds gives 70 * kFps frames before
        // the wait gives up.
        const bool saved = RunUntil([this] { return !session->saves.empty(); },
                                    kFps * (static_cast<int>(seconds) + 30));
        EXPECT_TRUE(saved);
        // A failed expectation doesn't leave the function, and reading the first save below needs
        // one to exist.
        if (!saved) return outcome;
        EXPECT_TRUE(scene.manager->HasGameEnded());
        EXPECT_FALSE(scene.manager->Board().BoardInitialized()) << "the board is frozen";
        outcome.score = session->saves[0].score;
        outcome.duration = session->saves[0].duration;
        outcome.hash = recorder.Hash();
        outcome.lines = recorder.Lines();
        outcome.moves = bot->MoveCount();
        recorder.Stop();
        Engine::World::Destroy(*managers.root);
        Engine::World::Destroy(*scene.root);
        RunFrames(1);
        return outcome;
    }
};

TEST_F(Match3MatchTest, TheAutoPlayerPlaysAWholeMatchThatScoresAndIsSavedOnce) {
    const Outcome outcome = PlayWholeMatch(1234, 180.0f);
    EXPECT_GT(outcome.score, 0);
    // The clock advances in whole frames, so the end may be off by one frame.
    EXPECT_NEAR(outcome.duration, 180.0f, 1.0f / kFps);
    EXPECT_GT(outcome.moves, 50);
    EXPECT_EQ(session->saves.size(), 1u);
}

TEST_F(Match3MatchTest, TheSameSeedAndBotGiveTheSameRecording) {
    const Outcome first = PlayWholeMatch(99, 40.0f);
    session->saves.clear();
    const Outcome second = PlayWholeMatch(99, 40.0f);
    EXPECT_FALSE(first.hash.empty());
    EXPECT_EQ(first.hash, second.hash);
    // Only locates a mismatch for the reader; if one recording is merely longer, the loop finds
    // nothing and the hashes still fail the test.
    for (std::size_t i = 0; i < std::min(first.lines.size(), second.lines.size()); ++i) {
        if (first.lines[i] != second.lines[i]) {
            ADD_FAILURE() << "first difference at line " << i << ": " << first.lines[i] << " | "
                          << second.lines[i];
            break;
        }
    }
    EXPECT_EQ(first.score, second.score);
}

// Sound is presentation: a match with the sound manager and every cue playing records the same
// frames, draws and result as one in silence.
TEST_F(Match3MatchTest, AMatchIsTheSameWithAndWithoutSound) {
    AudioCueLibrary::Main().Clear();
    const Outcome silent = PlayWholeMatch(321, 40.0f);
    session->saves.clear();

    Engine::NullAudioDevice device;
    SoundManager sounds(device, 0x50D);
    ASSERT_TRUE(AudioCueLibrary::Main().Load(
        Engine::ContentRoot::Get() / AudioCueLibrary::kManifest, device));
    std::size_t loudest = 0;
    bool audible = true;
    // The hook stays registered after the match, so the flag switches it off before the cues are
    // cleared.
    engine->AddPhaseHook(Engine::FramePhase::PlatformEvents, [&] {
        if (!audible) return;
        sounds.Pump(Engine::Time::UnscaledDeltaTime());
        loudest = std::max(loudest, device.VoiceCount());
    });
    const Outcome withSound = PlayWholeMatch(321, 40.0f);
    audible = false;
    AudioCueLibrary::Main().Clear();

    // Without this, a match in which no cue played would pass the comparison and prove nothing.
    EXPECT_GE(loudest, 2u) << "the match's sounds played";
    EXPECT_FALSE(silent.hash.empty());
    EXPECT_EQ(silent.hash, withSound.hash);
    EXPECT_EQ(silent.score, withSound.score);
    EXPECT_EQ(silent.moves, withSound.moves);
}

}  // namespace
}  // namespace Velmora::Testing

#include "client/games/replay/match_replay.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/games/installed/installed_games.hpp"
#include "client/match/replay/input_record.hpp"
#include "client/match/replay/match_recorder.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Replay {
namespace {

// Matches per game; VELMORA_REPLAY_MATCHES=50 runs the long form by hand.
int MatchesPerGame() {
    const char* wanted = std::getenv("VELMORA_REPLAY_MATCHES");
    const int n = wanted ? std::atoi(wanted) : 0;
    return n > 0 ? n : 3;
}

// VELMORA_REPLAY_RECORDS=DIR keeps each record as DIR/GAME-SEED.vrec (for velmora-verify).
void Keep(const std::string& game, std::int32_t seed, const std::vector<std::uint8_t>& bytes) {
    const char* dir = std::getenv("VELMORA_REPLAY_RECORDS");
    if (!dir) return;
    const std::string name = std::string(dir) + "/" + game + "-" + std::to_string(seed) + ".vrec";
    if (FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

class MatchReplayTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { Engine::Log::SetStderrEnabled(std::getenv("REPLAY_LOG") != nullptr); }
    void TearDown() override { Engine::Log::SetStderrEnabled(true); }
    MatchReplay replay{InstalledGames()};
};

// Every seeded bot match, written to bytes and read back, re-plays to the same score and final
// state, and its re-play records the very same bytes; a second re-play in the same process
// plays the same match again.
TEST_P(MatchReplayTest, ABotMatchReplaysFromItsRecordToTheSameScoreAndState) {
    for (int i = 0; i < MatchesPerGame(); ++i) {
        const std::int32_t seed = 1000 + 7919 * i;
        SCOPED_TRACE("seed " + std::to_string(seed));
        const MatchReplay::PlayedMatch played = replay.RecordBotMatch(GetParam(), seed, 180.0f);
        ASSERT_FALSE(played.record.frames.empty());
        EXPECT_GT(played.result.score, 0);
        const std::vector<std::uint8_t> bytes = Encode(played.record);
        Keep(GetParam(), seed, bytes);
        const DecodeResult read = Decode(bytes);
        ASSERT_TRUE(read.ok()) << read.message;
        const ReplayResult first = replay.Run(read.record);
        ASSERT_TRUE(first.ok()) << first.message;
        EXPECT_EQ(MatchRecorder::Main().Bytes(), bytes);
        EXPECT_EQ(first.score, played.result.score);
        EXPECT_EQ(first.finalState, played.result.finalState);
        EXPECT_EQ(first.frames, played.record.frames.size());
        const ReplayResult second = replay.Run(read.record);
        ASSERT_TRUE(second.ok()) << second.message;
        EXPECT_EQ(second.finalState, first.finalState);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, MatchReplayTest,
                         ::testing::Values("match3", "solitaire", "bubble", "runner"));

}  // namespace
}  // namespace Velmora::Replay

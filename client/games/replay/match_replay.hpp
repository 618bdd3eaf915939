#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/match/replay/input_record.hpp"

namespace Velmora {
class GameRegistry;
}
namespace Velmora::Engine {
class Renderer;
}

namespace Velmora::Replay {

struct ReplayLimits {
    std::uint64_t maxFrames = 0;    // 0: no limit
    double maxCpuMilliseconds = 0;  // process CPU time spent re-playing; 0: no limit
};

struct ReplayResult {
    RecordError error = RecordError::None;
    std::string message;
    int score = 0;
    // Hex SHA-256 of FinalState.
    std::string digest;
    // The score breakdown, the generator's state and the game's playfield at the end.
    std::string finalState;
    std::uint64_t frames = 0;
    double cpuMilliseconds = 0;
    bool ok() const { return error == RecordError::None; }
};

// Plays a recorded match again on an engine of its own, through the same scenes, gameplay
// managers and input system as a played match, with the record's frame lengths and pointer in
// place of the clock and the touches. Headless unless a renderer is given (it then draws each
// frame and `afterFrame` runs, e.g. to present it and keep to real time).
class MatchReplay {
  public:
    explicit MatchReplay(const GameRegistry& games) : games_(games) {}

    // With a renderer: whether a frame is drawn (a window that falls behind skips pictures).
    void SetDrawGate(std::function<bool()> gate) { drawGate_ = std::move(gate); }

    ReplayResult Run(const InputRecord& record, const ReplayLimits& limits = {},
                     Engine::Renderer* renderer = nullptr, std::function<bool()> afterFrame = {});

    // Plays a whole match of the game with its bot on the 60 fps clock, as auto-play does:
    // what the match recorder recorded, and the match's own result (no frames when the game is
    // unknown or has no bot).
    struct PlayedMatch {
        InputRecord record;
        ReplayResult result;
    };
    PlayedMatch RecordBotMatch(std::string_view game, std::int32_t seed, float gameDuration);

  private:
    const GameRegistry& games_;
    std::function<bool()> drawGate_;
};

// The process's CPU time (user and system) in milliseconds.
double ProcessCpuMilliseconds();

}  // namespace Velmora::Replay

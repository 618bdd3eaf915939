#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

#include "engine/math/vector.hpp"

namespace Velmora {

// A picture `velmora --screenshot-dir` takes this long into a match of the game.
struct MatchShot {
    std::string_view name{};
    double secondsIntoMatch = 0.0;
};

// The in-match picture every game takes unless it asks for others.
inline constexpr MatchShot kMidMatchShots[] = {{"02-match-20s", 20.0}};

// Everything the client's shared parts need to know of one game. Each game defines its
// record in its own folder; the registry lists the records.
struct GameModule {
    // The name on command lines (velmora --autoplay, velmora-tool board).
    std::string_view commandName{};
    // The scene the game's description loads (its sceneReference).
    std::string_view sceneName{};
    // The game's name as a player reads it.
    std::string_view displayName{};
    // Registers the game's own scene under sceneName, in place of the stand-in; a game
    // without one is played by the stand-in on the clock alone.
    void (*registerScene)() = nullptr;
    // Adds the game's bot to its running scene, once the scene is ready; nothing when the
    // game has no bot.
    void (*attachBot)() = nullptr;
    // Resets the score and lists every scoring category of the game at 0.
    void (*setUpScoring)() = nullptr;
    // Writes the playfield a seed deals; false when the game's content cannot be read.
    bool (*printBoard)(std::int32_t seed, std::ostream& out) = nullptr;
    // The burst the final score screen plays (the prefab the game's description names),
    // drawn in the game's accent colour.
    std::string_view finalScoreVFX{};
    Engine::Color finalScoreColor = Engine::Color::White();
    // Bumped whenever a change could make the same inputs score differently: a match record
    // of another rules version is not re-played.
    std::uint32_t rulesVersion = 1;
    // Writes the running game's playfield, for the digest of a re-played match's final state;
    // nothing when absent.
    void (*dumpState)(std::ostream& out) = nullptr;
    // The pictures taken during a match, in order.
    std::span<const MatchShot> matchShots = kMidMatchShots;
};

}  // namespace Velmora

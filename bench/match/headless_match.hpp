#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "client/core/scenes/game_so.hpp"

namespace Velmora {

struct GameModule;
class SeededMatchSession;

namespace Engine {
class Engine;
class Renderer;
}  // namespace Engine

// One seeded match of an installed game, headless on the 60 fps virtual clock as auto-play
// plays it (no server): the gameplay managers, the game's scene loaded by name, the scene
// ready, the game's bot attached. The match runs to its save frame by frame.
class HeadlessMatch {
  public:
    // The renderer, when given, is the UI's (the game's scene creates its textures there).
    HeadlessMatch(const GameModule& game, int seed, Engine::Renderer* renderer = nullptr);
    ~HeadlessMatch();
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    void RunFrame();
    bool Saved() const;
    int SavedScore() const;
    // Virtual seconds since the scene was ready.
    double SecondsPlayed() const;

  private:
    std::shared_ptr<SeededMatchSession> session_;
    std::unique_ptr<Engine::Engine> engine_;
    GameSO game_;
    double readyAt_ = 0.0;
};

// A preference file of the process's own, removed with it.
class BenchPreferences {
  public:
    BenchPreferences();
    ~BenchPreferences();
    BenchPreferences(const BenchPreferences&) = delete;
    BenchPreferences& operator=(const BenchPreferences&) = delete;

  private:
    std::filesystem::path folder_;
};

// The thread's CPU time, in nanoseconds.
std::uint64_t ThreadCpuNanos();
// The process's peak resident size so far, in kilobytes.
double PeakRssKilobytes();

}  // namespace Velmora

// The window's path of a frame in memory for every installed game, mid-match with its bot
// playing: the game's world through the main camera, then every canvas, as the client draws
// them (the offscreen renderer --screenshot uses, at the window's size).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/match/headless_match.hpp"
#include "client/games/installed/installed_games.hpp"
#include "client/ui/ui_art.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/scene/world_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace Velmora;

constexpr int kMatchSeed = 2024;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// The in-match picture's time: the playfield full and the bot playing.
constexpr double kSecondsIntoMatch = 20.0;

void DrawWorldAndCanvases(Engine::SdlRenderer& screen) {
    screen.BeginFrame(Engine::Color{0.07f, 0.08f, 0.14f, 1.0f});
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
        Engine::WorldRenderer::Draw(screen, *camera);
    }
    Engine::UiSystem::Main().Draw(screen);
}

void DrawFrame(Engine::SdlRenderer& screen) {
    DrawWorldAndCanvases(screen);
    screen.EndFrame();
}

// With VELMORA_DRAWN_FRAME_DIR set, the first frame drawn (always the same one: the match is
// seeded) is kept there as GAME.png, so pictures can be compared before and after a change.
void SavePicture(Engine::SdlRenderer& screen, const GameModule& game) {
    const char* folder = std::getenv("VELMORA_DRAWN_FRAME_DIR");
    if (!folder) return;
    DrawWorldAndCanvases(screen);
    screen.SaveScreenshot(std::filesystem::path(folder) / (std::string(game.commandName) + ".png"));
    screen.EndFrame();
}

void BM_DrawnMatchFrame(benchmark::State& state, const GameModule* game) {
    BenchPreferences preferences;
    auto screen = Engine::SdlRenderer::CreateOffscreen(kWidth, kHeight);
    if (!screen) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    UiArt::Load(*screen);
    HeadlessMatch match(*game, kMatchSeed, screen.get());
    // The frames run as headless ones; the bench draws each of them itself.
    Engine::UiSystem::Main().SetDrawGate([] { return false; });
    while (match.SecondsPlayed() < kSecondsIntoMatch && !match.Saved()) match.RunFrame();
    SavePicture(*screen, *game);
    for (auto _ : state) {
        match.RunFrame();
        const std::uint64_t before = ThreadCpuNanos();
        DrawFrame(*screen);
        state.SetIterationTime(static_cast<double>(ThreadCpuNanos() - before) * 1e-9);
    }
    Engine::UiSystem::Main().SetDrawGate({});
    state.counters["graphics"] = static_cast<double>(Engine::UiSystem::Main().DrawnGraphicCount());
}

// One benchmark per installed game, so a game added to the registry is benched as it is.
const bool registered = [] {
    for (const GameModule* game : InstalledGames()) {
        benchmark::RegisterBenchmark(
            ("BM_DrawnMatchFrame/" + std::string(game->commandName)).c_str(), BM_DrawnMatchFrame,
            game)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace

// Every installed game's match drawn through the window's path into memory: with the renderer's
// shortcuts (triangles filled in place, pictures kept at their drawn size) the frames must look
// as SDL alone draws them, all along a match, so nothing kept goes stale as the game moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/match/headless_match.hpp"
#include "client/games/installed/installed_games.hpp"
#include "client/ui/ui_art.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/scene/world_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/render/picture_difference.hpp"

namespace Velmora {
namespace {

constexpr int kSeed = 2024;
constexpr int kTolerance = 6;
constexpr double kMostDiffering = 0.002;
// A picture is compared every checkpoint; every frame between is drawn with the shortcuts.
constexpr double kCheckpointSeconds[] = {3.0, 6.0, 9.0, 12.0};

std::vector<std::uint8_t> Frame(Engine::SdlRenderer& screen, bool plain) {
    screen.SetPlainSdl(plain);
    screen.BeginFrame(Engine::Color{0.07f, 0.08f, 0.14f, 1.0f});
    if (const Engine::Camera* camera = Engine::Camera::Main())
        Engine::WorldRenderer::Draw(screen, *camera);
    Engine::UiSystem::Main().Draw(screen);
    std::vector<std::uint8_t> pixels = screen.ReadPixels();
    screen.EndFrame();
    screen.SetPlainSdl(false);
    return pixels;
}

TEST(DrawnFrameTest, EveryGameLooksAsSdlAloneDrawsItAllAlongAMatch) {
    for (const GameModule* game : InstalledGames()) {
        SCOPED_TRACE(game->commandName);
        BenchPreferences preferences;
        auto screen = Engine::SdlRenderer::CreateOffscreen(540, 960);
        ASSERT_TRUE(screen);
        UiArt::Load(*screen);
        HeadlessMatch match(*game, kSeed, screen.get());
        Engine::UiSystem::Main().SetDrawGate([] { return false; });
        std::vector<std::uint8_t> earlier;
        for (double checkpoint : kCheckpointSeconds) {
            while (match.SecondsPlayed() < checkpoint && !match.Saved()) {
                match.RunFrame();
                Frame(*screen, false);
            }
            const auto shortcut = Frame(*screen, false);
            const auto plain = Frame(*screen, true);
            ASSERT_FALSE(plain.empty());
            const auto d = Engine::PictureDifference::Of(plain, shortcut, kTolerance);
            EXPECT_LE(d.DifferingShare(), kMostDiffering) << d << " at " << checkpoint << " s";
            // The match moved: what is compared is a changing picture, not a still one.
            if (!earlier.empty()) {
                EXPECT_GT(Engine::PictureDifference::Of(earlier, plain, kTolerance).differing, 100u)
                    << "at " << checkpoint << " s";
            }
            earlier = plain;
        }
        Engine::UiSystem::Main().SetDrawGate({});
    }
}

}  // namespace
}  // namespace Velmora

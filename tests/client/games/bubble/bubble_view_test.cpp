#include "client/games/bubble/bubble_view.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/games/bubble/bubble_bot.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "tests/client/games/bubble/bubble_game_fixture.hpp"

namespace Velmora::Bubble::Testing {
namespace {

// Draws a match in progress off screen and checks the picture where bubbles sit.
TEST(BubbleView, AMatchInProgressIsDrawnInTheBubbleColours) {
    auto sdl = Engine::SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(sdl);
    Engine::UiSystem::Main().SetRenderer(sdl.get());
    {
        BubbleGameFixture game;
        game.Start(31);
        game.OpenInput();
        BubbleBot::AttachToRunningGame();
        game.RunSeconds(8.0);

        sdl->BeginFrame(Engine::Color::Black());
        Engine::UiSystem::Main().Draw(*sdl);
        sdl->EndFrame();
        const char* wanted = std::getenv("VELMORA_BUBBLE_SCREENSHOT");
        const std::filesystem::path file =
            wanted ? std::filesystem::path(wanted)
                   : std::filesystem::temp_directory_path() / "velmora-bubble-board.png";
        ASSERT_TRUE(sdl->SaveScreenshot(file));
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_TRUE(loaded);
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(picture);

        const Engine::Camera& camera = CameraManager::Instance()->GetCamera();
        int checked = 0;
        for (const auto& row : game.Manager().AllBubbles) {
            for (Bubble* b : row) {
                auto* colour = dynamic_cast<ColorBubble*>(b);
                if (!colour) continue;
                Engine::Vector3 p = b->GetTransform().Position();
                // Off the centre, clear of the colour's mark.
                Engine::Vector3 s = camera.WorldToScreen({p.x + 0.3f, p.y + 0.1f, 0.0f});
                int x = static_cast<int>(s.x);
                int y = static_cast<int>(s.y);
                if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) continue;
                const auto* px =
                    static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
                Engine::Color want = BubbleColor(colour->Color());
                EXPECT_NEAR(px[0], want.r * 255.0f, 40.0f) << x << "," << y;
                EXPECT_NEAR(px[1], want.g * 255.0f, 40.0f) << x << "," << y;
                EXPECT_NEAR(px[2], want.b * 255.0f, 40.0f) << x << "," << y;
                ++checked;
            }
        }
        EXPECT_GT(checked, 10);
        SDL_FreeSurface(picture);
    }
    Engine::UiSystem::Main().SetRenderer(nullptr);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing

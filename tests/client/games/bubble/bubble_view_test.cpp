/*
 * Draws the bubble game with an offscreen SDL renderer and checks pixels of the saved picture. A
 * test installs the renderer in the main UI system, runs a game inside an inner block, draws one
 * frame between BeginFrame and EndFrame, saves it and loads it back. World positions are turned
 * into pixels with the game's own camera, so the checks follow the framing. The inner block ends
 * the game before the renderer is removed from the UI system.
 */
#include "client/games/bubble/bubble_view.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/games/bubble/bubble_bot.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "engine/input/input_injector.hpp"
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

        // The frame is drawn by hand after the simulation stops, so the bubble positions read
        // below are those in the picture.
        sdl->BeginFrame(Engine::Color::Black());
        Engine::UiSystem::Main().Draw(*sdl);
        sdl->EndFrame();
        // When the environment variable is set the picture goes to that path, so it can be kept
        // and looked at; otherwise it goes to the temp directory.
        const char* wanted = std::getenv("VELMORA_BUBBLE_SCREENSHOT");
        const std::filesystem::path file =
            wanted ? std::filesystem::path(wanted)
                   : std::filesystem::temp_directory_path() / "velmora-bubble-board.png";
        ASSERT_TRUE(sdl->SaveScreenshot(file));
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_TRUE(loaded);
        // RGBA32 fixes the byte order in memory to red, green, blue, alpha whatever format the
        // file was decoded to. The px[0] to px[2] reads below depend on it.
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(picture);

        const Engine::Camera& camera = CameraManager::Instance()->GetCamera();
        int checked = 0;
        for (const auto& row : game.Manager().AllBubbles) {
            for (Bubble* b : row) {
                // The cast gives null for an empty cell as well as for a bubble without a colour,
                // so one check skips both.
                auto* colour = dynamic_cast<ColorBubble*>(b);
                if (!colour) continue;
                Engine::Vector3 p = b->GetTransform().Position();
                // Off the centre, clear of the colour's mark.
                Engine::Vector3 s = camera.WorldToScreen({p.x + 0.3f, p.y + 0.1f, 0.0f});
                int x = static_cast<int>(s.x);
                int y = static_cast<int>(s.y);
                // Rows scrolled out of view have no pixel to read. Skipping them is why the number
                // of checked bubbles is tested at the end: with none visible the loop would pass
                // without checking anything.
                if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) continue;
                // Rows are stepped by pitch and not by width * 4, because SDL may pad them.
                const auto* px =
                    static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
                Engine::Color want = BubbleColor(colour->Color());
                // Colour parts run from 0 to 1 and are scaled to bytes: 0.5 becomes 127.5 and
                // accepts pixel values from 88 to 167. The width leaves room for shading on the
                // bubble.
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

// Reads one pixel of a picture saved by the renderer.
class Picture {
  public:
    explicit Picture(Engine::SdlRenderer& sdl, const char* name) {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
        EXPECT_TRUE(sdl.SaveScreenshot(file));
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        // If loading fails the surface stays null, and SDL_FreeSurface accepts null, so the
        // constructor and destructor need no extra branch. Callers check Loaded before reading
        // brightness, which uses the surface directly.
        if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    bool Loaded() const { return surface_ != nullptr; }
    // Brightness 0-255 at a world point seen through the bubble camera.
    float Brightness(Engine::Vector2 world) const {
        Engine::Vector3 s =
            CameraManager::Instance()->GetCamera().WorldToScreen({world.x, world.y, 0.0f});
        int x = static_cast<int>(s.x);
        int y = static_cast<int>(s.y);
        // The -1 lies below any real brightness, so a point outside the picture fails the
        // "brighter than" tests and counts as dark.
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return -1.0f;
        const auto* px = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        // A plain average of the three channels: (240, 120, 0) gives 120, which is not above the
        // aim line's threshold of 120.
        return (px[0] + px[1] + px[2]) / 3.0f;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// While a touch is held the dotted aim line is drawn from the cannon up the path, and a
// popped bubble leaves its burst on the picture.
TEST(BubbleView, TheAimLineAndABlastAreDrawn) {
    auto sdl = Engine::SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(sdl);
    Engine::UiSystem::Main().SetRenderer(sdl.get());
    {
        BubbleGameFixture game;
        game.Start(31);
        game.OpenInput();
        game.SetBoard({"P........"});
        game.RunSeconds(1.0);
        CannonContainer& cannon = *game.Manager().Cannon();
        Engine::Vector2 origin = cannon.Center();
        const Engine::Camera& camera = CameraManager::Instance()->GetCamera();
        // The touch is given in screen pixels, so a point five units straight above the cannon is
        // converted first. That makes the aim vertical, and the samples below can keep x fixed.
        Engine::Vector3 touch = camera.WorldToScreen({origin.x, origin.y + 5.0f, 0.0f});
        Engine::InputInjector injector;
        injector.Press({touch.x, touch.y});
        game.RunFrames(12);
        Bubble* popped = BubbleUtils::GetBubble(0, 0);
        // The position is copied before the pop, since the bubble is inactive by the time the
        // burst is looked for.
        Engine::Vector3 at = popped->GetTransform().Position();
        popped->DestroyBubble();
        // The bubble itself is gone after 0.23 s; its burst fades over 0.45 s.
        game.RunFrames(16);
        ASSERT_FALSE(popped->GetGameObject().ActiveSelf());

        sdl->BeginFrame(Engine::Color::Black());
        Engine::UiSystem::Main().Draw(*sdl);
        sdl->EndFrame();
        Picture picture(*sdl, "velmora-bubble-aim.png");
        ASSERT_TRUE(picture.Loaded());
        int lit = 0;
        // About 70 points are sampled from 1 to 8 units above the cannon. A solid line would light
        // nearly all of them, so the count must lie between the two limits.
        for (float y = 1.0f; y < 8.0f; y += 0.1f)
            lit += picture.Brightness({origin.x, origin.y + y}) > 120.0f ? 1 : 0;
        EXPECT_GT(lit, 8) << "dots along the aim";
        EXPECT_LT(lit, 60) << "dots, not a solid line";
        int burst = 0;
        // Scans a square two units wide, roughly 440 points, around the old position. The low
        // threshold of 40 still finds a burst that has partly faded.
        for (float dx = -1.0f; dx <= 1.0f; dx += 0.1f) {
            for (float dy = -1.0f; dy <= 1.0f; dy += 0.1f)
                burst += picture.Brightness({at.x + dx, at.y + dy}) > 40.0f ? 1 : 0;
        }
        EXPECT_GT(burst, 3) << "the blast around the popped bubble";
        injector.Release();
        // A few frames let the game handle the release before it is torn down.
        game.RunFrames(3);
    }
    Engine::UiSystem::Main().SetRenderer(nullptr);
}

}  // namespace
}  // namespace Velmora::Bubble::Testing

/*
 * Opens a real SdlWindow on SDL's dummy driver and feeds it made-up SDL events. Each event is
 * pushed to SDL's queue and pumped at once, so a test can check the engine's pause state or the
 * quit request on the next line.
 */
#include "app/velmora/sdl_window.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/virtual_clock.hpp"

namespace Velmora::App {
namespace {

// Runs on SDL's dummy video driver, so no display is needed.
class SdlWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to be set before the window opens, because SDL picks its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        std::string error;
        window =
            SdlWindow::Open("test", SdlWindow::kDefaultWidth, SdlWindow::kDefaultHeight, error);
        // Skips the test body where no window can be had; TearDown still runs, with `window` null.
        if (!window) GTEST_SKIP() << error;
    }
    void TearDown() override {
        window.reset();
        engine.reset();
        // The quit request is static state and would otherwise carry over into the next test.
        Engine::Application::ClearQuitRequest();
    }
    void Push(SDL_Event event) {
        SDL_PushEvent(&event);
        window->PumpEvents();
    }
    SDL_Event WindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        // Real window events carry the id of their window, so the made-up ones do too.
        event.window.windowID = SDL_GetWindowID(window->Window());
        return event;
    }

    std::unique_ptr<Engine::Engine> engine;
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, OpensPortraitAtTheDefaultSize) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->Window(), &width, &height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    window->Present();
}

TEST_F(SdlWindowTest, ClosingTheWindowAsksToQuit) {
    // Both ways of closing are tried: SDL_QUIT and a close event for this window. Clearing the
    // request first keeps the second round from passing on the first one's result.
    for (bool viaWindowEvent : {false, true}) {
        Engine::Application::ClearQuitRequest();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(viaWindowEvent ? WindowEvent(SDL_WINDOWEVENT_CLOSE) : quit);
        EXPECT_TRUE(Engine::Application::IsQuitRequested()) << viaWindowEvent;
    }
}

TEST_F(SdlWindowTest, MinimisingPausesAndRestoringResumesAfterListenersSawTheEvent) {
    int seen = 0;
    window->AddEventListener([&](const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT) ++seen;
    });
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(engine->IsApplicationPaused());
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(engine->IsApplicationPaused());
    // At least two rather than exactly two, as SDL may queue window events of its own beside the
    // pushed ones.
    EXPECT_GE(seen, 2);
}

}  // namespace
}  // namespace Velmora::App

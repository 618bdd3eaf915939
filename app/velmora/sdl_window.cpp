/*
 * Owns the SDL window and its renderer and turns window events into engine actions. Open acquires
 * the video subsystem, window and renderer in that order, and the destructor releases them in
 * reverse. PumpEvents drains SDL's queue, passing each event to the listeners and then to Handle,
 * which may request a quit or change the paused state.
 */
#include "app/velmora/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"

namespace Velmora::App {

namespace {

// Clamps first, then rounds to nearest, so a channel outside 0 to 1 cannot wrap: 0.5 gives 128 and
// 1.2 gives 255.
Uint8 ToByte(float channel) {
    return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void SetPaused(bool paused) {
    // Without a current engine the request is dropped.
    if (Engine::Engine* engine = Engine::Engine::Current()) engine->SetApplicationPaused(paused);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height,
                                           std::string& error) {
    // Signals are ours (quit hook and preference flush), not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // Each failure undoes the steps before it, since no SdlWindow exists yet whose destructor
        // would do so.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Falls back to software drawing; if that fails too, the reported error comes from this second
    // attempt.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::~SdlWindow() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::AddEventListener(std::function<void(const SDL_Event&)> listener) {
    listeners_.push_back(std::move(listener));
}

void SdlWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A listener must not add listeners while it runs, as growing the vector would invalidate
        // this loop.
        for (const auto& listener : listeners_) listener(event);
        Handle(event);
    }
}

void SdlWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Engine::Application::Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) Engine::Application::Quit();
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
            break;
        default:
            break;
    }
}

void SdlWindow::Present() {
    SDL_SetRenderDrawColor(renderer_, ToByte(clearColor_.r), ToByte(clearColor_.g),
                           ToByte(clearColor_.b), ToByte(clearColor_.a));
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

}  // namespace Velmora::App

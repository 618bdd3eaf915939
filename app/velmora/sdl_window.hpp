#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector.hpp"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Velmora::App {

// The client's window: opens it, pumps its events once a frame and shows a
// cleared frame. Closing it asks the application to quit; minimising or losing
// the app to the background pauses it. Drawing code takes over the renderer
// later; event listeners see every event first.
class SdlWindow {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Absent with a message in error when no window can be opened.
    static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height,
                                           std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Reads pending events: listeners first, then quit and pause handling.
    void PumpEvents();
    // Clears to the colour and shows the frame.
    void Present();
    void SetClearColor(Engine::Color color) { clearColor_ = color; }
    void AddEventListener(std::function<void(const SDL_Event&)> listener);

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }

  private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    void Handle(const SDL_Event& event);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Engine::Color clearColor_ =
        Engine::Color::Black();  // the theme's background once drawing starts
    std::vector<std::function<void(const SDL_Event&)>> listeners_;
};

}  // namespace Velmora::App

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Engine {

// Process-wide application settings and requests.
class Application {
  public:
    // Frames per second the frame limiter aims at; 0 or less means the default (60).
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();
    static int EffectiveFrameRate();

    // Asks the loop to stop after the current frame. Safe to call from a signal handler.
    static void Quit();
    static bool IsQuitRequested();
    // Clears a quit request (a new engine starts with none).
    static void ClearQuitRequest();

    // The program version ("0.1.0").
    static std::string_view Version();

    // Nothing of the application is due before this wall-clock time unless a reply comes in:
    // a headless loop may block until then instead of running frames. Holds for the
    // current frame only; ask again each frame while it still holds.
    static void IdleUntil(std::chrono::steady_clock::time_point deadline);
    // The earliest deadline asked for since the last call, cleared.
    static std::optional<std::chrono::steady_clock::time_point> TakeIdleDeadline();

    // True when running without a window, audio device or real clock.
    static bool IsHeadless();
    static void SetHeadless(bool headless);

    // The user's data folder: preferences, secrets and logs live here.
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    // Opens an address in the system browser through the installed handler
    // (the platform layer sets one); without a handler it is only logged.
    static void OpenUrl(std::string_view url);
    static void SetOpenUrlHandler(std::function<void(std::string_view url)> handler);
};

}  // namespace Velmora::Engine

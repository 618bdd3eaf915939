/*
 * Holds the process-wide settings in one lazily made state object and the quit request in a
 * separate atomic flag. The setters and getters work on that state without a lock, so only the
 * quit calls suit other threads or signal handlers. Idle deadlines gather during a frame and are
 * taken and cleared in one call.
 */
#include "engine/core/application.hpp"

#include <atomic>
#include <utility>

#include "engine/log/log.hpp"

#ifndef VELMORA_VERSION
// Used when the build defines no version.
#define VELMORA_VERSION "0.0.0"
#endif

namespace Velmora::Engine {

namespace {

constexpr int kDefaultFrameRate = 60;

struct ApplicationState {
    int targetFrameRate = -1;
    bool headless = false;
    std::filesystem::path dataPath;
    std::function<void(std::string_view)> openUrl;
    std::optional<std::chrono::steady_clock::time_point> idleUntil;
};

// Built on first use, so it is ready even for calls made during static initialisation.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

// Lock-free, so Quit() may run inside a signal handler.
std::atomic<bool> quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}

int Application::EffectiveFrameRate() {
    int rate = State().targetFrameRate;
    return rate > 0 ? rate : kDefaultFrameRate;
}

// Touches only the atomic flag; State() could run a constructor, which a signal handler must not
// do.
void Application::Quit() {
    quitRequested.store(true);
}

bool Application::IsQuitRequested() {
    return quitRequested.load();
}

void Application::ClearQuitRequest() {
    quitRequested.store(false);
}

std::string_view Application::Version() {
    return VELMORA_VERSION;
}

void Application::IdleUntil(std::chrono::steady_clock::time_point deadline) {
    auto& idle = State().idleUntil;
    // The earliest request wins: after deadlines of 5 s and 2 s from now, 2 s remains, in either
    // order.
    if (!idle || deadline < *idle) idle = deadline;
}

std::optional<std::chrono::steady_clock::time_point> Application::TakeIdleDeadline() {
    return std::exchange(State().idleUntil, std::nullopt);
}

bool Application::IsHeadless() {
    return State().headless;
}

void Application::SetHeadless(bool headless) {
    State().headless = headless;
}

// The reference is to the live setting, so a later SetPersistentDataPath changes what it shows.
const std::filesystem::path& Application::PersistentDataPath() {
    return State().dataPath;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    State().dataPath = std::move(path);
}

void Application::OpenUrl(std::string_view url) {
    auto& handler = State().openUrl;
    if (handler) {
        handler(url);
    } else {
        // The address itself is left out of the log.
        Log::Info("Open URL (no browser handler installed)");
    }
}

void Application::SetOpenUrlHandler(std::function<void(std::string_view)> handler) {
    State().openUrl = std::move(handler);
}

}  // namespace Velmora::Engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/clock.hpp"

namespace Velmora::Engine {

// Points of the frame where later subsystems plug in their work.
enum class FramePhase {
    PlatformEvents,  // after the clock advanced: window events, input, main-thread queues
    UiDispatch,      // the UI event system
    PhysicsStep,     // once per physics step, after FixedUpdate
    Tweens,          // after the coroutines of the frame resumed
    Render,          // after LateUpdate
    Housekeeping,    // end of frame, after destroys and scene progress (preference flush)
    Quit,            // once, at shutdown, after OnApplicationQuit
};

// The frame loop. One engine at a time; creating one resets time, the quit
// request and the main scheduler. Its frame, in order:
//   clock + scheduler time feed; PlatformEvents hooks; UiDispatch hooks;
//   physics steps (each: FixedUpdate, PhysicsStep hooks, physics-step waiters);
//   Start then Update; frame waiters; Tweens hooks; LateUpdate; Render hooks;
//   end-of-frame waiters; deferred destroys, scene loads and unloads,
//   Housekeeping hooks; the frame limiter (when on).
class Engine {
  public:
    using HookId = std::uint64_t;

    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, or nullptr.
    static Engine* Current();

    void RunFrame();
    // Runs frames until Application::Quit() is asked for, or maxFrames frames ran
    // (0: no limit), then shuts down. Returns the number of frames run.
    std::uint64_t Run(std::uint64_t maxFrames = 0);
    // Delivers OnApplicationQuit, runs the Quit hooks, then unloads every scene
    // (disable, then destroy). Runs once; the destructor calls it if needed.
    void Shutdown();
    bool IsShutDown() const { return shutDown_; }

    // Hooks of one phase run in the order they were added.
    HookId AddPhaseHook(FramePhase phase, std::function<void()> hook);
    // Told when the application is paused (true) or resumed (false), after components.
    HookId AddPauseHook(std::function<void(bool paused)> hook);
    void RemoveHook(HookId id);

    // Delivers OnApplicationPause(paused) to awake components on active objects,
    // then the pause hooks. Repeating the current state does nothing.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return paused_; }

    // Sleeps at the end of each frame so frames keep to the target frame rate.
    void SetFrameLimiter(bool enabled) { limitFrameRate_ = enabled; }
    Clock& GetClock() { return *clock_; }

  private:
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> run;
        std::function<void(bool)> pause;
    };

    void RunPhase(FramePhase phase);
    void RunPhysicsSteps();
    void LimitFrameRate();

    std::unique_ptr<Clock> clock_;
    std::vector<Hook> hooks_;
    HookId nextHookId_ = 1;
    bool paused_ = false;
    bool shutDown_ = false;
    bool limitFrameRate_ = false;
    double nextFrameDeadline_ = 0.0;
};

}  // namespace Velmora::Engine

/*
 * Drives the program one frame at a time. RunFrame advances the clock, feeds the new time to the
 * scheduler and then calls World, the coroutine waiters and the registered hooks in a fixed order,
 * so later stages see the results of earlier ones. Hooks and coroutine steps run behind a guard
 * that logs an exception and lets the frame go on. Run repeats this until a quit request or the
 * frame limit and then shuts down; after Shutdown, RunFrame does nothing.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/application.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora::Engine {

namespace {

Engine* current = nullptr;

// A frame that owes more steps than this (a huge time scale) drops the rest.
constexpr int kMaxFixedStepsPerFrame = 64;

void RunGuarded(const char* what, const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& error) {
        Log::Error(std::string(what) + " failed: " + error.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed");
    }
}

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    // Both checks come before current is set: a constructor that throws gets no destructor call,
    // so nothing would set the pointer back to null.
    if (current) throw std::logic_error("only one Engine may run at a time");
    if (!clock_) throw std::invalid_argument("Engine needs a clock");
    current = this;
    // Scenes left from an earlier engine are unloaded and their destroys carried out before World
    // and Time are reset, since OnDisable and OnDestroy may still use both.
    SceneManager::UnloadAllNow();
    World::FlushDestroys();
    World::Reset();
    Time::Reset();
    Application::ClearQuitRequest();
    Scheduler::Main().Clear();
}

Engine::~Engine() {
    Shutdown();
    Scheduler::Main().Clear();
    current = nullptr;
}

Engine* Engine::Current() {
    return current;
}

void Engine::RunPhase(FramePhase phase) {
    // Hooks may add hooks; those run from the next frame on.
    std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count && i < hooks_.size(); ++i) {
        if (hooks_[i].phase == phase && hooks_[i].run) {
            // Run from a copy, because the hook may add or remove hooks, which can move or erase
            // the vector element it is stored in.
            auto run = hooks_[i].run;
            RunGuarded("Frame hook", run);
        }
    }
}

void Engine::RunPhysicsSteps() {
    int steps = 0;
    while (Time::BeginFixedStep()) {
        World::RunFixedUpdates();
        RunPhase(FramePhase::PhysicsStep);
        RunGuarded("Physics-step coroutines", [] { Scheduler::Main().RunPhysicsStepWaiters(); });
        Time::EndFixedStep();
        if (++steps == kMaxFixedStepsPerFrame) {
            Time::DiscardFixedBacklog();
            break;
        }
    }
}

void Engine::RunFrame() {
    if (shutDown_) return;
    Time::BeginFrame(clock_->NextFrameTicks());
    Scheduler& scheduler = Scheduler::Main();
    scheduler.BeginFrame(Time::GameTime(), Time::UnscaledTime(), Time::FrameCount());
    RunPhase(FramePhase::PlatformEvents);
    RunPhase(FramePhase::UiDispatch);
    RunPhysicsSteps();
    World::RunStarts();
    World::RunUpdates();
    RunGuarded("Coroutines", [&] { scheduler.RunFrameWaiters(); });
    RunPhase(FramePhase::Tweens);
    World::RunLateUpdates();
    RunPhase(FramePhase::Render);
    RunGuarded("End-of-frame coroutines", [&] { scheduler.RunEndOfFrameWaiters(); });
    World::FlushDestroys();
    SceneManager::Update();
    // A second pass for objects whose destruction was requested during the scene update; otherwise
    // they would stay for another frame.
    World::FlushDestroys();
    RunPhase(FramePhase::Housekeeping);
    if (limitFrameRate_) LimitFrameRate();
}

std::uint64_t Engine::Run(std::uint64_t maxFrames) {
    std::uint64_t frames = 0;
    while (!Application::IsQuitRequested() && (maxFrames == 0 || frames < maxFrames)) {
        RunFrame();
        ++frames;
    }
    Shutdown();
    return frames;
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the hooks run, so a Shutdown called from one of them returns at once.
    shutDown_ = true;
    World::BroadcastApplicationQuit();
    RunPhase(FramePhase::Quit);
    SceneManager::UnloadAllNow();
    World::FlushDestroys();
}

Engine::HookId Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    HookId id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook), {}});
    return id;
}

Engine::HookId Engine::AddPauseHook(std::function<void(bool)> hook) {
    HookId id = nextHookId_++;
    // The phase is only a filler: run is empty, so RunPhase skips this entry.
    hooks_.push_back({id, FramePhase::PlatformEvents, {}, std::move(hook)});
    return id;
}

void Engine::RemoveHook(HookId id) {
    hooks_.erase(
        std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
        hooks_.end());
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    World::BroadcastApplicationPause(paused);
    std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count && i < hooks_.size(); ++i) {
        if (auto pause = hooks_[i].pause) RunGuarded("Pause hook", [&] { pause(paused); });
    }
}

void Engine::LimitFrameRate() {
    double period = 1.0 / Application::EffectiveFrameRate();
    double now = SteadySeconds();
    if (nextFrameDeadline_ == 0.0 || now > nextFrameDeadline_ + period) {
        // First frame, or far behind (a stall): start pacing afresh from now.
        nextFrameDeadline_ = now + period;
    } else {
        // Adding to the old deadline rather than to now keeps the average rate. At 60 fps a frame
        // 5 ms past its deadline sleeps about 11.7 ms, while one 20 ms past it takes the branch
        // above and sleeps the full 16.7 ms.
        nextFrameDeadline_ += period;
    }
    double wait = nextFrameDeadline_ - now;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace Velmora::Engine

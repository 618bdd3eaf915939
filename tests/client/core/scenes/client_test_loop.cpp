/*
 * Gives client tests an engine on a virtual clock, with HTTP pumping and tweens hooked into its
 * frames. Registries are emptied before and after, so prefabs and scenes do not pass between
 * tests.
 */
#include "tests/client/core/scenes/client_test_loop.hpp"

#include <chrono>
#include <thread>

#include "engine/core/prefab_registry.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/tween/tween_phase.hpp"

namespace Velmora::Testing {

ClientTestLoop::ClientTestLoop() {
    Engine::Log::SetStderrEnabled(false);
    Engine::PrefabRegistry::Clear();
    Engine::SceneRegistry::Clear();
    engine_ = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
    engine_->AddPhaseHook(Engine::FramePhase::PlatformEvents,
                          [] { Engine::HttpClient::Main().Pump(); });
    Engine::InstallTweenPhase(*engine_);
}

ClientTestLoop::~ClientTestLoop() {
    // The engine goes first, so whatever it still does while shutting down finds the listener and
    // registries in place.
    engine_.reset();
    Engine::World::SetReleasedListener(nullptr);
    Engine::PrefabRegistry::Clear();
    Engine::SceneRegistry::Clear();
}

void ClientTestLoop::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

bool ClientTestLoop::RunUntil(const std::function<bool()>& done, double capSeconds) {
    // The cap is wall time, so a hung test ends however fast virtual time runs.
    auto cap = std::chrono::steady_clock::now() + std::chrono::duration<double>(capSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > cap) return false;
        engine_->RunFrame();
        // Sockets need real time, so the loop sleeps only while a request is open.
        if (Engine::HttpClient::Main().InFlight() > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace Velmora::Testing

/*
 * Ties the main tween manager to the engine: the tween phase feeds it both clocks, and an address
 * the world releases has its tweens killed without completion.
 */
#include "engine/tween/tween_phase.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/tween_manager.hpp"

namespace Velmora::Engine {

void InstallTweenPhase(Engine& engine) {
    World::SetReleasedListener(
        [](const void* released) { TweenManager::Main().KillTarget(released); });
    engine.AddPhaseHook(FramePhase::Tweens, [] {
        TweenManager::Main().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    });
}

}  // namespace Velmora::Engine

/*
 * Forwards each call to the one TweenCore the manager owns, so users of the header need not see
 * that type.
 */
#include "engine/tween/tween_manager.hpp"

#include "engine/tween/tween_core.hpp"

namespace Velmora::Engine {

TweenManager::TweenManager() : core_(std::make_unique<TweenCore>()) {}

// Defaulted here, where TweenCore is complete, because unique_ptr needs the full type to delete
// it.
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Main() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    core_->Update(scaledDt, unscaledDt);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    return core_->KillTarget(target, complete);
}

int TweenManager::KillAll(bool complete) {
    return core_->KillAll(complete);
}

int TweenManager::ActiveCount() const {
    return core_->ActiveCount();
}

}  // namespace Velmora::Engine

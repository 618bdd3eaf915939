#include "client/games/runner/multiplier_manager.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/match/scoring/runner_scoring_settings_so.hpp"
#include "engine/core/world.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Runner {

MultiplierManager* MultiplierManager::instance_ = nullptr;

void MultiplierManager::Awake() {
    if (instance_ && instance_ != this) {
        Engine::World::Destroy(*this);
        return;
    }
    instance_ = this;
}

void MultiplierManager::OnEnable() {
    if (instance_ != this) return;
    EventManager::Get<GameEvent::OnActivateMultiplier>().Subscribe(
        this, &MultiplierManager::ActivateMultiplier);
    EventManager::Get<GameEvent::ResetGame>().Subscribe(this, &MultiplierManager::ResetMultiplier);
}

void MultiplierManager::OnDisable() {
    EventManager::Get<GameEvent::OnActivateMultiplier>().Unsubscribe(
        this, &MultiplierManager::ActivateMultiplier);
    EventManager::Get<GameEvent::ResetGame>().Unsubscribe(this,
                                                          &MultiplierManager::ResetMultiplier);
    _multiplierTween.Kill();
    barTween_.Kill();
}

void MultiplierManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void MultiplierManager::SlideBar(float x, float duration) {
    barTween_.Kill();
    barTween_ =
        Engine::Tweens::To([this] { return barX_; }, [this](float v) { barX_ = v; }, x, duration)
            .SetTarget(this);
}

void MultiplierManager::ActivateMultiplier(int multiplier) {
    float minimum = _runnerScoring ? _runnerScoring->_multiplierDuration.first : 0.0f;
    float maximum = _runnerScoring ? _runnerScoring->_multiplierDuration.second : 0.0f;
    float duration = Engine::SharedRandom::RangeFloat(minimum, maximum);
    _multiplierTween.Kill();
    _currentMultiplier = multiplier;
    SlideBar(static_cast<float>(_multiplierBarPositionX), _transitionDuration);
    fill_ = 1.0f;
    _multiplierTween = Engine::Tweens::Fill([this] { return fill_; },
                                            [this](float v) { fill_ = v; }, 0.0f, duration)
                           .SetEase(Engine::Ease::Linear)
                           .OnComplete([this] { StopMultiplier(); })
                           .SetTarget(this);
}

void MultiplierManager::StopMultiplier() {
    _multiplierTween = {};
    _currentMultiplier = 1;
    SlideBar(kHiddenBarX, _transitionDuration);
}

void MultiplierManager::ResetMultiplier() {
    _multiplierTween.Kill();
    _currentMultiplier = 1;
    SlideBar(kHiddenBarX, 0.05f);
}

}  // namespace Velmora::Runner

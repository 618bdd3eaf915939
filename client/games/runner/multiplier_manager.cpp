/*
 * Runs the timed coin multiplier and its bar. An activation event sets the value and starts a fill
 * tween from 1 to 0, whose completion puts the value back to 1 and slides the bar away. A second
 * tween moves the bar. Both write `fill_` and `barX_` first and then call ShowBar, so the state
 * stays right even with no widgets attached.
 */
#include "client/games/runner/multiplier_manager.hpp"

#include <string>

#include "client/core/events/game_event_subscription.hpp"
#include "client/games/runner/scoring/runner_scoring_settings_so.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace Velmora::Runner {

Engine::SceneSingleton<MultiplierManager> MultiplierManager::instance_;

void MultiplierManager::Awake() {
    // Only the instance hears the bus; a duplicate removes itself and leaves its object.
    if (!instance_.Claim(*this, Engine::DuplicatePolicy::DestroyComponent)) return;
    SubscribeWhileEnabled<GameEvent::OnActivateMultiplier>(this,
                                                           &MultiplierManager::ActivateMultiplier);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &MultiplierManager::ResetMultiplier);
}

void MultiplierManager::OnDisable() {
    _multiplierTween.Kill();
    barTween_.Kill();
}

void MultiplierManager::OnDestroy() {
    instance_.Release(*this);
}

void MultiplierManager::SetBar(Engine::RectTransform* bar, Engine::Image* fill,
                               Engine::Text* label) {
    _multiplierBar = bar;
    _multiplierFillBar = fill;
    label_ = label;
    // Widgets attached late take over the current position and fill at once.
    ShowBar();
}

void MultiplierManager::ShowBar() {
    if (_multiplierBar) {
        // Only x is driven from here; y keeps the value the layout gave it.
        Engine::Vector2 at = _multiplierBar->AnchoredPosition();
        _multiplierBar->SetAnchoredPosition({barX_, at.y});
    }
    if (_multiplierFillBar) _multiplierFillBar->SetFillAmount(fill_);
}

void MultiplierManager::SlideBar(float x, float duration) {
    // Two live slides would both write `barX_`, so the earlier one ends first. The new one starts
    // from wherever the bar stands.
    barTween_.Kill();
    barTween_ = Engine::Tweens::To([this] { return barX_; },
                                   [this](float v) {
                                       barX_ = v;
                                       ShowBar();
                                   },
                                   x, duration)
                    .SetTarget(this);
}

void MultiplierManager::ActivateMultiplier(int multiplier) {
    float minimum = _runnerScoring ? _runnerScoring->_multiplierDuration.first : 0.0f;
    float maximum = _runnerScoring ? _runnerScoring->_multiplierDuration.second : 0.0f;
    float duration = Engine::SharedRandom::RangeFloat(minimum, maximum);
    // The old countdown must go before the new value is set, or its completion would put the
    // multiplier back to 1 in the middle of the new run.
    _multiplierTween.Kill();
    _currentMultiplier = multiplier;
    SlideBar(static_cast<float>(_multiplierBarPositionX), _transitionDuration);
    fill_ = 1.0f;
    if (label_) label_->SetText("x" + std::to_string(multiplier));
    ShowBar();
    _multiplierTween = Engine::Tweens::Fill([this] { return fill_; },
                                            [this](float v) {
                                                fill_ = v;
                                                ShowBar();
                                            },
                                            0.0f, duration)
                           .SetEase(Engine::Ease::Linear)
                           .OnComplete([this] { StopMultiplier(); })
                           .SetTarget(this);
}

void MultiplierManager::StopMultiplier() {
    // Reached from the tween's own completion, so the handle is just dropped, not killed.
    _multiplierTween = {};
    _currentMultiplier = 1;
    SlideBar(kHiddenBarX, _transitionDuration);
}

void MultiplierManager::ResetMultiplier() {
    _multiplierTween.Kill();
    _currentMultiplier = 1;
    // A reset hides the bar almost at once instead of over `_transitionDuration`.
    SlideBar(kHiddenBarX, 0.05f);
}

}  // namespace Velmora::Runner

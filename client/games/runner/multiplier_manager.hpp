#pragma once

#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora {
class RunnerScoringSettingsSO;
}
namespace Velmora::Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Velmora::Engine

namespace Velmora::Runner {

// Owns the current coin multiplier. A new multiplier replaces the running one and
// restarts its bar, which empties over a duration drawn from the scoring table.
class MultiplierManager : public Engine::Component {
  public:
    explicit MultiplierManager(const RunnerScoringSettingsSO* scoring) : _runnerScoring(scoring) {}

    static MultiplierManager* Instance() { return instance_.Get(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ActivateMultiplier(int multiplier);
    void StopMultiplier();
    void ResetMultiplier();

    // The on-screen bar (its x is the anchored position), its fill image and the label
    // showing the multiplier; any may be left out.
    void SetBar(Engine::RectTransform* bar, Engine::Image* fill, Engine::Text* label);

    int CurrentMultiplier() const { return _currentMultiplier; }
    // The bar: its anchored x (shown at _multiplierBarPositionX, hidden at -600) and fill.
    float BarPositionX() const { return barX_; }
    float Fill() const { return fill_; }
    bool IsRunning() const { return _multiplierTween.IsActive(); }

    float _transitionDuration = 0.5f;
    int _multiplierBarPositionX = 90;
    static constexpr float kHiddenBarX = -600.0f;

  private:
    void SlideBar(float x, float duration);
    void ShowBar();

    static Engine::SceneSingleton<MultiplierManager> instance_;
    const RunnerScoringSettingsSO* _runnerScoring;
    int _currentMultiplier = 1;
    Engine::TweenHandle _multiplierTween;
    Engine::TweenHandle barTween_;
    Engine::RectTransform* _multiplierBar = nullptr;
    Engine::Image* _multiplierFillBar = nullptr;
    Engine::Text* label_ = nullptr;
    float barX_ = kHiddenBarX;
    float fill_ = 0.0f;
};

}  // namespace Velmora::Runner

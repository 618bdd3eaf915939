#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora {

class GameSceneSO;

namespace Engine {
class GameObject;
class Image;
class OpacityGroup;
class Text;
}  // namespace Engine

// What the loading screen shows for a game scene: its logo and its localised flavour text.
struct LoadingGameInfo {
    Engine::Sprite logo;
    std::string flavorText;
};

// Covers scene changes and start-up, optionally with a progress bar that creeps up on its own
// (never past 90 %) and jumps to 100 % when turned off.
class LoadingScreen : public Engine::Component {
  public:
    static constexpr float kProgressCap = 0.9f;
    static constexpr float kStepSeconds = 0.8f;

    // Tells whether a scene is a game and what to show for it; nullopt for other scenes. The
    // scene flow sets it once game descriptions exist.
    using GameInfoResolver = std::function<std::optional<LoadingGameInfo>(GameSceneSO*)>;
    static void SetGameInfoResolver(GameInfoResolver resolver);

    struct Parts {
        Engine::GameObject* loadingScreen = nullptr;
        Engine::OpacityGroup* loadingScreenGroup = nullptr;
        Engine::Image* loadingLogo = nullptr;       // the game's logo
        Engine::GameObject* velmoraLogo = nullptr;  // the product logo
        Engine::Text* loadingFlavorText = nullptr;
        Engine::OpacityGroup* loadingBar = nullptr;
        Engine::Image* loadingBarFill = nullptr;
        Engine::Text* loadingBarAmount = nullptr;
    };
    void SetParts(const Parts& parts) { parts_ = parts; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }

    void OnToggleLoadingScreen(GameSceneSO* scene, bool state);
    void OnToggleLoadingBar(bool state);

    bool IsVisible() const;
    bool IsBarActive() const { return _loadingBarActive; }
    float Progress() const { return _lastProgress; }
    // The value the bar shows now (animated towards Progress()).
    float DisplayedProgress() const { return displayed_; }
    // "45.27%"
    static std::string FormatPercent(float progress);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void ShowAtOnce();
    void SetDisplayed(float progress);
    void AnimateDisplayed(float to, float seconds);
    void FadeOutScreen();
    void StepProgress();

    Parts parts_;
    float _fadeDuration = 0.5f;
    float _lastProgress = 0.0f;
    bool _loadingBarActive = false;
    bool routineRunning_ = false;
    float stepTimer_ = 0.0f;
    float displayed_ = 0.0f;
    // Distinct tween targets, so stopping the bar's animations leaves the screen fade alone.
    char barTarget_ = 0;
    char screenTarget_ = 0;
};

}  // namespace Velmora

#pragma once

#include <optional>

#include "client/games/bubble/raycast_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/render/rect.hpp"

namespace Velmora {
class GameSO;
}

namespace Velmora::Bubble {

class AimLine;

// Aims while a touch is held and shoots on its release.
class InputReader : public Engine::Component {
  public:
    // Where touches count, as fractions of the screen (0 to 1 from the top left).
    void SetPlayArea(Engine::Rect fractionOfScreen) { _playArea = fractionOfScreen; }
    void SetAimLine(AimLine* aimLine) { _aimLine = aimLine; }
    // The play area in screen pixels.
    Engine::Rect PlayArea() const;
    // A tutorial lesson's area, in screen pixels: touches outside it neither aim nor shoot.
    void SetTutorialArea(Engine::Rect screen) { tutorialArea_ = screen; }
    void RemoveTutorialArea() { tutorialArea_.reset(); }
    const std::optional<Engine::Rect>& TutorialArea() const { return tutorialArea_; }
    bool InputsActive() const { return active_; }
    bool IsAiming() const { return _down && aimShown_; }
    const RaycastData& LastRaycast() const { return _lastRaycast; }

    void ActivateInputs(GameSO* game);
    void DesactivateInputs();
    void ToggleInputs(bool state);
    bool CanPlay(Engine::Vector2 screen) const;

    void Awake() override;
    void Update() override;

  private:
    RaycastData Cast(Engine::Vector2 world) const;

    void ShowAim(bool shown);

    Engine::Rect _playArea{};
    std::optional<Engine::Rect> tutorialArea_;
    AimLine* _aimLine = nullptr;
    RaycastData _lastRaycast;
    bool _down = false;
    bool active_ = false;
    bool aimShown_ = false;
};

}  // namespace Velmora::Bubble

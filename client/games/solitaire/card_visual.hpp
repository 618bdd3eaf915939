#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace Velmora::Engine

namespace Velmora::Solitaire {

class Card;
class CardSettingsSO;
class CardSide;

// What the player sees of a card: the face drawn from the artwork table, or the back. It
// glides after its logical card every frame, tilts while it lags behind, grows while
// pressed, turns over in two halves and glows. Nothing here changes the game state.
class CardVisual : public Engine::Component {
  public:
    float followSpeed = 30.0f;
    float rotationAmount = 20.0f;  // degrees of tilt per world unit of lag
    float rotationSpeed = 20.0f;
    float scaleOnSelect = 1.25f;
    float scaleTransition = 0.15f;
    Engine::Ease scaleEase = Engine::Ease::OutBack;
    static constexpr float kHalfFlipSeconds = 0.15f;

    // Builds the two sides under this object and draws the face of the card.
    void Initialize(Card& card, const CardSettingsSO& cardSettings);

    void SmoothFollow(float deltaTime);
    void FollowRotation(float deltaTime);
    void BeginSelect();
    void StopSelect();
    void BeginDrag();
    void EndDrag() {}
    void SetIndex(int topCardIndex);
    void Flip(bool isFaceUp);
    void BeginGlowAnimation();
    // Plays a completed foundation's two effect instances: the back one behind the card,
    // the front one over its face.
    void BeginKingEffect(Engine::GameObject* back, Engine::GameObject* front);
    // The hint: a punch of the visual's position; the handle tells when it is over.
    Engine::TweenHandle Shake();
    // One hop in place (the wave of a column that received cards).
    void Jump(float delay);
    // Jumps to the card at once (a new deal).
    void SnapToCard();

    bool ShowsFace() const { return showsFace_; }
    // The side that is drawn now (the other one is hidden or turning away).
    bool FaceVisible() const;
    Engine::GameObject* FrontSide() const { return _frontCard; }
    Engine::GameObject* BackSide() const { return _backCard; }
    float GlowStrength() const { return glowStrength_; }
    float BlackenAlpha() const;
    float Tilt() const { return tilt_; }
    Card* ParentCard() const { return _parentCard; }
    Engine::RectTransform* Rect() const;

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    static CardSide& AddLayer(const char* name, Engine::GameObject& parent, Engine::Color color,
                              float cornerRadius);
    Engine::GameObject& MakeSide(const char* name, Engine::Color color);
    void SetGlowStrength(float strength);
    void FitMarksToFace();

    Card* _parentCard = nullptr;
    Engine::GameObject* _frontCard = nullptr;
    Engine::GameObject* _backCard = nullptr;
    CardSide* _glowFilter = nullptr;  // the face's halo
    CardSide* _blackenEffect = nullptr;
    Engine::Text* _typeImage = nullptr;
    Engine::Text* _suitImage = nullptr;
    Engine::Text* _bigType = nullptr;
    Engine::Text* _headType = nullptr;
    Engine::Text* _ace = nullptr;
    Engine::Vector3 _movementDelta{};
    Engine::Vector3 _rotationDelta{};
    Engine::Vector3 shakeOffset_{};
    Engine::Vector3 jumpOffset_{};
    Engine::Vector2 position_{};
    Engine::TweenHandle sideFlipTween;
    Engine::TweenHandle sideUnflipTween;
    Engine::TweenHandle selectTween_;
    Engine::TweenHandle glowTween_;
    Engine::TweenHandle blackenTween_;
    Engine::Color glowColor_{};
    float glowStrength_ = 0.0f;
    float marksWidth_ = 1.0f;
    float tilt_ = 0.0f;
    bool showsFace_ = true;
};

}  // namespace Velmora::Solitaire

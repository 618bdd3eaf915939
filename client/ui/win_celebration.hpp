#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

namespace Engine {
class GameObject;
class ParticleEffect;
class Transform;
}  // namespace Engine

// A won prize's moment: confetti bursts from the element and the title punches in, over the
// theme's celebration time, on real time. Playing again while it runs starts it over.
class WinCelebration : public Engine::Component {
  public:
    // The confetti lives on a child of parent; title (may be null) is the text that punches.
    static WinCelebration& Create(Engine::GameObject& parent, Engine::Transform* title);

    void Play();
    // Confetti still in the air.
    bool IsPlaying() const;
    int Plays() const { return plays_; }

    void OnDestroy() override;

  private:
    void PunchTitle(float seconds);

    Engine::ParticleEffect* confetti_ = nullptr;
    Engine::ParticleEffect* sparks_ = nullptr;
    Engine::Transform* title_ = nullptr;
    int plays_ = 0;
};

}  // namespace Velmora

#pragma once

#include "engine/core/component.hpp"

namespace Velmora {

class AudioCueSO;

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

// Plays its cue each time the button on its object is clicked.
class RequestSFX : public Engine::Component {
  public:
    void SetSound(AudioCueSO* sfx) { _sfxToPlay = sfx; }
    void PlaySound();

    // Gives every button under root (inactive ones too) that has none a RequestSFX with cue.
    static int AddToButtons(Engine::GameObject& root, AudioCueSO* cue);

    void Awake() override;

  private:
    AudioCueSO* _sfxToPlay = nullptr;
    Engine::Button* _button = nullptr;
};

}  // namespace Velmora

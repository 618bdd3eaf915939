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
    // From now on every button the UI factory makes clicks with the cue (a shop card, a
    // popup built late); StopOnNewButtons ends it.
    static void AddToNewButtons(AudioCueSO* cue);
    static void StopOnNewButtons();

    void Awake() override;

  private:
    AudioCueSO* _sfxToPlay = nullptr;
    Engine::Button* _button = nullptr;
};

}  // namespace Velmora

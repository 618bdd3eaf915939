#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/pointer_handlers.hpp"

namespace Velmora {

class AudioCueSO;

// Plays its cue on any pointer click on its element, button or not.
class RequestSFXPointer : public Engine::Component, public Engine::PointerClickHandler {
  public:
    void SetSound(AudioCueSO* sfx) { _sfxToPlay = sfx; }
    void OnPointerClick(Engine::PointerEventData& data) override;

  private:
    AudioCueSO* _sfxToPlay = nullptr;
};

}  // namespace Velmora

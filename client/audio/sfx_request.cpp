#include "client/audio/sfx_request.hpp"

#include "client/core/events/event_manager.hpp"

namespace Velmora {

void SfxRequest::Play(AudioCueSO* cue, AudioConfiguration* configuration) {
    if (cue) EventManager::Get<GameEvent::OnSFXPlayRequested>().Invoke(cue, configuration);
}

}  // namespace Velmora

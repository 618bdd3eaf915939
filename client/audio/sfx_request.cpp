/*
 * Turns an effect request into an event on the bus, so callers need no sound manager; a null cue
 * never reaches the channel.
 */
#include "client/audio/sfx_request.hpp"

#include "client/core/events/event_manager.hpp"
#include "engine/log/log.hpp"

namespace Velmora {

void SfxRequest::Play(AudioCueSO* cue, AudioConfiguration* configuration) {
    if (cue) EventManager::Get<GameEvent::OnSFXPlayRequested>().Invoke(cue, configuration);
}

void SfxRequest::PlayOrReport(AudioCueSO* cue, const std::string& owner) {
    if (!cue) {
        Engine::Log::Warning("Missing SFX to play at " + owner);
        return;
    }
    Play(cue);
}

}  // namespace Velmora

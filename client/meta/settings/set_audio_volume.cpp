/*
 * Turns an audio group into its mixer parameter name and sends that name with the requested volume
 * as an OnSetAudioVolume event, leaving it to the event's listeners to apply it.
 */
#include "client/meta/settings/set_audio_volume.hpp"

#include "client/core/events/event_manager.hpp"

namespace Velmora {

std::string SetAudioVolume::MixerParameter(AudioType type) {
    switch (type) {
        case AudioType::Master:
            return "MasterVolume";
        case AudioType::Music:
            return "MusicVolume";
        case AudioType::SFX:
            return "SFXVolume";
    }
    return "";
}

void SetAudioVolume::SaveAudioVolume(float newVolume) const {
    EventManager::Get<GameEvent::OnSetAudioVolume>().Invoke(MixerParameter(_audioToSet), newVolume);
}

}  // namespace Velmora

#include "client/audio/direct_audio_source.hpp"

#include "client/audio/sound_manager.hpp"

namespace Velmora {

void DirectAudioSource::Play(AudioCueSO* cue) {
    Stop();
    if (SoundManager* manager = SoundManager::Current()) emitter_ = manager->PlayDirect(cue);
}

void DirectAudioSource::Stop() {
    if (!emitter_) return;
    // The manager may be gone at shutdown; its emitters went with it.
    if (SoundManager* manager = SoundManager::Current()) manager->StopDirect(emitter_);
    emitter_ = nullptr;
}

}  // namespace Velmora

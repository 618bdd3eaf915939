#pragma once

namespace Velmora {

class AudioCueSO;
class SoundEmitter;

// One cue looping on the effects group, started and stopped by its owner (a score
// counter, a card riffle). The bus has no stop for an effect, so the owner holds this.
class DirectAudioSource {
  public:
    DirectAudioSource() = default;
    ~DirectAudioSource() { Stop(); }
    DirectAudioSource(const DirectAudioSource&) = delete;
    DirectAudioSource& operator=(const DirectAudioSource&) = delete;

    // Restarts when already playing; nothing without a cue or a sound manager.
    void Play(AudioCueSO* cue);
    void Stop();
    bool IsPlaying() const { return emitter_ != nullptr; }

  private:
    SoundEmitter* emitter_ = nullptr;
};

}  // namespace Velmora

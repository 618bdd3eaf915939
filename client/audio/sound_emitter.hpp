#pragma once

#include "client/audio/audio_configuration.hpp"
#include "engine/audio/audio_device.hpp"

namespace Velmora {

// One playing voice on the device. The voice id doubles as the emitter's generation: a
// report about an earlier voice does not match once the emitter plays again.
class SoundEmitter {
  public:
    explicit SoundEmitter(Engine::AudioDevice& device) : device_(device) {}

    void PlayAudioClip(const Engine::ClipHandle& clip, const AudioConfiguration& configuration,
                       bool hasToLoop);
    void FadeMusicIn(const Engine::ClipHandle& clip, const AudioConfiguration& configuration,
                     float duration, double startTime);
    // Returns the play position at the moment the fade starts.
    double FadeMusicOut(float duration);
    void Resume();
    void Pause();
    void Stop();
    // A looping voice stops looping and ends with its current pass.
    void Finish();
    bool IsPlaying() const;
    const Engine::ClipHandle& GetClip() const { return clip_; }
    Engine::VoiceId Voice() const { return voice_; }

  private:
    void Start(const Engine::ClipHandle& clip, const AudioConfiguration& configuration, bool loop,
               float fadeFrom, double startTime);

    Engine::AudioDevice& device_;
    Engine::ClipHandle clip_;
    Engine::VoiceId voice_ = 0;
};

}  // namespace Velmora

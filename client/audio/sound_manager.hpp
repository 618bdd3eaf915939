#pragma once

#include <string>
#include <unordered_map>

#include "client/audio/audio_configuration.hpp"
#include "client/audio/audio_cue_so.hpp"
#include "client/audio/sound_emitter_pool.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/random/random_generator.hpp"

namespace Velmora {

// Plays what the bus asks for: music on one current emitter with cross-fades, each effect
// on pooled emitters, three volume groups from the player's settings. It listens while it
// lives; Pump, once a frame, turns ended voices into OnSoundFinishedPlaying reports.
class SoundManager {
  public:
    static constexpr const char* kMusicGroup = "Music";
    static constexpr const char* kSfxGroup = "SFX";

    // Applies the three stored volumes before anything can play.
    SoundManager(Engine::AudioDevice& device, std::int32_t seed);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The living manager, or null.
    static SoundManager* Current();

    void PlayMusicTrack(AudioCueSO* cue, AudioConfiguration* configuration);
    void StopMusicTrack();
    void PlaySFX(AudioCueSO* cue, AudioConfiguration* configuration);
    void StopAndCleanEmitter(SoundEmitter* emitter);
    void SetGroupVolume(const std::string& parameter, float normalizedVolume);
    void ChangeMasterVolume(float v) { SetGroupVolume("MasterVolume", v); }
    void ChangeMusicVolume(float v) { SetGroupVolume("MusicVolume", v); }
    void ChangeSFXVolume(float v) { SetGroupVolume("SFXVolume", v); }
    static float NormalizedToMixerValue(float normalizedVolume);

    // A looping effect its owner starts and stops itself (a counter, a riffle); it is not
    // reported on the bus. Returns the emitter to give back to StopDirect.
    SoundEmitter* PlayDirect(AudioCueSO* cue);
    void StopDirect(SoundEmitter* emitter);

    void Pump(double unscaledSeconds);

    Engine::AudioDevice& Device() { return device_; }
    Engine::RandomGenerator& Random() { return random_; }
    SoundEmitterPool& Pool() { return pool_; }
    SoundEmitter* CurrentMusic() const { return _musicSoundEmitter; }
    float _musicFadeInDuration = 1.0f;
    float _musicFadeOutDuration = 2.0f;

  private:
    void OnMusicPlayRequested(AudioCueSO* cue, AudioConfiguration* configuration);
    void OnMusicStopRequested();
    void OnSFXPlayRequested(AudioCueSO* cue, AudioConfiguration* configuration);
    void OnSFXStopRequested(AudioCueSO* cue);
    void OnSoundFinishedPlaying(SoundEmitter* emitter);
    void OnSetAudioVolume(const std::string& parameter, float volume);
    void ApplyStoredVolumes();
    void Subscribe(bool subscribe);

    Engine::AudioDevice& device_;
    Engine::RandomGenerator random_;
    SoundEmitterPool pool_;
    SoundEmitter* _musicSoundEmitter = nullptr;
    AudioConfiguration _defaultMusicAudioConfiguration;
    AudioConfiguration _defaultSFXAudioConfiguration;
    std::unordered_map<Engine::VoiceId, SoundEmitter*> reporting_;
};

}  // namespace Velmora

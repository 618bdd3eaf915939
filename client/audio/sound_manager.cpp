/*
 * Plays music and effects in answer to bus events, using emitters borrowed from a pool. Voices
 * started through the music and effect requests are entered in reporting_; when Pump learns that
 * one has ended, it raises OnSoundFinishedPlaying, and the manager's own handler returns the
 * emitter to the pool. Direct sounds bypass that path and are returned by StopDirect. Pump must
 * therefore be called regularly, or finished emitters stay in use and the pool keeps growing.
 */
#include "client/audio/sound_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/core/events/event_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"

namespace Velmora {

using Engine::Log;

namespace {

constexpr std::size_t kInitialEmitters = 16;
SoundManager* current = nullptr;

struct VolumeKey {
    const char* parameter;
    const char* preference;
};
// The parameter names must match those compared in SetGroupVolume; any other name is only warned
// about there and changes no volume.
constexpr VolumeKey kVolumeKeys[] = {{"MasterVolume", "MasterVolumeValue"},
                                     {"MusicVolume", "MusicVolumeValue"},
                                     {"SFXVolume", "SFXVolumeValue"}};

}  // namespace

SoundManager::SoundManager(Engine::AudioDevice& device, std::int32_t seed)
    : device_(device), random_(seed), pool_(device, kInitialEmitters) {
    // PlayDirect passes the effects default on unchanged, so its group has to be set here; the
    // other play calls set the group on their own copy.
    _defaultMusicAudioConfiguration.outputAudioMixerGroup = kMusicGroup;
    _defaultSFXAudioConfiguration.outputAudioMixerGroup = kSfxGroup;
    ApplyStoredVolumes();
    Subscribe(true);
    current = this;
}

SoundManager::~SoundManager() {
    Subscribe(false);
    // If a newer manager has taken over as current, destroying the older one leaves it in place.
    if (current == this) current = nullptr;
}

SoundManager* SoundManager::Current() {
    return current;
}

void SoundManager::Subscribe(bool subscribe) {
    // One list of channels serves both directions, so a channel added below is also unsubscribed
    // in the destructor. The parameters are auto because the handlers have different signatures.
    auto bind = [this, subscribe](auto& channel, auto method) {
        if (subscribe) {
            channel.Subscribe(this, method);
        } else {
            channel.Unsubscribe(this, method);
        }
    };
    bind(EventManager::Get<GameEvent::OnMusicPlayRequested>(), &SoundManager::OnMusicPlayRequested);
    bind(EventManager::Get<GameEvent::OnMusicStopRequested>(), &SoundManager::OnMusicStopRequested);
    bind(EventManager::Get<GameEvent::OnSFXPlayRequested>(), &SoundManager::OnSFXPlayRequested);
    bind(EventManager::Get<GameEvent::OnSFXStopRequested>(), &SoundManager::OnSFXStopRequested);
    bind(EventManager::Get<GameEvent::OnSoundFinishedPlaying>(),
         &SoundManager::OnSoundFinishedPlaying);
    bind(EventManager::Get<GameEvent::OnSetAudioVolume>(), &SoundManager::OnSetAudioVolume);
}

void SoundManager::ApplyStoredVolumes() {
    const Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
    for (const VolumeKey& key : kVolumeKeys) {
        // NaN as the default marks a value that could not be read as a float; HasKey then tells a
        // damaged preference from an absent one.
        float volume = prefs.GetFloat(key.preference, std::numeric_limits<float>::quiet_NaN());
        if (std::isnan(volume)) {
            // Absent means full; a value of another type is damaged and counts as absent.
            if (prefs.HasKey(key.preference)) {
                Log::Warning(std::string("Audio: preference ") + key.preference +
                             " is not a number, using 1");
            }
            volume = 1.0f;
        } else if (volume < 0.0f || volume > 1.0f) {
            // The value is only reported here; the clamp itself happens in NormalizedToMixerValue,
            // so 1.5 ends up as 1, or 0 dB.
            Log::Warning(std::string("Audio: preference ") + key.preference + " is " +
                         std::to_string(volume) + ", outside 0..1; clamped");
        }
        SetGroupVolume(key.parameter, volume);
    }
}

float SoundManager::NormalizedToMixerValue(float normalizedVolume) {
    // Linear in decibels: 1 gives 0 dB, 0.75 gives (0.75 - 1) * 80 = -20 dB, and 0 gives -80 dB.
    return (std::clamp(normalizedVolume, 0.0f, 1.0f) - 1.0f) * 80.0f;
}

void SoundManager::SetGroupVolume(const std::string& parameter, float normalizedVolume) {
    // NaN has to be stopped here because std::clamp would let it through: comparisons with NaN are
    // false.
    if (std::isnan(normalizedVolume)) {
        Log::Warning("Audio: volume for '" + parameter + "' is not a number, ignored");
        return;
    }
    float decibels = NormalizedToMixerValue(normalizedVolume);
    if (parameter == "MasterVolume") {
        device_.SetMasterDecibels(decibels);
    } else if (parameter == "MusicVolume") {
        device_.SetGroupDecibels(kMusicGroup, decibels);
    } else if (parameter == "SFXVolume") {
        device_.SetGroupDecibels(kSfxGroup, decibels);
    } else {
        Log::Warning("Audio: unknown mixer parameter '" + parameter + "', ignored");
        return;
    }
    // The cast drops the fraction, so -0.8 dB is logged as 0 while the device receives the exact
    // value.
    Log::Info("Audio: " + parameter + " at " + std::to_string(static_cast<int>(decibels)) + " dB");
}

// Crossfades from the current track to the cue's first clip. The outgoing emitter stays in
// reporting_ while it fades and goes back to the pool once its voice is reported finished.
void SoundManager::PlayMusicTrack(AudioCueSO* cue, AudioConfiguration* configuration) {
    if (!cue) {
        Log::Warning("Audio: music requested without a cue");
        return;
    }
    // The pick happens before the check for an unchanged track, so even a request that is then
    // ignored advances a sequential group.
    std::vector<Engine::ClipHandle> clips = cue->GetClips(random_);
    if (clips.empty()) {
        Log::Warning("Audio: music cue " + cue->name + " has no clip");
        return;
    }
    AudioConfiguration routed = configuration ? *configuration : _defaultMusicAudioConfiguration;
    // The group is forced on the copy, so a caller's configuration cannot move music off its
    // volume group and is itself left untouched.
    routed.outputAudioMixerGroup = kMusicGroup;
    const Engine::ClipHandle& first = clips.front();
    double startTime = 0.0;
    if (_musicSoundEmitter) {
        // Asking again for the clip already playing leaves it running without a restart. A cue
        // that picks a different clip this time does crossfade.
        if (_musicSoundEmitter->IsPlaying() && _musicSoundEmitter->GetClip() == first) return;
        // The new track takes over at the old one's position: if the old clip was 12.5 seconds in,
        // the new one is started at 12.5.
        startTime = _musicSoundEmitter->FadeMusicOut(_musicFadeOutDuration);
    }
    SoundEmitter* emitter = pool_.Take();
    emitter->FadeMusicIn(first, routed, _musicFadeInDuration, startTime);
    // Cleared before the voice check so that, if the new clip gives no voice, the fading track is
    // no longer taken for the current one.
    _musicSoundEmitter = nullptr;
    if (emitter->Voice() == 0) {  // an empty clip: nothing to play or to report
        pool_.Return(emitter);
        return;
    }
    reporting_[emitter->Voice()] = emitter;
    _musicSoundEmitter = emitter;
}

void SoundManager::StopMusicTrack() {
    if (!_musicSoundEmitter) return;
    _musicSoundEmitter->FadeMusicOut(_musicFadeOutDuration);
    // Only the current-track pointer is dropped. The emitter is still listed in reporting_, which
    // is how it returns to the pool after the fade.
    _musicSoundEmitter = nullptr;
}

void SoundManager::PlaySFX(AudioCueSO* cue, AudioConfiguration* configuration) {
    if (!cue) return;
    AudioConfiguration routed = configuration ? *configuration : _defaultSFXAudioConfiguration;
    routed.outputAudioMixerGroup = kSfxGroup;
    // Each clip gets its own emitter, so the cue's groups sound together and finish independently.
    for (const Engine::ClipHandle& clip : cue->GetClips(random_)) {
        SoundEmitter* emitter = pool_.Take();
        emitter->PlayAudioClip(clip, routed, cue->Looping());
        if (emitter->Voice() == 0) {
            pool_.Return(emitter);
            continue;
        }
        reporting_[emitter->Voice()] = emitter;
    }
}

// Plays only the first clip, and loops it whatever the cue's own setting. The voice is not entered
// in reporting_, so Pump does not return this emitter; the caller must hand it to StopDirect.
SoundEmitter* SoundManager::PlayDirect(AudioCueSO* cue) {
    if (!cue) return nullptr;
    std::vector<Engine::ClipHandle> clips = cue->GetClips(random_);
    if (clips.empty()) return nullptr;
    SoundEmitter* emitter = pool_.Take();
    emitter->PlayAudioClip(clips.front(), _defaultSFXAudioConfiguration, true);
    return emitter;
}

void SoundManager::StopDirect(SoundEmitter* emitter) {
    // An emitter that is already back in the pool is ignored, so stopping twice does nothing.
    if (!emitter || !pool_.IsInUse(emitter)) return;
    emitter->Stop();
    pool_.Return(emitter);
}

void SoundManager::StopAndCleanEmitter(SoundEmitter* emitter) {
    // A late report for an emitter already back in the pool changes nothing.
    if (!emitter || !pool_.IsInUse(emitter)) return;
    // The entry must go before Stop, which resets the voice id to 0 and would leave the old key
    // behind.
    reporting_.erase(emitter->Voice());
    if (_musicSoundEmitter == emitter) _musicSoundEmitter = nullptr;
    emitter->Stop();
    pool_.Return(emitter);
}

void SoundManager::Pump(double unscaledSeconds) {
    for (Engine::VoiceId voice : device_.Pump(unscaledSeconds)) {
        auto found = reporting_.find(voice);
        // Voices without an entry, such as direct ones, are passed over.
        if (found == reporting_.end()) continue;
        SoundEmitter* emitter = found->second;
        // Erased before the event is raised, because a handler may start or clean up sounds and so
        // change the map. The emitter pointer was copied out beforehand for the same reason.
        reporting_.erase(found);
        if (emitter->Voice() != voice) continue;  // reused since: the report is stale
        EventManager::Get<GameEvent::OnSoundFinishedPlaying>().Invoke(emitter);
    }
}

void SoundManager::OnMusicPlayRequested(AudioCueSO* cue, AudioConfiguration* configuration) {
    PlayMusicTrack(cue, configuration);
}

void SoundManager::OnMusicStopRequested() {
    StopMusicTrack();
}

void SoundManager::OnSFXPlayRequested(AudioCueSO* cue, AudioConfiguration* configuration) {
    PlaySFX(cue, configuration);
}

void SoundManager::OnSFXStopRequested(AudioCueSO*) {}

// Reached through the bus from Pump; the in-use check in StopAndCleanEmitter makes a repeated
// event for a returned emitter harmless.
void SoundManager::OnSoundFinishedPlaying(SoundEmitter* emitter) {
    StopAndCleanEmitter(emitter);
}

void SoundManager::OnSetAudioVolume(const std::string& parameter, float volume) {
    SetGroupVolume(parameter, volume);
}

}  // namespace Velmora

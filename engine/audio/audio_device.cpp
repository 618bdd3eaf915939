/*
 * Passes voice and gain calls on to the one mixer under the device's mutex, since a device with a
 * mixing thread may be running that mixer at the same moment. The derived devices take the same
 * mutex in Pump and while mixing. It also chooses which device the program gets.
 */
#include "engine/audio/audio_device.hpp"

#include "engine/audio/null_audio_device.hpp"
#include "engine/audio/sdl_mixer_audio_device.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Engine {

// Returns 0 when the clip is null or has no frames. Real ids start at 1, and the other calls
// ignore an id they don't find, so 0 can be passed to them.
VoiceId AudioDevice::Play(const VoiceStart& start) {
    std::lock_guard lock(mutex_);
    return mixer_.Start(start);
}

// The mutex is not recursive, so code that already holds it must use mixer_ directly.
void AudioDevice::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    mixer_.Stop(id);
}

void AudioDevice::SetLooping(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    mixer_.SetLooping(id, loop);
}

void AudioDevice::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    mixer_.SetPaused(id, paused);
}

void AudioDevice::FadeTo(VoiceId id, float target, double seconds, bool stopAtEnd) {
    std::lock_guard lock(mutex_);
    mixer_.FadeTo(id, target, seconds, stopAtEnd);
}

double AudioDevice::PositionSeconds(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return mixer_.PositionSeconds(id);
}

bool AudioDevice::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return mixer_.IsPlaying(id);
}

void AudioDevice::SetGroupDecibels(const std::string& group, float decibels) {
    std::lock_guard lock(mutex_);
    mixer_.SetGroupDecibels(group, decibels);
}

float AudioDevice::GroupDecibels(const std::string& group) const {
    std::lock_guard lock(mutex_);
    return mixer_.GroupDecibels(group);
}

void AudioDevice::SetMasterDecibels(float decibels) {
    std::lock_guard lock(mutex_);
    mixer_.SetMasterDecibels(decibels);
}

float AudioDevice::MasterDecibels() const {
    std::lock_guard lock(mutex_);
    return mixer_.MasterDecibels();
}

std::size_t AudioDevice::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return mixer_.VoiceCount();
}

std::unique_ptr<AudioDevice> OpenAudioDevice(bool headless) {
    if (!headless) {
        std::string error;
        if (auto device = SdlMixerAudioDevice::Open(error)) {
            Log::Info(std::string("Audio: ") + device->Name());
            return device;
        }
        Log::Warning("Audio: no sound device (" + error + "), playing silently");
    }
    // Reached both when headless and after a failed open, so callers get a device either way.
    return std::make_unique<NullAudioDevice>();
}

}  // namespace Velmora::Engine

/*
 * Plays the voice mixer's output through SDL2_mixer's music hook. Open starts the audio subsystem,
 * opens the device and then installs the hook, and the destructor undoes this in reverse. SDL's
 * audio thread calls MixHook for each buffer, which moves the voices on, while Pump only collects
 * those that ended. CreateClip converts sounds to the device's format beforehand, so that mixing
 * needs no format conversion.
 */
#include "engine/audio/sdl_mixer_audio_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/log/log.hpp"

namespace Velmora::Engine {

namespace {

constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

}  // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The final 0 forbids format changes, so MixHook can count on stereo S16 at 48 kHz.
    if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudioDevice> device(new SdlMixerAudioDevice());
    // Installed last, because the audio thread may call the hook at once with this pointer.
    Mix_HookMusic(&SdlMixerAudioDevice::MixHook, device.get());
    return device;
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    // The hook goes first: it uses the mutex and mixer, which the base class destroys after this
    // body.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioDevice::MixHook(void* device, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlMixerAudioDevice*>(device);
    // A stereo frame takes 4 bytes, so 4096 bytes are 1024 frames.
    int frames = bytes / int(sizeof(std::int16_t) * kChannels);
    std::lock_guard lock(self->mutex_);
    self->mixer_.Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

ClipHandle SdlMixerAudioDevice::CreateClip(const std::string& name, std::int64_t frames,
                                           const MonoRenderer& render) {
    std::vector<std::int16_t> mono = render ? render() : std::vector<std::int16_t>{};
    // Cuts or pads with silence so the length matches the frames asked for, whatever render
    // returned.
    mono.resize(static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)), 0);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kDeviceRate;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, kSourceRate, AUDIO_S16SYS, kChannels,
                          kDeviceRate) < 0) {
        Log::Error("Audio: cannot convert " + name + ": " + SDL_GetError());
        // This clip still has 0 frames, so starting a voice with it returns 0.
        return clip;
    }
    std::size_t inBytes = mono.size() * sizeof(std::int16_t);
    // The conversion works in place and needs len_mult times the input size as room to grow.
    std::vector<std::uint8_t> buffer(inBytes * std::size_t(convert.len_mult));
    std::memcpy(buffer.data(), mono.data(), inBytes);
    convert.buf = buffer.data();
    convert.len = static_cast<int>(inBytes);
    if (SDL_ConvertAudio(&convert) != 0) {
        Log::Error("Audio: cannot convert " + name + ": " + SDL_GetError());
        return clip;
    }
    std::size_t samples = std::size_t(convert.len_cvt) / sizeof(std::int16_t);
    clip->samples.resize(samples - samples % kChannels);
    std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(std::int16_t));
    // The length is now counted at 48 kHz: 44100 source frames become about 48000.
    clip->frames = static_cast<std::int64_t>(clip->samples.size() / kChannels);
    return clip;
}

std::vector<VoiceId> SdlMixerAudioDevice::Pump(double) {
    std::lock_guard lock(mutex_);
    return mixer_.TakeEnded();
}

}  // namespace Velmora::Engine

/*
 * Owns the audio device and the sound manager, and connects the cue library to the code that asks
 * for sounds. Install has to open the device first, as both the manager and the library are built
 * on it.
 */
#include "client/shell/client_audio.hpp"

#include "client/audio/audio_cue_library.hpp"
#include "client/audio/request_sfx.hpp"
#include "client/audio/sound_manager.hpp"
#include "client/match/lifecycle/game_manager.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/core/time.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora {

namespace {

// Clip choices are presentation only; a fixed seed keeps runs alike.
constexpr std::int32_t kSoundSeed = 0x50D;

}  // namespace

ClientAudio::ClientAudio() = default;

// Takes things down in reverse: first the hooks that hand out cues, then the manager, then the
// library's cues, and the device last because the others were set up with it.
ClientAudio::~ClientAudio() {
    RequestSFX::StopOnNewButtons();
    GameManager::SetMusicCueResolver(nullptr);
    manager_.reset();
    AudioCueLibrary::Main().Clear();
    device_.reset();
}

void ClientAudio::Install(Engine::Engine& engine, bool headless) {
    device_ = Engine::OpenAudioDevice(headless);
    manager_ = std::make_unique<SoundManager>(*device_, kSoundSeed);
    AudioCueLibrary::Main().Load(Engine::ContentRoot::Get() / AudioCueLibrary::kManifest, *device_);
    // The resolver searches the library at each call, while the button click below is looked up
    // once, so the library must be loaded before that line.
    GameManager::SetMusicCueResolver(
        [](const std::string& name) { return AudioCueLibrary::Main().Find(name); });
    // Every button clicks, whenever it is built.
    RequestSFX::AddToNewButtons(AudioCueLibrary::Main().Find("Button_Click"));
    engine.AddPhaseHook(Engine::FramePhase::PlatformEvents,
                        [this] { manager_->Pump(Engine::Time::UnscaledDeltaTime()); });
}

}  // namespace Velmora

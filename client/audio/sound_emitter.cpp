/*
 * Drives one device voice at a time for effects and music. Both play calls go through Start, which
 * replaces the previous voice, and the remaining controls act on the stored voice id, where 0
 * means no voice.
 */
#include "client/audio/sound_emitter.hpp"

namespace Velmora {

void SoundEmitter::Start(const Engine::ClipHandle& clip, const AudioConfiguration& configuration,
                         bool loop, float fadeFrom, double startTime) {
    // Ends the old voice while its id is still known; the assignment of voice_ below would
    // otherwise lose track of it.
    Stop();
    clip_ = clip;
    Engine::VoiceStart start;
    start.clip = clip;
    start.group = configuration.outputAudioMixerGroup;
    start.gain = configuration.volume;
    start.pitch = configuration.pitch;
    start.loop = loop;
    start.fadeFrom = fadeFrom;
    start.startSeconds = startTime;
    voice_ = device_.Play(start);
}

void SoundEmitter::PlayAudioClip(const Engine::ClipHandle& clip,
                                 const AudioConfiguration& configuration, bool hasToLoop) {
    Start(clip, configuration, hasToLoop, 1.0f, 0.0);
}

void SoundEmitter::FadeMusicIn(const Engine::ClipHandle& clip,
                               const AudioConfiguration& configuration, float duration,
                               double startTime) {
    // Starts silent at fade level 0, then rises to 1; the configured volume is a separate gain.
    // Music always loops.
    Start(clip, configuration, true, 0.0f, startTime);
    device_.FadeTo(voice_, 1.0f, duration, false);
}

// The voice id and clip are kept, so the caller can still match the emitter to a later report
// about this voice.
double SoundEmitter::FadeMusicOut(float duration) {
    double position = device_.PositionSeconds(voice_);
    device_.FadeTo(voice_, 0.0f, duration, true);
    return position;
}

void SoundEmitter::Resume() {
    device_.SetPaused(voice_, false);
}

void SoundEmitter::Pause() {
    device_.SetPaused(voice_, true);
}

void SoundEmitter::Stop() {
    if (voice_ != 0) device_.Stop(voice_);
    voice_ = 0;
    clip_.reset();
}

void SoundEmitter::Finish() {
    device_.SetLooping(voice_, false);
}

bool SoundEmitter::IsPlaying() const {
    return voice_ != 0 && device_.IsPlaying(voice_);
}

}  // namespace Velmora

/*
 * Keeps the list of voices and turns them into stereo output, or only moves their time on. Start
 * adds a voice, FadeTo and the setters change it, and then either Mix or Advance moves it by
 * output frames. Both mark finished voices as ended but leave them in the list until TakeEnded
 * removes them. Gains multiply: voice, group, master and the current fade.
 */
#include "engine/audio/voice_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace Velmora::Engine {

namespace {

// The callback mixes in chunks of this many frames, so its buffer never grows.
constexpr int kChunkFrames = 2048;

}  // namespace

// Two floats per frame, allocated here once so that Mix can reuse them.
VoiceMixer::VoiceMixer(int outputRate)
    : outputRate_(outputRate > 0 ? outputRate : 44100), accumulator_(kChunkFrames * 2, 0.0f) {}

float VoiceMixer::DecibelsToGain(float decibels) {
    // Written as a negation so that NaN gives silence too. Above the limit, -20 dB gives 0.1 and 0
    // dB gives 1.
    if (!(decibels > kSilentDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

// The pointer holds only until voices_ next changes, as Start and Stop may move the elements.
VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
    for (Voice& voice : voices_) {
        if (voice.id == id) return &voice;
    }
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const {
    for (const Voice& voice : voices_) {
        if (voice.id == id) return &voice;
    }
    return nullptr;
}

// Adds an unknown name at 0 dB, so a group's level can be set before any voice uses it. Groups are
// never removed, which keeps the indexes stored in voices valid. An empty name gives -1, meaning
// no group.
int VoiceMixer::GroupIndex(const std::string& name) {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name) return static_cast<int>(i);
    }
    groups_.push_back(Group{name, 0.0f, 1.0f});
    return static_cast<int>(groups_.size() - 1);
}

VoiceId VoiceMixer::Start(const VoiceStart& start) {
    if (!start.clip || start.clip->frames <= 0) return 0;
    Voice voice;
    voice.id = nextId_++;
    voice.clip = start.clip;
    voice.group = GroupIndex(start.group);
    voice.gain = std::max(0.0f, start.gain);
    float pitch = start.pitch > 0.0f ? start.pitch : 1.0f;
    // Clip frames passed per output frame. A 44100 Hz clip on a 48000 Hz output moves 0.91875 at
    // pitch 1 and 1.8375 at pitch 2.
    voice.step = double(pitch) * start.clip->sampleRate / outputRate_;
    voice.loop = start.loop;
    voice.fade = start.fadeFrom;
    // Target and current fade start equal, so the gain holds at fadeFrom until FadeTo is called.
    voice.fadeTarget = start.fadeFrom;
    double startFrame = start.startSeconds * start.clip->sampleRate;
    if (startFrame > 0.0 && startFrame < double(start.clip->frames)) voice.position = startFrame;
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void VoiceMixer::Stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& voice) { return voice.id == id; });
}

void VoiceMixer::SetLooping(VoiceId id, bool loop) {
    if (Voice* voice = Find(id)) voice->loop = loop;
}

void VoiceMixer::SetPaused(VoiceId id, bool paused) {
    if (Voice* voice = Find(id)) voice->paused = paused;
}

// A new fade replaces a running one and starts from the gain reached so far, so there is no jump.
// At 48000 Hz, 0.5 s from 1 to 0 takes 24000 frames of -1/24000 each.
void VoiceMixer::FadeTo(VoiceId id, float target, double seconds, bool stopAtEnd) {
    Voice* voice = Find(id);
    if (!voice || voice->ended) return;
    auto frames = static_cast<std::int64_t>(std::llround(std::max(0.0, seconds) * outputRate_));
    voice->fadeTarget = target;
    voice->stopAfterFade = stopAtEnd;
    // A zero or negative time, or one that rounds to no frames, takes effect at once. The voice is
    // still only marked, so TakeEnded reports it.
    if (frames <= 0) {
        voice->fade = target;
        voice->fadeFramesLeft = 0;
        voice->fadePerFrame = 0.0f;
        if (stopAtEnd) voice->ended = true;
        return;
    }
    voice->fadeFramesLeft = frames;
    voice->fadePerFrame = (target - voice->fade) / float(frames);
}

double VoiceMixer::PositionSeconds(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->position / voice->clip->sampleRate : 0.0;
}

bool VoiceMixer::IsPlaying(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice && !voice->ended && !voice->paused;
}

float VoiceMixer::FadeGain(VoiceId id) const {
    const Voice* voice = Find(id);
    return voice ? voice->fade : 0.0f;
}

void VoiceMixer::SetGroupDecibels(const std::string& group, float decibels) {
    int index = GroupIndex(group);
    if (index < 0) return;
    groups_[index].decibels = decibels;
    groups_[index].gain = DecibelsToGain(decibels);
}

float VoiceMixer::GroupDecibels(const std::string& group) const {
    for (const Group& entry : groups_) {
        if (entry.name == group) return entry.decibels;
    }
    return 0.0f;
}

void VoiceMixer::SetMasterDecibels(float decibels) {
    masterDecibels_ = decibels;
    masterGain_ = DecibelsToGain(decibels);
}

// Does in one step what MixVoice does frame by frame, for voices that need no samples.
void VoiceMixer::AdvanceVoice(Voice& voice, std::int64_t frames) {
    if (voice.ended || voice.paused || frames <= 0) return;
    if (voice.fadeFramesLeft > 0) {
        std::int64_t fading = std::min(frames, voice.fadeFramesLeft);
        voice.fadeFramesLeft -= fading;
        // Lands exactly on the target at the end, so rounding in the ramp leaves no trace.
        voice.fade = voice.fadeFramesLeft == 0 ? voice.fadeTarget
                                               : voice.fade + voice.fadePerFrame * float(fading);
        if (voice.fadeFramesLeft == 0 && voice.stopAfterFade) {
            voice.ended = true;
            return;
        }
    }
    double length = double(voice.clip->frames);
    voice.position += voice.step * double(frames);
    if (voice.position < length) return;
    if (voice.loop) {
        // Keeps the overshoot, even over several passes: in a clip of 100 frames, position 95 plus
        // 10 becomes 5, not 0.
        voice.position = std::fmod(voice.position, length);
    } else {
        voice.position = length;
        voice.ended = true;
    }
}

void VoiceMixer::Advance(std::int64_t frames) {
    for (Voice& voice : voices_) AdvanceVoice(voice, frames);
}

void VoiceMixer::MixVoice(Voice& voice, float* accumulator, int frames) {
    const AudioClip& clip = *voice.clip;
    // Clips from the null device carry a length but no samples, and reading them would run past
    // the vector.
    if (clip.samples.size() < std::size_t(clip.frames) * 2) {
        AdvanceVoice(voice, frames);  // no samples to play: keep time only
        return;
    }
    float groupGain = voice.group >= 0 ? groups_[voice.group].gain : 1.0f;
    float baseGain = voice.gain * groupGain * masterGain_;
    double length = double(clip.frames);
    for (int i = 0; i < frames && !voice.ended; ++i) {
        // Checked before the read, which keeps the index inside the samples. A voice that passes
        // the end on a chunk's last frame is therefore marked ended only when it is next mixed.
        if (voice.position >= length) {
            if (!voice.loop) {
                voice.ended = true;
                break;
            }
            voice.position = std::fmod(voice.position, length);
        }
        // The fraction is dropped, without interpolation: position 10.7 reads frame 10, samples 20
        // and 21.
        auto index = static_cast<std::size_t>(voice.position) * 2;
        float gain = baseGain * voice.fade;
        accumulator[2 * i] += clip.samples[index] * gain;
        accumulator[2 * i + 1] += clip.samples[index + 1] * gain;
        voice.position += voice.step;
        if (voice.fadeFramesLeft > 0) {
            voice.fade += voice.fadePerFrame;
            if (--voice.fadeFramesLeft == 0) {
                voice.fade = voice.fadeTarget;
                if (voice.stopAfterFade) voice.ended = true;
            }
        }
    }
}

void VoiceMixer::Mix(std::int16_t* out, int frames) {
    while (frames > 0) {
        // A request for 5000 frames is mixed as 2048, 2048 and 904; voices carry their position
        // and fade from chunk to chunk.
        int chunk = std::min(frames, kChunkFrames);
        std::fill(accumulator_.begin(), accumulator_.begin() + chunk * 2, 0.0f);
        for (Voice& voice : voices_) {
            if (!voice.ended && !voice.paused) MixVoice(voice, accumulator_.data(), chunk);
        }
        for (int i = 0; i < chunk * 2; ++i) {
            // Clamped only after all voices are summed, so loud sums saturate instead of wrapping:
            // 30000 + 30000 gives 32767.
            out[i] = static_cast<std::int16_t>(std::clamp(accumulator_[i], -32768.0f, 32767.0f));
        }
        out += chunk * 2;
        frames -= chunk;
    }
}

// Until this runs, an ended voice still counts in VoiceCount and still answers PositionSeconds.
std::vector<VoiceId> VoiceMixer::TakeEnded() {
    std::vector<VoiceId> ended;
    for (const Voice& voice : voices_) {
        if (voice.ended) ended.push_back(voice.id);
    }
    if (!ended.empty()) std::erase_if(voices_, [](const Voice& voice) { return voice.ended; });
    return ended;
}

}  // namespace Velmora::Engine

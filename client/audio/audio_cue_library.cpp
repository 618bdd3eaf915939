/*
 * Builds the playable cues from a JSON manifest and hands them out by name. Load first turns the
 * "clips" section into device clips by way of the recipes, then resolves each cue's clip names
 * against that map, so clips have to be created before cues are read. Unusable entries are logged
 * or passed over rather than stopping the load. Find and Has then serve lookups from the finished
 * map.
 */
#include "client/audio/audio_cue_library.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "client/audio/synth/clip_recipes.hpp"
#include "engine/log/log.hpp"

namespace Velmora {

using Engine::Log;

namespace {

using ClipMap = std::map<std::string, Engine::ClipHandle, std::less<>>;

// Returns an empty map when the section is missing or is not an object; each cue clip name then
// counts as unknown.
ClipMap LoadClips(const nlohmann::json& clips, Engine::AudioDevice& device) {
    ClipMap loaded;
    if (!clips.is_object()) return loaded;
    for (const auto& [name, entry] : clips.items()) {
        const ClipRecipe* recipe = ClipRecipes::Find(name);
        if (!recipe) {
            Log::Error("Audio: clip " + name + " has no recipe, skipped");
            continue;
        }
        // A missing frame count, or an entry that is not an object, becomes -1, so it shows up in
        // the mismatch message below.
        std::int64_t frames = entry.is_object() ? entry.value("frames", std::int64_t{-1}) : -1;
        // A mismatch is only logged. The clip is still created, with the recipe's own length
        // rather than the listed one.
        if (frames != recipe->Frames()) {
            Log::Error("Audio: clip " + name + " lists " + std::to_string(frames) +
                       " frames, its sound has " + std::to_string(recipe->Frames()));
        }
        loaded[name] = device.CreateClip(name, recipe->Frames(), recipe->render);
    }
    return loaded;
}

// Always returns a cue: an entry that is not an object gives a named, non-looping cue without
// groups, which Find still resolves but which yields no clips.
std::unique_ptr<AudioCueSO> ReadCue(const std::string& name, const nlohmann::json& entry,
                                    const ClipMap& clips) {
    auto cue = std::make_unique<AudioCueSO>();
    cue->name = name;
    if (!entry.is_object()) return cue;
    cue->_looping = entry.value("looping", false);
    // A missing "groups" becomes a null JSON value, over which the loop makes no passes; "clips"
    // below is treated the same way.
    const nlohmann::json& groups = entry.contains("groups") ? entry["groups"] : nlohmann::json();
    for (const nlohmann::json& groupEntry : groups) {
        if (!groupEntry.is_object()) continue;
        AudioClipsGroup group;
        int mode = groupEntry.value("mode", 1);
        // The range check keeps the cast within the enum: 2 becomes Sequential, while 3 or -1
        // falls back to RandomNoImmediateRepeat.
        group.sequenceMode = mode >= 0 && mode <= 2 ? static_cast<SequenceMode>(mode)
                                                    : SequenceMode::RandomNoImmediateRepeat;
        const nlohmann::json& names =
            groupEntry.contains("clips") ? groupEntry["clips"] : nlohmann::json();
        for (const nlohmann::json& clipName : names) {
            auto found =
                clipName.is_string() ? clips.find(clipName.get<std::string>()) : clips.end();
            if (found == clips.end()) {
                Log::Error("Audio: cue " + name + " names an unknown clip " + clipName.dump());
                continue;
            }
            group.audioClips.push_back(found->second);
        }
        // A group whose names all failed is kept but empty; GetClips leaves it out when the cue
        // plays.
        cue->_audioClipGroups.push_back(std::move(group));
    }
    return cue;
}

}  // namespace

AudioCueLibrary& AudioCueLibrary::Main() {
    static AudioCueLibrary library;
    return library;
}

// Destroys the cues, so pointers obtained from Find must not be used afterwards. Names already
// reported as missing can be logged again.
void AudioCueLibrary::Clear() {
    cues_.clear();
    reportedMissing_.clear();
}

bool AudioCueLibrary::Load(const std::filesystem::path& manifest, Engine::AudioDevice& device) {
    // Clearing comes before reading, so a failed load leaves the library empty instead of keeping
    // the earlier cues.
    Clear();
    std::ifstream in(manifest);
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // catches together with an unreadable file.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!in || json.is_discarded() || !json.is_object()) {
        Log::Error("Audio: cannot read " + manifest.string() + ", playing without sounds");
        return false;
    }
    ClipMap clips = LoadClips(json.contains("clips") ? json["clips"] : nlohmann::json(), device);
    const nlohmann::json& cues = json.contains("cues") ? json["cues"] : nlohmann::json();
    if (cues.is_object()) {
        for (const auto& [name, entry] : cues.items()) cues_[name] = ReadCue(name, entry, clips);
    }
    Log::Info("Audio: " + std::to_string(cues_.size()) + " cues, " + std::to_string(clips.size()) +
              " clips on the " + device.Name() + " device");
    return true;
}

AudioCueSO* AudioCueLibrary::Find(std::string_view name) {
    auto found = cues_.find(name);
    if (found != cues_.end()) return found->second.get();
    // An empty library stays silent, so a run without sounds does not warn about each cue it asks
    // for. The emplace succeeds only the first time a name is missed, which limits the warning to
    // once per name.
    if (!cues_.empty() && reportedMissing_.emplace(name).second) {
        Log::Warning("Audio: no cue named '" + std::string(name) + "'");
    }
    return nullptr;
}

bool AudioCueLibrary::Has(std::string_view name) const {
    return cues_.count(name) > 0;
}

// The names come out sorted, since they follow the map's key order.
std::vector<std::string> AudioCueLibrary::CueNames() const {
    std::vector<std::string> names;
    for (const auto& entry : cues_) names.push_back(entry.first);
    return names;
}

}  // namespace Velmora

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/audio/audio_cue_so.hpp"
#include "engine/audio/audio_device.hpp"

namespace Velmora {

// The cues of content/audio/audio.json, resolved by name. Clips are the game's own
// synthesised sounds; cues and clips live until the library is cleared, so the raw
// AudioCueSO* that scenes keep stay valid for the whole run.
class AudioCueLibrary {
  public:
    static constexpr const char* kManifest = "audio/audio.json";

    static AudioCueLibrary& Main();

    // Replaces what was loaded. A damaged manifest, an unknown clip or a length that does
    // not match its recipe is logged and skipped; false when the manifest cannot be read.
    bool Load(const std::filesystem::path& manifest, Engine::AudioDevice& device);
    void Clear();

    // Null (logged once per name) when the cue is unknown.
    AudioCueSO* Find(std::string_view name);
    bool Has(std::string_view name) const;
    std::vector<std::string> CueNames() const;

  private:
    std::map<std::string, std::unique_ptr<AudioCueSO>, std::less<>> cues_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace Velmora

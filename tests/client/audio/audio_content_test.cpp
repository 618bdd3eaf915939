/*
 * Checks that the shipped audio content agrees with the code that uses it. Cue names are gathered
 * from the client sources and from the game assets, then looked up in the library loaded from the
 * real manifest. The manifest's clip lengths are compared with the sounds the recipes render, and
 * the loader is fed broken manifests to see what it keeps. The first two tests need the source
 * tree and the content folder on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "client/audio/audio_cue_library.hpp"
#include "client/audio/synth/clip_recipes.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora {
namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    // The last argument turns exceptions off: a missing or broken file gives a discarded value,
    // for which is_object and contains are false.
    return nlohmann::json::parse(in, nullptr, false);
}

// Every cue name the client's builders look up ("cues.Find(...)" or
// "AudioCueLibrary::Main().Find(...)"), read from the sources so none is missed.
std::vector<std::string> CueNamesInCode() {
    // Only a name written as a literal is matched, and the space allowed before it includes a line
    // break. Group 1 holds the name without its quotes.
    const std::regex lookup(R"re((?:cues|AudioCueLibrary::Main\(\))\.Find\(\s*"(\w+)")re");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(VELMORA_SOURCE_DIR) / "client")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it) {
            names.push_back((*it)[1]);
        }
    }
    return names;
}

TEST(AudioContentTest, EveryNamedCueExistsWithClips) {
    Engine::NullAudioDevice device;
    AudioCueLibrary library;
    ASSERT_TRUE(library.Load(Engine::ContentRoot::Get() / AudioCueLibrary::kManifest, device));
    std::vector<std::string> names = CueNamesInCode();
    // Guards against a pattern or folder that no longer matches anything, which would let the loop
    // below pass without checking a cue.
    EXPECT_GE(names.size(), 30u);
    for (const auto& game :
         std::filesystem::directory_iterator(Engine::ContentRoot::Get() / "games")) {
        nlohmann::json asset = ReadJson(game.path());
        if (asset.is_object() && asset.contains("musicLoop")) names.push_back(asset["musicLoop"]);
    }
    for (const std::string& name : names) {
        AudioCueSO* cue = library.Find(name);
        ASSERT_NE(cue, nullptr) << name;
        EXPECT_FALSE(cue->_audioClipGroups.empty()) << name;
        for (const AudioClipsGroup& group : cue->_audioClipGroups) {
            EXPECT_FALSE(group.audioClips.empty()) << name;
        }
    }
}

TEST(AudioContentTest, ManifestLengthsMatchTheRenderedSounds) {
    nlohmann::json manifest = ReadJson(Engine::ContentRoot::Get() / AudioCueLibrary::kManifest);
    ASSERT_TRUE(manifest.contains("clips"));
    // With unique recipe names, equal counts and the lookup of each entry below also prove that no
    // recipe lacks an entry.
    EXPECT_EQ(manifest["clips"].size(), ClipRecipes::All().size());
    for (const auto& [name, entry] : manifest["clips"].items()) {
        const ClipRecipe* recipe = ClipRecipes::Find(name);
        ASSERT_NE(recipe, nullptr) << name;
        EXPECT_EQ(entry["frames"].get<std::int64_t>(), recipe->Frames()) << name;
        std::vector<std::int16_t> pcm = recipe->render();
        EXPECT_EQ(static_cast<std::int64_t>(pcm.size()), recipe->Frames()) << name;
        int peak = 0;
        // Widening to int first lets the lowest sample, -32768, become 32768, which then fails the
        // upper limit.
        for (std::int16_t sample : pcm) peak = std::max(peak, std::abs(int(sample)));
        EXPECT_GT(peak, 1000) << name << " is silent";
        EXPECT_LT(peak, 32767) << name << " clips";
    }
}

TEST(AudioContentTest, AMissingOrDamagedManifestLoadsNothing) {
    Engine::NullAudioDevice device;
    AudioCueLibrary library;
    const std::filesystem::path damaged =
        std::filesystem::path(testing::TempDir()) / "damaged_audio.json";
    // The text breaks off inside the lists, so it is not valid JSON.
    std::ofstream(damaged) << "{\"cues\": {\"A\": {\"groups\": [{\"clips\": [\"nope\"]";
    for (const std::filesystem::path& manifest : {damaged, damaged.parent_path() / "none.json"}) {
        EXPECT_FALSE(library.Load(manifest, device)) << manifest;
        EXPECT_EQ(library.Find("Menu_Music"), nullptr);
    }
    // Unknown clips and kinds of entries are skipped, the rest loads.
    std::ofstream(damaged) << R"({"clips": {"button_click": {"frames": 1764}, "nope": {}},
        "cues": {"Click": {"groups": [{"mode": 9, "clips": ["button_click", "nope", 3]}]},
                 "Odd": 5}})";
    ASSERT_TRUE(library.Load(damaged, device));
    ASSERT_NE(library.Find("Click"), nullptr);
    // Of the three listed clips only button_click is known, so one remains, and the group itself
    // survives its mode of 9.
    EXPECT_EQ(library.Find("Click")->_audioClipGroups.at(0).audioClips.size(), 1u);
    // A cue whose value is a number instead of an object is still registered under its name.
    EXPECT_TRUE(library.Has("Odd"));
}

}  // namespace
}  // namespace Velmora

/*
 * Checks the sounds command and the recipes its clips are rendered from. One test compares the
 * hash of each freshly rendered clip with the manifest, one runs the command and reads its files
 * back, and one makes it fail and looks at what is left on disk. The two that run the command use
 * separate temporary folders, cleared first in case an aborted run left files behind.
 */
#include "app/velmora-tool/sounds_command.hpp"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "client/audio/audio_cue_library.hpp"
#include "client/audio/synth/clip_recipes.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora::App {
namespace {

// A missing or damaged manifest gives a discarded value instead of an exception, so the caller's
// check for "clips" is what fails.
nlohmann::json Manifest() {
    std::ifstream in(Engine::ContentRoot::Get() / AudioCueLibrary::kManifest);
    return nlohmann::json::parse(in, nullptr, false);
}

// Frames an OGG file decodes to (-1 when it does not open as Vorbis).
long long DecodedFrames(const std::filesystem::path& file) {
    OggVorbis_File vorbis;
    if (ov_fopen(file.c_str(), &vorbis) != 0) return -1;
    long long frames = 0;
    char buffer[8192];
    int section = 0;
    // The arguments ask for signed 16-bit little-endian samples, so a mono frame is 2 bytes and
    // 4096 bytes count as 2048 frames. End of file (0) and errors (negative) both end the loop.
    for (long read; (read = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;)
        frames += read / 2;
    const vorbis_info* info = ov_info(&vorbis, -1);
    // Halving the bytes is right for one channel only, so another layout or rate reports -1. The
    // info belongs to the open file and must be read before ov_clear.
    const bool mono44k = info && info->channels == 1 && info->rate == SoundFiles::kRate;
    ov_clear(&vorbis);
    return mono44k ? frames : -1;
}

// The synthesis is deterministic: every clip renders to the hash the manifest pins, so a
// change to a recipe (or to its generator) shows here and is committed with the new hash.
TEST(SoundsCommandTest, EveryClipRendersToTheHashTheManifestPins) {
    nlohmann::json manifest = Manifest();
    ASSERT_TRUE(manifest.contains("clips"));
    for (const ClipRecipe& recipe : ClipRecipes::All()) {
        ASSERT_TRUE(manifest["clips"].contains(recipe.name)) << recipe.name;
        EXPECT_EQ(manifest["clips"][recipe.name].value("sha256", ""),
                  SoundFiles::PcmSha256(recipe.render()))
            << recipe.name << ": rerun velmora-tool sounds --manifest content/audio/audio.json";
    }
}

TEST(SoundsCommandTest, TheFilesHoldTheRenderedSamples) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "velmora_sounds_command_test";
    std::filesystem::remove_all(folder);
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunSoundsCommand({"--out", folder.string()}), 0);
    std::istringstream lines(testing::internal::GetCapturedStdout());
    int clips = 0;
    for (std::string line; std::getline(lines, line); ++clips) {
        nlohmann::json entry = nlohmann::json::parse(line);
        const ClipRecipe* recipe = ClipRecipes::Find(entry["clip"].get<std::string>());
        ASSERT_NE(recipe, nullptr) << line;
        const std::filesystem::path file = folder / entry["file"].get<std::string>();
        EXPECT_EQ(entry["frames"], recipe->Frames()) << line;
        if (file.extension() == ".wav") {
            // Lossless: the file's samples are the rendered ones.
            EXPECT_EQ(SoundFiles::PcmSha256(SoundFiles::ReadWav(file)), entry["sha256"]) << line;
        } else {
            // Vorbis is lossy, so the samples cannot match the hash; the length is compared
            // instead.
            ASSERT_EQ(file.extension(), ".ogg") << line;
            EXPECT_TRUE(entry["clip"].get<std::string>().ends_with("_music")) << line;
            EXPECT_EQ(DecodedFrames(file), recipe->Frames()) << line << ": a loop keeps its length";
        }
    }
    // The loop sees only the clips that were printed, so this count is what catches a missing one.
    EXPECT_EQ(clips, static_cast<int>(ClipRecipes::All().size()));
    std::filesystem::remove_all(folder);
}

TEST(SoundsCommandTest, ABadCommandLineOrManifestWritesNothing) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "velmora_sounds_command_bad";
    std::filesystem::remove_all(folder);
    const std::filesystem::path damaged = folder.string() + ".json";
    std::ofstream(damaged) << "{\"clips\": [";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunSoundsCommand({}), 2) << "no --out";
    EXPECT_EQ(RunSoundsCommand({"--out", folder.string(), "--manifest", damaged.string()}), 1);
    testing::internal::GetCapturedStderr();
    // is_empty throws on a path that does not exist, so the folder must have been created, with
    // nothing put in it.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::ifstream in(damaged);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"clips\": [");
    std::filesystem::remove_all(folder);
    std::filesystem::remove(damaged);
}

}  // namespace
}  // namespace Velmora::App

/*
 * Checks that settings changed through the client's menu last beyond the process that changed
 * them, and that malformed settings lists are refused. The restart test runs the client twice on
 * one data folder: the first run is judged by the preferences file it leaves, the second by what
 * its log says was applied. That file is the only link between the two runs, so both must get the
 * same folder and the second must not be given the settings again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/e2e_processes.hpp"

namespace Velmora::Testing {
namespace {

// A missing or malformed file gives a null value rather than an exception. Looking up a key in it
// then yields null, so a comparison such as the one with 0.0 fails as an ordinary expectation.
nlohmann::json StoredValues(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "preferences.json");
    nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    return file.is_object() && file.contains("values") ? file["values"] : nlohmann::json();
}

// Switches flipped and a language picked through simulated taps are on disk when the client
// quits, and the next start applies them before anything plays.
TEST(SettingsRoad, ChangesMadeThroughTheMenuSurviveARestart) {
    auto folder = FreshFolder("settings");
    ServerProcess server(folder / "server", {"--house-wait", "1"});
    ASSERT_TRUE(server.Started());
    const std::vector<std::string> common = {"--server",   server.Url(),
                                             "--geocoder", server.Url() + "/reverse",
                                             "--location", "48.85,2.35"};

    // Past the menu's first-run tutorial, which frames the menu until a game is picked.
    std::filesystem::create_directories(folder / "client");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the client starts.
    std::ofstream(folder / "client" / "preferences.json")
        << R"({"version":1,"values":{"appTutorialCompleted":{"int":1}}})";
    const std::filesystem::path pictures = folder / "pictures";
    std::vector<std::string> change = {"--settings",       "music=off,haptics=off,language=fr",
                                       "--timeout",        "60",
                                       "--screenshot-dir", pictures.string()};
    change.insert(change.end(), common.begin(), common.end());
    ClientRun first = RunClient(folder / "client", change, 90);
    ASSERT_EQ(first.exitCode, 0) << first.err << first.log;
    EXPECT_NE(first.log.find("Settings: done"), std::string::npos) << first.log;
    nlohmann::json values = StoredValues(folder / "client");
    EXPECT_EQ(values["MusicVolumeValue"]["float"], 0.0);
    EXPECT_EQ(values["isHapticActivated"]["float"], 0.0);
    EXPECT_EQ(values["LocaleSelected"]["int"], 1);
    EXPECT_FALSE(values.contains("SFXVolumeValue")) << "sfx was asked for neither way";
    // The side menu, then the popup in English before the changes and in French after them.
    for (const char* picture : {"30-side-menu", "31-settings", "32-settings-changed"}) {
        std::error_code ignored;
        EXPECT_GT(std::filesystem::file_size(pictures / (std::string(picture) + ".png"), ignored),
                  1000u)
            << picture;
    }

    // No --settings here: muted music, disabled haptics and the language can only come from what
    // the first run stored.
    std::vector<std::string> play = {"--autoplay", "match3", "--timeout", "120"};
    play.insert(play.end(), common.begin(), common.end());
    ClientRun second = RunClient(folder / "client", play, 150);
    server.Stop();
    ASSERT_EQ(second.exitCode, 0) << second.err << second.log;
    // Both values are offsets into the same log, so the smaller one was written earlier; that is
    // how the order of volume and cues is checked.
    const auto muted = second.log.find("Audio: MusicVolume at -80 dB");
    const auto loaded = second.log.find(" cues, ");
    ASSERT_NE(muted, std::string::npos) << second.log;
    ASSERT_NE(loaded, std::string::npos) << second.log;
    EXPECT_LT(muted, loaded) << "the volume is set before any cue exists";
    EXPECT_NE(second.log.find("Audio: SFXVolume at 0 dB"), std::string::npos);
    EXPECT_NE(second.log.find("Haptics off"), std::string::npos) << "applied at start-up";
    EXPECT_NE(second.log.find("Haptics: 0 effects played"), std::string::npos)
        << "the match felt nothing";
    EXPECT_EQ(StoredValues(folder / "client")["LocaleSelected"]["int"], 1);
}

// Each list breaks in its own way: a value that music does not take, a name that is not a setting,
// and a name with no value. No server is started, so the refusal cannot depend on reaching one.
TEST(SettingsCommandLine, RefusesAListItCannotApply) {
    auto folder = FreshFolder("settings-refused");
    for (const char* list : {"music=loud", "volume=off", "haptics"}) {
        ClientRun run = RunClient(folder, {"--settings", list}, 10);
        EXPECT_EQ(run.exitCode, 2) << list;
        EXPECT_NE(run.err.find("--settings takes"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace Velmora::Testing

/*
 * Plays scripted matches on a virtual clock and checks which stage pictures reach the disk and in
 * what order. Each frame steps the engine, draws an empty black picture and lets the object under
 * test take what is due; new file names then join one list. The start and the final score are
 * raised through the event manager, so the script only counts frames, 60 to a second. The list and
 * the folder outlive one match, so a test that plays several must clear both in between.
 */
#include "app/velmora/stage_screenshots.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/render/sdl_renderer.hpp"

namespace Velmora::App {
namespace {

namespace fs = std::filesystem;

// A headless engine and an offscreen picture; the run reaches the menu at once and the
// match starts three seconds later.
class StageScreenshotsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = Engine::SdlRenderer::CreateOffscreen(64, 64);
        if (!renderer) GTEST_SKIP() << "no offscreen renderer";
        folder = fs::temp_directory_path() / ("velmora-stages-" + std::to_string(::getpid()));
        // Frame lists the whole folder, so a leftover file would be counted as a picture of this
        // run.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs a match of `seconds`, then shows the final score; the pictures taken, in order.
    std::vector<std::string> PlayMatch(std::span<const MatchShot> shots, double seconds) {
        StageScreenshots stages(
            folder, [] { return true; }, shots);
        Engine::Engine engine(std::make_unique<Engine::VirtualClock>());
        // The menu picture waits for the loading screen's fade.
        for (int i = 0; i < 60; ++i) Frame(engine, stages);
        menuTakenEarly = !taken.empty();
        for (int i = 0; i < 2 * 60; ++i) Frame(engine, stages);
        EventManager::Get<GameEvent::OnStartGame>().Invoke(nullptr);
        // 3.0 seconds make 180 frames: a shot due at 2.0 is taken, one due at 4.0 is not.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame(engine, stages);
        EventManager::Get<GameEvent::OnDisplayFinalScore>().Invoke();
        for (int i = 0; i < 11 * 60; ++i) Frame(engine, stages);
        return taken;
    }
    void Frame(Engine::Engine& engine, StageScreenshots& stages) {
        engine.RunFrame();
        renderer->BeginFrame(Engine::Color::Black());
        renderer->EndFrame();
        const int before = stages.Taken();
        stages.TakeDue(*renderer);
        // The folder is listed only after a new picture, because nothing here creates it and
        // listing a missing folder throws.
        if (stages.Taken() == before) return;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().stem().string();
            // Names are kept in order of first appearance, since directory listing has no fixed
            // order.
            if (std::find(taken.begin(), taken.end(), name) == taken.end()) taken.push_back(name);
        }
    }

    std::unique_ptr<Engine::SdlRenderer> renderer;
    fs::path folder;
    std::vector<std::string> taken;
    bool menuTakenEarly = false;
};

TEST_F(StageScreenshotsTest, TheGamesInMatchPicturesComeInOrderAndAShortMatchSkipsTheRest) {
    constexpr MatchShot shots[] = {{"02-early", 2.0}, {"02-late", 4.0}};
    EXPECT_EQ(PlayMatch(shots, 5.0),
              (std::vector<std::string>{"01-menu", "02-early", "02-late", "03-final-score"}));
    EXPECT_FALSE(menuTakenEarly) << "the menu is pictured once the loading screen is gone";
    fs::remove_all(folder);
    taken.clear();
    EXPECT_EQ(PlayMatch(shots, 3.0),
              (std::vector<std::string>{"01-menu", "02-early", "03-final-score"}));
    fs::remove_all(folder);
    taken.clear();
    EXPECT_EQ(PlayMatch({}, 3.0), (std::vector<std::string>{"01-menu", "03-final-score"}))
        << "a game may ask for none";
}

}  // namespace
}  // namespace Velmora::App

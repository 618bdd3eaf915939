/*
 * Drives a SceneLoader through load events and compares the steps it took, in order, with an
 * expected journal. Scene builders and event handlers append to one shared list, so "built Menu"
 * standing before "ready Menu" proves the order of the two. The fixture puts the loader into a
 * scene of its own and subscribes the handlers; a test then raises load events, runs frames until
 * the loader is idle and reads the journal.
 */
#include "client/core/scenes/scene_loader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/world.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

using Engine::SceneManager;

// A static, because the handlers below are plain functions with no fixture to reach. It outlives
// each test, so the fixture has to clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void OnReady(GameSceneSO* scene) {
    Journal().push_back("ready " + scene->sceneReference);
}
void OnLoadingScreen(GameSceneSO* scene, bool shown) {
    Journal().push_back(std::string(shown ? "show " : "hide ") + scene->sceneReference);
}

GameSceneSO Describe(const char* scene, GameSceneType type) {
    GameSceneSO description;
    description.sceneReference = scene;
    description.sceneType = type;
    return description;
}

class SceneLoaderTest : public ::testing::Test {
  protected:
    SceneLoaderTest()
        : gameplay_(Describe("Gameplay", GameSceneType::GameplayManagers)),
          menu_(Describe("Menu", GameSceneType::Menu)),
          gameA_(Describe("GameA", GameSceneType::Game)),
          gameB_(Describe("GameB", GameSceneType::Game)) {
        Journal().clear();
        // Runs while the frames below are processed, not at registration; until then loader_ is
        // null.
        Engine::SceneRegistry::Register("Managers", [this](Engine::Scene&) {
            loader_ = &Engine::GameObject::Create("Loader").AddComponent<SceneLoader>();
            loader_->SetGameplayManagersScene(&gameplay_);
        });
        for (const char* name : {"Gameplay", "Menu", "GameA", "GameB"}) {
            Engine::SceneRegistry::Register(
                name, [](Engine::Scene& scene) { Journal().push_back("built " + scene.Name()); });
        }
        EventManager::Get<GameEvent::OnSceneReady>().Subscribe(
            Engine::EventHandler<GameSceneSO*>(&OnReady));
        EventManager::Get<GameEvent::OnToggleLoadingScreen>().Subscribe(
            Engine::EventHandler<GameSceneSO*, bool>(&OnLoadingScreen));
        // Loading is asynchronous, so a few frames must pass before loader_ is set and Settle may
        // dereference it.
        SceneManager::LoadAsync("Managers");
        loop_.RunFrames(3);
    }
    ~SceneLoaderTest() override {
        // The handler is built anew from the same function, so removal relies on handlers being
        // matched by their target.
        EventManager::Get<GameEvent::OnSceneReady>().Unsubscribe(
            Engine::EventHandler<GameSceneSO*>(&OnReady));
        EventManager::Get<GameEvent::OnToggleLoadingScreen>().Unsubscribe(
            Engine::EventHandler<GameSceneSO*, bool>(&OnLoadingScreen));
    }

    void Load(GameEvent kind, GameSceneSO& scene, bool showLoadingScreen = true) {
        if (kind == GameEvent::OnLoadGame) {
            EventManager::Get<GameEvent::OnLoadGame>().Invoke(&scene, showLoadingScreen);
        } else {
            EventManager::Get<GameEvent::OnLoadMenu>().Invoke(&scene, showLoadingScreen);
        }
    }
    // The assertion returns from this helper only; after a time-out the calling test is marked
    // failed but still goes on.
    void Settle() {
        ASSERT_TRUE(loop_.RunUntil([this] { return !loader_->IsLoading(); }));
    }
    static std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (auto* scene : SceneManager::LoadedScenes()) names.push_back(scene->Name());
        return names;
    }

    Testing::ClientTestLoop loop_;
    // Events carry the addresses of these descriptions and CurrentlyLoadedScene is compared by
    // address, so they must stay in place for the whole test.
    GameSceneSO gameplay_, menu_, gameA_, gameB_;
    SceneLoader* loader_ = nullptr;
};

TEST_F(SceneLoaderTest, EachAcceptedLoadEndsWithOneSceneReadyAndRequestsDuringALoadAreDropped) {
    Load(GameEvent::OnLoadMenu, menu_);
    // Raised before a frame has run, while the menu load is still under way. GameA must leave no
    // entry, not even a "show".
    Load(GameEvent::OnLoadGame, gameA_);
    Settle();
    // Extra frames would bring out a request that had been queued instead of dropped.
    loop_.RunFrames(5);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"show Menu", "built Menu", "ready Menu"}));
    EXPECT_EQ(loader_->CurrentlyLoadedScene(), &menu_);
}

TEST_F(SceneLoaderTest, GameScenesComeOverTheGameplayManagersAndTheMenuUnloadsBoth) {
    Load(GameEvent::OnLoadMenu, menu_);
    Settle();
    Journal().clear();

    Load(GameEvent::OnLoadGame, gameA_);
    Settle();
    // The gameplay managers are built before the game, and the loading screen closes before the
    // scene is announced as ready.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"show GameA", "built Gameplay", "built GameA",
                                                   "hide GameA", "ready GameA"}));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Managers", "Gameplay", "GameA"}));
    EXPECT_EQ(SceneManager::Active().Name(), "GameA");

    Journal().clear();
    Load(GameEvent::OnLoadMenu, menu_);
    Settle();
    // The menu's own refresh closes the loading screen.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"show Menu", "built Menu", "ready Menu"}));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Managers", "Menu"}));

    Journal().clear();
    // Without the loading screen there is neither a "show" nor a "hide" entry. Gameplay is built
    // again because the menu load took it away.
    Load(GameEvent::OnLoadGame, gameB_, false);
    Settle();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"built Gameplay", "built GameB", "ready GameB"}));
}

TEST_F(SceneLoaderTest, GameToGameKeepsTheGameplayManagers) {
    Load(GameEvent::OnLoadGame, gameA_, false);
    Settle();
    Journal().clear();
    Load(GameEvent::OnLoadGame, gameB_, false);
    Settle();
    // Gameplay is still loaded from GameA, so it is not built a second time; only the game scene
    // is exchanged.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"built GameB", "ready GameB"}));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Managers", "Gameplay", "GameB"}));
}

TEST_F(SceneLoaderTest, SceneReadyComesTwoSecondsAfterTheLoad) {
    Load(GameEvent::OnLoadGame, gameA_, false);
    // The two seconds are measured from the moment the scene is built, so the frame count below
    // starts there.
    ASSERT_TRUE(
        loop_.RunUntil([] { return !Journal().empty() && Journal().back() == "built GameA"; }));
    loop_.RunFrames(100);  // 1.67 s at 60 frames per second
    EXPECT_EQ(Journal().back(), "built GameA");
    // With these, 125 frames have run, about 2.08 s, which is just past the delay.
    loop_.RunFrames(25);
    EXPECT_EQ(Journal().back(), "ready GameA");
}

}  // namespace
}  // namespace Velmora

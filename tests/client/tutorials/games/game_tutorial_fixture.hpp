#pragma once

#include <functional>
#include <string>

#include "client/games/installed/installed_games.hpp"
#include "client/games/installed/installed_tutorials.hpp"
#include "client/games/registry/game_registry.hpp"
#include "client/match/scene/gameplay_managers_builder.hpp"
#include "client/tutorials/engine/game_tutorial_registry.hpp"
#include "client/tutorials/engine/in_game_tutorial.hpp"
#include "client/tutorials/engine/tutorial_probe.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/client/match/match_fixture.hpp"

namespace Velmora::Testing {

// The first active component of that type in the loaded scenes.
template <class T>
T* Find() {
    for (Engine::Component* component : Engine::World::LiveComponents()) {
        if (auto* found = dynamic_cast<T*>(component); found && found->IsActiveAndEnabled())
            return found;
    }
    return nullptr;
}

// A whole game scene with the gameplay managers and the game's tutorial, loaded as the client
// loads them, on the virtual clock.
class GameTutorialFixture : public MatchFixture {
  public:
    // What stopping a tutorial does to the session in the product.
    void OnEnd() { session->inTutorial = false; }

  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Engine::InputSystem::Main().Reset();
        Engine::UiSystem::Main().SetRenderer(&renderer);
        Engine::UiSystem::Main().Install(*engine);
        Engine::SceneRegistry::Register("GameplayManagers", BuildGameplayManagersScene);
        for (const GameModule* module : InstalledGames())
            if (module->registerScene) module->registerScene();
        InstallGameTutorials();
        EventManager::Get<GameEvent::OnEndTutorial>().Subscribe(this, &GameTutorialFixture::OnEnd);
    }
    void TearDown() override {
        EventManager::Get<GameEvent::OnEndTutorial>().Unsubscribe(this,
                                                                  &GameTutorialFixture::OnEnd);
        for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes())
            Engine::SceneManager::UnloadAsync(*scene);
        RunFrames(2);
        GameTutorialRegistry::Clear();
        MatchFixture::TearDown();
        Engine::UiSystem::Main().SetRenderer(nullptr);
        Engine::InputSystem::Main().Reset();
    }

    const GameModule& Module(const std::string& name) const { return *InstalledGames().Find(name); }

    // Loads the managers and the game's scene, then raises scene ready for the joined match.
    void Load(const GameModule& module, int seed, bool tutorial) {
        session->Join(7, seed);
        // The join seeds the shared generator before the scene loads.
        Engine::SharedRandom::Seed(seed);
        session->inTutorial = tutorial;
        game.sceneReference = std::string(module.sceneName);
        Engine::SceneManager::LoadAsync("GameplayManagers", 100);
        Engine::SceneManager::LoadAsync(module.sceneName);
        ASSERT_TRUE(RunUntil([] { return Engine::SceneManager::PendingOperations() == 0; }, 20));
        recorder.Start();
        EventManager::Get<GameEvent::OnSceneReady>().Invoke(AsScene(game));
    }
    void Unload() {
        recorder.Stop();
        for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes())
            Engine::SceneManager::UnloadAsync(*scene);
        ASSERT_TRUE(RunUntil([] { return Engine::SceneManager::PendingOperations() == 0; }, 20));
        RunFrames(1);
        Engine::TweenManager::Main().KillAll();
        Engine::Time::SetTimeScale(1.0f);
    }

    static InGameTutorial* Tutorial() {
        for (Engine::Component* component : Engine::World::LiveComponents()) {
            if (auto* tutorial = dynamic_cast<InGameTutorial*>(component)) return tutorial;
        }
        return nullptr;
    }
    // Taps through dialogues (unless `holdAt` is the running step) and lets the game's own
    // tutorial player make the lessons' gestures, as auto-play does.
    void PlayFrame(const GameModule& module, int holdAt = -1) {
        InGameTutorial* tutorial = Tutorial();
        if (tutorial && tutorial->IsRunning()) {
            if (!playerAttached_ && withPlayer_) {
                GameTutorialRegistry::AttachPlayer(module.sceneName);
                playerAttached_ = true;
            }
            if (tutorial->TutorialIndex() != holdAt && TutorialProbe::TapTarget(*tutorial))
                tutorial->Tap();
        }
        engine->RunFrame();
    }
    void PressSkip() {
        Engine::GameObject* skip = Engine::GameObject::Find("SkipTutorialButton");
        ASSERT_NE(skip, nullptr);
        ASSERT_TRUE(skip->ActiveInHierarchy());
        skip->GetComponent<Engine::Button>()->Click();
    }

    Engine::NullRenderer renderer;
    bool playerAttached_ = false;
    // Off, only the taps are played: the lessons' gestures are the test's.
    bool withPlayer_ = true;
};

}  // namespace Velmora::Testing

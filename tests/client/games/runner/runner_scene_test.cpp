#include "client/games/runner/runner_scene.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "client/core/events/event_manager.hpp"
#include "client/games/runner/camera_manager.hpp"
#include "client/games/runner/input_reader.hpp"
#include "client/games/runner/player_collider.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/runner_auto_player.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_injector.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/scene/shader_globals.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Runner {
namespace {

struct Bus {
    int moveable = 0;
    int countIns = 0;
    std::vector<float> timers;
    int coinPoints = 0;
    void OnMoveable() { ++moveable; }
    void OnCountIn(GameSO*) { ++countIns; }
    void OnTimer(float s) { timers.push_back(s); }
    void OnScore(const std::string& key, int points) {
        if (key == "Score_Runner_Coins") coinPoints += points;
    }
};

class RunnerSceneTest : public ::testing::Test {
  protected:
    void Start(bool autoplay) {
        Engine::Log::SetStderrEnabled(false);
        Engine::InputSystem::Main().Reset();
        Engine::UiSystem::Main().SetRenderer(&renderer);
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine);
        engine->AddPhaseHook(Engine::FramePhase::Tweens, [] {
            Engine::TweenManager::Main().Update(Engine::Time::DeltaTime(),
                                                Engine::Time::UnscaledDeltaTime());
        });
        MatchSession::Install(std::make_shared<LocalMatchSession>());
        MatchInputGate::SetBlockedByPopup(false);
        EventManager::Get<GameEvent::OnPlayerMoveable>().Subscribe(&bus, &Bus::OnMoveable);
        EventManager::Get<GameEvent::OnStartInitialTimer>().Subscribe(&bus, &Bus::OnCountIn);
        EventManager::Get<GameEvent::OnAddTimer>().Subscribe(&bus, &Bus::OnTimer);
        EventManager::Get<GameEvent::OnAddScore>().Subscribe(&bus, &Bus::OnScore);
        Engine::SharedRandom::Seed(2024);
        Engine::World::BeginBuild();
        scene = BuildRunnerScene({autoplay});
        Engine::World::EndBuild({scene.root});
        Frames(1);
        EventManager::Get<GameEvent::OnStartGame>().Invoke(nullptr);
    }
    void TearDown() override {
        EventManager::Get<GameEvent::OnPlayerMoveable>().Unsubscribe(&bus, &Bus::OnMoveable);
        EventManager::Get<GameEvent::OnStartInitialTimer>().Unsubscribe(&bus, &Bus::OnCountIn);
        EventManager::Get<GameEvent::OnAddTimer>().Unsubscribe(&bus, &Bus::OnTimer);
        EventManager::Get<GameEvent::OnAddScore>().Unsubscribe(&bus, &Bus::OnScore);
        Engine::TweenManager::Main().KillAll();
        engine->Shutdown();
        engine.reset();
        MatchSession::Install(nullptr);
        Engine::UiSystem::Main().SetRenderer(nullptr);
        Engine::InputSystem::Main().Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    int Hits() const {
        int n = 0;
        for (float t : bus.timers) n += t < 0;
        return n;
    }

    Engine::NullRenderer renderer;
    std::unique_ptr<Engine::Engine> engine;
    RunnerScene scene;
    Bus bus;
};

TEST_F(RunnerSceneTest, StartsRunningAtThreeAndAHalfSecondsAndSwipesMove) {
    Start(false);
    ASSERT_TRUE(scene.player);
    EXPECT_EQ(bus.countIns, 1);
    Seconds(3.4f);
    EXPECT_EQ(bus.moveable, 0);
    EXPECT_FALSE(scene.input->InputsActive());
    Seconds(0.2f);
    EXPECT_EQ(bus.moveable, 1);
    EXPECT_TRUE(scene.input->InputsActive());
    EXPECT_TRUE(scene.player->IsMoving());
    EXPECT_NE(Engine::ShaderGlobals::GetVector("_Curvature"), (Engine::Vector3{}))
        << "the world is drawn bent";

    Engine::InputInjector injector;
    injector.Swipe({540, 960}, {440, 960}, 2);
    Seconds(0.6f);
    EXPECT_EQ(scene.player->CurrentLaneIndex(), 0) << "a swipe left";
    injector.Swipe({540, 960}, {541, 960}, 2);
    Seconds(0.6f);
    EXPECT_EQ(scene.player->CurrentLaneIndex(), 0) << "under 3 px is no swipe";
    EXPECT_GT(scene.track->CurrentSpeed(), 10.0f);
}

TEST_F(RunnerSceneTest, TheBotRunsALongWayCollectingCoins) {
    Start(true);
    Seconds(64.0f);
    float z = scene.player->GetTransform().Position().z;
    EXPECT_GT(z, 400.0f) << "never stopped for long";
    EXPECT_GT(bus.coinPoints, 0);
    EXPECT_GT(scene.bot->Gestures(), 10);
    EXPECT_LE(Hits(), 6) << "few hits in a minute";
    EXPECT_EQ(scene.track->Segments().size(), 10u);
}

}  // namespace
}  // namespace Velmora::Runner

/*
 * Plays the runner scene on a virtual clock, frame by frame, and checks what comes out: events,
 * lanes, distance, track content, the HUD and one rendered picture. Start builds the whole scene
 * from a fixed seed, StartOnFixture assembles a small one by hand, and both end by invoking
 * OnStartGame after a first frame. From then on a test advances time with Frames or Seconds, while
 * the bus member collects the events that Hits and the score checks read. Engine services, session
 * and events are reached through global accessors, so TearDown has to put them back for the next
 * test.
 */
#include "client/games/runner/runner_scene.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>

#include "client/core/events/event_manager.hpp"
#include "client/games/runner/camera_manager.hpp"
#include "client/games/runner/input_reader.hpp"
#include "client/games/runner/multiplier_bonus.hpp"
#include "client/games/runner/multiplier_manager.hpp"
#include "client/games/runner/player_collider.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/games/runner/runner_auto_player.hpp"
#include "client/games/runner/runner_board.hpp"
#include "client/games/runner/runner_layers.hpp"
#include "client/games/runner/runner_view.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/track_segment.hpp"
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
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/character_mover.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/scene/mesh_renderer.hpp"
#include "engine/render/scene/shader_globals.hpp"
#include "engine/render/scene/world_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Runner {
namespace {

// Records the events a run raises, so a test can ask afterwards what happened. It is subscribed by
// address, so TearDown must unsubscribe the same object and methods before the fixture goes.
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
    // Leaves the scene one frame old with the count-in started. Without a screen, the fixture's
    // null renderer serves the UI. The bus subscribes before OnStartGame is invoked, so the
    // count-in is not missed.
    void Start(bool autoplay, Engine::Renderer* screen = nullptr) {
        Engine::Log::SetStderrEnabled(false);
        Engine::InputSystem::Main().Reset();
        Engine::UiSystem::Main().SetRenderer(screen ? screen : &renderer);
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
        // The seed has to be set before the build, because the track is dealt from it; the
        // comparison with PrintTrack relies on the same 2024.
        Engine::SharedRandom::Seed(2024);
        Engine::World::BeginBuild();
        scene = BuildRunnerScene();
        Engine::World::EndBuild({scene.root});
        if (autoplay) scene.bot = RunnerAutoPlayer::AttachToRunningGame();
        Frames(1);
        EventManager::Get<GameEvent::OnStartGame>().Invoke(nullptr);
    }
    // The order matters: the bus is detached and the tweens are killed before the engine shuts
    // down. Session, renderer and input state are global and would otherwise carry over into the
    // next test.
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
    // Turns seconds into frames at 60 a second. The added half rounds to the nearest frame, so a
    // product just under a whole number loses nothing: 3.4 gives 204 frames and 0.2 gives 12.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    int Hits() const {
        int n = 0;
        // Each comparison adds 0 or 1, so time bonuses and zero changes do not count as hits.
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
    // 204 frames stop short of the 3.5 second mark at frame 210, and the 12 further down pass it,
    // so the two groups of checks bracket the start.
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
    // One pixel to the right. Had it counted as a swipe, the lane index would have risen from 0.
    injector.Swipe({540, 960}, {541, 960}, 2);
    Seconds(0.6f);
    EXPECT_EQ(scene.player->CurrentLaneIndex(), 0) << "under 3 px is no swipe";
    EXPECT_GT(scene.track->CurrentSpeed(), 10.0f);
}

TEST_F(RunnerSceneTest, TheSceneDealsTheTrackTheBoardCommandPrints) {
    std::ostringstream printed;
    ASSERT_EQ(PrintTrack(2024, printed), 0);
    Start(false);  // seeds 2024 before building
    std::ostringstream built;
    int index = 0;
    // Rebuilds the printed text from the live segments: a number from 1, the pattern's name, then
    // " x" and the value for each bonus. The strings are compared whole, so a change to the print
    // format has to be repeated here.
    for (TrackSegment* segment : scene.track->Segments()) {
        built << ++index << ' ' << segment->Pattern()->name;
        for (MultiplierBonus* bonus :
             segment->GetGameObject().GetComponentsInChildren<MultiplierBonus>(true))
            built << " x" << bonus->Multiplier();
        built << '\n';
    }
    EXPECT_EQ(built.str(), printed.str());
}

TEST_F(RunnerSceneTest, TheBotRunsALongWayCollectingCoins) {
    Start(false);
    Seconds(4.0f);  // attached once running, as auto-play does
    scene.bot = RunnerAutoPlayer::AttachToRunningGame();
    ASSERT_TRUE(scene.bot);
    EXPECT_EQ(RunnerAutoPlayer::AttachToRunningGame(), scene.bot) << "once";
    Seconds(64.0f);
    float z = scene.player->GetTransform().Position().z;
    EXPECT_GT(z, 400.0f) << "never stopped for long";
    EXPECT_GT(bus.coinPoints, 0);
    EXPECT_GT(scene.bot->Gestures(), 10);
    EXPECT_LE(Hits(), 2) << "hardly a hit in a minute";
    // After more than 400 units the track still has ten segments, so it neither grows with
    // distance nor runs out.
    EXPECT_EQ(scene.track->Segments().size(), 10u);
}

// Two minutes of a seeded run with the bot, headless as auto-play runs it (no renderer): its
// figures are pinned, so work on the machinery under the game cannot change what it does.
TEST_F(RunnerSceneTest, ASeededBotRunScoresAsItAlwaysHas) {
    Start(false);
    Engine::UiSystem::Main().SetRenderer(nullptr);
    Seconds(4.0f);
    scene.bot = RunnerAutoPlayer::AttachToRunningGame();
    ASSERT_TRUE(scene.bot);
    Seconds(120.0f);
    // These figures hold for seed 2024, a bot attached at 4 seconds and 120 seconds of play after
    // that. Changing one of these, or the order in which random numbers are drawn, can move them.
    EXPECT_EQ(bus.coinPoints, 5210);
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(scene.bot->Gestures(), 170);
    const Engine::Vector3 at = scene.player->GetTransform().Position();
    // The floats are compared without tolerance. Nine significant digits identify a float
    // uniquely, so a failure prints a value that can be copied back as the literal.
    EXPECT_EQ(at.x, -2.23000002f) << std::setprecision(9) << at.x;
    EXPECT_EQ(at.z, 1794.45679f) << std::setprecision(9) << at.z;
    EXPECT_EQ(scene.player->CurrentLaneIndex(), 0);
}

// Every obstacle kind in every lane, with a way through each row.
class RunnerBotRegression : public RunnerSceneTest {
  protected:
    // Stands in for Start with one fixed pattern and no seed. It fills in the root, track, player,
    // input and bot of scene and nothing else, so tests on this fixture cannot use scene.view or
    // scene.multipliers.
    void StartOnFixture() {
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
        EventManager::Get<GameEvent::OnAddTimer>().Subscribe(&bus, &Bus::OnTimer);
        EventManager::Get<GameEvent::OnPlayerMoveable>().Subscribe(&bus, &Bus::OnMoveable);
        EventManager::Get<GameEvent::OnStartInitialTimer>().Subscribe(&bus, &Bus::OnCountIn);
        EventManager::Get<GameEvent::OnAddScore>().Subscribe(&bus, &Bus::OnScore);
        using K = TrackItemKind;
        PatternSettingsSO p;
        p.name = "Gauntlet";
        p.length = 60;
        p.ground = {{0, 60}};
        p.safePointSpacing = 4;
        // Each entry is kind, lane and distance along the segment. The rows at 12, 30 and 48 fill
        // all three lanes, so the bot cannot just keep to one side; the wall moves from lane 1 to
        // 2 to 0. The pattern repeats every 60, so the row after 48 comes at 72, a gap of 24 where
        // the others are 18.
        p.items = {{K::Barrier, 0, 12}, {K::Wall, 1, 12},     {K::Overhead, 2, 12},
                   {K::Small, 0, 30},   {K::Bumper, 1, 30},   {K::Wall, 2, 30},
                   {K::Wall, 0, 48},    {K::Overhead, 1, 48}, {K::Barrier, 2, 48}};
        p.coins = {{1, 36, 44, 5, 0}};
        PatternSettingsSO& stored = settings.AddPattern(p);
        // The links take the address of the stored pattern, since p ends with this function. As
        // the one start and its own one successor, the pattern repeats without end and chance has
        // no say in the layout.
        stored._availableNextPatterns = {&stored};
        settings._availableStartingPatterns = {&stored};
        scoring._coin = {RunnerScoringCategories::Coin, 10};

        Engine::GameObject& root = Engine::GameObject::Create("Fixture");
        scene.root = &root;
        // The creation order follows the constructor arguments: the track needs the player's
        // transform, the controller needs the track, and the collider needs the controller and the
        // box.
        Engine::GameObject& playerObject = Engine::GameObject::Create("Player", &root);
        playerObject.SetLayer(RunnerLayers::Player);
        playerObject.GetTransform().SetPosition({0, 0.02f, 1.0f});
        Engine::GameObject& trackObject = Engine::GameObject::Create("[TrackManager]", &root);
        scene.track = &trackObject.AddComponent<TrackManager>(&settings, &scoring,
                                                              &playerObject.GetTransform());
        scene.track->isInTutorial = [] { return false; };
        playerObject.AddComponent<Engine::CharacterMover>().SetCollisionMask(
            RunnerLayers::Mask(RunnerLayers::Ground));
        auto& box = playerObject.AddComponent<Engine::BoxCollider3D>();
        // Two units high and centred at 1, the box reaches from the object's origin up to 2.
        box.SetSize({1, 2, 1});
        box.SetCenter({0, 1, 0});
        box.SetTrigger(true);
        box.SetKinematic(true);
        scene.player =
            &playerObject.AddComponent<PlayerController>(scene.track, &settings, &scoring);
        playerObject.AddComponent<PlayerCollider>(scene.player, &box, &scoring);
        scene.input =
            &Engine::GameObject::Create("Input", &root).AddComponent<InputReader>(scene.player);
        scene.bot = &Engine::GameObject::Create("Bot", &root)
                         .AddComponent<RunnerAutoPlayer>(scene.player, scene.track);
        Frames(1);
        EventManager::Get<GameEvent::OnStartGame>().Invoke(nullptr);
    }
    void TearDown() override { RunnerSceneTest::TearDown(); }
    // The components are given the addresses of these two, so they must last as long as the
    // engine; TearDown drops the engine before the fixture's members are destroyed.
    RunnerSettingsSO settings;
    RunnerScoringSettingsSO scoring;
};

TEST_F(RunnerBotRegression, RunsTenGauntletSegmentsWithoutAHit) {
    StartOnFixture();
    // Ten segments of 60 make 600. The cap of 3600 frames, a minute of play, ends the loop if the
    // runner gets stuck, and the distance check then reports it.
    for (int i = 0; i < 60 * 60 && scene.player->GetTransform().Position().z < 600.0f; ++i)
        Frames(1);
    EXPECT_GE(scene.player->GetTransform().Position().z, 600.0f);
    EXPECT_EQ(Hits(), 0);
    EXPECT_GT(bus.coinPoints, 0);
}

TEST_F(RunnerSceneTest, TheMultiplierBarSlidesInWithItsValueEmptiesAndLeaves) {
    Start(false);
    Engine::GameObject* bar = scene.root->FindChild("RunnerHudCanvas/MultiplierBar");
    ASSERT_NE(bar, nullptr);
    auto* rect = bar->GetComponent<Engine::RectTransform>();
    auto* label = bar->FindChild("MultiplierText")->GetComponent<Engine::Text>();
    auto* fill = bar->FindChild("MultiplierTrack/MultiplierFill")->GetComponent<Engine::Image>();
    EXPECT_EQ(rect->AnchoredPosition().x, MultiplierManager::kHiddenBarX) << "hidden at first";

    EventManager::Get<GameEvent::OnActivateMultiplier>().Invoke(3);
    Seconds(0.6f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 90.0f, 1e-3f);
    EXPECT_EQ(label->GetText(), "x3");
    // After 0.6 seconds the bar must have begun to drain, but not yet have lost a fifth.
    EXPECT_LT(fill->FillAmount(), 1.0f);
    EXPECT_GT(fill->FillAmount(), 0.8f);
    Seconds(11.0f);  // past the longest duration and the slide out
    EXPECT_EQ(scene.multipliers->CurrentMultiplier(), 1);
    EXPECT_NEAR(fill->FillAmount(), 0.0f, 1e-6f);
    EXPECT_NEAR(rect->AnchoredPosition().x, MultiplierManager::kHiddenBarX, 1e-3f);
}

TEST_F(RunnerSceneTest, SegmentsBeyondTheCrestAreNotDrawnUntilTheyComeNear) {
    Start(false);
    auto drawn = [](TrackSegment* segment) {
        int n = 0;
        for (auto* mesh :
             segment->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>(true))
            n += mesh->Enabled();
        return n;
    };
    TrackSegment* near = scene.track->Segments().front();
    TrackSegment* far = scene.track->Segments().back();
    EXPECT_GT(drawn(near), 0);
    EXPECT_EQ(drawn(far), 0);
    // Stops at the first frame in which the far segment has a mesh enabled, so the distance
    // measured below is the one at which it appeared. The cap keeps a segment that stays hidden
    // from hanging the test.
    for (int i = 0; i < 60 * 60 && drawn(far) == 0; ++i) Frames(1);
    Engine::Vector3 start;
    Engine::Quaternion heading;
    far->GetPointAt(0.0f, start, heading);
    EXPECT_GT(drawn(far), 0);
    // The camera advances in steps of a frame, so the segment may first show slightly inside the
    // limit; one unit is allowed for that.
    EXPECT_GT(start.z - scene.view->ViewCamera().Position().z, RunnerView::kDrawDistance - 1.0f)
        << "drawn as soon as it comes within reach";
}

TEST_F(RunnerSceneTest, AFrameMidRunShowsTheBentTrackTheRunnerAndObstacles) {
    auto sdl = Engine::SdlRenderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(sdl);
    Start(true, sdl.get());
    Seconds(7.0f);
    sdl->BeginFrame(Engine::Color{0.07f, 0.08f, 0.14f, 1.0f});
    Engine::WorldRenderer::Draw(*sdl, scene.view->ViewCamera());
    sdl->EndFrame();
    const char* wanted = std::getenv("VELMORA_RUNNER_SCREENSHOT");
    const std::filesystem::path file =
        wanted ? std::filesystem::path(wanted)
               : std::filesystem::temp_directory_path() / "velmora-runner-track.png";
    ASSERT_TRUE(sdl->SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded);
    // RGBA32 gives four bytes a pixel in the order red, green, blue, alpha, whatever format the
    // file loads in; the pixel lambda depends on that.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(picture);
    auto pixel = [picture](int x, int y) {
        const auto* p =
            static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
        return Engine::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    };
    // The runner's shirt (near white) where the camera sees it, the track below it, and
    // warm obstacle colours further up the picture.
    Engine::Vector3 body = Engine::WorldRenderer::Bend(
        scene.player->GetTransform().Position() + Engine::Vector3{0, 1.2f, 0},
        scene.view->ViewCamera());
    // The projection takes the bent position, since that is where the runner was drawn.
    Engine::Vector3 at = scene.view->ViewCamera().WorldToScreen(body);
    Engine::Color runner = pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(runner.r + runner.g + runner.b, 2.0f) << "the runner at " << at.x << "," << at.y;
    int warm = 0, ground = 0;
    for (int y = 0; y < 960; y += 4) {
        for (int x = 0; x < 540; x += 4) {
            Engine::Color c = pixel(x, y);
            if (c.r > 0.6f && c.g < 0.5f && c.b < 0.6f) ++warm;
            // A dark grey leaning to blue. The clear colour 0.07, 0.08, 0.14 leans the same way
            // but fails the red minimum of 0.18, so empty background is not taken for track.
            if (std::fabs(c.r - c.g) < 0.06f && c.b > c.r && c.r > 0.18f && c.r < 0.4f) ++ground;
        }
    }
    SDL_FreeSurface(picture);
    EXPECT_GT(warm, 20) << "obstacles in view";
    EXPECT_GT(ground, 500) << "the track fills the lower screen";
}

}  // namespace
}  // namespace Velmora::Runner

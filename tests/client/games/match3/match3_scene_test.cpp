/*
 * Runs the match-3 scene through the engine loop one frame at a time and checks it from outside.
 * The fixture builds a new engine and scene for each test, StartMatch seeds the shared random and
 * raises the two start events, and then injected swipes or the auto player act on the board. What
 * the game raises on the event bus lands in BusLog, and the expectations read that log next to the
 * board, view, camera and input reader. Input, scheduler, time scale, haptics and events are
 * process-wide, so TearDown has to put them back. One derived fixture swaps the null renderer for
 * an offscreen SDL one and checks pixels.
 */
#include "client/games/match3/match3_scene.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/games/match3/camera_manager.hpp"
#include "client/games/match3/fit_sprite_to_camera_frame.hpp"
#include "client/games/match3/gem_art.hpp"
#include "client/games/match3/input_reader.hpp"
#include "client/games/match3/match3_auto_player.hpp"
#include "client/games/match3/match3_board_view.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/model/board_printer.hpp"
#include "client/games/match3/model/line_clear.hpp"
#include "client/games/match3/model/match3_bot.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_injector.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch_blocker.hpp"
#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/scene/sprite_renderer.hpp"
#include "engine/render/scene/world_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/services/haptics/haptics_service.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Match3 {
namespace {

// Collects what the scene raises on the bus. The bus is handed this object's address, so the log
// must stay in place from SetUp until TearDown unsubscribes it.
struct BusLog {
    std::vector<std::pair<std::string, int>> scores;
    int initialTimer = 0;
    int quests = 0;
    int resets = 0;
    std::vector<bool> toggles;
    void OnAddScore(const std::string& key, int points) { scores.emplace_back(key, points); }
    void OnStartInitialTimer(GameSO*) { ++initialTimer; }
    void OnTrackQuest(std::tuple<QuestType, QuestData, int>) { ++quests; }
    void OnResetScore() { ++resets; }
    void OnToggle(bool on) { toggles.push_back(on); }
    // Adds points with their sign, so a penalty lowers the total and the zero entries raised at
    // the start change nothing.
    int Total() const {
        int total = 0;
        for (const auto& [key, points] : scores) total += points;
        return total;
    }
    // Skips entries of 0 points. Each category is announced once with 0 at the start of a match,
    // so without this test a match with no wrong swap would already count one malus.
    int CountOf(const std::string& key) const {
        int n = 0;
        for (const auto& [k, points] : scores) n += (k == key && points != 0);
        return n;
    }
};

// The match-3 scene on a headless engine: a 1080 x 1920 null screen at 60 frames per second.
class Match3SceneTest : public ::testing::Test {
  protected:
    // Order matters here: the renderer is set before the engine is installed into the UI, and the
    // log subscribes before the scene is built, so nothing raised while building is missed. The
    // closing frame lets the new scene run once before a test touches it.
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::InputSystem::Main().Reset();
        Engine::InputSystem::Main().Press().Disable();
        Engine::InputSystem::Main().Position().Disable();
        if (UseSdl()) {
            sdl = Engine::SdlRenderer::CreateOffscreen(540, 960);
            ASSERT_TRUE(sdl);
        }
        Engine::UiSystem::Main().SetRenderer(sdl ? static_cast<Engine::Renderer*>(sdl.get())
                                                 : &renderer);
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine);
        MatchSession::Install(nullptr);
        MatchInputGate::SetBlockedByPopup(false);
        LineClear::ResetShared();
        EventManager::Get<GameEvent::OnAddScore>().Subscribe(&bus, &BusLog::OnAddScore);
        EventManager::Get<GameEvent::OnStartInitialTimer>().Subscribe(&bus,
                                                                      &BusLog::OnStartInitialTimer);
        EventManager::Get<GameEvent::TrackQuest>().Subscribe(&bus, &BusLog::OnTrackQuest);
        EventManager::Get<GameEvent::ResetScore>().Subscribe(&bus, &BusLog::OnResetScore);
        EventManager::Get<GameEvent::ToggleInputs>().Subscribe(&bus, &BusLog::OnToggle);

        Engine::World::BeginBuild();
        scene = BuildMatch3Scene();
        Engine::World::EndBuild({scene.root});
        Frames(1);
    }

    // Undoes SetUp while the fixture's members are still alive: first the bus lets go of the log,
    // then the engine shuts down, and only then are the process-wide services reset for the next
    // test.
    void TearDown() override {
        EventManager::Get<GameEvent::OnAddScore>().Unsubscribe(&bus, &BusLog::OnAddScore);
        EventManager::Get<GameEvent::OnStartInitialTimer>().Unsubscribe(
            &bus, &BusLog::OnStartInitialTimer);
        EventManager::Get<GameEvent::TrackQuest>().Unsubscribe(&bus, &BusLog::OnTrackQuest);
        EventManager::Get<GameEvent::ResetScore>().Unsubscribe(&bus, &BusLog::OnResetScore);
        EventManager::Get<GameEvent::ToggleInputs>().Unsubscribe(&bus, &BusLog::OnToggle);
        engine->Shutdown();
        engine.reset();
        Engine::Scheduler::Main().Clear();
        // The UI system outlives the fixture but points at one of its renderers, so the pointer is
        // cleared before the members are destroyed.
        Engine::UiSystem::Main().SetRenderer(nullptr);
        Engine::InputSystem::Main().Reset();
        Engine::Time::SetTimeScale(1.0f);
        Engine::HapticsService::SetCurrent(nullptr);
        Engine::Log::SetStderrEnabled(true);
    }

    // Time advances only by frames run here: at 60 a second, Frames(120) is two seconds of play.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // The seed comes first because the board is drawn from the shared random when OnStartGame is
    // raised. OnStartTimer then opens input, so a test that needs the closed phase raises the
    // events itself.
    void StartMatch(int seed) {
        Engine::SharedRandom::Seed(seed);
        EventManager::Get<GameEvent::OnStartGame>().Invoke(nullptr);
        EventManager::Get<GameEvent::OnStartTimer>().Invoke(nullptr);
        Frames(1);
    }
    // Plays the queued gesture to its end, then one more frame so that its last event is handled.
    // The cap of 200 frames keeps a gesture that never ends from hanging the run.
    void RunInput() {
        for (int i = 0; i < 200 && !injector.IsIdle(); ++i) Frames(1);
        Frames(1);
    }
    // Lets swaps, falls and cascades finish. It gives up after 3000 frames, 50 seconds of play,
    // without reporting it, so a test that depends on a quiet board must check that itself.
    void WaitQuiet() {
        for (int i = 0; i < 3000 && !Board().IsQuiescent(); ++i) Frames(1);
    }
    Match3Board& Board() { return scene.manager->Board(); }
    Engine::Vector3 World(Cell c) const {
        const Vector2 p = c.Centre();
        return {p.x, p.y, 0.0f};
    }
    const Engine::Camera& Camera() const { return scene.camera->BoardCamera(); }
    // A swap that the board keeps, from the bot's own search.
    std::optional<BotMove> FirstSwap() {
        for (const BotMove& move : Match3Bot::ValidMoves(Board())) {
            // Other kinds of move are passed over because the tests replay the result as a swipe
            // from one cell to another. A board with no swap gives an empty optional, which
            // callers must check.
            if (move.kind == BotMove::Kind::Swap) return move;
        }
        return std::nullopt;
    }

    // SetUp asks this rather than the constructor, so an override in a derived fixture is reached.
    virtual bool UseSdl() const { return false; }

    Engine::NullRenderer renderer;
    std::unique_ptr<Engine::SdlRenderer> sdl;
    std::unique_ptr<Engine::Engine> engine;
    Engine::InputInjector injector;
    BusLog bus;
    Match3Scene scene;
};

TEST_F(Match3SceneTest, StartBuildsTheSeededBoardListsTheCategoriesAndStartsTheCountIn) {
    StartMatch(42);
    EXPECT_EQ(bus.initialTimer, 1);
    EXPECT_EQ(bus.resets, 1);
    // The breakdown starts with the four keys at 0, in category order.
    ASSERT_GE(bus.scores.size(), 4u);
    const std::vector<std::pair<std::string, int>> first(bus.scores.begin(),
                                                         bus.scores.begin() + 4);
    EXPECT_EQ(first, (std::vector<std::pair<std::string, int>>{{"Score_Match_Match3", 0},
                                                               {"Score_Match_Match4", 0},
                                                               {"Score_Match_Match5", 0},
                                                               {"Score_Match_Malus", 0}}));
    // The same board the tool prints for the seed.
    std::ostringstream printed;
    ASSERT_TRUE(PrintBoard(42, printed));
    std::ostringstream shown;
    // The index line goes in front of the grid as the tool prints it, so the comparison covers
    // which board was picked as well as its gems.
    shown << "board " << scene.manager->BoardIndex() << '\n';
    WriteBoardGrid(Board(), shown);
    EXPECT_EQ(shown.str(), printed.str());
    EXPECT_EQ(scene.view->GemCount(), Board().CellOrder().size());
}

TEST_F(Match3SceneTest, TheCameraFramesEveryColumnWithAMargin) {
    StartMatch(42);
    const CellBounds bounds = Board().Bounds();
    // The bounds' size is the last column minus the first, one less than the number of columns:
    // columns -3 to 3 give a size of 6 and a count of 7.
    const float columns = static_cast<float>(bounds.size.x + 1);
    const Engine::Camera& camera = Camera();
    // The orthographic size is half the view's height, and the aspect turns it into half the
    // width. Seven columns with 0.3 on both sides need a full width of 7.6 units.
    const float halfWidth = camera.OrthographicSize() * camera.Aspect();
    EXPECT_NEAR(halfWidth * 2.0f, columns + 2.0f * CameraManager::kSideMargin, 1e-3f);
    // The board's left and right edges are inside the screen, 0.3 units from its sides.
    const Engine::Vector3 left =
        camera.WorldToScreen({static_cast<float>(bounds.position.x), camera.Position().y, 0.0f});
    const Engine::Vector3 right = camera.WorldToScreen(
        {static_cast<float>(bounds.position.x + bounds.size.x + 1), camera.Position().y, 0.0f});
    // World units divided by units per pixel give pixels: when 7.6 units fill 1080 pixels, a
    // margin of 0.3 is about 43 pixels.
    const float margin = CameraManager::kSideMargin / camera.UnitsPerPixel();
    EXPECT_NEAR(left.x, margin, 1.0f);
    EXPECT_NEAR(right.x, camera.ScreenSize().x - margin, 1.0f);
}

// The board's framing picture: the backdrop when its art draws, else the shadow.
TEST_F(Match3SceneTest, TheFramingPictureCoversTheWholeViewCentredOnItForEveryPortraitAspect) {
    StartMatch(42);
    ASSERT_EQ(scene.camera->shadows.size(), 1u);
    FitSpriteToCameraFrame& shadow = *scene.camera->shadows[0].Get();
    const auto& sprite = *shadow.GetGameObject().GetComponent<Engine::SpriteRenderer>();
    // Three aspects, 0.5625, 0.45 and 0.75, with the first repeated at a lower resolution to show
    // that pixel count alone does not break the fit.
    const Engine::Vector2 screens[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}, {720, 1280}};
    for (Engine::Vector2 screen : screens) {
        scene.camera->SetScreenSize(screen);
        // Frames the board again for the size just set; the camera and the picture are read only
        // after this.
        scene.camera->Initialize(Board().Bounds());
        const Engine::Camera& camera = Camera();
        const Engine::Vector3 scale = shadow.GetTransform().LocalScale();
        EXPECT_FLOAT_EQ(scale.x, scale.z);
        const float halfHeight = sprite.Size().y * scale.y * 0.5f;
        const float halfWidth = sprite.Size().x * scale.x * 0.5f;
        EXPECT_GT(halfHeight, camera.OrthographicSize()) << screen.x << "x" << screen.y;
        EXPECT_GT(halfWidth, camera.OrthographicSize() * camera.Aspect())
            << screen.x << "x" << screen.y;
        EXPECT_FLOAT_EQ(shadow.GetTransform().Position().x, camera.Position().x);
        EXPECT_FLOAT_EQ(shadow.GetTransform().Position().y, camera.Position().y);
    }
}

TEST_F(Match3SceneTest, ASwipeSwapsATapIsNoSwapAndInputIsClosedBeforeTheClock) {
    // StartMatch would raise both events together, and this test needs the time between them.
    Engine::SharedRandom::Seed(7);
    EventManager::Get<GameEvent::OnStartGame>().Invoke(nullptr);
    Frames(1);
    const auto move = FirstSwap();
    ASSERT_TRUE(move);
    // Before OnStartTimer the reader is off: the swipe does nothing.
    injector.SwipeWorld(Camera(), World(move->from), World(move->to), 3);
    RunInput();
    EXPECT_EQ(Board().CurrentSwapState(), SwapState::None);
    EXPECT_TRUE(Board().IsQuiescent());

    EventManager::Get<GameEvent::OnStartTimer>().Invoke(nullptr);
    // A short drag inside the cell is a tap on a plain gem: nothing moves.
    Engine::Vector3 near = World(move->from);
    // A cell is one unit wide, so 0.3 from the centre still stops 0.2 short of the edge.
    near.x += 0.3f;
    injector.SwipeWorld(Camera(), World(move->from), near, 3);
    RunInput();
    EXPECT_TRUE(Board().IsQuiescent());
    EXPECT_EQ(bus.CountOf("Score_Match_Malus"), 0);

    // The id is noted before the swipe, since afterwards it is the only way to tell that this very
    // gem reached the other cell.
    const std::int64_t moving = Board().FindCell(move->from)->ContainingGem->Id();
    injector.SwipeWorld(Camera(), World(move->from), World(move->to), 3);
    for (int i = 0; i < 200 && !injector.IsIdle(); ++i) Frames(1);
    Frames(8);
    const BoardCell* to = Board().FindCell(move->to);
    // After these few frames the gem may have landed or may still be on its way into the cell, and
    // both count as swapped.
    const Gem* there = to->ContainingGem ? to->ContainingGem : to->IncomingGem;
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->Id(), moving);
    EXPECT_GT(bus.Total(), 0);
    WaitQuiet();
}

// A board lock (a bonus) switches only the actions: the tutorial lesson's cells stay until the
// reset or the next lesson replaces them.
TEST_F(Match3SceneTest, ALockKeepsTheTutorialLessonsCells) {
    StartMatch(3);
    const std::vector<Cell> lesson{{1, -2}, {0, -2}};
    scene.input->TutorialActivateInputs(lesson);
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(false);
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
    EXPECT_TRUE(scene.input->InputsActive());
    EXPECT_EQ(scene.input->TutorialAcceptedCells(), lesson);
    EventManager::Get<GameEvent::ResetGame>().Invoke();
    EXPECT_TRUE(scene.input->TutorialAcceptedCells().empty());
}

TEST_F(Match3SceneTest, ABlockedTouchNeverReachesTheBoard) {
    StartMatch(7);
    const auto move = FirstSwap();
    ASSERT_TRUE(move);
    // Only the address is used, as the key of this block; Release must be given the same one.
    const int blocker = 0;
    Engine::TouchBlocker::Block(&blocker);
    injector.SwipeWorld(Camera(), World(move->from), World(move->to), 3);
    RunInput();
    EXPECT_EQ(Board().CurrentSwapState(), SwapState::None);
    EXPECT_TRUE(Board().IsQuiescent());
    Engine::TouchBlocker::Release(&blocker);
    injector.SwipeWorld(Camera(), World(move->from), World(move->to), 3);
    // Checks two frames after the gesture, while the swap is still running. Waiting any longer
    // could let the board settle again and hide it.
    for (int i = 0; i < 200 && !injector.IsIdle(); ++i) Frames(1);
    Frames(2);
    EXPECT_FALSE(Board().IsQuiescent()) << "the same swipe swaps once touches are let through";
    WaitQuiet();
}

TEST_F(Match3SceneTest, TheGiveUpPopupKeepsInputShutWhateverTheBoardRaises) {
    StartMatch(3);
    ASSERT_TRUE(scene.input->InputsActive());
    // The popup's block outranks the toggle: the off and on pair below would otherwise reopen
    // input.
    MatchInputGate::SetBlockedByPopup(true);
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(false);
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
    EXPECT_FALSE(scene.input->InputsActive());
    MatchInputGate::SetBlockedByPopup(false);
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
    EXPECT_TRUE(scene.input->InputsActive());
}

TEST_F(Match3SceneTest, TheAutoPlayerScoresWithoutAWrongSwapAndTheEndFreezesTheBoard) {
    Engine::World::BeginBuild();
    const Match3Scene second = BuildMatch3Scene();
    Engine::World::EndBuild({second.root});
    EXPECT_EQ(Match3Manager::Instance(), scene.manager) << "a second manager destroys itself";
    // Removes the spare scene and runs a frame before the match starts, so that only the first
    // scene plays.
    Engine::World::Destroy(*second.root);
    Frames(1);
    Engine::RecordingHapticsService haptics(false);
    Engine::HapticsService::SetCurrent(&haptics);
    StartMatch(2024);
    Match3AutoPlayer* attached = Match3AutoPlayer::AttachToRunningGame();
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(Match3AutoPlayer::AttachToRunningGame(), attached) << "attached once";
    Match3AutoPlayer& bot = *attached;
    Frames(60 * 60);
    EXPECT_GT(bot.MoveCount(), 10);
    EXPECT_GT(bus.Total(), 0);
    EXPECT_EQ(bus.CountOf("Score_Match_Malus"), 0);
    EXPECT_GT(bus.quests, 0);
    const auto& played = haptics.Played();
    EXPECT_NE(std::find(played.begin(), played.end(), "preset LightImpact"), played.end());
    EXPECT_EQ(std::find(played.begin(), played.end(), "preset Failure"), played.end());
    // The service is a local of this test, so it is detached before going out of scope; TearDown
    // would come too late.
    Engine::HapticsService::SetCurrent(nullptr);

    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    EXPECT_TRUE(scene.manager->HasGameEnded());
    EXPECT_FALSE(scene.input->InputsActive());
    const int moves = bot.MoveCount();
    const std::size_t scores = bus.scores.size();
    Frames(120);
    EXPECT_EQ(bot.MoveCount(), moves);
    EXPECT_LE(bus.scores.size(), scores + 0) << "a frozen board sends nothing more";
}

// A whole seeded match with the bot, headless as auto-play runs it (no renderer): its
// figures are pinned, so work on the machinery under the game cannot change what it does.
TEST_F(Match3SceneTest, ASeededBotMatchScoresAsItAlwaysHas) {
    Engine::UiSystem::Main().SetRenderer(nullptr);
    StartMatch(2024);
    Match3AutoPlayer* bot = Match3AutoPlayer::AttachToRunningGame();
    ASSERT_NE(bot, nullptr);
    // 180 * 60 frames are three minutes of play. The figures below hold only for this seed, this
    // length and this order of random draws: one draw more or less shifts everything after it.
    Frames(180 * 60);
    EXPECT_EQ(bus.Total(), 34785);
    EXPECT_EQ(bus.scores.size(), 1025u);
    EXPECT_EQ(bot->MoveCount(), 96);
}

TEST_F(Match3SceneTest, ResetGameTearsTheBoardDownAndANewStartBuildsAgain) {
    StartMatch(5);
    EventManager::Get<GameEvent::ResetGame>().Invoke();
    EXPECT_FALSE(Board().BoardInitialized());
    EXPECT_TRUE(Board().CellOrder().empty());
    // The board's data is empty at once, but the view is checked only after it has had a frame to
    // drop its gems.
    Frames(1);
    EXPECT_EQ(scene.view->GemCount(), 0u);
    StartMatch(5);
    EXPECT_TRUE(Board().BoardInitialized());
    EXPECT_EQ(scene.view->GemCount(), Board().CellOrder().size());
}

// The same scene drawn by our SDL renderer into an offscreen picture.
class Match3SceneDrawTest : public Match3SceneTest {
  protected:
    bool UseSdl() const override { return true; }
};

TEST_F(Match3SceneDrawTest, TheBoardIsDrawnGemByGemInsideTheScreen) {
    StartMatch(2024);
    Frames(2);
    sdl->BeginFrame(Engine::Color::Black());
    Engine::WorldRenderer::Draw(*sdl, Camera());
    sdl->EndFrame();
    const char* wanted = std::getenv("VELMORA_MATCH3_SCREENSHOT");
    const std::filesystem::path file =
        wanted ? std::filesystem::path(wanted)
               : std::filesystem::temp_directory_path() / "velmora-match3-board.png";
    ASSERT_TRUE(sdl->SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded);
    // RGBA32 puts the bytes in memory as red, green, blue, alpha on every platform, which is what
    // the reader below relies on.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(picture);
    auto pixel = [picture](Engine::Vector3 at) {
        const int x = static_cast<int>(at.x);
        const int y = static_cast<int>(at.y);
        // Rows are stepped by pitch, not by width times 4, because a surface may pad its rows.
        const auto* row = static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch;
        const std::uint8_t* p = row + x * 4;
        return Engine::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    };
    // Every gem's centre shows its type's colour, inside the picture.
    int matching = 0;
    for (Cell c : Board().CellOrder()) {
        const Engine::Vector3 at = Camera().WorldToScreen(World(c));
        // These four checks must stay ahead of the pixel read, which does no bounds check of its
        // own.
        ASSERT_GT(at.x, 0.0f);
        ASSERT_LT(at.x, 540.0f);
        ASSERT_GT(at.y, 0.0f);
        ASSERT_LT(at.y, 960.0f);
        const Engine::Color want = GemArt::ColourOf(Board().FindCell(c)->ContainingGem->GemType());
        const Engine::Color got = pixel(at);
        // A tolerance of 0.08 is about 20 steps of 255 in each channel, enough for shading and
        // scaling at the centre of a gem.
        if (std::fabs(got.r - want.r) < 0.08f && std::fabs(got.g - want.g) < 0.08f &&
            std::fabs(got.b - want.b) < 0.08f) {
            ++matching;
        }
    }
    SDL_FreeSurface(picture);
    // Multiplies before dividing to keep the integer result close: 64 cells need 57 matches.
    EXPECT_GE(matching, static_cast<int>(Board().CellOrder().size()) * 9 / 10);
}

}  // namespace
}  // namespace Velmora::Match3

/*
 * Plays the solitaire scene without a window and checks it frame by frame against the board model,
 * the score events and the drawn pixels. The fixture builds a new scene for each test, logs what
 * the game sends on the event bus and tears the shared engine state down again. A test seeds the
 * shared generator, starts the game by event, runs frames until the deal is done, then acts
 * through injected touches, events or the manager. Nothing advances by itself, so frames must run
 * between an action and the check of its timed results. The bot tests first search for a suitable
 * seed on the model alone.
 */
#include "client/games/solitaire/solitaire_scene.hpp"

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
#include "client/games/solitaire/card.hpp"
#include "client/games/solitaire/card_visual.hpp"
#include "client/games/solitaire/effect_prefabs.hpp"
#include "client/games/solitaire/model/bot_planner.hpp"
#include "client/games/solitaire/model/print_deal.hpp"
#include "client/games/solitaire/no_more_moves_notice.hpp"
#include "client/games/solitaire/solitaire_bot.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_injector.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log/log.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/tasks/scheduler.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tween_phase.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Solitaire {
namespace {

// Every score the game sends, and the quests it tracks, in order.
struct BusLog {
    // Entries stay in order of arrival, and those worth 0 points are kept too, which is why
    // CountOf has to be told whether to skip them.
    std::vector<std::pair<std::string, int>> scores;
    int quests = 0;
    int stopTimer = 0;
    int endGame = 0;
    void OnAddScore(const std::string& key, int points) { scores.emplace_back(key, points); }
    void OnTrackQuest(std::tuple<QuestType, QuestData, int>) { ++quests; }
    void OnStopTimer() { ++stopTimer; }
    void OnEndGame() { ++endGame; }
    // Adds up every key, so the time bonus and any negative entries are part of the sum.
    int Total() const {
        int total = 0;
        for (const auto& [key, points] : scores) total += points;
        return total;
    }
    // Skips entries of 0 points unless nonZero is false. The hint test passes false because a key
    // that was merely listed at 0 must count there as well.
    int CountOf(const std::string& key, bool nonZero = true) const {
        int n = 0;
        for (const auto& [k, points] : scores) n += (k == key && (!nonZero || points != 0));
        return n;
    }
};

// The solitaire scene on a headless engine: a 1080 x 1920 null screen on the 60 fps
// virtual clock, with the tweens and the UI event system running.
class SolitaireSceneTest : public ::testing::Test {
  protected:
    // Seconds converts with this rate, so it has to match the step of the virtual clock, or every
    // wait in these tests would have the wrong length.
    static constexpr int kFps = 60;

    // Input, UI, tweens and the match session are process-wide, so they are reset or installed
    // before the scene is built on top of them. The renderer is set before the build and the first
    // frame.
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::InputSystem::Main().Reset();
        Engine::UiSystem::Main().SetRenderer(&renderer);
        Engine::UiSystem::Main().Events().Reset();
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine);
        Engine::InstallTweenPhase(*engine);
        MatchSession::Install(nullptr);
        // Subscribing before the build means that scores sent while the scene comes up are logged
        // as well. The alias refers to the same object that TearDown unsubscribes through &log.
        auto& bus = log;
        EventManager::Get<GameEvent::OnAddScore>().Subscribe(&bus, &BusLog::OnAddScore);
        EventManager::Get<GameEvent::TrackQuest>().Subscribe(&bus, &BusLog::OnTrackQuest);
        EventManager::Get<GameEvent::OnStopTimer>().Subscribe(&bus, &BusLog::OnStopTimer);
        EventManager::Get<GameEvent::OnEndGame>().Subscribe(&bus, &BusLog::OnEndGame);

        // The scene has to be built between BeginBuild and EndBuild, and its root is handed to
        // EndBuild before the first frame runs.
        Engine::World::BeginBuild();
        scene = BuildSolitaireScene();
        Engine::World::EndBuild({scene.root});
        manager = scene.manager;
        Frames(1);
    }

    // The events and singletons outlive the fixture while holding pointers into it, so the log is
    // unsubscribed and the renderer cleared before the members are destroyed. Tweens are killed
    // while the engine is still there.
    void TearDown() override {
        EventManager::Get<GameEvent::OnAddScore>().Unsubscribe(&log, &BusLog::OnAddScore);
        EventManager::Get<GameEvent::TrackQuest>().Unsubscribe(&log, &BusLog::OnTrackQuest);
        EventManager::Get<GameEvent::OnStopTimer>().Unsubscribe(&log, &BusLog::OnStopTimer);
        EventManager::Get<GameEvent::OnEndGame>().Unsubscribe(&log, &BusLog::OnEndGame);
        Engine::TweenManager::Main().KillAll();
        engine->Shutdown();
        engine.reset();
        Engine::Scheduler::Main().Clear();
        Engine::World::SetReleasedListener({});
        Engine::UiSystem::Main().SetRenderer(nullptr);
        Engine::InputSystem::Main().Reset();
        // The time scale is global: a value changed during one test would alter the timing of the
        // next.
        Engine::Time::SetTimeScale(1.0f);
        Engine::Log::SetStderrEnabled(true);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Rounds to the nearest frame: 0.35 s x 60 gives 21 frames even if the floating-point product
    // lands slightly below 21.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * kFps + 0.5)); }
    // Runs until the injector has handed out its queue, for at most 200 frames, then two more so
    // that the last event can take effect. Reaching the limit is not reported here; the checks
    // that follow have to notice it.
    void RunInput() {
        for (int i = 0; i < 200 && !injector.IsIdle(); ++i) Frames(1);
        Frames(2);
    }
    // The seed must be set before the event, because the shuffle draws from the shared generator
    // after the start.
    void StartGame(int seed) {
        Engine::SharedRandom::Seed(seed);
        EventManager::Get<GameEvent::OnStartGame>().Invoke(nullptr);
    }
    // Waits up to 600 frames for the deal. A failed ASSERT in a helper leaves the helper alone, so
    // the calling test would still go on.
    void StartAndDeal(int seed) {
        StartGame(seed);
        for (int i = 0; i < 10 * kFps && !manager->IsReady(); ++i) Frames(1);
        ASSERT_TRUE(manager->IsReady());
        Seconds(0.5);  // visuals settle
    }
    // Borrows the bot's own aiming, so the tests touch a card exactly where the bot would. The
    // point holds for the current layout and has to be asked for again once cards have moved.
    Engine::Vector2 CardPoint(int card) {
        SolitaireBot aim;
        aim.SetManager(manager);
        return aim.CardPoint(card);
    }
    Engine::Vector2 PilePoint(int pile) {
        SolitaireBot aim;
        aim.SetManager(manager);
        return aim.PilePoint(pile);
    }
    const SolitaireBoard& Board() const { return manager->Game().Board(); }
    // The playing (active) instances of an effect prefab among the children of `parent`.
    static std::vector<Engine::GameObject*> PlayingEffects(const Engine::GameObject& parent,
                                                           std::string_view prefab) {
        // Looks at direct children only. Inactive ones are skipped, so an idle instance under the
        // same parent would not count as playing.
        std::vector<Engine::GameObject*> found;
        for (Engine::GameObject* child : parent.Children())
            if (child->Name() == prefab && child->ActiveSelf()) found.push_back(child);
        return found;
    }
    // Dereferences the lookup directly, so the scene root must have a child with this name.
    Engine::GameObject& EffectsLayer() const { return *scene.root->FindChild("Effects"); }
    // Writes the board in the text form of PrintDeal, so that two deals can be compared as
    // strings. Spaces, labels and line ends therefore have to match that tool exactly.
    std::string DealText() const {
        std::ostringstream out;
        const SolitaireBoard& b = Board();
        int number = 1;
        for (int column : b.TableauPiles()) {
            out << "column " << number++ << ':';
            for (int card : b.Pile(column).cards)
                out << ' '
                    << (b.Card(card).isFaceUp ? CardText(b.Card(card).suit, b.Card(card).type)
                                              : std::string("##"));
            out << '\n';
        }
        out << "stock:";
        // Written from the back of the vector to the front, and with real names even for cards
        // lying face down, since the stock line is meant to show the whole order.
        const auto& stock = b.Pile(b.StockPile()).cards;
        for (auto it = stock.rbegin(); it != stock.rend(); ++it)
            out << ' ' << CardText(b.Card(*it).suit, b.Card(*it).type);
        out << '\n';
        return out.str();
    }
    // A move the planner would make right now.
    BotAction PlannedMove() const {
        // A new planner for each call: no earlier action is recorded in it, so the answer depends
        // on the present board alone.
        BotPlanner planner;
        return planner.Choose(manager->Game());
    }

    // Declared before the engine and so destroyed after it. The UI system holds a plain pointer to
    // this object until TearDown clears it.
    Engine::NullRenderer renderer{{1080.0f, 1920.0f}};
    std::unique_ptr<Engine::Engine> engine;
    // Calls such as Tap and Swipe queue their steps, which are played out as frames run; see
    // RunInput.
    Engine::InputInjector injector;
    SolitaireScene scene;
    // Not owned: a copy of scene.manager, set once the scene has been built.
    SolitaireManager* manager = nullptr;
    BusLog log;
};

TEST_F(SolitaireSceneTest, DealIsTheToolsDealAndTheShuffleIsTheFirstDrawAfterOneSecond) {
    constexpr int kSeed = 4242;
    Engine::SharedRandom::Seed(kSeed);
    // StartGame sets the same seed again, so this state must still be found at 0.9 s if nothing
    // has drawn by then.
    const auto seeded = Engine::SharedRandom::State();
    StartGame(kSeed);
    Seconds(0.9);
    EXPECT_EQ(Engine::SharedRandom::State(), seeded) << "nothing draws before the shuffle";
    EXPECT_FALSE(manager->IsReady());
    // Counting starts at 0.9 s, so the expected 2.4 s (1 s + 28 x 0.05 s) comes after about 90
    // further frames. The tolerance of 0.1 s is six frames.
    int frames = 0;
    while (!manager->IsReady() && frames < 10 * kFps) {
        Frames(1);
        ++frames;
    }
    // 1 s, then 28 cards 50 ms apart.
    EXPECT_NEAR(0.9 + frames / double(kFps), 2.4, 0.1);
    // Steps a separate generator 51 times, one less than the number of cards, and compares the
    // states. One draw too many or too few by anyone would leave them different.
    Engine::RandomGenerator reference(kSeed);
    for (int i = 0; i < 51; ++i) reference.NextUInt32();
    EXPECT_EQ(Engine::SharedRandom::State(), reference.GetState()) << "exactly 51 draws";
    std::ostringstream tool;
    PrintDeal(kSeed, tool);
    EXPECT_EQ(DealText(), tool.str());
    EXPECT_TRUE(Board().IsConsistent());
}

// A draw, a refill or a second shuffle set off by the taps would show in the refill count, the
// malus entries, the generator state or the text of the deal.
TEST_F(SolitaireSceneTest, StockClicksBeforeTheDealChangeNothing) {
    StartGame(7);
    Frames(2);
    for (int i = 0; i < 4; ++i) {
        injector.Tap(PilePoint(Board().StockPile()));
        RunInput();
        Seconds(0.2);
    }
    EXPECT_EQ(manager->RefillCount(), 0);
    EXPECT_EQ(log.CountOf("Score_Solitaire_Malus"), 0);
    for (int i = 0; i < 10 * kFps && !manager->IsReady(); ++i) Frames(1);
    Engine::RandomGenerator reference(7);
    for (int i = 0; i < 51; ++i) reference.NextUInt32();
    EXPECT_EQ(Engine::SharedRandom::State(), reference.GetState()) << "the shuffle drew alone";
    std::ostringstream tool;
    PrintDeal(7, tool);
    EXPECT_EQ(DealText(), tool.str());
}

TEST_F(SolitaireSceneTest, DragThroughTheEventSystemMovesTheRunOrPutsItBack) {
    // Seeds are tried until the deal offers a column-to-column move.
    for (int seed = 1; seed < 40; ++seed) {
        // The first seed finds the scene as SetUp left it. Later ones must clear the previous deal
        // first and give the reset two frames to work through.
        if (seed > 1) {
            EventManager::Get<GameEvent::ResetGame>().Invoke();
            Frames(2);
        }
        StartAndDeal(seed);
        const BotAction move = PlannedMove();
        // This filters on the kind and the source alone; the target is whatever pile the planner
        // chose. A move from the waste is passed over because the test is about cards lying in the
        // columns.
        if (move.kind != BotAction::Kind::Move ||
            Board().Card(move.card).pile == Board().WastePile())
            continue;
        const int source = Board().Card(move.card).pile;
        // Refused first: onto the stock, which takes nothing.
        injector.Swipe(CardPoint(move.card), PilePoint(Board().StockPile()), 6);
        RunInput();
        EXPECT_EQ(Board().Card(move.card).pile, source);
        // The flag belongs to the class and not to one card, so if it stayed set after a refused
        // drop it would outlast this drag.
        EXPECT_FALSE(Card::CardAlreadyDragged);
        // The model keeps positions in board units and the card in pixels, hence the factor before
        // comparing.
        const auto back = manager->CardAt(move.card)->BoardPosition();
        const auto p = Board().Card(move.card).position;
        EXPECT_NEAR(back.x, p.x * SolitaireManager::kPixelsPerUnit, 0.01f) << "put back";
        EXPECT_NEAR(back.y, p.y * SolitaireManager::kPixelsPerUnit, 0.01f);

        // Both points are worked out anew, after the refused drag has put the card back.
        injector.Swipe(CardPoint(move.card), PilePoint(move.pile), 6);
        RunInput();
        EXPECT_EQ(Board().Card(move.card).pile, move.pile) << "seed " << seed;
        EXPECT_TRUE(Board().IsConsistent());
        return;
    }
    FAIL() << "no deal with a column move";
}

TEST_F(SolitaireSceneTest, DoubleTapWithinPointFourSecondsAutoMoves) {
    for (int seed = 1; seed < 60; ++seed) {
        if (seed > 1) {
            EventManager::Get<GameEvent::ResetGame>().Invoke();
            Frames(2);
        }
        StartAndDeal(seed);
        const BotAction move = PlannedMove();
        if (move.kind != BotAction::Kind::Move) continue;
        const int source = Board().Card(move.card).pile;
        // 0.5 s apart: two single taps, nothing moves.
        injector.Tap(CardPoint(move.card));
        RunInput();
        // Together with the frames of RunInput this puts more than 0.4 s between the taps.
        Seconds(0.5);
        injector.Tap(CardPoint(move.card));
        RunInput();
        EXPECT_EQ(Board().Card(move.card).pile, source);
        // Without this pause the tap just made could pair with the next one, and the double tap
        // would be recognised one tap early.
        Seconds(0.5);
        injector.Tap(CardPoint(move.card));
        // Six frames are 0.1 s, well inside the 0.4 s window.
        Frames(6);
        injector.Tap(CardPoint(move.card));
        RunInput();
        // Asks only that the card has left its pile, since an automatic move chooses its own
        // target and need not agree with the planner.
        EXPECT_NE(Board().Card(move.card).pile, source) << "seed " << seed;
        return;
    }
    FAIL() << "no deal with a move";
}

TEST_F(SolitaireSceneTest, TapsDrawTheStockAndASingleClickOnItsAreaRefills) {
    StartAndDeal(11);
    const int stock = Board().StockPile();
    // Holds the cards in the order they were drawn. Its first entry must be on top again after the
    // refill, which shows that the pile was turned over and not shuffled.
    std::vector<int> firstPass;
    while (Board().HasCards(stock)) {
        // The top card is noted before the tap, because the tap takes it off the stock.
        firstPass.push_back(Board().GetTopCard(stock));
        injector.Tap(CardPoint(Board().GetTopCard(stock)));
        RunInput();
        Seconds(0.35);
    }
    // 52 cards less the 28 dealt to the columns leave 24.
    EXPECT_EQ(Board().Pile(Board().WastePile()).cards.size(), 24u);
    injector.Tap(PilePoint(stock));
    RunInput();
    // The refill needs 0.05 + 24 x 0.02 = 0.53 s, so one second covers it with room to spare.
    Seconds(1.0);  // 50 ms + 24 x 20 ms
    EXPECT_EQ(manager->RefillCount(), 1);
    ASSERT_EQ(Board().Pile(stock).cards.size(), 24u);
    EXPECT_EQ(Board().GetTopCard(stock), firstPass.front()) << "the next pass draws the same order";
    for (int card : Board().Pile(stock).cards) EXPECT_FALSE(Board().Card(card).isFaceUp);
}

TEST_F(SolitaireSceneTest, HintCostsOnceWhileTheShakeRuns) {
    StartAndDeal(5);
    scene.hintButton->Click();
    // The second click falls within the running shake and must add neither a score entry nor a
    // quest.
    scene.hintButton->Click();
    EXPECT_EQ(log.CountOf("Score_Solitaire_Hint", false), 1 + 1) << "Initialize lists it once at 0";
    EXPECT_TRUE(manager->IsHintRunning());
    // 66 frames, enough for the shake to end, after which a click costs again: the count goes from
    // 2 to 3.
    Seconds(1.1);
    EXPECT_FALSE(manager->IsHintRunning());
    scene.hintButton->Click();
    EXPECT_EQ(log.CountOf("Score_Solitaire_Hint", false), 3);
    // Two of the three clicks were accepted, and each of them tracked one quest.
    EXPECT_EQ(log.quests, 2);
}

TEST_F(SolitaireSceneTest, AfterTheEndNoDragNoAutoMoveNoDraw) {
    StartAndDeal(3);
    // Ends the game through the event alone, with moves still on the board, so a refusal below
    // comes from the ended state and not from a lack of cards.
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    const BotAction move = PlannedMove();
    EXPECT_EQ(move.kind, BotAction::Kind::Wait);
    const int stockTop = Board().GetTopCard(Board().StockPile());
    injector.Tap(CardPoint(stockTop));
    RunInput();
    EXPECT_EQ(Board().Card(stockTop).pile, Board().StockPile());
    // Right after the deal no column is empty, so GetTopCard has a card to give for each. The
    // drags must fail whether or not the foundation would have taken the card in a running game.
    for (int column : Board().TableauPiles()) {
        const int top = Board().GetTopCard(column);
        const int before = Board().Card(top).pile;
        injector.Swipe(CardPoint(top), PilePoint(Board().FoundationPiles()[0]), 6);
        RunInput();
        EXPECT_EQ(Board().Card(top).pile, before);
    }
}

TEST_F(SolitaireSceneTest, ResetClearsTheGameAndDealsAFreshDeck) {
    StartAndDeal(9);
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    EventManager::Get<GameEvent::ResetGame>().Invoke();
    // Leaves two frames for the old cards to go and the new deck to come. A count of 52 afterwards
    // shows that the decks were not added together.
    Frames(2);
    EXPECT_FALSE(manager->IsReady());
    EXPECT_EQ(manager->Cards().size(), 52u);
    // Dealing again after the reset shows that the ended state is gone too: drawing is allowed and
    // the planner finds something to do.
    StartAndDeal(9);
    EXPECT_TRUE(manager->Game().CanDraw());
    EXPECT_NE(PlannedMove().kind, BotAction::Kind::Wait);
}

TEST_F(SolitaireSceneTest, DealDrawsReadableCardsWithOurRenderer) {
    StartAndDeal(12345);
    auto sdl = Engine::SdlRenderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(sdl);
    // The deal itself ran on the null renderer; the real one is put in for a single picture.
    Engine::UiSystem::Main().SetRenderer(sdl.get());
    sdl->BeginFrame(Engine::Color::Black());
    Engine::UiSystem::Main().Draw(*sdl);
    sdl->EndFrame();
    // With the variable set, the picture goes to that path and is kept. Otherwise it goes to the
    // temporary directory and is removed at the end of the test.
    const char* wanted = std::getenv("VELMORA_SOLITAIRE_SCREENSHOT");
    const std::filesystem::path file =
        wanted ? std::filesystem::path(wanted)
               : std::filesystem::temp_directory_path() / "velmora-solitaire-deal.png";
    ASSERT_TRUE(sdl->SaveScreenshot(file));
    // Put back before sdl goes out of scope, as the UI system would otherwise keep a pointer to a
    // destroyed renderer.
    Engine::UiSystem::Main().SetRenderer(&renderer);
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded);
    // A fixed byte order of red, green, blue, alpha lets the code below read the channels by
    // index, whatever format the loader returned.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(picture);
    // Rows are stepped by pitch, in bytes, because a row may be padded beyond width x 4. The
    // coordinates are not checked, so callers must stay inside the picture.
    auto pixel = [picture](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch;
        const std::uint8_t* p = row + x * 4;
        return Engine::Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    };
    // The first column's face-up card: a light face with dark ink on it.
    const Engine::Vector2 at = CardPoint(Board().GetTopCard(Board().TableauPiles()[0]));
    // The grid covers 160 x 120 pixels in steps of 4, which makes 41 x 31 = 1271 samples. The
    // limits of 200 and 10 are far below that, so the exact artwork does not matter.
    int light = 0, ink = 0;
    for (int dy = -80; dy <= 80; dy += 4)
        for (int dx = -60; dx <= 60; dx += 4) {
            const Engine::Color c = pixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
            const float luminance = (c.r + c.g + c.b) / 3.0f;
            light += luminance > 0.85f;
            // Red marks need their own test: a colour of (1.0, 0.1, 0.1) averages 0.4 and would
            // not pass as dark.
            ink += luminance < 0.35f || (c.r > 0.6f && c.g < 0.3f);
        }
    SDL_FreeSurface(picture);
    EXPECT_GT(light, 200);
    EXPECT_GT(ink, 10);
    if (!wanted) std::filesystem::remove(file);
}

TEST_F(SolitaireSceneTest, ATiltedCardIsDrawnTurned) {
    StartAndDeal(12345);
    const int card = Board().GetTopCard(Board().TableauPiles()[0]);  // alone in its column
    CardVisual* visual = manager->CardAt(card)->GetCardVisual();
    // Set by hand, with no frame run before the drawing, so no per-frame update of the visual can
    // replace the angle.
    visual->GetTransform().SetLocalRotation(Engine::Quaternion::Euler({0, 0, 30}));
    auto sdl = Engine::SdlRenderer::CreateOffscreen(1080, 1920);
    ASSERT_TRUE(sdl);
    Engine::UiSystem::Main().SetRenderer(sdl.get());
    sdl->BeginFrame(Engine::Color::Black());
    Engine::UiSystem::Main().Draw(*sdl);
    sdl->EndFrame();
    const auto file = std::filesystem::temp_directory_path() / "velmora-solitaire-tilt.png";
    ASSERT_TRUE(sdl->SaveScreenshot(file));
    Engine::UiSystem::Main().SetRenderer(&renderer);
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded);
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // The pixels are in memory by now, so the file can go before any of the checks below can fail.
    std::filesystem::remove(file);
    ASSERT_TRUE(picture);
    const Engine::RectTransform& rect = *visual->Rect();
    // Takes a canvas point, converts it to screen coordinates and returns the mean of the three
    // channels, from 0 to 1.
    auto luminance = [&](Engine::Vector2 canvasPoint) {
        const Engine::Vector2 at = Engine::UiSystem::Main().CanvasToScreen(rect, canvasPoint);
        const auto* row = static_cast<const std::uint8_t*>(picture->pixels) +
                          static_cast<int>(at.y) * picture->pitch;
        const std::uint8_t* p = row + static_cast<int>(at.x) * 4;
        return (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
    };
    // Near the bottom edge of the turned card: its face. Near the lower left corner of the
    // unturned card, which the turned card has left: the felt and the pile under it.
    EXPECT_GT(luminance(rect.ToCanvas().Apply({0.0f, -80.0f})), 0.85f);
    // Turning the offset (-50, -75) back by 30 degrees gives about (-81, -40) in the card's own
    // axes, which is past its left edge.
    EXPECT_LT(luminance(rect.CanvasPosition() + Engine::Vector2{-50.0f, -75.0f}), 0.7f);
    SDL_FreeSurface(picture);
}

TEST_F(SolitaireSceneTest, VisualsGlideTiltWithinBoundsAndTurnInTwoHalves) {
    StartAndDeal(12345);
    // The first column's top card, dragged quickly down and to the right, onto the empty
    // felt, and held there.
    const int card = Board().GetTopCard(Board().TableauPiles()[0]);
    CardVisual* visual = manager->CardAt(card)->GetCardVisual();
    const Engine::Vector2 from = CardPoint(card);
    // One move is queued per frame, 150 pixels further each time both ways. The card ends 600
    // pixels off within a few frames, too fast for the visual to keep up.
    injector.Press(from);
    for (int i = 1; i <= 4; ++i) {
        injector.WaitFrame();
        injector.Move(from + Engine::Vector2{150.0f * i, 150.0f * i});
    }
    // Keeps the largest lean of the 12 frames, since the tilt rises and fades and a single reading
    // could miss it. The bound of 80 is checked on each frame.
    float strongest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        strongest = std::max(strongest, std::abs(visual->Tilt()));
        EXPECT_LE(std::abs(visual->Tilt()), 80.0f);
    }
    EXPECT_TRUE(manager->CardAt(card)->IsDragging());
    EXPECT_GT(strongest, 1.0f) << "a lagging visual leans";
    injector.Release();  // over nothing that accepts it: the card goes back at once
    // Two frames are enough to handle the release but not for the visual to arrive. The card is
    // therefore at its place in the model while its picture is still more than 5 pixels away.
    Frames(2);
    ASSERT_EQ(Board().Card(card).pile, Board().TableauPiles()[0]);
    const auto p = Board().Card(card).position;
    EXPECT_NEAR(manager->CardAt(card)->BoardPosition().x, p.x * SolitaireManager::kPixelsPerUnit,
                0.01f);
    EXPECT_GT(
        std::abs(visual->Rect()->AnchoredPosition().x - p.x * SolitaireManager::kPixelsPerUnit),
        5.0f)
        << "the visual is still gliding back";
    Seconds(1.0);
    EXPECT_NEAR(visual->Rect()->AnchoredPosition().x, p.x * SolitaireManager::kPixelsPerUnit, 1.0f);
    EXPECT_LT(std::abs(visual->Tilt()), 1.0f) << "straightens when it stops";

    // A draw turns the stock's top card: the back leaves first, the face comes after.
    const int top = Board().GetTopCard(Board().StockPile());
    CardVisual* drawn = manager->CardAt(top)->GetCardVisual();
    EXPECT_FALSE(drawn->FaceVisible());
    manager->DrawCard();
    // Three frames are 0.05 s, which must stay shorter than half a flip for this check to hold.
    Frames(3);
    EXPECT_FALSE(drawn->FaceVisible()) << "first half: the back turns away";
    Seconds(0.3);
    EXPECT_TRUE(drawn->FaceVisible());
}

TEST_F(SolitaireSceneTest, AFlipSwapsTheSidesAtHalfWayAndNarrowsAboutTheCardCentre) {
    StartAndDeal(12345);
    const int top = Board().GetTopCard(Board().StockPile());
    CardVisual* visual = manager->CardAt(top)->GetCardVisual();
    manager->DrawCard();  // the card turns while it glides to the waste
    // A negative value means the face has not been seen yet. If the sides were never swapped, it
    // would stay at -1 and fail the check after the loop.
    double swappedAt = -1.0;
    // The scale of the side shown in the previous frame. The back may only get narrower, starting
    // from full width.
    float width = 1.0f;
    // 60 x 2 / 5 = 24 frames, or 0.4 s, long enough for both halves: the face must be back at full
    // scale after the loop.
    for (int frame = 1; frame <= kFps * 2 / 5; ++frame) {
        Frames(1);
        const bool face = visual->FrontSide()->ActiveSelf();
        ASSERT_NE(face, visual->BackSide()->ActiveSelf()) << "one side at a time, frame " << frame;
        Engine::GameObject* shown = face ? visual->FrontSide() : visual->BackSide();
        const float scaleX = shown->GetTransform().LocalScale().x;
        if (face && swappedAt < 0) {
            swappedAt = frame / double(kFps);
            EXPECT_LT(scaleX, 0.2f) << "the face comes in edge-on";
        } else if (!face) {
            EXPECT_LE(scaleX, width) << "the back narrows";
        }
        width = scaleX;
        if (face)  // the marks shrink with the face instead of spilling out of it
            for (Engine::Text* mark : shown->GetComponentsInChildren<Engine::Text>()) {
                // Both axes are compared with the horizontal scale of the side: the marks shrink
                // evenly, although the side itself turns about its upright axis.
                const auto scale = mark->GetRect()->ToCanvas().AxisScale();
                EXPECT_NEAR(scale.x, scaleX, 0.02f) << "frame " << frame;
                EXPECT_NEAR(scale.y, scaleX, 0.02f) << "frame " << frame;
            }
        // The centre of the side must stay on the centre of the card while both glide. Narrowing
        // about an edge would shift it sideways.
        const auto centre = shown->GetComponent<Engine::RectTransform>()->CanvasPosition();
        const auto card = visual->Rect()->CanvasPosition();
        EXPECT_NEAR(centre.x, card.x, 0.5f) << "frame " << frame;
        EXPECT_NEAR(centre.y, card.y, 0.5f) << "frame " << frame;
    }
    // Allows one and a half frames, 0.025 s, as the swap can be seen only on a whole frame.
    EXPECT_NEAR(swappedAt, CardVisual::kHalfFlipSeconds, 1.5 / kFps);
    EXPECT_FLOAT_EQ(visual->FrontSide()->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(SolitaireSceneTest, AFirstFoundationArrivalBurstsPooledStarsAndGlows) {
    // A deal with an Ace on top of a column.
    int seed = 0, ace = -1;
    // The search deals on the bare model and so needs no frames. The scene deals the same cards
    // for the same seed, which lets the card number found here be used there.
    for (int candidate = 1; candidate < 100 && ace < 0; ++candidate) {
        Engine::RandomGenerator random(candidate);
        SolitaireGame game;
        game.CreateFullDeck();
        game.Deal(&random);
        for (int column : game.Board().TableauPiles()) {
            const int top = game.Board().GetTopCard(column);
            if (game.Board().Card(top).type == Types::Ace) {
                seed = candidate;
                ace = top;
                break;
            }
        }
    }
    ASSERT_GE(ace, 0);
    StartAndDeal(seed);
    const std::string_view stars = EffectPrefabs::kStarParticles;
    // Read before the move, so that the burst can be seen both leaving the pool and coming back to
    // it.
    const std::size_t idle = Engine::ObjectPool::IdleCount(stars);
    EXPECT_GT(idle, 0u) << "the scene fills the pool";
    // With no target pile given, the manager picks one itself; the next line makes sure it was a
    // foundation.
    manager->MoveCard(manager->CardAt(ace), nullptr);
    ASSERT_EQ(Board().Pile(Board().Card(ace).pile).type, PileType::Foundation);

    const auto playing = PlayingEffects(EffectsLayer(), stars);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(Engine::ObjectPool::IdleCount(stars), idle - 1) << "taken from the pool";
    const auto burstAt = playing[0]->GetComponent<Engine::RectTransform>()->AnchoredPosition();
    const auto cardAt = manager->CardAt(ace)->BoardPosition();
    EXPECT_NEAR(burstAt.x, cardAt.x, 0.01f);
    // The burst sits a fifth of a board unit above the centre of the card.
    EXPECT_NEAR(burstAt.y, cardAt.y + 0.2f * SolitaireManager::kPixelsPerUnit, 0.01f);
    EXPECT_GT(playing[0]->GetComponent<Engine::ParticleEffect>()->ParticleCount(), 0u);

    CardVisual* visual = manager->CardAt(ace)->GetCardVisual();
    // Read at 0.35 s, when the effect must be close to its peak. One second later both values have
    // to be exactly back at 0.
    Seconds(0.35);
    EXPECT_GT(visual->GlowStrength(), 0.9f);
    EXPECT_GT(visual->BlackenAlpha(), 0.7f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(visual->GlowStrength(), 0.0f);
    EXPECT_FLOAT_EQ(visual->BlackenAlpha(), 0.0f);
    EXPECT_TRUE(PlayingEffects(EffectsLayer(), stars).empty()) << "given back once it is over";
    EXPECT_EQ(Engine::ObjectPool::IdleCount(stars), idle);
}

TEST_F(SolitaireSceneTest, TheRaysBehindTheBoardTurnOnceEvery24SecondsForEver) {
    Engine::GameObject* rays = scene.root->FindChild("SolitaireScreen");
    ASSERT_TRUE(rays);
    // fmod keeps the sign of its first argument, so a negative angle is moved up by a full turn:
    // -270 becomes 90.
    auto angle = [rays] {
        const float degrees = std::fmod(rays->GetTransform().LocalRotation().ZDegrees(), 360.0f);
        return degrees < 0 ? degrees + 360.0f : degrees;
    };
    // One turn in 24 s is 15 degrees a second: 90 after 6 s, 450 or again 90 after 30 s, and 180
    // after 36 s.
    Seconds(6.0);
    EXPECT_NEAR(angle(), 90.0f, 2.0f);
    Seconds(24.0);  // past the first turn: still going
    EXPECT_NEAR(angle(), 90.0f, 2.0f);
    Seconds(6.0);
    EXPECT_NEAR(angle(), 180.0f, 2.0f);
}

// The bot plays through touches only until the game ends by itself or the time runs out.
class SolitaireBotScene : public SolitaireSceneTest {
  public:
    // Adds the bot before the deal and plays for at most 240 s of game time. The loop also stops
    // once the game is winning, because the remaining cards then finish by themselves during the
    // last five seconds. Returns a copy of the scores and gives the number of actions through the
    // parameter.
    std::vector<std::pair<std::string, int>> Play(int seed, int& actions) {
        Engine::GameObject& botObject = Engine::GameObject::Create("SolitaireBot");
        SolitaireBot& bot = botObject.AddComponent<SolitaireBot>();
        bot.SetManager(manager);
        // No timer event is sent here, so a bot waiting for the clock would not make a move.
        bot.SetWaitForClock(false);
        StartAndDeal(seed);
        for (int i = 0; i < 240 * kFps && log.endGame == 0 && !manager->IsWinning(); ++i) Frames(1);
        Seconds(5);  // the finish and the bonus
        actions = bot.ActionCount();
        return log.scores;
    }
};

// Neither covers a planner that chooses to wait as well as a game still open after 2000 actions.
enum class Ending { Won, Blocked, Neither };

// The planner played straight on the model: what the bot in the scene must reproduce.
Ending ModelEnding(int seed) {
    // Seeded like the shared generator in StartGame, so both shuffles start from the same state.
    Engine::RandomGenerator random(seed);
    SolitaireGame game;
    game.CreateFullDeck();
    game.Deal(&random);
    BotPlanner planner;
    for (int i = 0; i < 2000; ++i) {
        const BotAction action = planner.Choose(game);
        if (action.kind == BotAction::Kind::Wait) break;
        if (action.kind == BotAction::Kind::Draw) game.DrawCard();
        if (action.kind == BotAction::Kind::Refill) game.Refill();
        if (action.kind == BotAction::Kind::Move) game.MoveCard(action.card, action.pile);
        // The planner has to be told what was done, after the action and before the next choice,
        // as it decides with its own record as well as the board.
        planner.Record(action);
        if (game.IsWinning()) return Ending::Won;
        if (game.NoMoreMoves()) return Ending::Blocked;
    }
    return Ending::Neither;
}

// Returns the lowest matching seed from 1 to 200, or -1 if there is none, which the callers rule
// out with ASSERT_GT before they deal.
int FirstSeedEnding(Ending ending) {
    for (int seed = 1; seed <= 200; ++seed)
        if (ModelEnding(seed) == ending) return seed;
    return -1;
}

TEST_F(SolitaireBotScene, AWonGameFinishesByItselfAndEndsOnceWithTheClearBonus) {
    const int seed = FirstSeedEnding(Ending::Won);
    ASSERT_GT(seed, 0);
    // Set before play starts, so the bonus is a known amount: 100 x 5 = 500.
    MatchSession::Current().SetCurrentTimer(100.0f);
    int actions = 0;
    Play(seed, actions);
    EXPECT_EQ(log.stopTimer, 1);
    EXPECT_EQ(log.endGame, 1);
    for (int foundation : Board().FoundationPiles())
        EXPECT_EQ(Board().Pile(foundation).cards.size(), 13u);
    // 100 s left at 5 points a second.
    EXPECT_EQ(log.scores.back(), (std::pair<std::string, int>{"FinalScore_TimeScore", 500}));
    // Entries of 0 points are left out of this count.
    EXPECT_EQ(log.CountOf("Score_Solitaire_Foundations"), 52 + 4);
}

TEST_F(SolitaireBotScene, AWonGamePlaysTheKingEffectsOnEveryFoundationAndTheVictory) {
    const int seed = FirstSeedEnding(Ending::Won);
    ASSERT_GT(seed, 0);
    Engine::GameObject& botObject = Engine::GameObject::Create("SolitaireBot");
    SolitaireBot& bot = botObject.AddComponent<SolitaireBot>();
    bot.SetManager(manager);
    bot.SetWaitForClock(false);
    StartAndDeal(seed);
    // Stops on the frame in which the match ends. Play would run on for up to five seconds, and
    // the victory effect checked next is over within four.
    for (int i = 0; i < 300 * kFps && log.endGame == 0; ++i) Frames(1);
    ASSERT_EQ(log.endGame, 1);
    const auto victory = PlayingEffects(EffectsLayer(), EffectPrefabs::kVictoryVFX);
    ASSERT_EQ(victory.size(), 1u) << "still playing when the match ends";
    EXPECT_GT(victory[0]->GetComponent<Engine::ParticleEffect>()->ParticleCount(), 0u);
    // Each king carries its effects: the back one first behind the card, the front one
    // last over the face.
    for (int foundation : Board().FoundationPiles()) {
        const int king = Board().GetTopCard(foundation);
        ASSERT_EQ(Board().Card(king).type, Types::King);
        CardVisual* visual = manager->CardAt(king)->GetCardVisual();
        const Engine::GameObject& root = visual->GetGameObject();
        const Engine::GameObject& face = *visual->FrontSide();
        // Children are drawn in order, so the first lies under the rest of the card and the last
        // lies over the face.
        EXPECT_EQ(root.Child(0).Name(), EffectPrefabs::kKingBackVFX);
        EXPECT_EQ(face.Child(face.ChildCount() - 1).Name(), EffectPrefabs::kKingFrontVFX);
    }
    Seconds(4.0);
    EXPECT_TRUE(PlayingEffects(EffectsLayer(), EffectPrefabs::kVictoryVFX).empty());

    // A reset destroys the visuals and the king instances they hold; the pool still serves.
    EventManager::Get<GameEvent::ResetGame>().Invoke();
    Frames(2);
    // The instances destroyed with the visuals must not be handed out again: what the pool returns
    // has to be a live, active object. It is released afterwards so that the pool has it back.
    Engine::GameObject* fresh = Engine::ObjectPool::Reuse(EffectPrefabs::kKingBackVFX);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    Engine::ObjectPool::Release(fresh);
}

TEST_F(SolitaireBotScene, ABlockedGameStopsTheClockPaysTheBonusAt2sAndEndsAt3s) {
    const int seed = FirstSeedEnding(Ending::Blocked);
    ASSERT_GT(seed, 0);
    // Some time must be left on the clock: a bonus of 0 points would be skipped by CountOf and
    // look as if it had not been paid.
    MatchSession::Current().SetCurrentTimer(40.0f);
    Engine::GameObject& botObject = Engine::GameObject::Create("SolitaireBot");
    SolitaireBot& bot = botObject.AddComponent<SolitaireBot>();
    bot.SetManager(manager);
    bot.SetWaitForClock(false);
    StartAndDeal(seed);
    // Leaves on the very frame the game is blocked, which makes that frame the zero point for the
    // times below.
    for (int i = 0; i < 600 * kFps && !manager->Game().NoMoreMoves(); ++i) Frames(1);
    ASSERT_TRUE(manager->Game().NoMoreMoves());
    EXPECT_TRUE(scene.noMoreMoves->IsShowing());
    EXPECT_EQ(log.stopTimer, 1);
    EXPECT_FALSE(manager->Game().CanDraw());
    // The checks fall at 1.9 s, 2.1 s and 3.1 s after the block, just around the bonus at 2 s and
    // just past the end at 3 s.
    Seconds(1.9);
    EXPECT_EQ(log.CountOf("FinalScore_TimeScore"), 0);
    Seconds(0.2);
    EXPECT_EQ(log.CountOf("FinalScore_TimeScore"), 1);
    EXPECT_EQ(log.endGame, 0);
    Seconds(1.0);
    EXPECT_EQ(log.endGame, 1);
}

TEST_F(SolitaireBotScene, InAMatchTheBotStartsWithTheClock) {
    Engine::GameObject& botObject = Engine::GameObject::Create("SolitaireBot");
    SolitaireBot& bot = botObject.AddComponent<SolitaireBot>();
    bot.SetManager(manager);
    // SetWaitForClock is left alone, so the bot keeps its default and waits, even though the deal
    // is complete and moves can be made.
    StartAndDeal(21);
    Seconds(2.0);
    EXPECT_EQ(bot.ActionCount(), 0);
    EventManager::Get<GameEvent::OnStartTimer>().Invoke(nullptr);
    Seconds(2.0);
    EXPECT_GT(bot.ActionCount(), 0);
}

TEST_F(SolitaireBotScene, PlaysThroughTouchesAndScores) {
    int actions = 0;
    const auto scores = Play(21, actions);
    EXPECT_GT(actions, 10);
    EXPECT_GT(log.Total(), 0);
    // The hint entry listed at 0 points does not count here, so any match would be a hint that was
    // paid for.
    EXPECT_EQ(log.CountOf("Score_Solitaire_Hint"), 0) << "the bot never asks for hints";
    EXPECT_TRUE(Board().IsConsistent());
}

}  // namespace
}  // namespace Velmora::Solitaire

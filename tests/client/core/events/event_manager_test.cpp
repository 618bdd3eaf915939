/*
 * Tests the process-wide event registry, in which each GameEvent has one channel whose argument
 * types form its shape. Handlers are subscribed as an object and a member function, and the same
 * pair removes them again. A channel can be looked up by the event alone, with its shape taken
 * from the catalogue, or with the shape spelled out; both lead to the same channel as long as the
 * shapes agree. The handler objects are locals, so they must be off the channel before their test
 * returns.
 */
#include "client/core/events/event_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>

#include "engine/log/log.hpp"

namespace Velmora {
namespace {

// The registry is process-wide, so every test removes what it subscribes.

struct ScoreBoard {
    std::string lastCategory;
    int total = 0;
    void OnAddScore(const std::string& category, int points) {
        lastCategory = category;
        total += points;
    }
};

TEST(EventManagerTest, TypedAndNamedShapeLookupsMeetOnOneChannel) {
    ScoreBoard board;
    EventManager::Get<GameEvent::OnAddScore>().Subscribe(&board, &ScoreBoard::OnAddScore);

    EventManager::GetEvent<std::string, int>(GameEvent::OnAddScore).Invoke("Match", 30);
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Combo", 12);

    // Removal goes through the other kind of lookup than the subscription did. The total is 30 +
    // 12 = 42, and the 1000 raised afterwards must not be added.
    EventManager::GetEvent<std::string, int>(GameEvent::OnAddScore)
        .Unsubscribe(&board, &ScoreBoard::OnAddScore);
    EventManager::Get<GameEvent::OnAddScore>().Invoke("Ignored", 1000);

    EXPECT_EQ(board.total, 42);
    EXPECT_EQ(board.lastCategory, "Combo");
}

struct QuestTracker {
    std::tuple<QuestType, QuestData, int> last{};
    // The event has a single tuple argument, so the handler takes the tuple itself and not three
    // separate values.
    void OnTrackQuest(std::tuple<QuestType, QuestData, int> progress) { last = progress; }
};

TEST(EventManagerTest, TuplePayloadArrivesWhole) {
    QuestTracker tracker;
    auto& channel = EventManager::Get<GameEvent::TrackQuest>();
    channel.Subscribe(&tracker, &QuestTracker::OnTrackQuest);
    EventManager::Get<GameEvent::TrackQuest>().Invoke(
        {QuestType::DESTROY_ITEM_NB, QuestData::SOLITAIRE_FONDATION, 1});
    // A fresh lookup finds the channel that was subscribed through the reference above, as the
    // shape is the same.
    EventManager::Get<GameEvent::TrackQuest>().Unsubscribe(&tracker, &QuestTracker::OnTrackQuest);

    EXPECT_EQ(tracker.last,
              std::make_tuple(QuestType::DESTROY_ITEM_NB, QuestData::SOLITAIRE_FONDATION, 1));
}

struct ScoreDisplay {
    // Starts at a value that neither raise in the test would leave behind, so -1 proves that the
    // handler did not run.
    int shown = -1;
    void OnScoreUpdated(int score) { shown = score; }
};

TEST(EventManagerTest, AskingWithAnotherShapeDropsTheCatalogueSubscribers) {
    // Log output to stderr is off while the two shapes clash and comes back on before the
    // expectations.
    Engine::Log::SetStderrEnabled(false);
    ScoreDisplay display;
    EventManager::Get<GameEvent::OnScoreUpdated>().Subscribe(&display,
                                                             &ScoreDisplay::OnScoreUpdated);

    // The int channel gives way to a float one here and its subscriber goes with it. The next
    // lookup with the catalogue shape starts empty, so 300 reaches nobody and there is nothing to
    // unsubscribe.
    EventManager::GetEvent<float>(GameEvent::OnScoreUpdated).Invoke(1.5f);
    EventManager::Get<GameEvent::OnScoreUpdated>().Invoke(300);
    Engine::Log::SetStderrEnabled(true);

    EXPECT_EQ(display.shown, -1);
    EXPECT_EQ(EventManager::Get<GameEvent::OnScoreUpdated>().SubscriberCount(), 0u);
}

// The usage every component follows: look the channel up at each use and
// subscribe a fresh handler on enable, unsubscribe one on disable.
struct InputReader {
    bool accepting = true;
    int toggles = 0;

    void OnEnable() {
        EventManager::Get<GameEvent::ToggleInputs>().Subscribe(this, &InputReader::ToggleInputs);
        EventManager::Get<GameEvent::OnEndGame>().Subscribe(this, &InputReader::OnEndGame);
    }
    // Must mirror OnEnable() with the same object and methods; a pair left out would stay
    // subscribed after the component is disabled or gone.
    void OnDisable() {
        EventManager::Get<GameEvent::ToggleInputs>().Unsubscribe(this, &InputReader::ToggleInputs);
        EventManager::Get<GameEvent::OnEndGame>().Unsubscribe(this, &InputReader::OnEndGame);
    }
    void ToggleInputs(bool accept) {
        accepting = accept;
        // Counting shows what the flag cannot: a handler subscribed twice would leave the same
        // flag but a count of 2.
        ++toggles;
    }
    void OnEndGame() { accepting = false; }
};

TEST(EventManagerTest, ComponentReenabledReceivesEachRaiseOnce) {
    InputReader reader;
    reader.OnEnable();
    reader.OnDisable();
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(false);
    EXPECT_EQ(reader.toggles, 0) << "a disabled component hears nothing";

    reader.OnEnable();
    EventManager::Get<GameEvent::ToggleInputs>().Invoke(true);
    EXPECT_EQ(reader.toggles, 1);
    EXPECT_TRUE(reader.accepting);
    EventManager::Get<GameEvent::OnEndGame>().Invoke();
    EXPECT_FALSE(reader.accepting);

    reader.OnDisable();
    // Zero subscribers shows that the second enable and disable cycle left nothing behind on
    // either channel.
    EXPECT_EQ(EventManager::Get<GameEvent::ToggleInputs>().SubscriberCount(), 0u);
    EXPECT_EQ(EventManager::Get<GameEvent::OnEndGame>().SubscriberCount(), 0u);
}

// Object payloads travel as pointers to types defined elsewhere; null is "none".
TEST(EventManagerTest, ObjectPayloadsArePointers) {
    // These are checked at compile time, so a changed payload type stops the build. The bubble
    // event carries one tuple of two pointers, while the music event has two separate arguments.
    static_assert(
        std::is_same_v<GameEventChannel<GameEvent::OnStartTutorial>, Engine::Event<GameSO*>>);
    static_assert(std::is_same_v<GameEventChannel<GameEvent::OnBubbleLaunchedStopped>,
                                 Engine::Event<std::tuple<Bubble::Bubble*, Bubble::Bubble*>>>);
    static_assert(std::is_same_v<GameEventChannel<GameEvent::OnMusicPlayRequested>,
                                 Engine::Event<AudioCueSO*, AudioConfiguration*>>);
    struct Tutorial {
        bool menuTutorial = false;
        // The flag starts false and turns true only if the handler runs and gets null, so one
        // expectation covers both.
        void OnStartTutorial(GameSO* game) { menuTutorial = game == nullptr; }
    } tutorial;
    EventManager::Get<GameEvent::OnStartTutorial>().Subscribe(&tutorial,
                                                              &Tutorial::OnStartTutorial);
    EventManager::Get<GameEvent::OnStartTutorial>().Invoke(nullptr);
    EventManager::Get<GameEvent::OnStartTutorial>().Unsubscribe(&tutorial,
                                                                &Tutorial::OnStartTutorial);
    EXPECT_TRUE(tutorial.menuTutorial);
}

}  // namespace
}  // namespace Velmora

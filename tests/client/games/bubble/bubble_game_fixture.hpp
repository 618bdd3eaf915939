/*
 * Runs the real bubble scene under test control: the fixture builds engine and scene, listens to
 * the score and end events, and steps frames on a virtual clock. A test normally calls Start, then
 * OpenInput if it needs to shoot, then SetBoard to replace the generated bubbles with known ones.
 * Land skips the flight of a shot and goes straight to the landing event. Scores gather in the
 * fixture for the whole test and are not reset by SetBoard.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/utils/pool_object.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_scene.hpp"
#include "client/games/bubble/bubble_utils.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "client/games/bubble/color_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log/log.hpp"
#include "engine/random/random_generator.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tween_phase.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Bubble::Testing {

// The bubble scene on the virtual clock, with every score sent recorded.
class BubbleGameFixture {
  public:
    BubbleGameFixture() {
        // Setting BUBBLE_LOG to anything, even an empty value, shows the log on stderr.
        Engine::Log::SetStderrEnabled(getenv("BUBBLE_LOG") != nullptr);
        Engine::InputSystem::Main().Reset();
        engine = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine);
        // As the client does: tweens run in their phase and die with what they animate.
        Engine::InstallTweenPhase(*engine);
        // Subscribed before the scene is built, so no score or end event from it can be missed.
        EventManager::Get<GameEvent::OnAddScore>().Subscribe(this, &BubbleGameFixture::OnScore);
        EventManager::Get<GameEvent::OnEndGame>().Subscribe(this, &BubbleGameFixture::OnEnd);
        scene = BuildBubbleScene();
    }
    // The event objects outlive the fixture, so its handlers must be removed or a later event
    // would call into a dead object. The scene is then destroyed and flushed by hand, as no
    // further frame will run to do it, and the engine goes last.
    ~BubbleGameFixture() {
        EventManager::Get<GameEvent::OnAddScore>().Unsubscribe(this, &BubbleGameFixture::OnScore);
        EventManager::Get<GameEvent::OnEndGame>().Unsubscribe(this, &BubbleGameFixture::OnEnd);
        Engine::World::Destroy(*scene.root);
        Engine::World::FlushDestroys();
        Engine::TweenManager::Main().KillAll();
        engine.reset();
    }

    void OnScore(const std::string& key, int points) {
        scores.push_back({key, points});
        total += points;
    }
    void OnEnd() { ++endGames; }

    // Seeds the generator and starts the match as the match runtime does.
    void Start(std::int32_t seed) {
        // Seeding comes before the start event, so whatever the match draws from the shared
        // generator repeats for the same seed.
        Engine::SharedRandom::Seed(seed);
        EventManager::Get<GameEvent::OnStartGame>().Invoke(&game);
        RunSeconds(1.0);
    }
    void OpenInput() { EventManager::Get<GameEvent::OnStartTimer>().Invoke(&game); }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    // Counts 60 frames to the second and rounds to the nearest frame: 0.5 s gives 30 frames, 0.08
    // s gives 5.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    BubbleManager& Manager() { return *scene.manager; }

    // Replaces the board by rows of symbols (B N P W * = @, '.' empty).
    void SetBoard(const std::vector<std::string>& rows);
    // Counts only entries where both key and points match; the same key with other points is left
    // out.
    int CountScores(const std::string& key, int points) const {
        int n = 0;
        for (const auto& [k, p] : scores) n += (k == key && p == points) ? 1 : 0;
        return n;
    }

    std::unique_ptr<Engine::Engine> engine;
    BubbleScene scene;
    // Its address is passed with the start events, so it is kept here for as long as the scene.
    GameSO game;
    std::vector<std::pair<std::string, int>> scores;
    int total = 0;
    int endGames = 0;
};

inline void BubbleGameFixture::SetBoard(const std::vector<std::string>& rows) {
    BubbleManager& manager = Manager();
    for (auto& row : manager.AllBubbles) {
        for (Bubble* b : row) {
            if (b) b->Release();
        }
    }
    // Cleared after the releases, so that cells the rows don't mention end up empty and no pointer
    // to a released bubble stays in the grid.
    for (auto& row : manager.AllBubbles) std::fill(row.begin(), row.end(), nullptr);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        int x = 0;
        for (char c : rows[static_cast<std::size_t>(y)]) {
            // Spaces only serve the drawing and take no column; '.' falls to the default case,
            // leaves the name empty and still advances x.
            if (c == ' ') continue;
            std::string name;
            switch (c) {
                case 'B':
                    name = "Bubble0";
                    break;
                case 'N':
                    name = "Bubble1";
                    break;
                case 'P':
                    name = "Bubble2";
                    break;
                case 'W':
                    name = "Bubble3";
                    break;
                case '*':
                    name = "BombBubble";
                    break;
                case '=':
                    name = "DirectionBubble";
                    break;
                case '@':
                    name = "ColorChangeBubble";
                    break;
                default:
                    break;
            }
            if (!name.empty()) {
                // Looks the pool up by name, so the scene must have registered a pool for each of
                // these templates.
                Engine::GameObject* object = PoolObject::GetObject(name);
                object->GetComponent<Bubble>()->InitiateBubble({x, y});
            }
            ++x;
        }
    }
    // Runs once the whole board is in place, because a bubble's neighbours may come from rows
    // placed after it.
    manager.FillNeighbours();
    if (ColorManager::Instance()) ColorManager::Instance()->CorrectColors();
}

}  // namespace Velmora::Bubble::Testing

namespace Velmora::Bubble::Testing {

// Lands a bubble of the template in the cell as a shot does, and lets it resolve.
inline Bubble* Land(BubbleGameFixture& f, const std::string& templateName, GridPosition cell,
                    double seconds = 3.0) {
    Engine::GameObject* object = PoolObject::GetObject(templateName);
    Bubble* bubble = object->GetComponent<Bubble>();
    bubble->InitiateBubble(cell);
    // Raises the landing event directly, with no second bubble in the pair, so the landing logic
    // runs without a launch or a path.
    EventManager::Get<GameEvent::OnBubbleLaunchedStopped>().Invoke(
        std::tuple<Bubble*, Bubble*>{bubble, nullptr});
    // The default of 3 s is 180 frames, time for pops and falls to play out before the caller
    // checks the result. The returned bubble may be back in its pool by then.
    f.RunSeconds(seconds);
    return bubble;
}

}  // namespace Velmora::Bubble::Testing

// Bubble hot paths: the hanging and match searches on a full board, the aim cast along
// the path with the most bounces the real scene allows over a full board, and one
// decision of the auto-play bot.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/core/utils/pool_object.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_bot.hpp"
#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_scene.hpp"
#include "client/games/bubble/model/board_model.hpp"
#include "client/games/bubble/raycast_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

using namespace Velmora::Bubble;
namespace Engine = Velmora::Engine;

// Every cell of `rows` rows filled; one colour makes the whole board one group, four
// cycled colours make groups of one.
BoardModel FullBoard(int rows, bool oneColour, bool topRowEmpty = false) {
    BoardModel board(GridGeometry{}, rows);
    for (int y = 0; y < rows; ++y) {
        if (topRowEmpty && y == 0) continue;
        for (int x = 0; x < board.Geometry().GetMaxRowWidth(y); ++x) {
            const int colour = oneColour ? 0 : (x + 2 * y) % 4;
            board.Set({x, y}, BubbleCell{BubbleKind::Color, colour});
        }
    }
    return board;
}

// Every bubble joined to the top row: the walk visits the whole board and finds none.
void BM_HangingCellsFullBoard(benchmark::State& state) {
    const BoardModel board = FullBoard(static_cast<int>(state.range(0)), false);
    for (auto _ : state) benchmark::DoNotOptimize(board.HangingCells());
    state.counters["cells"] = board.OccupiedCount();
    state.counters["hanging"] = static_cast<double>(board.HangingCells().size());
}
BENCHMARK(BM_HangingCellsFullBoard)->Arg(13)->Arg(26)->Unit(benchmark::kMicrosecond);

// The top row popped from under a full board: every other bubble hangs.
void BM_HangingCellsAllHanging(benchmark::State& state) {
    const BoardModel board = FullBoard(static_cast<int>(state.range(0)), false, true);
    for (auto _ : state) benchmark::DoNotOptimize(board.HangingCells());
    state.counters["cells"] = board.OccupiedCount();
    state.counters["hanging"] = static_cast<double>(board.HangingCells().size());
}
BENCHMARK(BM_HangingCellsAllHanging)->Arg(13)->Arg(26)->Unit(benchmark::kMicrosecond);

// One colour everywhere: the group is the whole board.
void BM_MatchGroupSingleColourBoard(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const BoardModel board = FullBoard(rows, true);
    const GridPosition landing{0, rows - 1};
    for (auto _ : state) benchmark::DoNotOptimize(board.MatchGroup(landing, 0));
    state.counters["cells"] = board.OccupiedCount();
    state.counters["group"] = static_cast<double>(board.MatchGroup(landing, 0).size());
}
BENCHMARK(BM_MatchGroupSingleColourBoard)->Arg(13)->Arg(26)->Unit(benchmark::kMicrosecond);

// Four cycled colours: the common case, a landing that matches nothing.
void BM_MatchGroupNoMatch(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const BoardModel board = FullBoard(rows, false);
    const GridPosition landing{0, rows - 1};
    for (auto _ : state) benchmark::DoNotOptimize(board.MatchGroup(landing, 0));
    state.counters["cells"] = board.OccupiedCount();
}
BENCHMARK(BM_MatchGroupNoMatch)->Arg(13)->Unit(benchmark::kMicrosecond);

// The bubble scene with its walls, ceiling and cannon, every row above the death zone
// filled, on the virtual clock.
class FullBoardScene {
  public:
    FullBoardScene() {
        Engine::Log::SetStderrEnabled(false);
        Engine::InputSystem::Main().Reset();
        engine_ = std::make_unique<Engine::Engine>(std::make_unique<Engine::VirtualClock>());
        Engine::UiSystem::Main().Install(*engine_);
        scene_ = BuildBubbleScene();
        Engine::SharedRandom::Seed(5);
        Velmora::EventManager::Get<Velmora::GameEvent::OnStartGame>().Invoke(&game_);
        for (int i = 0; i < 60; ++i) engine_->RunFrame();
        Fill();
    }
    ~FullBoardScene() {
        Engine::World::Destroy(*scene_.root);
        Engine::World::FlushDestroys();
        engine_.reset();
    }

    Engine::Vector2 Origin() const { return scene_.manager->Cannon()->Center(); }
    const Engine::GameObject* Held() const {
        const Bubble* held = scene_.manager->Cannon()->ChargedBubble();
        return held ? &held->GetGameObject() : nullptr;
    }
    int OccupiedCount() const { return scene_.manager->OccupiedCount(); }

  private:
    void Fill() {
        BubbleManager& manager = *scene_.manager;
        for (auto& row : manager.AllBubbles)
            for (Bubble* bubble : row)
                if (bubble) bubble->Release();
        for (auto& row : manager.AllBubbles) std::fill(row.begin(), row.end(), nullptr);
        for (int y = 0; y < kDeathZoneRow; ++y) {
            for (int x = 0; x < manager.GetMaxRowWidth(y); ++x) {
                const std::string name = "Bubble" + std::to_string((x + 2 * y) % 4);
                Engine::GameObject* object = Velmora::PoolObject::GetObject(name);
                object->GetComponent<Bubble>()->InitiateBubble({x, y});
            }
        }
        manager.FillNeighbours();
    }

    std::unique_ptr<Engine::Engine> engine_;
    BubbleScene scene_;
    Velmora::GameSO game_;
};

FullBoardScene& Scene() {
    static FullBoardScene scene;
    return scene;
}

// The aim, to the right of straight up, whose path has the most hits: shallow enough
// to zig-zag between the walls below the board up to the bounce limit.
Engine::Vector2 MostBouncingAim(std::size_t& hits) {
    FullBoardScene& scene = Scene();
    Engine::Vector2 best{0, 1};
    hits = 0;
    for (int tenth = 5; tenth < 900; ++tenth) {
        const float angle = static_cast<float>(tenth) * 0.1f * 3.14159265f / 180.0f;
        const Engine::Vector2 aim{std::cos(angle), std::sin(angle)};
        const RaycastData data = RaycastManager::RaycastHit2D(scene.Origin(), aim, scene.Held());
        if (data.hits.size() > hits) {
            hits = data.hits.size();
            best = aim;
        }
    }
    return best;
}

void BM_AimCastMostBounces(benchmark::State& state) {
    FullBoardScene& scene = Scene();
    std::size_t hits = 0;
    const Engine::Vector2 aim = MostBouncingAim(hits);
    for (auto _ : state)
        benchmark::DoNotOptimize(RaycastManager::RaycastHit2D(scene.Origin(), aim, scene.Held()));
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["bubbles"] = scene.OccupiedCount();
    state.counters["aim_deg"] = std::atan2(aim.y, aim.x) * 180.0 / 3.14159265;
}
BENCHMARK(BM_AimCastMostBounces)->Unit(benchmark::kMicrosecond);

// Straight up into the full board: one cast, the landing search next to the bubble hit.
void BM_AimCastStraightUp(benchmark::State& state) {
    FullBoardScene& scene = Scene();
    const Engine::Vector2 aim{0, 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(RaycastManager::RaycastHit2D(scene.Origin(), aim, scene.Held()));
    state.counters["hits"] = static_cast<double>(
        RaycastManager::RaycastHit2D(scene.Origin(), aim, scene.Held()).hits.size());
    state.counters["bubbles"] = scene.OccupiedCount();
}
BENCHMARK(BM_AimCastStraightUp)->Unit(benchmark::kMicrosecond);

// One decision of the auto-play bot over the full board: the sweep of aim angles with a
// cast each, every landing valued for the cannon's colour and for the next holder's.
void BM_BotChooseShot(benchmark::State& state) {
    Scene();
    BubbleBot* bot = BubbleBot::AttachToRunningGame();
    if (!bot) throw std::runtime_error("no bubble game to attach the bot to");
    for (auto _ : state) benchmark::DoNotOptimize(bot->ChooseShot());
    state.counters["bubbles"] = Scene().OccupiedCount();
}
BENCHMARK(BM_BotChooseShot)->Unit(benchmark::kMillisecond);

}  // namespace

// Match-3 hot paths: match detection on the largest possible group, the frames of a
// whole-board clear, and the bot's move search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "client/games/match3/model/match3_board.hpp"
#include "client/games/match3/model/match3_bot.hpp"
#include "client/games/match3/model/match3_content.hpp"
#include "engine/log/log.hpp"
#include "engine/random/shared_random.hpp"

namespace {

using namespace Velmora::Match3;

// Loaded on the first call and kept for the life of the process, so pointers and references into
// it stay valid across benchmarks. A failed load throws, and the static stays unset, so the next
// call tries again.
const Match3Content& Content() {
    static std::unique_ptr<Match3Content> content = [] {
        Velmora::Engine::Log::SetStderrEnabled(false);
        std::string error;
        auto loaded = Match3Content::Load(error);
        if (!loaded) throw std::runtime_error(error);
        return loaded;
    }();
    return *content;
}

// Size is the number of placers, and the first board wins a tie. Needs at least one board, since
// front() is read before the loop.
const BoardSettingsSO& LargestBoard() {
    const Match3Content& content = Content();
    const BoardSettingsSO* largest = &content.Boards.front();
    for (const BoardSettingsSO& board : content.Boards) {
        if (board._board.Placers.size() > largest->_board.Placers.size()) largest = &board;
    }
    return *largest;
}

// A full width x height board of one colour, with every shipped bonus shape available.
BoardSettingsSO SingleColourBoard(int width, int height) {
    const Match3Content& content = Content();
    // A copy, so the shipped board stays as it is. Settings not replaced below carry over from the
    // largest board.
    BoardSettingsSO board = LargestBoard();
    board._board.Placers.clear();
    board._board.Spawners.clear();
    const GemTemplate* colour = board._gemsAvailable.front();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) board._board.Placers.push_back({{x, y}, colour});
    }
    board._bonusAvailable.clear();
    // Taken by reference because the pointers stored must refer to the shared content, not to a
    // loop copy.
    for (const GemTemplate& gem : content.Templates) {
        if (!gem.Shapes.empty()) board._bonusAvailable.push_back(&gem);
    }
    return board;
}

void BM_CheckForMatchSingleColourGroup(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    // Declared before the model, which is given its address, so it is destroyed after it.
    const BoardSettingsSO board = SingleColourBoard(side, side);
    Match3Board model(Content().Settings, Content().Scoring);
    model.Initialize(&board);
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.CheckForMatch({0, 0}, false));
    }
    // Worked out after the timed loop. A side of 10 fills 100 cells, so the counter should read
    // 100 when the whole board is one group.
    state.counters["group"] = static_cast<double>(model.FindMatch({0, 0}).group.size());
}
BENCHMARK(BM_CheckForMatchSingleColourGroup)
    ->Arg(5)
    ->Arg(8)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// A colour + colour swap on the largest shipped board: the whole board is cleared and
// refilled. Reports the frames to quiescence and the slowest frame.
void BM_ColourColourSwapToQuiescence(benchmark::State& state) {
    const Match3Content& content = Content();
    const GemTemplate* colourBonus = content.FindTemplate("ColorBonus");
    double frames = 0;
    double worstMicros = 0;
    for (auto _ : state) {
        // Building the board and placing the two bonuses is left out of the benchmark's time; only
        // the updates are counted.
        state.PauseTiming();
        // Seeded again in each iteration, so every run starts from the same random sequence.
        Velmora::Engine::SharedRandom::Seed(17);
        Match3Board board(content.Settings, content.Scoring);
        board.Initialize(&LargestBoard());
        const Cell a = board.CellOrder()[0];
        // The swap needs two neighbours, so the first cell in the order must have a cell to its
        // right.
        const Cell b = a + Directions::Right;
        board.GenerateGem(a, colourBonus);
        board.GenerateGem(b, colourBonus);
        board.FindCell(a)->Locked = true;
        board.FindCell(b)->Locked = true;
        board.ProcessSwap(a, b);
        state.ResumeTiming();
        int count = 0;
        double worst = 0;
        // Updates at least once before asking for quiescence, so the count is never zero. The cap
        // ends the loop if the board does not settle.
        do {
            const auto start = std::chrono::steady_clock::now();
            // A fixed step, so the frame count does not depend on the machine's speed: 120 frames
            // are two seconds of board time.
            board.Update(1.0f / 60.0f);
            const auto end = std::chrono::steady_clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::micro>(end - start).count());
            ++count;
        } while (!board.IsQuiescent() && count < 100000);
        // Holds the last iteration's count, while worstMicros keeps the slowest frame of all
        // iterations. One slow frame caused by the system therefore shows in the latter.
        frames = count;
        worstMicros = std::max(worstMicros, worst);
    }
    state.counters["frames"] = frames;
    state.counters["worst_frame_us"] = worstMicros;
}
BENCHMARK(BM_ColourColourSwapToQuiescence)->Unit(benchmark::kMillisecond);

// The bot's search on a settled board of the largest shipped shape.
void BM_BotChooseMove(benchmark::State& state) {
    Velmora::Engine::SharedRandom::Seed(3);
    Match3Board board(Content().Settings, Content().Scoring);
    board.Initialize(&LargestBoard());
    // The board is never updated between calls, so each search starts from the same position.
    for (auto _ : state) benchmark::DoNotOptimize(Match3Bot::ChooseMove(board));
}
BENCHMARK(BM_BotChooseMove)->Unit(benchmark::kMicrosecond);

}  // namespace

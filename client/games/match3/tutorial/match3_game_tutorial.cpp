/*
 * Connects the steps of a tutorial script to the running match-3 board. The constructor binds
 * function names to methods; a step's text arguments are parsed into cells and passed to the
 * board, the input reader, the highlight or the hand. The manager and the reader are looked up
 * again on each call, and a step that needs a missing one does nothing. Whatever is shown over a
 * cell gets its position from CellOnScreen, and so follows the board camera.
 */
#include "client/games/match3/tutorial/match3_game_tutorial.hpp"

#include <algorithm>

#include "client/games/match3/camera_manager.hpp"
#include "client/games/match3/input_reader.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/tutorials/engine/tutorial_hand.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Match3 {

Match3GameTutorial::Match3GameTutorial() {
    // These names are the link to the lesson content, so renaming one cuts off the steps that use
    // it. The handlers capture this and must not be called after the tutorial is gone.
    RegisterStepFunction("InitializeBoard",
                         [this](const std::vector<std::string>&) { InitializeBoard(); });
    RegisterStepFunction("ActivateInputs", [this](const std::vector<std::string>& args) {
        ActivateInputs(ParseCells(args));
    });
    RegisterStepFunction("ToggleTap", [this](const std::vector<std::string>& args) {
        // Only the exact word "true" turns taps on; no argument or any other spelling turns them
        // off.
        if (InputReader* reader = Reader()) reader->ToggleTap(!args.empty() && args[0] == "true");
    });
    RegisterStepFunction("GenerateGem",
                         [this](const std::vector<std::string>& args) { GenerateGem(args); });
    RegisterStepFunction("HighlightCells", [this](const std::vector<std::string>& args) {
        HighlightCells(ParseCells(args));
    });
    RegisterStepFunction("DisplaySwipeHand", [this](const std::vector<std::string>& args) {
        DisplaySwipeHand(ParseCells(args));
    });
    RegisterStepFunction("DisplayTapHand", [this](const std::vector<std::string>& args) {
        DisplayTapHand(ParseCells(args));
    });
}

Match3Manager* Match3GameTutorial::Manager() const {
    return Match3Manager::Instance();
}

// The search starts at the manager's parent, so the reader may sit on a sibling of the manager. A
// missing link on the way gives null.
InputReader* Match3GameTutorial::Reader() const {
    Match3Manager* manager = Manager();
    Engine::GameObject* root = manager ? manager->GetGameObject().Parent() : nullptr;
    return root ? root->GetComponentInChildren<InputReader>() : nullptr;
}

std::vector<Cell> Match3GameTutorial::ParseCells(const std::vector<std::string>& args) {
    std::vector<Cell> cells;
    for (const std::string& arg : args) {
        // Text that is not a point is skipped, so the result can be shorter than args and its
        // positions can shift. Callers therefore test the size of the result. The casts cut
        // fractions towards zero.
        if (const auto point = ParsePoint(arg))
            cells.push_back({static_cast<int>(point->x), static_cast<int>(point->y)});
    }
    return cells;
}

std::optional<Engine::Vector2> Match3GameTutorial::CellOnScreen(Cell cell) const {
    Match3Manager* manager = Manager();
    if (!manager || !manager->Camera()) return std::nullopt;
    const Engine::Vector2 centre = cell.Centre();
    const Engine::Vector3 screen =
        manager->Camera()->BoardCamera().WorldToScreen({centre.x, centre.y, 0.0f});
    return Engine::Vector2{screen.x, screen.y};
}

void Match3GameTutorial::InitializeBoard() {
    Match3Manager* manager = Manager();
    if (!manager || !manager->Content()) return;
    std::string error;
    const BoardSettingsSO* board = manager->Content()->LoadExtraBoard(kBoard, error);
    // A failed load is only logged here; InitializeTutorial still runs and receives a null board.
    if (!board) Engine::Log::Error("Match-3 tutorial board not loaded: " + error);
    manager->InitializeTutorial(board);
}

void Match3GameTutorial::ActivateInputs(const std::vector<Cell>& cells) {
    InputReader* reader = Reader();
    if (!reader) return;
    // Taps are switched off with each new set of cells, so a step that wants them calls ToggleTap
    // after ActivateInputs.
    reader->ToggleTap(false);
    reader->TutorialActivateInputs(cells);
}

void Match3GameTutorial::GenerateGem(const std::vector<std::string>& args) {
    Match3Manager* manager = Manager();
    // The cell is the first argument that parses as a point, while the template name is taken from
    // args[1], so the cell is written first and the name second.
    const std::vector<Cell> cells = ParseCells(args);
    if (!manager || cells.empty() || args.size() < 2 || !manager->Content()) return;
    const GemTemplate* gem = manager->Content()->FindTemplate(args[1]);
    if (!gem) {
        Engine::Log::Error("Match-3 tutorial: no gem template " + args[1]);
        return;
    }
    manager->Board().GenerateGem(cells.front(), gem);
}

void Match3GameTutorial::HighlightCells(const std::vector<Cell>& cells) {
    const Engine::RectTransform* highlight = GetOverlay()._moveableHighlight;
    Engine::GameObject* parent = highlight ? highlight->GetGameObject().Parent() : nullptr;
    const auto* canvas = parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
    if (cells.empty() || !canvas) return;
    Cell low = cells.front();
    Cell high = cells.front();
    for (Cell cell : cells) {
        low = {std::min(low.x, cell.x), std::min(low.y, cell.y)};
        high = {std::max(high.x, cell.x), std::max(high.y, cell.y)};
    }
    const auto lowScreen = CellOnScreen(low);
    const auto highScreen = CellOnScreen(high);
    // The diagonal neighbour of the lowest cell shows how large one cell is on the canvas at the
    // camera's current zoom.
    const auto nextScreen = CellOnScreen(low + Cell{1, 1});
    if (!lowScreen || !highScreen || !nextScreen) return;
    const Engine::UiSystem& ui = Engine::UiSystem::Main();
    const Engine::Vector2 a = ui.ScreenToCanvas(*canvas, *lowScreen);
    const Engine::Vector2 b = ui.ScreenToCanvas(*canvas, *highScreen);
    const Engine::Vector2 one = ui.ScreenToCanvas(*canvas, *nextScreen) - a;
    // The distance between the outer centres leaves out half a cell at both ends, so one cell is
    // added back. With cells 100 canvas units apart, x from 2 to 4 gives 200 + 100 + 15 = 315. The
    // absolute values keep the size positive whichever way the canvas axes run.
    const float width = std::abs(b.x - a.x) + std::abs(one.x) + kHighlightMargin;
    const float height = std::abs(b.y - a.y) + std::abs(one.y) + kHighlightMargin;
    UpdateHighlight((a + b) * 0.5f, width, height);
}

void Match3GameTutorial::DisplaySwipeHand(const std::vector<Cell>& cells) {
    TutorialHand* hand = Hand();
    // The first two cells are the start and the end of the swipe; further ones are ignored.
    if (!hand || cells.size() < 2) return;
    const auto from = CellOnScreen(cells[0]);
    const auto to = CellOnScreen(cells[1]);
    if (from && to) hand->PlaySwipe(*from, *to);
}

void Match3GameTutorial::DisplayTapHand(const std::vector<Cell>& cells) {
    TutorialHand* hand = Hand();
    if (!hand || cells.empty()) return;
    if (const auto at = CellOnScreen(cells[0])) hand->PlayTap(*at);
}

void Match3GameTutorial::RestoreGame() {
    // The reader stays off until the real match's clock opens it.
    if (InputReader* reader = Reader()) {
        reader->DesactivateInputs();
        reader->ResetInputs();
    }
    // This runs even when no reader is found, so the frame does not stay over the board.
    HideMoveableHighlight();
}

}  // namespace Velmora::Match3

/*
 * Registers three step functions by name and does the two kinds of pointing they ask for: framing
 * a sample entry after a delay, and moving the bubble to the centre of a pivot. A missing entry
 * abandons the tutorial, while a missing pivot leaves the bubble where it is.
 */
#include "client/tutorials/onboarding/app_tutorial.hpp"

#include "engine/core/game_object.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora {

AppTutorial::AppTutorial() {
    RegisterStepFunction("HighlightPracticeGame",
                         [this](const std::vector<std::string>&) { HighlightPracticeGame(); });
    RegisterStepFunction("HighlightCashGame",
                         [this](const std::vector<std::string>&) { HighlightCashGame(); });
    RegisterStepFunction("MoveDialogueGameStep",
                         [this](const std::vector<std::string>&) { MoveDialogueGameStep(); });
}

void AppTutorial::HighlightEntry(std::size_t index) {
    StartCoroutine(HighlightEntryRoutine(index));
}

Engine::Task<> AppTutorial::HighlightEntryRoutine(std::size_t index) {
    // The sample entries were switched on by this step and grow from nothing over 0.2 s: only
    // once grown are they where the frame must go.
    co_await Engine::RealSeconds(kEntriesGrowSeconds);
    // The tutorial may have been stopped during the wait.
    if (!IsRunning()) co_return;
    // The count must exceed the index: the cash entry, at index 1, needs two children.
    if (!_tournamentContainer || _tournamentContainer->ChildCount() <= index) {
        AbandonTutorial();
        co_return;
    }
    auto* rect = _tournamentContainer->Child(index).GetComponent<Engine::RectTransform>();
    if (!rect) {
        AbandonTutorial();
        co_return;
    }
    // The frame adds 35 units in all to each dimension: an entry of 900 by 220 gets a frame of 935
    // by 255, which is 17.5 units of margin per side.
    FrameElement(*rect, 0.0f, rect->Width() + kHighlightOffset, rect->Height() + kHighlightOffset,
                 kBubbleBelow);
}

void AppTutorial::MoveDialogueGameStep() {
    if (!_gamePivot) return;
    Engine::Vector2 corners[4];
    _gamePivot->CanvasCorners(corners);
    MoveDialogueBubble(
        {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
}

bool AppTutorial::IsShowingStep() const {
    return GetGameObject().ActiveInHierarchy() && IsRunning() && CurrentStep() != nullptr;
}

}  // namespace Velmora

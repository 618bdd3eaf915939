#include "client/tutorials/onboarding/app_tutorial.hpp"

#include "engine/core/game_object.hpp"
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
    if (!_tournamentContainer || _tournamentContainer->ChildCount() <= index) {
        AbandonTutorial();
        return;
    }
    auto* rect = _tournamentContainer->Child(index).GetComponent<Engine::RectTransform>();
    if (!rect) {
        AbandonTutorial();
        return;
    }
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

#pragma once

#include "client/tutorials/onboarding/onboarding_tutorial.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// The first menu tutorial: it shows a practice and a cash tournament entry, then points at the
// game list. Picking a game ends it (the first-run road stops it as completed).
class AppTutorial : public OnboardingTutorial {
  public:
    AppTutorial();

    static constexpr float kHighlightOffset = 35.0f;
    static constexpr float kBubbleBelow = 250.0f;

    // The parent whose first two children are the sample practice and cash entries.
    void SetTournamentContainer(Engine::GameObject* container) { _tournamentContainer = container; }
    // Where the bubble goes while the game list is shown.
    void SetGamePivot(Engine::RectTransform* pivot) { _gamePivot = pivot; }

    void HighlightPracticeGame() { HighlightEntry(0); }
    void HighlightCashGame() { HighlightEntry(1); }
    void MoveDialogueGameStep();

    // Running and showing a step: what the first-run road checks before it stops the tutorial.
    bool IsShowingStep() const;

  private:
    static constexpr double kEntriesGrowSeconds = 0.25;
    void HighlightEntry(std::size_t index);
    Engine::Task<> HighlightEntryRoutine(std::size_t index);

    Engine::GameObject* _tournamentContainer = nullptr;
    Engine::RectTransform* _gamePivot = nullptr;
};

}  // namespace Velmora

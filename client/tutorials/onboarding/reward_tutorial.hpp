#pragma once

#include "client/tutorials/onboarding/onboarding_tutorial.hpp"

namespace Velmora {

class ResultsContainerUI;
class ResultsScreen;
namespace Engine {
class OpacityGroup;
}

// Leads a new player to the first finished match whose reward waits in the results list: its
// collect button opens the leaderboard, which redeems it.
class RewardTutorial : public OnboardingTutorial {
  public:
    static constexpr float kFrameUp = 5.0f;
    static constexpr float kFrameWidth = 980.0f;
    static constexpr float kFrameHeight = 250.0f;
    static constexpr float kBubbleBelow = 260.0f;
    // How long the list may stay empty before the tutorial gives up.
    static constexpr double kRowsWaitSeconds = 10.0;

    RewardTutorial();

    void SetResults(ResultsScreen* results, Engine::OpacityGroup* resultsCG);
    void SetupCheckForCollect();

    // The framed row, found again by its match after a rebuild; null when it is gone.
    ResultsContainerUI* DisplayedRow() const;
    int DisplayedMatchId() const { return matchId_; }

  protected:
    void RestoreTargets() override;

  private:
    Engine::Task<> CheckForCollect();
    ResultsContainerUI* FirstCollectableRow() const;
    void SetListInteractable(bool interactable);

    ResultsScreen* _resultsScreen = nullptr;
    Engine::OpacityGroup* _resultsCG = nullptr;
    int matchId_ = 0;
};

}  // namespace Velmora

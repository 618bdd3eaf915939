#pragma once

#include "client/tutorials/onboarding/onboarding_tutorial.hpp"

namespace Velmora {

class TournamentContainerUI;
class TournamentSelectionScreen;
namespace Engine {
class Button;
class OpacityGroup;
class ScrollView;
}  // namespace Engine

// Leads the player to one tournament card of the list and its play button: the card is
// scrolled into view and the cards above it are inert. Subclasses say which card.
class TournamentCardTutorial : public OnboardingTutorial {
  public:
    static constexpr float kFrameUp = 5.0f;
    static constexpr float kFrameWidth = 990.0f;
    static constexpr float kFrameHeight = 310.0f;
    static constexpr float kBubbleBelow = 260.0f;
    static constexpr double kCardsWaitSeconds = 10.0;

    void SetTournaments(TournamentSelectionScreen* screen, Engine::ScrollView* list,
                        Engine::OpacityGroup* listCG, Engine::Button* howToButton);
    void DisplayTournament();

    // The framed card, found again by its template name after a rebuild; null when gone.
    TournamentContainerUI* DisplayedCard() const;

  protected:
    TournamentCardTutorial();
    virtual bool IsWanted(const TournamentContainerUI& card) const = 0;
    void RestoreTargets() override;

  private:
    Engine::Task<> ShowTournament();
    TournamentContainerUI* FirstWantedCard() const;
    void SetCardReceivers(TournamentContainerUI* upTo, bool enabled);
    void ScrollIntoView(const TournamentContainerUI& card);

    TournamentSelectionScreen* _tournamentScreen = nullptr;
    Engine::ScrollView* _tournamentRect = nullptr;
    Engine::OpacityGroup* _tournamentCG = nullptr;
    Engine::Button* _howToButton = nullptr;
    std::string templateName_;
};

}  // namespace Velmora

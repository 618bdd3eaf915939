/*
 * Leads the player to one tournament card, chosen by the subclass through IsWanted. The coroutine
 * waits for cards, makes those above the chosen one inert, scrolls it into view, and then frames
 * it and puts a trigger on its play button. The card is remembered by template name and not by
 * pointer, because the list can be rebuilt during the waits. RestoreTargets uses that name to find
 * the card, clears it and releases the locks.
 */
#include "client/tutorials/onboarding/tournament_card_tutorial.hpp"

#include "client/meta/tournaments/tournament_container_ui.hpp"
#include "client/meta/tournaments/tournament_selection_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"

namespace Velmora {
namespace {

struct Span {
    float bottom;
    float top;
};

// Taking the minimum and maximum makes the result independent of which corner is the upper one.
Span VerticalSpan(const Engine::RectTransform& rect) {
    Engine::Vector2 corners[4];
    rect.CanvasCorners(corners);
    return {std::min(corners[0].y, corners[2].y), std::max(corners[0].y, corners[2].y)};
}

}  // namespace

TournamentCardTutorial::TournamentCardTutorial() {
    SetDeactivateOnReset(true);
}

void TournamentCardTutorial::SetTournaments(TournamentSelectionScreen* screen,
                                            Engine::ScrollView* list, Engine::OpacityGroup* listCG,
                                            Engine::Button* howToButton) {
    _tournamentScreen = screen;
    _tournamentRect = list;
    _tournamentCG = listCG;
    _howToButton = howToButton;
}

void TournamentCardTutorial::DisplayTournament() {
    StartCoroutine(ShowTournament());
}

TournamentContainerUI* TournamentCardTutorial::FirstWantedCard() const {
    if (!_tournamentScreen) return nullptr;
    for (TournamentContainerUI* card : _tournamentScreen->DisplayedTournaments()) {
        if (card && !card->GetGameObject().IsDestroyed() && IsWanted(*card)) return card;
    }
    return nullptr;
}

TournamentContainerUI* TournamentCardTutorial::DisplayedCard() const {
    if (!_tournamentScreen || templateName_.empty()) return nullptr;
    for (TournamentContainerUI* card : _tournamentScreen->DisplayedTournaments()) {
        // A card without a name cannot match, as an empty optional is unequal to every string.
        if (card && !card->GetGameObject().IsDestroyed() && card->TournamentData() &&
            card->TournamentData()->name == templateName_)
            return card;
    }
    return nullptr;
}

// Stops before `upTo`, so that card and the ones below it are left alone. With null the walk
// covers the whole list, up to a null entry if there is one, which is how RestoreTargets switches
// the buttons back on.
void TournamentCardTutorial::SetCardReceivers(TournamentContainerUI* upTo, bool enabled) {
    if (!_tournamentScreen) return;
    for (TournamentContainerUI* card : _tournamentScreen->DisplayedTournaments()) {
        if (!card || card == upTo) break;
        if (card->_playButton) card->_playButton->SetInteractable(enabled);
        if (card->_adButton) card->_adButton->SetInteractable(enabled);
    }
}

void TournamentCardTutorial::ScrollIntoView(const TournamentContainerUI& card) {
    const auto* cardRect = card.GetGameObject().GetComponent<Engine::RectTransform>();
    Engine::RectTransform* view = _tournamentRect ? _tournamentRect->Viewport() : nullptr;
    if (!cardRect || !view) return;
    const Span cardSpan = VerticalSpan(*cardRect);
    const Span viewSpan = VerticalSpan(*view);
    float shift = 0.0f;
    // For a view from 200 to 1400 and a card from 1350 to 1600 the shift is 200: the content moves
    // down and the card ends at 1150 to 1400. A card from 50 to 300 gives -150 and moves up to 200
    // to 450.
    if (cardSpan.top > viewSpan.top) shift = cardSpan.top - viewSpan.top;
    // Tested second, so for a card that overshoots the view at both ends the bottom edge is the
    // one aligned.
    if (cardSpan.bottom < viewSpan.bottom) shift = cardSpan.bottom - viewSpan.bottom;
    if (shift == 0.0f) return;
    const Engine::Vector2 position = _tournamentRect->ContentPosition();
    _tournamentRect->SetContentPosition({position.x, position.y - shift});
}

Engine::Task<> TournamentCardTutorial::ShowTournament() {
    HideDialogueBubble();
    const std::function<bool()> cardsShown = [this] {
        return _tournamentScreen && !_tournamentScreen->DisplayedTournaments().empty();
    };
    if (!co_await WaitForOrAbandon(cardsShown, kCardsWaitSeconds)) co_return;
    co_await Engine::EndOfFrame();
    if (!IsRunning()) co_return;
    TournamentContainerUI* card = FirstWantedCard();
    // A nameless card could not be found again after a rebuild, so it is treated like a missing
    // one.
    if (!card || !card->TournamentData() || !card->TournamentData()->name) {
        AbandonTutorial();
        co_return;
    }
    templateName_ = card->TournamentData()->name.value_or("");
    SetCardReceivers(card, false);
    if (_tournamentCG) _tournamentCG->SetInteractable(false);
    co_await Engine::EndOfFrame();
    // If a reset came during the wait the name is empty, no card is found and nothing scrolls.
    if (TournamentContainerUI* shown = DisplayedCard()) ScrollIntoView(*shown);
    co_await Engine::RealSeconds(0.5);
    if (!IsRunning()) co_return;
    // Unlocked before the check below, so that giving up does not leave the group locked.
    if (_tournamentCG) _tournamentCG->SetInteractable(true);
    card = DisplayedCard();
    if (!card || !card->_playButton) {
        AbandonTutorial();
        co_return;
    }
    // A rebuild meanwhile made fresh cards: the ones above the card go inert again.
    SetCardReceivers(card, false);
    // The frame is placed once from the card's current position, so the list must not scroll away
    // beneath it.
    if (_tournamentRect) _tournamentRect->SetScrollingEnabled(false);
    if (_howToButton) _howToButton->SetInteractable(false);
    card->SetTutorialTrigger();
    AddTrigger(*card->_playButton);
    if (auto* rect = card->GetGameObject().GetComponent<Engine::RectTransform>())
        FrameElement(*rect, kFrameUp, kFrameWidth, kFrameHeight, kBubbleBelow);
    RevealDialogueBubble();
}

void TournamentCardTutorial::RestoreTargets() {
    // Comes before the name is cleared, since the lookup depends on it.
    if (TournamentContainerUI* card = DisplayedCard()) card->RemoveAnim();
    SetCardReceivers(nullptr, true);
    templateName_.clear();
    if (_tournamentCG) _tournamentCG->SetInteractable(true);
    if (_tournamentRect) _tournamentRect->SetScrollingEnabled(true);
    if (_howToButton) _howToButton->SetInteractable(true);
}

}  // namespace Velmora

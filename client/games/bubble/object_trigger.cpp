/*
 * Reacts to bubbles crossing two trigger areas. DeathZoneBorder lists the bubbles inside it
 * through its enter and exit callbacks and polls that list in Update, since a bubble may become
 * pinned only after it has entered. BottomBorder keeps no list and acts at once on entry. Both
 * send scores through the BubbleManager instance and skip the score when there is none.
 */
#include "client/games/bubble/object_trigger.hpp"

#include <algorithm>

#include "client/core/events/event_manager.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics2d/collider2d.hpp"

namespace Velmora::Bubble {

void DeathZoneBorder::OnTriggerEnter2D(Engine::Collider2D& other) {
    Bubble* bubble = other.GetGameObject().GetComponent<Bubble>();
    if (!bubble) return;
    if (std::find(_bubbleToCheck.begin(), _bubbleToCheck.end(), bubble) == _bubbleToCheck.end()) {
        _bubbleToCheck.push_back(bubble);
    }
}

void DeathZoneBorder::OnTriggerExit2D(Engine::Collider2D& other) {
    Bubble* bubble = other.GetGameObject().GetComponent<Bubble>();
    // A collider without a Bubble gives null, which is never in the list, so nothing is erased.
    std::erase(_bubbleToCheck, bubble);
}

void DeathZoneBorder::Update() {
    // Inert in a tutorial: its round never ends the match, and the zone stays armed for it.
    if (_reachedEnd || MatchSession::Current().IsInTutorial()) return;
    for (Bubble* bubble : _bubbleToCheck) {
        if (!bubble->GetGameObject().ActiveInHierarchy() || !bubble->HasFlag(BubbleFlag::Pinned))
            continue;
        // Set before the score and the event go out, so later updates return early until Rearm
        // clears it.
        _reachedEnd = true;
        if (BubbleManager* manager = BubbleManager::Instance()) {
            manager->StartCoroutine(
                manager->BubbleScoring().SendScore(manager->BubbleScoring()._reachedLine));
        }
        // Raised even without a manager, when no score is sent.
        EventManager::Get<GameEvent::OnEndGame>().Invoke();
        return;
    }
}

void BottomBorder::OnTriggerEnter2D(Engine::Collider2D& other) {
    Engine::GameObject& object = other.GetGameObject();
    if (object.Layer() != FallingBubbleLayerIndex) return;
    Bubble* bubble = object.GetComponent<Bubble>();
    if (!bubble || !bubble->HasFlag(BubbleFlag::Falling)) return;
    Engine::Vector3 at = object.GetTransform().Position();
    object.SetActive(false);
    if (BubbleManager* manager = BubbleManager::Instance()) {
        manager->BubbleScoring().SendScore(manager->BubbleScoring()._orbitFall, at);
    }
    bubble->DestroyBubble();
}

}  // namespace Velmora::Bubble

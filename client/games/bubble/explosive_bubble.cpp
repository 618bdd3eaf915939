/*
 * Sets off the special bubbles when they pop. DestroyBubble starts the effect once through
 * Activate, which collects the affected bubbles at once and hands a delayed task to the
 * BubbleManager. The tasks work on object references and a sequence epoch, because bubbles and
 * board can change between their waits. A special caught in a blast goes through its own
 * DestroyBubble, so effects chain.
 */
#include "client/games/bubble/explosive_bubble.hpp"

#include "client/audio/sfx_request.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_utils.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "client/games/bubble/color_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/log/log.hpp"
#include "engine/tasks/awaitables.hpp"

namespace Velmora::Bubble {

namespace {

Engine::Vector3 PositionOf(const Bubble& bubble) {
    return bubble.GetTransform().Position();
}

// Pops each affected bubble that is still out of its pool, `spacing` seconds apart,
// sending `entry` at each. Bubbles already gone (popped by another blast) are skipped.
bool Stopped(int epoch) {
    // A task carries the epoch it was started under; once the manager's number differs, or the
    // manager is gone, the task must leave the board alone.
    BubbleManager* manager = BubbleManager::Instance();
    return !manager || manager->SequenceEpoch() != epoch;
}

// Takes its arguments by value, since they have to outlive the Activate call that started it. With
// a delay of 0.2 the first pop comes after 0.2 s and the third after about 0.22 s.
Engine::Task<> PopInTurn(std::vector<Engine::ObjectRef<Bubble>> affected, double delay,
                         BubbleScoringSettingsSO::ScoringInfo entry, bool raiseSeparated,
                         int epoch) {
    co_await Engine::Seconds(delay);
    for (auto& ref : affected) {
        // Checked again after each wait, as the board may have been replaced meanwhile.
        if (Stopped(epoch)) co_return;
        Bubble* bubble = ref.Get();
        if (bubble && bubble->GetGameObject().ActiveInHierarchy() &&
            !bubble->HasFlag(BubbleFlag::Falling) && bubble->HasFlag(BubbleFlag::Pinned)) {
            if (BubbleManager* manager = BubbleManager::Instance()) {
                // Scored before the pop, while the bubble is still at the place where the score
                // belongs.
                manager->BubbleScoring().SendScore(entry, PositionOf(*bubble));
            }
            bubble->DestroyBubble();
        }
        co_await Engine::Seconds(0.01);
    }
    // Raised once after the last pop, so the search for loose bubbles sees the finished hole and
    // not a half-cleared one.
    if (raiseSeparated && !Stopped(epoch))
        EventManager::Get<GameEvent::CheckSeparatedBalls>().Invoke();
}

std::vector<Engine::ObjectRef<Bubble>> Refs(const std::vector<Bubble*>& bubbles) {
    std::vector<Engine::ObjectRef<Bubble>> refs;
    // Plain pointers could dangle during the waits; a reference is resolved anew at each bubble's
    // turn.
    for (Bubble* b : bubbles) refs.push_back(b->RefAs<Bubble>());
    return refs;
}

}  // namespace

// The picture pulses to 1.15 and back, a second each way, until the bubble goes off.
void ExplosiveBubble::OnEnable() {
    Bubble::OnEnable();
    // Bubbles are reused from a pool, so each use has to start unexploded.
    _isActivated = false;
    _idleSequence = TweenPictureScale(1.15f, 1.0f)
                        .SetEase(Engine::Ease::Linear)
                        .SetLoops(-1, Engine::LoopType::Yoyo);
}

void ExplosiveBubble::DestroyBubble() {
    // The pulse loops without end, so it is stopped here, and the scale is reset for the next use.
    _idleSequence.Kill();
    SetPictureScale(1.0f);
    if (!_isActivated) {
        // Set before Activate, so a second DestroyBubble during the same use cannot set it off
        // again.
        _isActivated = true;
        EventManager::Get<GameEvent::TrackQuest>().Invoke(std::tuple<QuestType, QuestData, int>{
            QuestType::DESTROY_ITEM_NB, QuestData::BUBBLE_SPECIAL, 1});
        if (BubbleManager* manager = BubbleManager::Instance()) {
            SfxRequest::Play(manager->GetSounds().activateSFX);
        }
        // Runs before the base class takes the bubble away, because the effects read its position
        // or grid cell.
        Activate();
    }
    Bubble::DestroyBubble();
}

void ExplosiveBubble::OnFinished() {
    EventManager::Get<GameEvent::CheckSeparatedBalls>().Invoke();
}

std::vector<Bubble*> BombBubble::GetAffectedBubbles() {
    Engine::Vector3 p = GetTransform().Position();
    std::vector<Bubble*> around =
        BubbleUtils::GetBubblesAround({p.x, p.y}, static_cast<float>(_depth), 30);
    // The bomb is already popping, so it is not a target of its own blast.
    std::erase(around, this);
    return around;
}

void BombBubble::Activate() {
    BubbleManager* manager = BubbleManager::Instance();
    if (!manager) return;
    manager->RunSequence(PopInTurn(Refs(GetAffectedBubbles()), 0.2,
                                   manager->BubbleScoring()._bombBonus, true,
                                   manager->SequenceEpoch()));
}

std::vector<Bubble*> DirectionBubble::GetAffectedBubbles() {
    // The cell it last held: a fallen line bubble pops what is left of that row.
    return BubbleUtils::GetBubbleRow(GetGridPosition().y, this);
}

void DirectionBubble::Activate() {
    BubbleManager* manager = BubbleManager::Instance();
    if (!manager) return;
    // Passes false, so the row's sequence ends without raising CheckSeparatedBalls, unlike the
    // bomb's.
    manager->RunSequence(PopInTurn(Refs(GetAffectedBubbles()), 0.1,
                                   manager->BubbleScoring()._lineBonus, false,
                                   manager->SequenceEpoch()));
}

std::vector<Bubble*> ColorChangeBubble::GetAffectedBubbles() {
    BubbleManager* manager = BubbleManager::Instance();
    ColorManager* colors = ColorManager::Instance();
    if (!manager || !colors || !manager->Spawn()) return {};
    // Stored as a side effect: Activate reads _newColor only after calling this method.
    _newColor = manager->Spawn()->GetLastColor();
    Engine::Log::Info("New Color : " + std::to_string(_newColor));
    int replaced = colors->GetLargerColorGroup(_newColor);
    Engine::Log::Info("Color picked : " + std::to_string(replaced));
    // A negative colour on either side means there is nothing to swap, and the empty list leaves
    // the board as it is.
    if (replaced < 0 || _newColor < 0) return {};
    return BubbleUtils::GetColorBubbles(replaced);
}

void ColorChangeBubble::Activate() {
    BubbleManager* manager = BubbleManager::Instance();
    if (!manager) return;
    std::vector<Bubble*> affected = GetAffectedBubbles();
    // One bonus for the whole change, not one for each bubble.
    manager->BubbleScoring().SendScore(manager->BubbleScoring()._colorBonus,
                                       GetTransform().Position());
    if (ColorManager* colors = ColorManager::Instance()) colors->ResetLastGenerated();
    int newColor = _newColor;
    // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
    // while captures would live in a lambda object that is gone once Activate returns.
    auto recolour = [](std::vector<Engine::ObjectRef<Bubble>> targets, int color,
                       int epoch) -> Engine::Task<> {
        co_await Engine::Seconds(0.1);
        for (auto& ref : targets) {
            if (Stopped(epoch)) co_return;
            // The cast yields null for a vanished bubble as well as for one of another type, so
            // one test covers both.
            if (auto* bubble = dynamic_cast<ColorBubble*>(ref.Get());
                bubble && bubble->HasFlag(BubbleFlag::Pinned)) {
                bubble->ChangeColor(color);
            }
            co_await Engine::Seconds(0.01);
        }
    };
    if (newColor >= 0)
        manager->RunSequence(recolour(Refs(affected), newColor, manager->SequenceEpoch()));
}

}  // namespace Velmora::Bubble

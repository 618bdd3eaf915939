/*
 * Supplies the bubbles to be shot and moves them between the next-bubble holder and the cannon. An
 * empty cannon rolls the holder's bubble over to itself, and the emptied holder spawns another
 * after a short delay; a launch empties the cannon and so starts the cycle again. Each container
 * runs at most one roll, advanced in its own Update, and a running roll blocks launching and
 * swapping. Bubbles come from the pool by colour number, either generated or forced by a given id
 * or list.
 */
#include "client/games/bubble/bubble_container.hpp"

#include <algorithm>
#include <string>

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/utils/pool_object.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_launcher.hpp"
#include "client/games/bubble/bubble_layers.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "client/games/bubble/color_manager.hpp"
#include "client/games/bubble/raycast_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics2d/body2d.hpp"

namespace Velmora::Bubble {

namespace {
constexpr float kSwapSeconds = 0.3f;
constexpr float kRespawnDelay = 0.2f;

void PlaceAt(Bubble& bubble, Engine::Vector2 p) {
    bubble.GetTransform().SetPosition({p.x, p.y, 0.0f});
}
}  // namespace

void BubbleContainer::SetChargedBubble(Bubble* bubble) {
    _chargedBubble = bubble;
    // An empty container or a bubble without a colour leaves the last saved colour as it was.
    if (auto* colour = dynamic_cast<ColorBubble*>(bubble)) savedColor = colour->Color();
}

Engine::Vector2 BubbleContainer::Center() const {
    Engine::Vector3 p = GetTransform().Position();
    return {p.x, p.y};
}

// Gives -1 when the container is empty or its bubble has no colour, so callers must not use the
// result as an id unchecked.
int BubbleContainer::GetColor() const {
    auto* colour = dynamic_cast<ColorBubble*>(_chargedBubble);
    return colour ? colour->Color() : -1;
}

void BubbleContainer::Initiate(std::optional<std::vector<int>> forceBubbles) {
    _forceBubbles = std::move(forceBubbles);
    swap_.reset();
    // Swaps a bubble already held for one that follows the new list; an empty container stays
    // empty here.
    ChangeColor();
    _isActivated = true;
}

void BubbleContainer::ForceBubble(int bubbleID) {
    // Set before Initiate, whose colour change already spawns with this id.
    _forceBubbleID = bubbleID;
    Initiate();
}

void BubbleContainer::ChangeColor() {
    // A launched bubble is in flight and must not be pulled back into the pool.
    if (!_chargedBubble || _chargedBubble->IsLaunched()) return;
    _chargedBubble->Release();
    _chargedBubble = nullptr;
    SetChargedBubble(SpawnBubble());
}

// A fixed id comes first, then the list, then the colour manager. A list of 3 and 1 yields
// "Bubble3", then "Bubble1", and is then dropped, so the third bubble is generated. Returns
// nullptr when the pool has no such object or it carries no bubble.
Bubble* BubbleContainer::SpawnBubble() {
    int id = 0;
    bool tutorial = _forceBubbleID != -1 || _forceBubbles.has_value();
    if (!tutorial) {
        if (ColorManager* colors = ColorManager::Instance()) id = colors->GenerateColor();
    } else if (_forceBubbleID != -1) {
        id = _forceBubbleID;
    } else if (_forceBubbles && !_forceBubbles->empty()) {
        id = _forceBubbles->front();
        _forceBubbles->erase(_forceBubbles->begin());
        if (_forceBubbles->empty()) _forceBubbles.reset();
    }
    Engine::GameObject* object = PoolObject::GetObject("Bubble" + std::to_string(id));
    if (!object) return nullptr;
    Bubble* bubble = object->GetComponent<Bubble>();
    if (!bubble) return nullptr;
    object->GetTransform().SetParent(&GetTransform(), false);
    object->GetTransform().SetLocalPosition({0, 0, 0});
    bubble->ClearFlag(BubbleFlag::Root | BubbleFlag::Pinned);
    object->SetLayer(Layers::LaunchedBubble);
    // Kinematic, so gravity does not pull the waiting bubble out of its container.
    bubble->Physics().SetKinematic();
    return bubble;
}

void BubbleContainer::ResetRelaunch() {
    // A roll cut short here leaves its bubble where it is, and its callback does not run.
    swap_.reset();
    _isActivated = false;
}

void BubbleContainer::ResetContainer() {
    // A bubble in flight is only forgotten, not released, so its shot can finish.
    if (_chargedBubble && !_chargedBubble->IsLaunched()) _chargedBubble->Release();
    _chargedBubble = nullptr;
}

// Starts a roll from this container to another and refuses while one is running. The curve first
// heads sideways at the starting height, right or left, then bends to the destination. The
// callback runs on arrival.
bool BubbleContainer::SwitchBall(Engine::Vector2 from, BubbleContainer& dest, Bubble& newBubble,
                                 bool rollRight, std::function<void(Bubble&)> callback) {
    if (swap_) return false;
    Engine::Vector2 control{from.x + (rollRight ? _rollSideDistance : -_rollSideDistance), from.y};
    newBubble.GetTransform().SetParent(nullptr, true);
    // Kept relative to the destination, so the roll moves along with the camera rig.
    Engine::Vector2 to = dest.Center();
    swap_ = Swap{from - to, control - to, &dest, &newBubble, 0.0f, std::move(callback)};
    return true;
}

void BubbleContainer::Update() {
    if (!swap_) return;
    swap_->elapsed += Engine::Time::DeltaTime();
    float t = std::clamp(swap_->elapsed / kSwapSeconds, 0.0f, 1.0f);
    Engine::Vector2 to = swap_->dest->Center();
    // Offsets are turned back into world points around where the destination is now: a start
    // stored as -3 stays 3 units to its left even if the rig has moved.
    Engine::Vector2 from = to + swap_->from;
    Engine::Vector2 control = to + swap_->control;
    // Blending twice gives a quadratic curve: halfway, the position is a quarter start, half
    // control point and a quarter destination.
    Engine::Vector2 a = Engine::Vector2::Lerp(from, control, t);
    Engine::Vector2 b = Engine::Vector2::Lerp(control, to, t);
    PlaceAt(*swap_->bubble, Engine::Vector2::Lerp(a, b, t));
    if (t < 1.0f) return;
    // Moved out and cleared before the callback, which then finds no roll running and may start
    // another.
    Swap done = std::move(*swap_);
    swap_.reset();
    done.bubble->GetTransform().SetParent(&done.dest->GetTransform(), false);
    done.bubble->GetTransform().SetLocalPosition({0, 0, 0});
    if (done.callback) done.callback(*done.bubble);
}

// The cannon.

void CannonContainer::Awake() {
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &CannonContainer::DesactivateLaunch);
}

void CannonContainer::Update() {
    BubbleContainer::Update();
    if (!_isActivated || _chargedBubble || !_spawnContainer || IsAnimating()) return;
    Bubble* next = _spawnContainer->ChargedBubble();
    if (!next || _spawnContainer->IsAnimating()) return;
    // The cannon runs this roll itself, so it cannot fire until the bubble arrives, although the
    // bubble counts as charged from the next line on.
    SwitchBall(_spawnContainer->Center(), *this, *next, true, nullptr);
    SetChargedBubble(next);
    _spawnContainer->SetChargedBubble(nullptr);
}

bool CannonContainer::LaunchBubble(const RaycastData& raycastData, Engine::Vector2 pos,
                                   Engine::Vector2 dir) {
    // Every refusal comes before the first change, so a false result leaves the bubble in the
    // cannon.
    if (!_canLaunchBubble || !_isActivated || !_chargedBubble || IsAnimating()) return false;
    if (_chargedBubble->IsLaunched() || !raycastData.IsLandable()) return false;
    Bubble* bubble = _chargedBubble;
    BubbleLauncher* launcher = bubble->Launcher();
    // The added launcher stays on the pooled object and is found again on its next use.
    if (!launcher) launcher = &bubble->GetGameObject().AddComponent<BubbleLauncher>();
    BubbleManager* manager = BubbleManager::Instance();
    launcher->Initialize(*bubble, manager ? manager->Settings().BubbleLaunchedSpeed() : 15.0f);
    launcher->LaunchBubble(raycastData, pos, dir);
    _lastLaunchedBubble = bubble;
    // Emptying the cannon is what lets Update fetch the next bubble.
    _chargedBubble = nullptr;
    EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::LaunchBubble);
    return true;
}

// The next-bubble holder.

void SpawnContainer::SpawnNextBubble() {
    if (_chargedBubble) return;
    SetChargedBubble(SpawnBubble());
}

void SpawnContainer::Update() {
    BubbleContainer::Update();
    if (!_isActivated || _chargedBubble || IsAnimating()) return;
    // The delay runs down only while the holder is empty and idle, and is set back to 0.2 s at
    // each spawn.
    if (spawnDelay > 0.0f) {
        spawnDelay -= Engine::Time::DeltaTime();
        return;
    }
    spawnDelay = kRespawnDelay;
    SpawnNextBubble();
}

void SpawnContainer::SwitchBubble() {
    if (!_cannon || !_chargedBubble || !_cannon->ChargedBubble()) return;
    if (IsAnimating() || _cannon->IsAnimating()) return;
    Bubble* next = _chargedBubble;
    Bubble* held = _cannon->ChargedBubble();
    if (held->IsLaunched()) return;
    // Both sides are emptied for the length of the roll, so neither bubble can be launched or
    // swapped on the way; each callback charges its new container on arrival.
    _chargedBubble = nullptr;
    _cannon->SetChargedBubble(nullptr);
    CannonContainer* cannon = _cannon;
    SwitchBall(Center(), *cannon, *next, true,
               [cannon](Bubble& b) { cannon->SetChargedBubble(&b); });
    // Rolls the other way round, so the two bubbles pass on opposite sides.
    cannon->SwitchBall(cannon->Center(), *this, *held, false,
                       [this](Bubble& b) { SetChargedBubble(&b); });
    EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::SwapBubble);
}

// Watching a holder.

void ColorUpdate::Awake() {
    SubscribeWhileEnabled<GameEvent::OnColorRemoved>(this, &ColorUpdate::OnColorRemoved);
}

void ColorUpdate::OnColorRemoved(int color) {
    // A container in the middle of a roll keeps its bubble, since replacing it would release an
    // object that is still being moved.
    if (!_bubbleContainer || _bubbleContainer->IsAnimating()) return;
    if (_bubbleContainer->GetColor() == color) _bubbleContainer->ChangeColor();
}

}  // namespace Velmora::Bubble

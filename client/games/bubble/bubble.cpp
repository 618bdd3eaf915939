/*
 * Carries a bubble from its pool to the board and back again. Enabling wipes what the last use
 * left behind, seating gives it a cell and hands it to the manager, and falling or popping takes
 * it off again through one shared step that also refreshes the neighbours. The return to the pool
 * is guarded, so repeated calls do no harm. A single list of root bubbles, shared by every
 * instance, follows the Root flag, which is why flags must change through SetCurrentFlags.
 */
#include "client/games/bubble/bubble.hpp"

#include <algorithm>

#include "client/audio/sfx_request.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/utils/pool_object.hpp"
#include "client/games/bubble/bubble_launcher.hpp"
#include "client/games/bubble/bubble_layers.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_utils.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics2d/body2d.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Bubble {

namespace {
std::vector<Bubble*>& Roots() {
    static std::vector<Bubble*> roots;
    return roots;
}
}  // namespace

const std::vector<Bubble*>& Bubble::RootBubbles() {
    return Roots();
}

// The list is touched only when Root flips: going from Root to Root and Pinned adds no second
// entry.
void Bubble::SetCurrentFlags(BubbleFlag flags) {
    bool wasRoot = HasFlag(BubbleFlag::Root);
    _currentFlags = flags;
    bool isRoot = HasFlag(BubbleFlag::Root);
    if (wasRoot == isRoot) return;
    auto& roots = Roots();
    if (isRoot) {
        roots.push_back(this);
    } else {
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
}

Engine::Body2D& Bubble::Physics() const {
    return *GetGameObject().GetComponent<Engine::Body2D>();
}

BubbleLauncher* Bubble::Launcher() const {
    return GetGameObject().GetComponent<BubbleLauncher>();
}

bool Bubble::IsLaunched() const {
    BubbleLauncher* launcher = Launcher();
    return launcher && launcher->IsLaunched();
}

void Bubble::OnEnable() {
    inPool_ = false;
    // A reused object still holds pointers to the neighbours of its last place, which may since
    // have moved or been pooled.
    Neighbours = {};
    SetCurrentFlags(BubbleFlag::None);
    GetTransform().SetLocalScale(Engine::Vector3::One());
    pictureScale_ = 1.0f;
}

void Bubble::OnDisable() {
    KillTweens();
}

// Two targets, because object scaling is tagged with the transform and picture scaling with the
// bubble itself.
void Bubble::KillTweens() {
    Engine::Tweens::KillTarget(&GetTransform());
    Engine::Tweens::KillTarget(this);
}

Engine::TweenHandle Bubble::TweenPictureScale(float end, float duration) {
    return Engine::Tweens::To([this] { return pictureScale_; },
                              [this](float scale) { pictureScale_ = scale; }, end, duration)
        .SetTarget(this);
}

void Bubble::OnDestroy() {
    // Clearing Root takes the pointer out of the shared list, which would otherwise outlive the
    // object.
    SetCurrentFlags(BubbleFlag::None);
}

void Bubble::InitiateBubble(GridPosition position) {
    _gridPosition = position;
    Engine::Vector2 world = BubbleUtils::GridToWorldPos(position);
    GetTransform().SetParent(nullptr, true);
    GetTransform().SetPosition({world.x, world.y, 0.0f});
    // Row 0 holds the roots; a bubble seated in any other row loses the flag.
    if (position.y == 0) {
        AddFlag(BubbleFlag::Root);
    } else {
        ClearFlag(BubbleFlag::Root);
    }
    GetGameObject().SetLayer(Layers::Bubble);
    Physics().SetKinematic();
    if (BubbleManager* manager = BubbleManager::Instance()) manager->AddBubble(*this);
}

void Bubble::Fall() {
    float fx = Engine::SharedRandom::RangeFloat(-100.0f, 100.0f);
    float fy = Engine::SharedRandom::RangeFloat(200.0f, 400.0f);
    // Made dynamic before the push, since a kinematic body does not answer to forces.
    Physics().SetDynamic();
    Physics().AddForce({fx, fy});
    ClearFlag(BubbleFlag::Pinned);
    AddFlag(BubbleFlag::Falling);
    CommonDestroyTasks();
}

void Bubble::DestroyBubble() {
    // Unpinned first, so the neighbours' lists rebuilt below no longer name it.
    ClearFlag(BubbleFlag::Pinned);
    CommonDestroyTasks();
    EventManager::Get<GameEvent::TrackQuest>().Invoke(std::tuple<QuestType, QuestData, int>{
        QuestType::DESTROY_ITEM_NB, QuestData::BUBBLE_ALL, 1});
    if (!GetGameObject().ActiveInHierarchy()) {
        Release();
        return;
    }
    Physics().DisableCollider();
    PlayPop();
}

// Up to 1.3 over 0.15 s, then down to nothing over 0.08 s, then back to the pool.
void Bubble::PlayPop() {
    if (BubbleManager* manager = BubbleManager::Instance()) {
        SfxRequest::Play(manager->GetSounds().popSFX);
    }
    Engine::Transform& transform = GetTransform();
    // Ends any scaling still running, so two tweens do not write the same scale.
    Engine::Tweens::KillTarget(&transform);
    Engine::Sequence pop = Engine::Tweens::NewSequence();
    pop.Append(Engine::Tweens::Scale(transform, 1.3f, 0.15f));
    pop.Append(Engine::Tweens::Scale(transform, 0.0f, 0.08f));
    pop.AppendCallback([this] { Release(); });
    pop.SetTarget(&transform);
}

void Bubble::CommonDestroyTasks() {
    // A popped bubble is removed here and again in Release, so RemoveBubble must accept one that
    // is already gone.
    if (BubbleManager* manager = BubbleManager::Instance()) manager->RemoveBubble(*this);
    BubbleUtils::UpdateNeighbours(*this);
}

void Bubble::IgnoreRaycast() {
    GetGameObject().SetLayer(Layers::IgnoreRaycast);
}

void Bubble::Release() {
    // A second return would queue the same object twice and let the pool hand it to two users;
    // OnEnable lifts the guard.
    if (inPool_) return;
    inPool_ = true;
    KillTweens();
    StopAllCoroutines();
    if (BubbleLauncher* launcher = Launcher()) launcher->Cancel();
    SetCurrentFlags(BubbleFlag::None);
    if (BubbleManager* manager = BubbleManager::Instance()) manager->RemoveBubble(*this);
    Physics().DisableCollider();
    GetTransform().SetParent(nullptr, true);
    PoolObject::Return(&GetGameObject());
}

}  // namespace Velmora::Bubble

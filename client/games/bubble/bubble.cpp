#include "client/games/bubble/bubble.hpp"

#include <algorithm>

#include "client/core/events/event_manager.hpp"
#include "client/core/utils/pool_object.hpp"
#include "client/games/bubble/bubble_launcher.hpp"
#include "client/games/bubble/bubble_layers.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_utils.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics2d/body2d.hpp"
#include "engine/random/shared_random.hpp"
#include "engine/tasks/awaitables.hpp"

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
    Neighbours = {};
    SetCurrentFlags(BubbleFlag::None);
    GetTransform().SetLocalScale(Engine::Vector3::One());
}

void Bubble::OnDestroy() {
    SetCurrentFlags(BubbleFlag::None);
}

void Bubble::InitiateBubble(GridPosition position) {
    _gridPosition = position;
    Engine::Vector2 world = BubbleUtils::GridToWorldPos(position);
    GetTransform().SetParent(nullptr, true);
    GetTransform().SetPosition({world.x, world.y, 0.0f});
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
    Physics().SetDynamic();
    Physics().AddForce({fx, fy});
    ClearFlag(BubbleFlag::Pinned);
    AddFlag(BubbleFlag::Falling);
    CommonDestroyTasks();
}

void Bubble::DestroyBubble() {
    CommonDestroyTasks();
    ClearFlag(BubbleFlag::Pinned);
    EventManager::Get<GameEvent::TrackQuest>().Invoke(std::tuple<QuestType, QuestData, int>{
        QuestType::DESTROY_ITEM_NB, QuestData::BUBBLE_ALL, 1});
    if (!GetGameObject().ActiveInHierarchy()) {
        Release();
        return;
    }
    Physics().DisableCollider();
    StartCoroutine(PopAnimation());
}

Engine::Task<> Bubble::PopAnimation() {
    auto scaleOver = [this](float from, float to, float duration) -> Engine::Task<> {
        float elapsed = 0.0f;
        while (elapsed < duration) {
            co_await Engine::NextFrame();
            elapsed += Engine::Time::DeltaTime();
            float t = std::min(elapsed / duration, 1.0f);
            float s = from + (to - from) * t;
            GetTransform().SetLocalScale({s, s, s});
        }
    };
    co_await scaleOver(1.0f, 1.3f, 0.15f);
    co_await scaleOver(1.3f, 0.0f, 0.08f);
    Release();
}

void Bubble::CommonDestroyTasks() {
    if (BubbleManager* manager = BubbleManager::Instance()) manager->RemoveBubble(*this);
    BubbleUtils::UpdateNeighbours(*this);
}

void Bubble::IgnoreRaycast() {
    GetGameObject().SetLayer(Layers::IgnoreRaycast);
}

void Bubble::Release() {
    if (inPool_) return;
    inPool_ = true;
    StopAllCoroutines();
    if (BubbleLauncher* launcher = Launcher()) launcher->Cancel();
    SetCurrentFlags(BubbleFlag::None);
    if (BubbleManager* manager = BubbleManager::Instance()) manager->RemoveBubble(*this);
    Physics().DisableCollider();
    GetTransform().SetParent(nullptr, true);
    PoolObject::Return(&GetGameObject());
}

}  // namespace Velmora::Bubble

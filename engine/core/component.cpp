/*
 * Holds a component's flags, liveness token and subscriptions, and hands scheduling to Scheduler
 * and lifecycle to World. Changing the enabled flag delivers nothing here; World::RefreshComponent
 * is asked to react to it. Subscriptions follow enableDelivered_: it decides whether a new one
 * goes live at once and whether the destructor still has to unsubscribe.
 */
#include "engine/core/component.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/subscription.hpp"
#include "engine/core/world.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora::Engine {

struct Component::OwnedSubscriptions {
    std::vector<std::unique_ptr<Subscription>> list;
};

Component::Component()
    : instanceId_(World::NextInstanceId()), alive_(std::make_shared<const int>(0)) {}

Component::~Component() {
    // Freed without a teardown (made while its scene was torn down): no handler outlives it.
    if (enableDelivered_) UnsubscribeOwned();
    // Expires the weak pointer in each ObjectRef first, so Get() already returns nullptr while
    // World drops the component.
    alive_.reset();
    World::Unregister(*this);
    World::NotifyReleased(this);
}

void Component::StartCoroutine(Task<> task) {
    Scheduler::Main().Spawn(std::move(task), lifetime_);
}

void Component::StopAllCoroutines() {
    Scheduler::Main().StopAll(lifetime_);
}

void Component::Update() {
    World::NoteHookAbsent(*this, World::Hook::Update);
}
void Component::LateUpdate() {
    World::NoteHookAbsent(*this, World::Hook::LateUpdate);
}
void Component::FixedUpdate() {
    World::NoteHookAbsent(*this, World::Hook::FixedUpdate);
}

// Needs owner_, which GameObject::Attach sets only after construction, so a derived constructor
// must not call this.
Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner there is nothing to refresh until Attach; during a build only the flag
    // changes.
    if (owner_ && !World::IsBuilding()) World::RefreshComponent(*this);
}

void Component::OwnSubscription(std::unique_ptr<Subscription> subscription) {
    if (!subscription) return;
    if (!subscriptions_) subscriptions_ = std::make_unique<OwnedSubscriptions>();
    subscriptions_->list.push_back(std::move(subscription));
    if (enableDelivered_) subscriptions_->list.back()->Subscribe();
}

void Component::SubscribeOwned() {
    if (!subscriptions_) return;
    for (const auto& subscription : subscriptions_->list) subscription->Subscribe();
}

void Component::UnsubscribeOwned() {
    if (!subscriptions_) return;
    for (const auto& subscription : subscriptions_->list) subscription->Unsubscribe();
}

}  // namespace Velmora::Engine

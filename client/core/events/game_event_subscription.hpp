#pragma once

#include <concepts>
#include <memory>

#include "client/core/events/event_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/subscription.hpp"

namespace Velmora {

// One handler on one bus channel, held by the component it belongs to. The channel is
// looked up at each use, like every other use of the bus.
template <GameEvent Id>
class GameEventSubscription final : public Engine::Subscription {
  public:
    using Handler = typename GameEventChannel<Id>::Handler;

    explicit GameEventSubscription(const Handler& handler) : handler_(handler) {}

    void Subscribe() override { EventManager::Get<Id>().Subscribe(handler_); }
    void Unsubscribe() override { EventManager::Get<Id>().Unsubscribe(handler_); }

  private:
    Handler handler_;
};

// Declares once, in Awake, that a component's method hears channel Id while the component is
// active and enabled; the component subscribes and unsubscribes it from then on.
//   SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &Board::OnEndGame);
template <GameEvent Id, class C, class Method>
void SubscribeWhileEnabled(C* component, Method method) {
    static_assert(std::derived_from<C, Engine::Component>, "only a component owns subscriptions");
    using Handler = typename GameEventChannel<Id>::Handler;
    component->OwnSubscription(
        std::make_unique<GameEventSubscription<Id>>(Handler(component, method)));
}

}  // namespace Velmora

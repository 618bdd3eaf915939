#pragma once

namespace Velmora::Engine {

// A handler a component keeps on some channel while it is active and enabled
// (Component::OwnSubscription). The engine knows no channels: the layer that owns
// the bus says what subscribing means.
class Subscription {
  public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    virtual ~Subscription() = default;

    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
};

}  // namespace Velmora::Engine

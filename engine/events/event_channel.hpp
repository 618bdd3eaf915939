#pragma once

#include <cstddef>

namespace Velmora::Engine {

// What the registry stores: a channel of any payload shape. The shape tag says
// which Event<...> it is, so the registry can check it without RTTI.
class EventChannel {
  public:
    using ShapeTag = const void*;

    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;
    virtual ~EventChannel() = default;

    ShapeTag Shape() const { return _shape; }
    virtual std::size_t SubscriberCount() const = 0;

  protected:
    explicit EventChannel(ShapeTag shape) : _shape(shape) {}

  private:
    ShapeTag _shape;
};

}  // namespace Velmora::Engine

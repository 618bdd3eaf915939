#pragma once

#include <memory>

namespace Velmora::Engine {

// A non-owning reference to a scene object or component that notices when the
// target is destroyed: Get() returns nullptr from then on. Pools, coroutines and
// deferred work hold these instead of raw pointers.
template <class T>
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(T* target, std::weak_ptr<const void> alive)
        : target_(target), alive_(std::move(alive)) {}

    T* Get() const { return alive_.expired() ? nullptr : target_; }
    bool IsAlive() const { return target_ != nullptr && !alive_.expired(); }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Same target, viewed as another type in its hierarchy (no check: use with care).
    template <class U>
    ObjectRef<U> StaticCast() const {
        return ObjectRef<U>(static_cast<U*>(target_), alive_);
    }

    bool operator==(const ObjectRef& other) const { return target_ == other.target_; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const void> alive_;
};

}  // namespace Velmora::Engine

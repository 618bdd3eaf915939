#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object_ref.hpp"
#include "engine/tasks/lifetime.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {

class GameObject;
class Transform;
class Collider2D;
class Collider3D;
class Subscription;

// Behaviour attached to a GameObject. The engine calls the hooks below; derived
// classes override what they need. Order of one component's life:
//   Awake (once, when its object is first active in the hierarchy)
//   OnEnable (each time it becomes enabled and active)
//   Start (once, just before its first Update)
//   FixedUpdate per physics step, Update and LateUpdate per frame (while enabled and active)
//   OnDisable (each time it stops being enabled and active, and before OnDestroy)
//   OnDestroy (once, at the end of the frame it was destroyed in, if it ever woke)
// Across components, every per-frame hook runs in creation order.
class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;
    // Unique, increasing in creation order.
    std::uint64_t InstanceId() const { return instanceId_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const { return enableDelivered_; }
    bool IsAwake() const { return awake_; }
    bool HasStarted() const { return started_; }
    // Destroy was requested (it stays until the end of the frame).
    bool IsDestroyed() const { return destroyRequested_; }

    // Runs the coroutine on the main scheduler, owned by this component: once the
    // component (or its object) is destroyed, it stops at its next resume point.
    // Deactivation alone stops nothing.
    void StartCoroutine(Task<> task);
    // Stops every coroutine this component started; later ones run normally.
    void StopAllCoroutines();
    // Ends when the component is destroyed; hand it to Scheduler::Spawn for other owned work.
    const Lifetime& GetLifetime() const { return lifetime_; }

    // Keeps the subscription live exactly while this component is active and enabled:
    // subscribed on each enable (before OnEnable), unsubscribed on each disable (before
    // OnDisable) and when the component goes. Declare once, usually in Awake; one declared
    // while already enabled is subscribed at once.
    void OwnSubscription(std::unique_ptr<Subscription> subscription);

    ObjectRef<Component> Ref() const { return {const_cast<Component*>(this), alive_}; }
    template <class T>
    ObjectRef<T> RefAs() const {
        return Ref().template StaticCast<T>();
    }

    // Lifecycle hooks, called by the engine only.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Reached only by a class that does not override them: the first call tells the world's
    // passes to skip this component from then on.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Contact and effect notifications, delivered by the physics and particle layers.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnTriggerEnter(Collider3D& /*other*/) {}
    virtual void OnTriggerExit(Collider3D& /*other*/) {}
    virtual void OnParticlesStopped() {}

  private:
    friend class GameObject;
    friend class World;
    friend class UiSystem;

    struct OwnedSubscriptions;
    void SubscribeOwned();
    void UnsubscribeOwned();

    GameObject* owner_ = nullptr;
    std::uint64_t instanceId_;
    std::shared_ptr<const int> alive_;
    Lifetime lifetime_;
    // Null until the first declaration: most components own none.
    std::unique_ptr<OwnedSubscriptions> subscriptions_;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;
    bool destroyRequested_ = false;
    bool tearingDown_ = false;
    bool destroyed_ = false;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
    // What this component's class is to the UI walk, once it has asked (0: not yet).
    std::uint8_t uiRole_ = 0;
};

}  // namespace Velmora::Engine

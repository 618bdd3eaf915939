#pragma once

namespace Velmora::Engine {

class Component;

// What a later component of a single-instance kind does when it wakes.
enum class DuplicatePolicy {
    DestroyObject,     // destroys its whole object (at the end of the frame)
    DestroyComponent,  // destroys only itself, its object stays
    Stay,              // lives on, without becoming the instance
};

// The static Instance() slot of a component kind meant to exist once: Claim in Awake,
// Release in OnDestroy. The first to claim holds the slot until it is destroyed; a later
// one never replaces it, and is dealt with by its DuplicatePolicy.
template <class T>
class SceneSingleton {
  public:
    T* Get() const { return instance_; }

    // True when self holds the slot (now or already); false for a duplicate.
    bool Claim(T& self, DuplicatePolicy duplicate = DuplicatePolicy::DestroyObject) {
        if (instance_ == nullptr || instance_ == &self) {
            instance_ = &self;
            return true;
        }
        DismissDuplicate(self, duplicate);
        return false;
    }

    // Frees the slot if self holds it; a duplicate's release changes nothing.
    void Release(const T& self) {
        if (instance_ == &self) instance_ = nullptr;
    }

  private:
    T* instance_ = nullptr;
};

void DismissDuplicate(Component& duplicate, DuplicatePolicy policy);

}  // namespace Velmora::Engine

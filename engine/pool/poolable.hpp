#pragma once

namespace Velmora::Engine {

// Implemented by components (next to Component) that keep state across uses of a
// pooled object. ObjectPool tells every Poolable component of an instance's
// hierarchy, inactive children included, when the instance is handed out again
// (after it was placed and activated) and when it is given back (before it is
// deactivated), so each resets itself.
class Poolable {
  public:
    virtual ~Poolable() = default;

    virtual void OnReuse() {}
    virtual void OnRelease() {}
};

}  // namespace Velmora::Engine

#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace Velmora::Engine {

class GameObject;

// Fills the pools of a list of templates when its scene starts (when it wakes),
// so the first uses in a match find idle instances instead of building them.
class PoolPopulator : public Component {
  public:
    struct Entry {
        std::string templateName;
        int count = 0;
        // Where the idle instances wait; empty means under the populator's object,
        // so they go with its scene.
        ObjectRef<GameObject> parent;
    };

    // Scene builders add the entries before the object wakes.
    void Add(std::string templateName, int count, GameObject* parent = nullptr);
    const std::vector<Entry>& Entries() const { return entries_; }

    void Awake() override;

  private:
    std::vector<Entry> entries_;
};

}  // namespace Velmora::Engine

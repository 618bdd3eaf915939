#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object_ref.hpp"

namespace Velmora {

// A name-keyed pool of one kind of object: the objects are copies of a prefab
// (the template) and are matched to their pool by name, so a copy keeps exactly
// the template's name. Idle objects are handed out first in, first out.
class PoolObject : public Engine::Component {
  public:
    // The creating form of GetObject takes the template itself: a prefab name.
    struct Template {
        std::string prefabName;
    };

    // The pool of the template (one is made under "[Pools]" when none is
    // registered) hands out an active object; nullptr when the prefab is unknown.
    static Engine::GameObject* GetObject(const Template& poolTemplate);
    // The pool registered under the name hands out an active object; when there
    // is none, "Pool with name <name> not found" is logged and nullptr returned.
    static Engine::GameObject* GetObject(std::string_view templateName);
    // Deactivates the item and queues it in the pool registered under its name;
    // with no such pool it just stays inactive. nullptr is ignored.
    static void Return(Engine::GameObject* item);

    // The registered pool, or nullptr.
    static PoolObject* Registered(std::string_view templateName);
    static std::size_t RegisteredCount();

    // Scene builders set the template before the object wakes; it registers then.
    void SetTemplate(std::string prefabName) { templateName_ = std::move(prefabName); }
    const std::string& TemplateName() const { return templateName_; }
    // Objects waiting in this pool (destroyed ones included until they are reached).
    std::size_t QueuedCount() const { return pool.size(); }

    void Awake() override;
    void OnDestroy() override;

  private:
    void Register();
    Engine::GameObject* Take();
    Engine::GameObject* DequeueUsable();

    inline static std::map<std::string, Engine::ObjectRef<PoolObject>, std::less<>> pools;

    std::string templateName_;
    std::deque<Engine::ObjectRef<Engine::GameObject>> pool;
};

}  // namespace Velmora

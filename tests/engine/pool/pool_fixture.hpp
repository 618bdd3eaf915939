/*
 * Gives the pool tests an engine on a virtual clock, a known prefab and a record of the hooks its
 * components receive. Probes on each copy append to the fixture's journal through a reference, and
 * TakeJournal returns the lines and empties it for the next check. Because registries and pools
 * are static, the fixture clears them both before and after a test.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_registry.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/log/log.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/pool/poolable.hpp"

namespace Velmora::Engine::Testing {

using Lines = std::vector<std::string>;

// Writes "id.Hook" lines for the lifecycle and pool notifications it gets.
class PoolProbe : public Component, public Poolable {
  public:
    PoolProbe(Lines& journal, std::string id) : journal_(journal), id_(std::move(id)) {}

    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnReuse() override { Add("OnReuse"); }
    void OnRelease() override { Add("OnRelease"); }

  private:
    void Add(const char* hook) { journal_.push_back(id_ + "." + hook); }

    // A reference to one list shared by the probes, which keeps the order of hooks across root and
    // child. The list must outlive the components.
    Lines& journal_;
    std::string id_;
};

// Not added by the "Spark" prefab, so a typed Reuse asking for it finds none.
class NotPoolable : public Component {};

// Rotation, scale and position all differ from the usual defaults, so a reset to identity cannot
// pass for a return to the template.
inline const Quaternion kTemplateRotation = Quaternion::AngleAxis(30, {0, 0, 1});
inline constexpr Vector3 kTemplateScale{2, 2, 2};
inline constexpr Vector3 kTemplatePosition{0, 0, 5};

// A fresh engine and empty pools; "Spark" is a prefab with a turned, scaled root,
// a PoolProbe on it and one on an inactive child.
class PoolFixture {
  public:
    PoolFixture() {
        Log::SetStderrEnabled(false);
        PrefabRegistry::Clear();
        SceneRegistry::Clear();
        ObjectPool::Clear();
        engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());
        // Runs for each copy built and captures the fixture, so the registration must not outlive
        // it; the destructor clears it.
        PrefabRegistry::Register("Spark", [this](GameObject& root) {
            root.GetTransform().SetLocalPosition(kTemplatePosition);
            root.GetTransform().SetLocalRotation(kTemplateRotation);
            root.GetTransform().SetLocalScale(kTemplateScale);
            root.AddComponent<PoolProbe>(journal, "spark");
            GameObject& trail = GameObject::Create("Trail", &root);
            trail.AddComponent<PoolProbe>(journal, "trail");
            trail.SetActive(false);
        });
    }
    ~PoolFixture() {
        // The engine goes first, while the journal and the registries still exist, since objects
        // torn down with it may still write hook lines.
        engine.reset();
        ObjectPool::Clear();
        PrefabRegistry::Clear();
        SceneRegistry::Clear();
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }
    // Swaps in an empty list and keeps the journal object itself, so the probes' references stay
    // valid.
    Lines TakeJournal() { return std::exchange(journal, {}); }

    // Loads a registered scene and runs frames until it is there.
    Scene& Load(const std::string& name) {
        SceneLoad load = SceneManager::LoadAsync(name);
        // Gives up after ten frames. The result is dereferenced unchecked, so the name must be a
        // registered scene that loads within that many.
        for (int i = 0; i < 10 && !load.IsDone(); ++i) RunFrames(1);
        return *load.GetScene();
    }

    std::unique_ptr<Engine> engine;
    Lines journal;
};

}  // namespace Velmora::Engine::Testing

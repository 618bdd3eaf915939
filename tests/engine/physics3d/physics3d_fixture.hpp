/*
 * Sets up an engine on a virtual clock and builds named boxes and spheres for the 3D physics
 * tests. A test class inherits the fixture beside ::testing::Test and works on the world
 * reference. Both shape helpers go through Make, which records the object so that the destructor
 * can remove it, and TriggerLog3D components append their callbacks to a list supplied by the
 * test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/virtual_clock.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/capsule_collider3d.hpp"
#include "engine/physics3d/character_mover.hpp"
#include "engine/physics3d/mesh_collider3d.hpp"
#include "engine/physics3d/physics3d_world.hpp"
#include "engine/physics3d/sphere_collider3d.hpp"

namespace Velmora::Engine::Testing {

// Records trigger callbacks as "<self> enter:<other>" / "<self> exit:<other>".
class TriggerLog3D : public Component {
  public:
    // Stores the address of the list, so the list has to live longer than the component.
    explicit TriggerLog3D(std::vector<std::string>& lines) : lines_(&lines) {}
    void OnTriggerEnter(Collider3D& other) override {
        lines_->push_back(GetGameObject().Name() + " enter:" + other.GetGameObject().Name());
    }
    void OnTriggerExit(Collider3D& other) override {
        lines_->push_back(GetGameObject().Name() + " exit:" + other.GetGameObject().Name());
    }

  private:
    std::vector<std::string>* lines_;
};

class Physics3DFixture {
  public:
    Physics3DFixture() {
        Log::SetStderrEnabled(false);
        engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());
    }
    ~Physics3DFixture() {
        // Objects go first, then the engine. Exit callbacks raised while flushing can still reach
        // lines, because members are destroyed only after this body ends.
        for (GameObject* o : created) World::Destroy(*o);
        World::FlushDestroys();
        engine.reset();
    }

    // The position is the box's centre, so a floor of height 1 with its top at 0 is placed at y =
    // -0.5. Boxes and spheres are solid unless asked otherwise.
    GameObject& Box(const std::string& name, Vector3 at, Vector3 size, bool trigger = false,
                    int layer = 0) {
        GameObject& o = Make(name, at, layer);
        auto& c = o.AddComponent<BoxCollider3D>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return o;
    }
    GameObject& Sphere(const std::string& name, Vector3 at, float radius, bool trigger = false,
                       int layer = 0) {
        GameObject& o = Make(name, at, layer);
        auto& c = o.AddComponent<SphereCollider3D>();
        c.SetRadius(radius);
        c.SetTrigger(trigger);
        return o;
    }
    GameObject& Make(const std::string& name, Vector3 at, int layer) {
        GameObject& o = GameObject::Create(name);
        o.GetTransform().SetPosition(at);
        o.SetLayer(layer);
        // Objects that a test creates without Make are not in this list, and the fixture won't
        // destroy them.
        created.push_back(&o);
        return o;
    }

    // Names come in the order of the colliders and a repeated collider gives a repeated name, so a
    // test can spot both.
    static std::vector<std::string> Names(const std::vector<Collider3D*>& colliders) {
        std::vector<std::string> names;
        for (auto* c : colliders) names.push_back(c->GetGameObject().Name());
        return names;
    }

    Physics3DWorld& world = Physics3DWorld::Get();
    std::vector<std::string> lines;
    // Declared after lines, so even without the explicit reset the engine would be destroyed
    // before the list.
    std::unique_ptr<Engine> engine;
    // Plain pointers without ownership; they have to stay valid until the destructor hands them to
    // World::Destroy.
    std::vector<GameObject*> created;
};

}  // namespace Velmora::Engine::Testing

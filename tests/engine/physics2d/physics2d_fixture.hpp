/*
 * Sets up an engine on a virtual clock and builds named 2D objects for the physics tests. A test
 * class inherits the fixture beside ::testing::Test, creates shapes through the helpers and steps
 * the world directly or through RunFrames. Helpers pass through Make, which notes each object for
 * teardown, and TriggerLog components write into the fixture's shared list of lines.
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
#include "engine/physics2d/body2d.hpp"
#include "engine/physics2d/box_collider2d.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/edge_collider2d.hpp"
#include "engine/physics2d/physics2d_world.hpp"

namespace Velmora::Engine::Testing {

// Records trigger callbacks as "enter:<other>" / "exit:<other>".
class TriggerLog : public Component {
  public:
    // Keeps a pointer to the caller's list, which must therefore outlive the component.
    explicit TriggerLog(std::vector<std::string>& lines) : lines_(&lines) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        lines_->push_back(GetGameObject().Name() + " enter:" + other.GetGameObject().Name());
    }
    void OnTriggerExit2D(Collider2D& other) override {
        lines_->push_back(GetGameObject().Name() + " exit:" + other.GetGameObject().Name());
    }

  private:
    std::vector<std::string>* lines_;
};

class Physics2DFixture {
  public:
    Physics2DFixture() {
        Log::SetStderrEnabled(false);
        engine = std::make_unique<Engine>(std::make_unique<VirtualClock>());
    }
    // Objects are destroyed and flushed while the engine still exists. The members outlive this
    // body, so exit callbacks raised here can still write to lines.
    ~Physics2DFixture() {
        for (GameObject* o : created) World::Destroy(*o);
        World::FlushDestroys();
        engine.reset();
    }

    // Circles are triggers by default while boxes are solid, so a test that needs the other kind
    // has to say so.
    GameObject& Circle(const std::string& name, Vector2 at, float radius, bool trigger = true,
                       int layer = 0) {
        GameObject& o = Make(name, at, layer);
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetRadius(radius);
        c.SetTrigger(trigger);
        return o;
    }
    GameObject& Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false,
                    int layer = 0) {
        GameObject& o = Make(name, at, layer);
        auto& c = o.AddComponent<BoxCollider2D>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return o;
    }
    GameObject& Edge(const std::string& name, Vector2 a, Vector2 b, int layer = 0) {
        // The object stays at the origin, so a and b serve as world coordinates.
        GameObject& o = Make(name, {0, 0}, layer);
        o.AddComponent<EdgeCollider2D>().SetPoints(a, b);
        return o;
    }
    GameObject& Make(const std::string& name, Vector2 at, int layer) {
        GameObject& o = GameObject::Create(name);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        o.SetLayer(layer);
        // Without this entry the teardown would not destroy the object, and it could linger into
        // the next test.
        created.push_back(&o);
        return o;
    }

    // Keeps the order of the query result, so tests can check ordering as well as content.
    static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> names;
        for (auto* c : colliders) names.push_back(c->GetGameObject().Name());
        return names;
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame();
    }

    // Bound before the constructor body creates the engine, so Get() has to work without one.
    Physics2DWorld& world = Physics2DWorld::Get();
    // Trigger callbacks, kept by the fixture: teardown reports exits too.
    std::vector<std::string> lines;
    std::unique_ptr<Engine> engine;
    // These pointers don't own their objects; each must still be valid at teardown, which
    // dereferences them all.
    std::vector<GameObject*> created;
};

}  // namespace Velmora::Engine::Testing

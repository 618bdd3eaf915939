#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/particles/particle_burst.hpp"
#include "engine/pool/poolable.hpp"

namespace Velmora::Engine {
class GameObject;
class MeshRenderer;
}  // namespace Velmora::Engine

namespace Velmora::Runner {

// A burst of small cubes in the object's space, flung outwards and up, falling and
// shrinking over their life. Once the last one is gone the object's components get
// OnParticlesStopped (a pooled effect goes back to its pool then). Its randomness is its
// own, so an effect never moves the match's shared generator.
class BurstEffect : public Engine::Component, public Engine::Poolable {
  public:
    struct Settings {
        int burst = 12;
        float lifetime = 0.5f;
        float speedMin = 2.0f, speedMax = 4.0f;  // units per second
        float upward = 0.6f;                     // 0 all around, 1 straight up
        float gravity = -8.0f;
        float sizeStart = 0.18f, sizeEnd = 0.0f;
        Engine::Color colour = Engine::Color::White();
    };

    explicit BurstEffect(Settings settings) : settings_(settings) {}

    // Takes the prefab's instance from its pool under parent at a local position and
    // plays it (count < 0: its own burst). Nothing happens for an empty or unknown name.
    static BurstEffect* PlayFromPool(std::string_view prefab, Engine::GameObject* parent,
                                     Engine::Vector3 localPosition, int count = -1);

    void Play(int count = -1);
    std::size_t ParticleCount() const { return burst_.Count(); }
    const Settings& GetSettings() const { return settings_; }

    void Awake() override;
    void Update() override;
    void OnRelease() override;

  private:
    void Rebuild();

    Settings settings_;
    Engine::ParticleBurst burst_{settings_.lifetime};
    Engine::MeshRenderer* mesh_ = nullptr;
};

}  // namespace Velmora::Runner

#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/particles/particle_burst.hpp"

namespace Velmora::Bubble {

// A short burst of small particles in world space, played where a bubble pops or a shot
// bounces or lands; it goes back to its pool when the last particle has faded. Its spread
// comes from its own generator, never the shared one, so effects leave the match's draws
// alone.
class BubbleEffect : public Engine::Component {
  public:
    struct Settings {
        int count = 10;
        float speedMin = 2.0f, speedMax = 5.0f;    // world units per second
        float lifetime = 0.4f;                     // seconds
        float sizeStart = 0.16f, sizeEnd = 0.02f;  // radius in world units
        float gravity = 6.0f;                      // world units per second squared
    };
    using Particle = Engine::ParticleBurst::Particle;

    BubbleEffect() = default;
    explicit BubbleEffect(Settings settings) : settings_(settings) {}

    // Takes an effect from the pool named templateName and plays it; nullptr when there
    // is no such pool.
    static BubbleEffect* PlayAt(std::string_view templateName, Engine::Vector2 position,
                                Engine::Color color);
    // Effects out of their pool, in the order they were played.
    static const std::vector<BubbleEffect*>& Playing();

    void Play(Engine::Color color);
    bool IsPlaying() const { return !burst_.Empty(); }
    const std::vector<Particle>& Particles() const { return burst_.Particles(); }
    float RadiusOf(const Particle& particle) const;
    Engine::Color ColorOf(const Particle& particle) const;
    const Settings& GetSettings() const { return settings_; }

    void Update() override;
    void OnDisable() override;

  private:
    Settings settings_;
    Engine::ParticleBurst burst_{settings_.lifetime};
    Engine::Color color_ = Engine::Color::White();
};

}  // namespace Velmora::Bubble

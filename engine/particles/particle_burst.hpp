#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// The simulation under a world-space burst effect: point particles thrown from one place,
// pulled by a constant acceleration and gone at the end of their life. Drawing them is the
// owner's. Its randomness is its own, so an effect never moves a match's shared generator.
class ParticleBurst {
  public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
    };

    explicit ParticleBurst(float lifetime = 0.5f) : lifetime_(lifetime) {}

    void SetLifetime(float seconds) { lifetime_ = seconds; }
    float Lifetime() const { return lifetime_; }

    void Add(Vector3 position, Vector3 velocity) { particles_.push_back({position, velocity}); }
    void Clear() { particles_.clear(); }
    // Ages, accelerates and moves every particle by dt, then drops those past their life.
    void Step(float dt, Vector3 acceleration);

    // 0 at birth, 1 at the end of its life.
    float LifeFraction(const Particle& particle) const;
    // From start at birth to end at the end of its life, linearly.
    float OverLife(const Particle& particle, float start, float end) const;

    bool Empty() const { return particles_.empty(); }
    std::size_t Count() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }

    // Uniform in [0, 1): one xorshift32 step.
    float Random01();

  private:
    std::vector<Particle> particles_;
    float lifetime_;
    std::uint32_t state_ = 0x2545F491u;
};

}  // namespace Velmora::Engine

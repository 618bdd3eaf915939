/*
 * Moves particles by semi-implicit Euler steps and measures their age against one lifetime shared
 * by the whole burst.
 */
#include "engine/particles/particle_burst.hpp"

#include <algorithm>

namespace Velmora::Engine {

void ParticleBurst::Step(float dt, Vector3 acceleration) {
    for (Particle& particle : particles_) {
        particle.age += dt;
        // Velocity comes first, so position uses the new value: from rest, acceleration 10 and dt
        // 0.1 move the particle 0.1.
        particle.velocity = particle.velocity + acceleration * dt;
        particle.position = particle.position + particle.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime_; });
}

float ParticleBurst::LifeFraction(const Particle& particle) const {
    if (lifetime_ <= 0.0f) return 1.0f;
    return std::clamp(particle.age / lifetime_, 0.0f, 1.0f);
}

float ParticleBurst::OverLife(const Particle& particle, float start, float end) const {
    return start + (end - start) * LifeFraction(particle);
}

float ParticleBurst::Random01() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24, below 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

}  // namespace Velmora::Engine

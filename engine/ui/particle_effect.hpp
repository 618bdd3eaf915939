#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/graphic.hpp"

namespace Velmora::Engine {

enum class ParticleShape { Circle, Star, Square };

// Simple 2D particles in a UI element's space: emitted at the element's centre within a
// radius, flying outwards in a cone with gravity, shrinking and fading over their life.
// When it stops (Stop called or its duration over, and the last particle gone), the object's
// components get OnParticlesStopped and the stopped callback runs.
class ParticleEffect : public Graphic {
  public:
    struct Settings {
        float duration = 1.0f;  // seconds of emission per play
        bool loop = false;      // emit again after each duration
        float rate = 20.0f;     // particles per second while emitting
        int burst = 0;          // particles at the start of each play
        float lifetime = 1.0f;
        float speedMin = 100.0f, speedMax = 300.0f;  // canvas units per second
        float direction = 90.0f;                     // degrees, 90 = up
        float spread = 360.0f;                       // cone width in degrees
        float gravity = 0.0f;                        // canvas units per second squared, downwards
        float sizeStart = 24.0f, sizeEnd = 0.0f;
        float emitRadius = 0.0f;
        Color colorStart = Color::White();
        Color colorEnd{1, 1, 1, 0};
        ParticleShape shape = ParticleShape::Circle;
        bool unscaled = true;
        bool playOnEnable = false;
    };

    ParticleEffect() { raycastTarget_ = false; }

    Settings& GetSettings() { return settings_; }
    void Play();
    // Stops emitting; living particles finish their life.
    void Stop();
    // Stops and removes every particle at once.
    void Clear();
    void Emit(int count);
    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    std::size_t ParticleCount() const { return particles_.size(); }
    void SetOnStopped(std::function<void()> callback) { onStopped_ = std::move(callback); }
    void Seed(std::uint32_t seed) { rng_ = seed ? seed : 1; }

    void OnEnable() override;
    void Update() override;
    void Draw(UiDrawContext& context) override;

  private:
    struct Particle {
        Vector2 position, velocity;
        float age = 0, lifetime = 1;
    };
    float Random01();
    void NotifyStopped();

    Settings settings_;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool wasPlaying_ = false;
    float elapsed_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::uint32_t rng_ = 0x9E3779B9u;
    std::function<void()> onStopped_;
};

}  // namespace Velmora::Engine

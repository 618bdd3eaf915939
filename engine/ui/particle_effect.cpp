/*
 * Simulates and draws a list of short-lived particles. Play or Emit adds them, Update emits by
 * rate, moves them and removes the expired ones, and Draw maps the survivors to the screen. The
 * wasPlaying_ flag is raised whenever emission happens and lowered by NotifyStopped, so each run
 * reports its end once, from Update.
 */
#include "engine/ui/particle_effect.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora::Engine {

float ParticleEffect::Random01() {
    // xorshift32: effects only, never the shared generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, giving a value from 0 up to but not including 1. A zero
    // state would stay zero forever, which is why Seed replaces 0 with 1.
    return (rng_ >> 8) / 16777216.0f;
}

void ParticleEffect::OnEnable() {
    if (settings_.playOnEnable) Play();
}

// Restarts the clock but keeps particles still alive from an earlier run.
void ParticleEffect::Play() {
    emitting_ = true;
    elapsed_ = 0.0f;
    emitDebt_ = 0.0f;
    wasPlaying_ = true;
    if (settings_.burst > 0) Emit(settings_.burst);
}

void ParticleEffect::Stop() {
    emitting_ = false;
}

// Sends no notice itself: wasPlaying_ stays set, so the next Update reports the stop.
void ParticleEffect::Clear() {
    emitting_ = false;
    particles_.clear();
}

void ParticleEffect::Emit(int count) {
    wasPlaying_ = true;
    for (int i = 0; i < count; ++i) {
        float angle =
            (settings_.direction + (Random01() - 0.5f) * settings_.spread) * 3.14159265f / 180.0f;
        float speed = settings_.speedMin + (settings_.speedMax - settings_.speedMin) * Random01();
        // The square root spreads particles evenly over the disc instead of crowding the centre: a
        // draw of 0.25 lands at half the radius, which encloses a quarter of the area.
        float r = settings_.emitRadius * std::sqrt(Random01());
        float a = Random01() * 6.2831853f;
        Particle p;
        p.position = {std::cos(a) * r, std::sin(a) * r};
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = settings_.lifetime * (0.75f + 0.5f * Random01());
        particles_.push_back(p);
    }
}

void ParticleEffect::Update() {
    float dt = settings_.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (emitting_) {
        elapsed_ += dt;
        // Carries fractions of a particle between frames. At rate 20 and 0.016 s per frame the
        // debt grows by 0.32, so the fourth frame reaches 1.28, emits one and keeps 0.28.
        emitDebt_ += settings_.rate * dt;
        int count = static_cast<int>(emitDebt_);
        emitDebt_ -= count;
        Emit(count);
        if (elapsed_ >= settings_.duration) {
            if (settings_.loop) {
                // Subtracting rather than zeroing carries the overshoot into the next cycle, so
                // loops do not drift.
                elapsed_ -= settings_.duration;
                if (settings_.burst > 0) Emit(settings_.burst);
            } else {
                emitting_ = false;
            }
        }
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (wasPlaying_ && !IsPlaying()) NotifyStopped();
}

void ParticleEffect::NotifyStopped() {
    // Cleared before any callback runs, so a handler that calls Play starts a new run whose end is
    // reported too.
    wasPlaying_ = false;
    GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        object.ComponentAt(i).OnParticlesStopped();
    }
    if (onStopped_) {
        // Runs a copy, so the callback may replace onStopped_ while it executes.
        auto callback = onStopped_;
        callback();
    }
}

void ParticleEffect::Draw(UiDrawContext& ctx) {
    RectTransform* rect = GetRect();
    if (!rect || particles_.empty()) return;
    Matrix2D m = ctx.ToScreen(*rect);
    float scale = m.AxisScale().y;
    Rect local = rect->LocalRect();
    Vector2 center{local.x + local.width * 0.5f, local.y + local.height * 0.5f};
    for (const Particle& p : particles_) {
        // A zero lifetime counts as fully aged, which avoids dividing by zero.
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        Color c = Color::Lerp(settings_.colorStart, settings_.colorEnd, t);
        c.r *= color_.r;
        c.g *= color_.g;
        c.b *= color_.b;
        c.a *= color_.a * ctx.alpha;
        float size = (settings_.sizeStart + (settings_.sizeEnd - settings_.sizeStart) * t) * scale;
        if (size <= 0.2f || c.a <= 0.0f) continue;
        Vector2 s = m.Apply(center + p.position);
        switch (settings_.shape) {
            case ParticleShape::Circle:
                ctx.renderer.FillCircle(s, size * 0.5f, c);
                break;
            case ParticleShape::Square:
                ctx.renderer.FillRect({s.x - size * 0.5f, s.y - size * 0.5f, size, size}, c);
                break;
            case ParticleShape::Star: {
                std::vector<Vertex> v;
                std::vector<int> idx;
                // A fan around the centre: vertex 0 is the middle and 1 to 10 alternate outer and
                // inner points. The modulo closes the ring, the last triangle being 0, 10, 1.
                v.push_back({s, c, {}});
                for (int i = 0; i < 10; ++i) {
                    float angle = -1.5707963f + i * 3.14159265f / 5.0f;
                    float r = (i % 2 == 0 ? 0.5f : 0.22f) * size;
                    v.push_back({{s.x + std::cos(angle) * r, s.y + std::sin(angle) * r}, c, {}});
                }
                for (int i = 0; i < 10; ++i) idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % 10});
                ctx.renderer.DrawMesh(v, idx);
                break;
            }
        }
    }
}

}  // namespace Velmora::Engine

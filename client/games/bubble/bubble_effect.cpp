#include "client/games/bubble/bubble_effect.hpp"

#include <algorithm>
#include <cmath>

#include "client/core/utils/pool_object.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"

namespace Velmora::Bubble {

namespace {

constexpr float kTurn = 6.2831853f;

std::vector<BubbleEffect*>& PlayingList() {
    static std::vector<BubbleEffect*> playing;
    return playing;
}

}  // namespace

const std::vector<BubbleEffect*>& BubbleEffect::Playing() {
    return PlayingList();
}

BubbleEffect* BubbleEffect::PlayAt(std::string_view templateName, Engine::Vector2 position,
                                   Engine::Color color) {
    if (templateName.empty()) return nullptr;
    Engine::GameObject* object = PoolObject::GetObject(templateName);
    if (!object) return nullptr;
    auto* effect = object->GetComponent<BubbleEffect>();
    if (!effect) {
        PoolObject::Return(object);
        return nullptr;
    }
    object->GetTransform().SetPosition({position.x, position.y, 0.0f});
    effect->Play(color);
    return effect;
}

// A xorshift step: cheap, and independent of the match's generator.
float BubbleEffect::NextUnit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void BubbleEffect::Play(Engine::Color color) {
    color_ = color;
    Engine::Vector3 at = GetTransform().Position();
    particles_.clear();
    int count = std::max(settings_.count, 1);
    for (int i = 0; i < count; ++i) {
        float angle =
            kTurn * (static_cast<float>(i) + NextUnit() * 0.6f) / static_cast<float>(count);
        float speed = settings_.speedMin + (settings_.speedMax - settings_.speedMin) * NextUnit();
        particles_.push_back(
            {{at.x, at.y}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0.0f});
    }
    auto& playing = PlayingList();
    if (std::find(playing.begin(), playing.end(), this) == playing.end()) playing.push_back(this);
}

float BubbleEffect::RadiusOf(const Particle& particle) const {
    float t = std::clamp(particle.age / settings_.lifetime, 0.0f, 1.0f);
    return settings_.sizeStart + (settings_.sizeEnd - settings_.sizeStart) * t;
}

Engine::Color BubbleEffect::ColorOf(const Particle& particle) const {
    float t = std::clamp(particle.age / settings_.lifetime, 0.0f, 1.0f);
    Engine::Color c = color_;
    c.a *= 1.0f - t;
    return c;
}

void BubbleEffect::Update() {
    if (particles_.empty()) return;
    float dt = Engine::Time::DeltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= settings_.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= settings_.lifetime; });
    if (particles_.empty()) PoolObject::Return(&GetGameObject());
}

void BubbleEffect::OnDisable() {
    particles_.clear();
    std::erase(PlayingList(), this);
}

}  // namespace Velmora::Bubble

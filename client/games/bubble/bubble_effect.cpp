/*
 * Throws a ring of particles outward from a point, pulls them down while they fade, and hands the
 * object back to its pool once none are left. PlayAt fetches a pooled object and calls Play, which
 * fills the burst and enters the effect in one list shared by all effects. Update then steps the
 * burst until it is empty, and disabling the object drops its particles and its list entry.
 */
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

void BubbleEffect::Play(Engine::Color color) {
    color_ = color;
    Engine::Vector3 at = GetTransform().Position();
    burst_.Clear();
    burst_.SetLifetime(settings_.lifetime);
    int count = std::max(settings_.count, 1);
    for (int i = 0; i < count; ++i) {
        // Each particle owns one slice of the circle and is shifted by up to 0.6 of it. With a
        // count of 10 the slices are 36 degrees wide, so particle 3 leaves between 108 and 129.6
        // degrees.
        float angle =
            kTurn * (static_cast<float>(i) + burst_.Random01() * 0.6f) / static_cast<float>(count);
        float speed =
            settings_.speedMin + (settings_.speedMax - settings_.speedMin) * burst_.Random01();
        burst_.Add({at.x, at.y, 0.0f}, {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f});
    }
    auto& playing = PlayingList();
    // An effect replayed while still listed keeps its old place and is not entered twice.
    if (std::find(playing.begin(), playing.end(), this) == playing.end()) playing.push_back(this);
}

float BubbleEffect::RadiusOf(const Particle& particle) const {
    return burst_.OverLife(particle, settings_.sizeStart, settings_.sizeEnd);
}

Engine::Color BubbleEffect::ColorOf(const Particle& particle) const {
    Engine::Color c = color_;
    c.a *= 1.0f - burst_.LifeFraction(particle);
    return c;
}

void BubbleEffect::Update() {
    if (burst_.Empty()) return;
    burst_.Step(Engine::Time::DeltaTime(), {0.0f, -settings_.gravity, 0.0f});
    if (burst_.Empty()) PoolObject::Return(&GetGameObject());
}

void BubbleEffect::OnDisable() {
    burst_.Clear();
    std::erase(PlayingList(), this);
}

}  // namespace Velmora::Bubble

/*
 * Builds the four solitaire particle prefabs in code and starts their emitters. Register gives the
 * registry one builder per name; a builder puts a rect and an emitter on the root it is handed,
 * then fills the emitter's settings in place. The root also gets a VFXPooledObject pointed at
 * itself, which ties the instance's return to the end of the root's own emitter. Play works on
 * whatever emitters it finds in an instance, so a prefab can gain child emitters without a change
 * there.
 */
#include "client/games/solitaire/effect_prefabs.hpp"

#include <cstdint>
#include <string>

#include "client/core/utils/vfx_pooled_object.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Solitaire::EffectPrefabs {

using Engine::Color;
using Engine::ParticleEffect;
using Engine::ParticleShape;

namespace {

// The colour is looked up when a builder runs and stored in the settings, so a later theme change
// does not reach an emitter already built.
Color ThemeColour(const char* name) {
    return Engine::UiFactory::Theme().Named(name);
}

ParticleEffect& AddEmitter(Engine::GameObject& object) {
    object.AddComponent<Engine::RectTransform>().SetFixed({0.5f, 0.5f}, {20.0f, 20.0f});
    return object.AddComponent<ParticleEffect>();
}

// The emitter on the root is the one whose end gives the instance back, so it must
// outlive every other emitter of the prefab.
ParticleEffect::Settings& AddReleasingEmitter(Engine::GameObject& root) {
    // This reference is used again after the next component is added, so it relies on components
    // staying put while the object gains more.
    ParticleEffect& effect = AddEmitter(root);
    root.AddComponent<VFXPooledObject>().SetGameObjectToRelease(&root);
    return effect.GetSettings();
}

void BuildStarParticles(Engine::GameObject& root) {
    ParticleEffect::Settings& s = AddReleasingEmitter(root);
    s.duration = 0.05f;
    // With no steady rate the burst supplies all 14 stars, and the emitter is done about 0.05 +
    // 0.6 = 0.65 s after it starts.
    s.rate = 0.0f;
    s.burst = 14;
    s.lifetime = 0.6f;
    s.speedMin = 160.0f;
    s.speedMax = 420.0f;
    s.spread = 360.0f;
    s.gravity = 500.0f;
    s.sizeStart = 38.0f;
    s.sizeEnd = 6.0f;
    s.emitRadius = 20.0f;
    s.colorStart = ThemeColour("solitaire.gold");
    // Ending at zero alpha lets particles fade out instead of vanishing at full strength when
    // their lifetime runs out.
    s.colorEnd = ThemeColour("solitaire.ember").WithAlpha(0.0f);
    s.shape = ParticleShape::Star;
}

void BuildKingBack(Engine::GameObject& root) {
    // A halo of soft lights rising around the card.
    ParticleEffect::Settings& s = AddReleasingEmitter(root);
    s.duration = 1.2f;
    // Over the 1.2 s duration this adds about 36 lights to the opening 16.
    s.rate = 30.0f;
    s.burst = 16;
    s.lifetime = 1.0f;
    s.speedMin = 60.0f;
    s.speedMax = 170.0f;
    s.spread = 360.0f;
    s.sizeStart = 70.0f;
    s.sizeEnd = 12.0f;
    s.emitRadius = 70.0f;
    s.colorStart = ThemeColour("solitaire.halo");
    s.colorEnd = ThemeColour("solitaire.haloEnd").WithAlpha(0.0f);
    s.shape = ParticleShape::Circle;
}

void BuildKingFront(Engine::GameObject& root) {
    // Sparkles drifting up over the face.
    ParticleEffect::Settings& s = AddReleasingEmitter(root);
    s.duration = 1.0f;
    s.rate = 24.0f;
    s.burst = 6;
    s.lifetime = 0.7f;
    s.speedMin = 20.0f;
    s.speedMax = 70.0f;
    // 90 is upward. The star burst and the halo set no direction because their spread of 360
    // covers the whole circle.
    s.direction = 90.0f;
    s.spread = 120.0f;
    s.sizeStart = 26.0f;
    s.sizeEnd = 0.0f;
    s.emitRadius = 60.0f;
    s.colorStart = ThemeColour("solitaire.paleGold");
    s.colorEnd = Color::White().WithAlpha(0.0f);
    s.shape = ParticleShape::Star;
}

// Uses AddEmitter rather than AddReleasingEmitter: a second releasing component would give the
// instance back while the root's stars still fly. Confetti lasts about 0.8 + 1.2 = 2.0 s against
// 1.0 + 2.2 = 3.2 s for those stars, so check both sums when changing either.
void AddConfetti(Engine::GameObject& root, const char* name, Color color) {
    // Being a child of the root is what lets Play find this emitter.
    Engine::GameObject& child = Engine::GameObject::Create(name, &root);
    ParticleEffect::Settings& s = AddEmitter(child).GetSettings();
    s.duration = 0.8f;
    s.rate = 40.0f;
    s.burst = 20;
    s.lifetime = 1.2f;  // at most 1.5 s: ends before the stars on the root
    s.speedMin = 500.0f;
    s.speedMax = 1200.0f;
    s.direction = 90.0f;
    s.spread = 110.0f;
    s.gravity = 1300.0f;
    s.sizeStart = 22.0f;
    s.sizeEnd = 14.0f;
    s.colorStart = color;
    s.colorEnd = color.WithAlpha(0.0f);
    s.shape = ParticleShape::Square;
}

void BuildVictory(Engine::GameObject& root) {
    // A fountain of stars and confetti from the middle of the board.
    ParticleEffect::Settings& s = AddReleasingEmitter(root);
    s.duration = 1.0f;
    s.rate = 50.0f;
    s.burst = 40;
    s.lifetime = 2.2f;
    s.speedMin = 600.0f;
    s.speedMax = 1300.0f;
    s.direction = 90.0f;
    s.spread = 100.0f;
    s.gravity = 1200.0f;
    s.sizeStart = 40.0f;
    s.sizeEnd = 18.0f;
    s.colorStart = ThemeColour("solitaire.gold");
    s.colorEnd = ThemeColour("solitaire.paleGold").WithAlpha(0.0f);
    s.shape = ParticleShape::Star;
    AddConfetti(root, "ConfettiRed", ThemeColour("solitaire.confettiRed"));
    AddConfetti(root, "ConfettiBlue", ThemeColour("solitaire.confettiBlue"));
    AddConfetti(root, "ConfettiWhite", ThemeColour("solitaire.confettiWhite"));
}

}  // namespace

void Register() {
    Engine::PrefabRegistry::Register(std::string(kStarParticles), BuildStarParticles);
    Engine::PrefabRegistry::Register(std::string(kKingBackVFX), BuildKingBack);
    Engine::PrefabRegistry::Register(std::string(kKingFrontVFX), BuildKingFront);
    Engine::PrefabRegistry::Register(std::string(kVictoryVFX), BuildVictory);
}

void Play(Engine::GameObject& instance) {
    // Each play scatters differently; these draws never touch the shared generator.
    static std::uint32_t plays = 0;
    for (ParticleEffect* effect : instance.GetComponentsInChildren<ParticleEffect>()) {
        // The counter advances per emitter, not per call, so the four emitters of one victory get
        // four different seeds. The multiplier is odd, so seeds repeat only after the 32-bit
        // counter wraps; the first emitter, with a count of 1, gets seed 8.
        effect->Seed(0x9E3779B9u ^ (++plays * 2654435761u));
        effect->Play();
    }
}

}  // namespace Velmora::Solitaire::EffectPrefabs

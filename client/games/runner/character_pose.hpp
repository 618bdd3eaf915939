#pragma once

#include <array>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Engine {
class AnimationController;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace Velmora::Engine

namespace Velmora::Runner {

// The runner's character model: a jointed figure whose pose follows its animation
// controller (run cycle paced by "speed", leans on lane switches, a tuck in the jump,
// arms up in the fall, lying back in the slide, a red flash on a hit, a cheer at the
// end). The figure's origin is at its feet, facing +z.
class CharacterPose : public Engine::Component {
  public:
    // Adds a "Character" child to the runner with the controller, its states and
    // transitions, the figure's parts and this pose; answers the controller.
    static Engine::AnimationController& Build(Engine::GameObject& runner);
    // The states and transitions under the names the runner plays.
    static void DeclareStates(Engine::AnimationController& animator);

    void Awake() override;
    void LateUpdate() override;

    // Height of the figure's highest point above its feet, as last posed.
    float TopHeight() const;

    static constexpr float kRunStride = 3.0f;  // units run per leg cycle

  private:
    enum Part { Hips, Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg, PartCount };
    struct Joints {
        float hipsY = 0.8f, hipsPitch = 0, hipsRoll = 0;
        float leftArm = 0, rightArm = 0, leftLeg = 0, rightLeg = 0, legSpread = 0;
    };

    void BuildParts();
    Joints PoseOfBase(float dt);
    void Apply(const Joints& joints);
    void ApplyHitFlash();

    Engine::AnimationController* animator_ = nullptr;
    std::array<Engine::GameObject*, PartCount> parts_{};
    Joints current_;
    float runPhase_ = 0.0f;
};

}  // namespace Velmora::Runner

/*
 * Builds a figure of boxes on joints and poses it in code from the state of its animation
 * controller. Each LateUpdate asks PoseOfBase for the target angles of the current base state,
 * eases the stored joints towards them and writes the result to the transforms. The top layer is
 * read separately and only tints the meshes, so a hit can flash during any move. The parts have to
 * be built before anything poses, tints or measures them.
 */
#include "client/games/runner/character_pose.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "client/games/runner/runner_meshes.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/animation_controller.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Runner {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPoseSharpness = 25.0f;  // how fast joints reach a new pose, per second
Color ThemeColour(const char* name) {
    return Engine::UiFactory::Theme().Named(name);
}

float Approach(float current, float target, float blend) {
    return current + (target - current) * blend;
}

Engine::GameObject& Joint(const char* name, Engine::GameObject& parent, Vector3 at) {
    Engine::GameObject& o = Engine::GameObject::Create(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

}  // namespace

Engine::AnimationController& CharacterPose::Build(Engine::GameObject& runner) {
    Engine::GameObject& character = Engine::GameObject::Create("Character", &runner);
    auto& animator = character.AddComponent<Engine::AnimationController>();
    // The controller and its states come before the pose component, whose Awake looks the
    // controller up on the same object.
    DeclareStates(animator);
    character.AddComponent<CharacterPose>();
    return animator;
}

void CharacterPose::DeclareStates(Engine::AnimationController& animator) {
    // The first state of a layer is where it starts. Clip lengths match the moves:
    // a lane change and a slide last as long as the runner's own timings.
    animator.AddState("Base Layer.Run", 0.4f, true);
    // Jump and Slide have no trigger leading into them, nor has Hit on the top layer, so they are
    // entered by playing them by name; renaming a state here also means changing the comparisons
    // in PoseOfBase and ApplyHitFlash.
    animator.AddState("Base Layer.LeftSwitch", 0.4f, false);
    animator.AddState("Base Layer.RightSwitch", 0.4f, false);
    animator.AddState("Base Layer.Jump", 0.3f, false);
    animator.AddState("Base Layer.Fall", 0.45f, false);
    animator.AddState("Base Layer.Slide", 0.5f, false);
    animator.AddState("Base Layer.End", 1.0f, true);
    animator.AddState("Top Layer.Empty", 1.0f, true);
    animator.AddState("Top Layer.Hit", 0.4f, false);

    animator.AddTriggerTransition("Base Layer", "*", "leftSwitch", "LeftSwitch", 0.1f);
    animator.AddTriggerTransition("Base Layer", "*", "rightSwitch", "RightSwitch", 0.1f);
    // Jump has no exit transition of its own, so its tuck lasts beyond the clip until a trigger
    // ends it; Fall then exits to Run.
    animator.AddTriggerTransition("Base Layer", "Jump", "isFalling", "Fall", 0.1f);
    animator.AddTriggerTransition("Base Layer", "*", "onEnd", "End", 0.2f);
    for (const char* played :
         {"Base Layer.LeftSwitch", "Base Layer.RightSwitch", "Base Layer.Slide", "Base Layer.Fall"})
        animator.AddExitTransition(played, "Run", 0.1f);
    animator.AddExitTransition("Top Layer.Hit", "Empty", 0.1f);
}

void CharacterPose::Awake() {
    animator_ = GetGameObject().GetComponent<Engine::AnimationController>();
    // Apply uses the parts without checking them, so they are built first. The default joints
    // match the initial `current_`, from which the first blend starts.
    BuildParts();
    Apply(Joints{});
}

void CharacterPose::BuildParts() {
    using RunnerMeshes::AddMesh;
    using RunnerMeshes::ShadedBox;
    // The hips carry every other part, so pitching or rolling them moves the whole figure. Their
    // height of 0.8 equals the leg length, which puts the feet at y = 0; the head's top is at 0.8
    // + 0.92 + 0.2 = 1.92.
    Engine::GameObject& hips = Joint("Hips", GetGameObject(), {0, 0.8f, 0});
    parts_[Hips] = &hips;
    const Color shirt = ThemeColour("runner.shirt");
    const Color skin = ThemeColour("runner.skin");
    const Color trousers = ThemeColour("runner.trousers");
    AddMesh(hips, ShadedBox({0.5f, 0.2f, 0.3f}, trousers));
    parts_[Torso] = &Joint("Torso", hips, {});
    AddMesh(*parts_[Torso], ShadedBox({0.62f, 0.7f, 0.36f}, shirt), {0, 0.37f, 0});
    parts_[Head] = &Joint("Head", hips, {0, 0.92f, 0});
    AddMesh(*parts_[Head], ShadedBox({0.4f, 0.4f, 0.4f}, skin));
    parts_[LeftArm] = &Joint("LeftArm", hips, {-0.42f, 0.66f, 0});
    parts_[RightArm] = &Joint("RightArm", hips, {0.42f, 0.66f, 0});
    parts_[LeftLeg] = &Joint("LeftLeg", hips, {-0.16f, 0, 0});
    parts_[RightLeg] = &Joint("RightLeg", hips, {0.16f, 0, 0});
    // Each limb's box hangs half its length below its joint (0.31 of 0.62, 0.4 of 0.8), so it
    // swings from the shoulder or hip rather than about its middle.
    for (Part arm : {LeftArm, RightArm})
        AddMesh(*parts_[arm], ShadedBox({0.18f, 0.62f, 0.18f}, skin), {0, -0.31f, 0});
    for (Part leg : {LeftLeg, RightLeg})
        AddMesh(*parts_[leg], ShadedBox({0.22f, 0.8f, 0.24f}, trousers), {0, -0.4f, 0});
}

CharacterPose::Joints CharacterPose::PoseOfBase(float dt) {
    Joints j;
    if (!animator_) return j;
    const auto* base = animator_->CurrentState("Base Layer");
    // Without a base state the figure counts as running, and its speed then decides between
    // running and standing.
    const std::string state = base ? base->state : "Run";
    float t = base ? std::clamp(base->normalizedTime, 0.0f, 1.0f) : 0.0f;
    float speed = animator_->GetFloat("speed");
    // The phase advances in every state, so the stride carries on after a move instead of
    // restarting. At speed 6 and a stride of 3 the legs make two cycles a second, about 0.21
    // radians per frame at 60 fps. Wrapping at a full turn keeps the float precise.
    runPhase_ =
        std::fmod(runPhase_ + dt * std::max(speed, 0.0f) / kRunStride * 2.0f * kPi, 2.0f * kPi);

    auto running = [&] {
        if (speed < 0.1f) return;  // standing
        float s = std::sin(runPhase_);
        // Each arm swings against the leg on its own side. The hips are highest, at 0.85, as the
        // legs pass each other and lowest, at 0.8, at full stride, so they bob twice per cycle.
        j.leftLeg = -35.0f * s;
        j.rightLeg = 35.0f * s;
        j.leftArm = 30.0f * s;
        j.rightArm = -30.0f * s;
        j.hipsY = 0.8f + 0.05f * std::fabs(std::cos(runPhase_));
        j.hipsPitch = 8.0f;
    };
    // Off the ground without a jump (over a gap): the fall pose.
    const bool airborne = state == "Fall" || (state == "Run" && !animator_->GetBool("isGrounded"));
    if (airborne) {
        j.leftLeg = j.rightLeg = -20.0f;
        j.legSpread = 15.0f;
        j.leftArm = j.rightArm = 160.0f;
    } else if (state == "Run") {
        running();
    } else if (state == "LeftSwitch" || state == "RightSwitch") {
        running();
        // The lean follows half a sine wave: 0 at the start, 20 degrees halfway through the clip
        // and 0 again at its end, so the exit to Run starts from an upright target.
        j.hipsRoll = (state == "LeftSwitch" ? 20.0f : -20.0f) * std::sin(kPi * t);
    } else if (state == "Jump") {
        j.leftLeg = j.rightLeg = -70.0f;  // knees tucked up
        j.leftArm = j.rightArm = 150.0f;
    } else if (state == "Slide") {
        // Lying back on the ground, feet first: the whole figure fits the sliding box.
        j.hipsY = 0.3f;
        // The legs keep angle 0 and so stay in line with the tilted hips: their ends lie at about
        // 0.3 - 0.8 * cos(75°) = 0.09 above the ground.
        j.hipsPitch = -75.0f;
        j.leftArm = j.rightArm = -20.0f;
    } else if (state == "End") {
        j.leftArm = j.rightArm = 170.0f;
    }
    return j;
}

void CharacterPose::Apply(const Joints& j) {
    parts_[Hips]->GetTransform().SetLocalPosition({0, j.hipsY, 0});
    parts_[Hips]->GetTransform().SetLocalRotation(Quaternion::Euler({j.hipsPitch, 0, j.hipsRoll}));
    parts_[LeftArm]->GetTransform().SetLocalRotation(Quaternion::Euler({j.leftArm, 0, 0}));
    parts_[RightArm]->GetTransform().SetLocalRotation(Quaternion::Euler({j.rightArm, 0, 0}));
    // The spread has opposite signs on the two legs, so one positive value moves them apart.
    parts_[LeftLeg]->GetTransform().SetLocalRotation(
        Quaternion::Euler({j.leftLeg, 0, -j.legSpread}));
    parts_[RightLeg]->GetTransform().SetLocalRotation(
        Quaternion::Euler({j.rightLeg, 0, j.legSpread}));
}

void CharacterPose::ApplyHitFlash() {
    const auto* top = animator_ ? animator_->CurrentState("Top Layer") : nullptr;
    // Hit does not loop, so the time check ends the flash once the clip has run out; at exactly
    // 1.0 the product below would be 8, which is even and would show red a fifth time.
    bool hit = top && top->state == "Hit" && top->normalizedTime < 1.0f;
    // Blinks red four times over the clip.
    bool red = hit && static_cast<int>(top->normalizedTime * 8.0f) % 2 == 0;
    // The tint is written every frame, hit or not, which is what brings the parts back to normal
    // after a flash.
    const Color tint = red ? ThemeColour("runner.hitFlash") : Color::White();
    for (Engine::GameObject* part : parts_)
        for (Engine::MeshRenderer* mesh : part->GetComponents<Engine::MeshRenderer>())
            mesh->SetTint(tint);
}

void CharacterPose::LateUpdate() {
    float dt = Engine::Time::DeltaTime();
    Joints target = PoseOfBase(dt);
    // The exponential makes the easing independent of the frame rate: a frame of 1/60 s covers
    // about 34% of the remaining way, and two of 1/120 s cover the same towards a fixed target. A
    // zero dt leaves the pose as it is.
    float blend = 1.0f - std::exp(-kPoseSharpness * dt);
    Joints now = current_;
    // Every field of Joints is blended by hand, so a new one needs its own line here or it keeps
    // its default on the figure.
    now.hipsY = Approach(now.hipsY, target.hipsY, blend);
    now.hipsPitch = Approach(now.hipsPitch, target.hipsPitch, blend);
    now.hipsRoll = Approach(now.hipsRoll, target.hipsRoll, blend);
    now.leftArm = Approach(now.leftArm, target.leftArm, blend);
    now.rightArm = Approach(now.rightArm, target.rightArm, blend);
    now.leftLeg = Approach(now.leftLeg, target.leftLeg, blend);
    now.rightLeg = Approach(now.rightLeg, target.rightLeg, blend);
    now.legSpread = Approach(now.legSpread, target.legSpread, blend);
    current_ = now;
    Apply(current_);
    ApplyHitFlash();
}

float CharacterPose::TopHeight() const {
    float feet = GetTransform().Position().y;
    // Measures each mesh vertex in world space, so the result follows the eased pose actually
    // shown, not the target, and costs a pass over the whole figure per call. With no vertices it
    // stays at the lowest float.
    float top = -std::numeric_limits<float>::max();
    for (Engine::GameObject* part : parts_)
        for (Engine::MeshRenderer* mesh : part->GetComponents<Engine::MeshRenderer>())
            for (const Vector3& p : mesh->GetMesh().positions)
                top = std::max(top, mesh->GetTransform().TransformPoint(p).y - feet);
    return top;
}

}  // namespace Velmora::Runner

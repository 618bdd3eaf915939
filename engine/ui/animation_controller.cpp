/*
 * Runs a small state machine per layer, keeping time and blend values without touching any
 * graphics. AddState creates layers, so it comes before the transitions that use them. Update
 * advances each layer's current state and then looks for a transition, while CrossFade switches at
 * once; both go through Enter, which logs the change in the history. Triggers are shared by all
 * layers.
 */
#include "engine/ui/animation_controller.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace Velmora::Engine {

// Splits at the last dot, so "A.B.Run" gives layer "A.B" and state "Run".
std::pair<std::string, std::string> AnimationController::Split(std::string_view path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return {"Base Layer", std::string(path)};
    return {std::string(path.substr(0, dot)), std::string(path.substr(dot + 1))};
}

void AnimationController::AddState(std::string_view path, float length, bool loop) {
    auto [layerName, state] = Split(path);
    auto [it, inserted] = layers_.try_emplace(layerName);
    if (inserted) layerOrder_.push_back(layerName);
    Layer& layer = it->second;
    // Update divides by the length, so zero or less becomes 1. Declaring a state again replaces
    // its length and loop flag.
    layer.states[state] = {length > 0 ? length : 1.0f, loop};
    // The starting state bypasses Enter and so does not appear in the history.
    if (layer.current.state.empty()) layer.current = {layerName, state, 0.0f, 0.0f};
}

void AnimationController::AddTriggerTransition(std::string_view layer, std::string_view from,
                                               std::string_view trigger, std::string_view to,
                                               float blend) {
    auto it = layers_.find(layer);
    // Transitions for a layer that has no states yet are dropped silently.
    if (it == layers_.end()) return;
    it->second.transitions.push_back(
        {std::string(from), std::string(trigger), std::string(to), blend, false});
}

void AnimationController::AddExitTransition(std::string_view fromPath, std::string_view to,
                                            float blend) {
    auto [layerName, state] = Split(fromPath);
    auto it = layers_.find(layerName);
    if (it == layers_.end()) return;
    it->second.transitions.push_back({state, "", std::string(to), blend, true});
}

void AnimationController::Enter(Layer& layer, const std::string& state, float blend, float start) {
    layer.current.state = state;
    layer.current.normalizedTime = start;
    layer.current.blendRemaining = blend;
    history_.push_back(layer.current.layer + "." + state);
}

void AnimationController::CrossFade(std::string_view path, float blend, float start) {
    auto [layerName, state] = Split(path);
    auto it = layers_.find(layerName);
    if (it == layers_.end() || !it->second.states.count(state)) {
        // An undeclared state still plays, so callers need not declare every clip.
        AddState(path);
        // If the layer was new, the iterator was still end(), so it must be looked up again.
        it = layers_.find(layerName);
    }
    Enter(it->second, state, blend, start);
}

void AnimationController::SetTrigger(std::string_view name) {
    triggers_[std::string(name)] = true;
}
void AnimationController::ResetTrigger(std::string_view name) {
    triggers_.erase(std::string(name));
}

bool AnimationController::IsTriggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

float AnimationController::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

bool AnimationController::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

const AnimationController::StateInfo* AnimationController::CurrentState(
    std::string_view layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? nullptr : &it->second.current;
}

void AnimationController::Update() {
    float dt = Time::DeltaTime() * speed_;
    for (const std::string& name : layerOrder_) {
        Layer& layer = layers_[name];
        StateInfo& current = layer.current;
        // A transition may lead to an undeclared state; operator[] then adds it with the defaults,
        // one second and looping.
        const State& state = layer.states[current.state];
        // Time counts in state lengths: 0.5 s of a 2 s state adds 0.25. A looping state grows past
        // 1, so its exit transition can fire too.
        current.normalizedTime += dt / state.length;
        if (!state.loop) current.normalizedTime = std::min(current.normalizedTime, 1.0f);
        current.blendRemaining = std::max(0.0f, current.blendRemaining - dt);
        // Transitions are tried in the order they were added and the first match wins. The break
        // allows one change per layer and update, and a trigger used here is gone for later
        // layers.
        for (const Transition& t : layer.transitions) {
            bool fromMatches = t.from == "*" || t.from == current.state;
            if (!fromMatches) continue;
            if (t.onExit) {
                if (current.normalizedTime < 1.0f) continue;
            } else if (!IsTriggerSet(t.trigger)) {
                continue;
            } else {
                triggers_.erase(t.trigger);  // a trigger is used up by the transition it fires
            }
            Enter(layer, t.to, t.blend, 0.0f);
            break;
        }
    }
}

}  // namespace Velmora::Engine

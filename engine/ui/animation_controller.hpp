#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace Velmora::Engine {

// Named states on named layers, moved between by triggers or by a cross-fade. It drives
// presentation only; game logic never reads it back, but tests may inspect it.
// State paths are "Layer.State" ("Base Layer.Jump"); a bare state name means "Base Layer".
class AnimationController : public Component {
  public:
    struct StateInfo {
        std::string layer;
        std::string state;
        float normalizedTime = 0.0f;  // grows by 1 per state length
        float blendRemaining = 0.0f;  // seconds of cross-fade left
    };

    // Declares a state; the first one of a layer is where the layer starts.
    void AddState(std::string_view path, float lengthSeconds = 1.0f, bool loop = true);
    // When trigger is set while the layer is in `from` ("*" for any state), go to `to`.
    void AddTriggerTransition(std::string_view layer, std::string_view from,
                              std::string_view trigger, std::string_view to, float blend = 0.1f);
    // A state that moves on by itself when it has played once.
    void AddExitTransition(std::string_view fromPath, std::string_view to, float blend = 0.1f);

    void CrossFade(std::string_view path, float blendSeconds, float normalizedStart = 0.0f);
    void Play(std::string_view path, float normalizedStart = 0.0f) {
        CrossFade(path, 0.0f, normalizedStart);
    }
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    // Playback speed multiplier (real seconds times speed).
    void SetSpeed(float speed) { speed_ = speed; }

    // Inspection for tests.
    const StateInfo* CurrentState(std::string_view layer = "Base Layer") const;
    const std::vector<std::string>& History() const { return history_; }

    void Update() override;

  private:
    struct State {
        float length = 1.0f;
        bool loop = true;
    };
    struct Transition {
        std::string from, trigger, to;
        float blend = 0.1f;
        bool onExit = false;
    };
    struct Layer {
        std::map<std::string, State, std::less<>> states;
        std::vector<Transition> transitions;
        StateInfo current;
    };
    static std::pair<std::string, std::string> Split(std::string_view path);
    void Enter(Layer& layer, const std::string& state, float blend, float start);

    std::map<std::string, Layer, std::less<>> layers_;
    std::vector<std::string> layerOrder_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::vector<std::string> history_;
    float speed_ = 1.0f;
};

}  // namespace Velmora::Engine

#pragma once

#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Engine::Testing {

// Every test starts and ends with an empty main manager.
class TweenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        Reset();
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        TweenManager::Main().KillAll();
        TweenManager::Main().Update(0.0f, 0.0f);
    }
    // Frames with the time scale at 1.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) TweenManager::Main().Update(dt, dt);
    }
};

// Something with the usual animated properties, reached through getters and setters.
struct Widget {
    float value = 0.0f;
    Vector3 position;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Quaternion rotation;
    Color color = Color::White();
};

inline Tweens::FloatGetter GetValue(Widget& w) {
    return [&w] { return w.value; };
}
inline Tweens::FloatSetter SetValue(Widget& w) {
    return [&w](float v) { w.value = v; };
}
inline Tweens::Vector3Getter GetPosition(Widget& w) {
    return [&w] { return w.position; };
}
inline Tweens::Vector3Setter SetPosition(Widget& w) {
    return [&w](Vector3 v) { w.position = v; };
}
inline Tweens::Vector3Getter GetScale(Widget& w) {
    return [&w] { return w.scale; };
}
inline Tweens::Vector3Setter SetScale(Widget& w) {
    return [&w](Vector3 v) { w.scale = v; };
}
inline Tweens::QuaternionGetter GetRotation(Widget& w) {
    return [&w] { return w.rotation; };
}
inline Tweens::QuaternionSetter SetRotation(Widget& w) {
    return [&w](Quaternion q) { w.rotation = q; };
}
inline Tweens::ColorGetter GetColor(Widget& w) {
    return [&w] { return w.color; };
}
inline Tweens::ColorSetter SetColor(Widget& w) {
    return [&w](Color c) { w.color = c; };
}

// A linear value tween of `w.value`, the workhorse of the timing tests.
inline TweenHandle Linear(Widget& w, float end, float duration) {
    return Tweens::To(GetValue(w), SetValue(w), end, duration).SetEase(Ease::Linear);
}

}  // namespace Velmora::Engine::Testing

/*
 * Checks a switch with a sliding knob: where its first state comes from, and what a flip does. The
 * state is read from the preference store when the object is enabled, with the scene's value as
 * fallback. A flip stores the new value and calls the matching callback at once, while the knob
 * follows over later frames. Tests therefore build the switch inactive, store a value if they need
 * one, enable it and only then flip it.
 */
#include "client/meta/settings/toggle_switch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

constexpr const char* kKey = "ToggleSwitchTestValue";

class ToggleSwitchTest : public ::testing::Test {
  protected:
    // The store is shared by all tests, and a value left by an earlier one would win over the
    // scene value.
    void SetUp() override { Engine::PreferenceStore::Main().DeleteKey(kKey); }

    // A switch on an inactive object, so a test can store a value before it is enabled.
    ToggleSwitch& Build(float sceneValue, bool withSlider = true) {
        Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Canvas");
        Engine::GameObject& root = Engine::GameObject::Create("Switch", &canvas);
        root.SetActive(false);
        // The slider sits on the same object as the switch and is optional; without it
        // SliderControl gives null.
        if (withSlider) root.AddComponent<Engine::Slider>();
        ToggleSwitch& toggle = root.AddComponent<ToggleSwitch>();
        toggle.sliderValue = sceneValue;
        toggle.SetSetting(kKey);
        // Both callbacks add to one string, so it shows their order as well as their number.
        toggle.onToggleOn = [this] { fired_ += "on "; };
        toggle.onToggleOff = [this] { fired_ += "off "; };
        return toggle;
    }
    // Tells a key that was never written, which gives nullopt, from a stored 0, which means off.
    std::optional<float> Stored() const {
        const auto& prefs = Engine::PreferenceStore::Main();
        if (!prefs.HasKey(kKey)) return std::nullopt;
        return prefs.GetFloat(kKey, -1.0f);
    }

    Testing::ClientTestLoop loop_;
    std::string fired_;
};

TEST_F(ToggleSwitchTest, InitialStateFromTheStoreElseTheSceneValue) {
    struct Case {
        std::optional<float> stored;
        float sceneValue;
        bool on;
        float slider;
    };
    // Only a full 1 is on. A scene value of 0.9 is cut to 0 for both the state and the knob, while
    // a stored 0.5 counts as off but leaves the knob at 0.5. Where both exist the stored value
    // wins, even a 0 over a scene value of 1.
    const Case cases[] = {
        {std::nullopt, 1.0f, true, 1.0f},
        {std::nullopt, 0.0f, false, 0.0f},
        {std::nullopt, 0.9f, false, 0.0f},  // truncated
        {0.0f, 1.0f, false, 0.0f},
        {0.5f, 1.0f, false, 0.5f},  // shows off, the knob halfway, until flipped
        {1.0f, 0.0f, true, 1.0f},
    };
    for (const Case& c : cases) {
        Engine::PreferenceStore::Main().DeleteKey(kKey);
        if (c.stored) Engine::PreferenceStore::Main().SetFloat(kKey, *c.stored);
        ToggleSwitch& toggle = Build(c.sceneValue);
        toggle.GetGameObject().SetActive(true);
        EXPECT_EQ(toggle.CurrentValue, c.on) << c.sceneValue;
        EXPECT_FLOAT_EQ(toggle.SliderControl()->Value(), c.slider) << c.sceneValue;
        // The player flips the switch as a whole, so the knob must not be draggable by itself.
        EXPECT_FALSE(toggle.SliderControl()->Interactable());
    }
}

TEST_F(ToggleSwitchTest, FlipStoresFiresAndSlidesOnRealTime) {
    ToggleSwitch& toggle = Build(1.0f);
    toggle.GetGameObject().SetActive(true);
    // With game time stopped, the knob can reach its end only if the slide runs on real time.
    Engine::Time::SetTimeScale(0.0f);
    toggle.Toggle();
    // Checked before a frame has run: the callback and the store do not wait for the slide.
    EXPECT_EQ(fired_, "off ");
    EXPECT_EQ(Stored(), 0.0f);
    EXPECT_FALSE(toggle.CurrentValue);
    EXPECT_TRUE(toggle.PreviousValue());
    loop_.RunFrames(36);  // 0.6 s at scale 0
    EXPECT_FLOAT_EQ(toggle.SliderControl()->Value(), 0.0f);
}

TEST_F(ToggleSwitchTest, SecondFlipTurnsTheSlideAroundFromWhereItIs) {
    ToggleSwitch& toggle = Build(0.0f);
    toggle.GetGameObject().SetActive(true);
    toggle.Toggle();
    loop_.RunFrames(15);  // a quarter of a second into the slide
    // The slide is still under way here, so the second flip has to start from this value. Jumping
    // to the end first would put the knob above it in the next frame.
    float midway = toggle.SliderControl()->Value();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    toggle.Toggle();
    loop_.RunFrames(1);
    EXPECT_LE(toggle.SliderControl()->Value(), midway);
    // About two thirds of a second, enough for the way back to finish.
    loop_.RunFrames(40);
    EXPECT_FLOAT_EQ(toggle.SliderControl()->Value(), 0.0f);
    // Each flip fires once, even though the second cut the first one's slide short.
    EXPECT_EQ(fired_, "on off ");
    EXPECT_EQ(Stored(), 0.0f);
}

TEST_F(ToggleSwitchTest, WithoutASliderAFlipStillStoresAndFires) {
    // Leaves the slider out, so the flip has no knob to move and must still do the rest.
    ToggleSwitch& toggle = Build(1.0f, false);
    toggle.GetGameObject().SetActive(true);
    EXPECT_EQ(toggle.SliderControl(), nullptr);
    toggle.Toggle();
    EXPECT_EQ(fired_, "off ");
    EXPECT_EQ(Stored(), 0.0f);
}

}  // namespace
}  // namespace Velmora

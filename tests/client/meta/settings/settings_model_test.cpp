/*
 * Covers the parts that settings are made of: the boolean record, the volume events, the stored
 * switch, the version label and the side menu's background. Most tests stand alone and share only
 * global services such as the event manager and the preference store, so they unsubscribe or
 * delete their key when done. Those that need frames or UI objects create their own loop first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/core/events/event_manager.hpp"
#include "client/meta/settings/set_audio_volume.hpp"
#include "client/meta/settings/setting_bool.hpp"
#include "client/meta/settings/settings_popup.hpp"
#include "client/meta/settings/side_menu_popup.hpp"
#include "client/meta/settings/toggle_setting_resolver.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"
#include "tests/client/core/scenes/client_test_loop.hpp"

namespace Velmora {
namespace {

TEST(SettingBoolTest, RoundTripsAndReadsOnlyBoolRecords) {
    SettingBool on("Music", true);
    SettingData data = on.SerializeValueToData();
    EXPECT_EQ(data.ID, "Music");
    EXPECT_EQ(data.Type, SettingData::DataType::Bool);
    // A boolean travels as a single int, 1 for true, and a setting built from the record reads it
    // back with its id.
    EXPECT_EQ(data.IntValues, std::vector<int>{1});
    EXPECT_TRUE(SettingBool(data).GetValue());
    EXPECT_EQ(SettingBool(data).GetID(), "Music");

    struct Case {
        SettingData::DataType type;
        std::vector<int> ints;
        bool value;
    };
    const Case cases[] = {{SettingData::DataType::Bool, {0}, false},
                          {SettingData::DataType::Bool, {}, false},
                          {SettingData::DataType::Bool, {2}, false},
                          {SettingData::DataType::Int, {0}, true}};  // ignored: stays true
    for (const Case& c : cases) {
        // Starts at true, so a false result proves the record was read and a true one that it was
        // ignored. Only a 1 would read as true: an empty list and a 2 both give false.
        SettingBool setting("Id", true);
        setting.DeserializeValueFromData({"Id", c.type, c.ints, {}, {}});
        EXPECT_EQ(setting.GetValue(), c.value) << static_cast<int>(c.type);
    }

    SettingBool temp("Temp", false);
    // A temporary value stays apart from the real one until it is applied.
    temp.SetTempValue(true);
    EXPECT_FALSE(temp.GetValue());
    temp.ApplyTempValue();
    EXPECT_TRUE(temp.GetValue());
}

// Keeps only the parameter names; the volume itself is not part of what is checked.
struct VolumeHeard {
    std::vector<std::string> parameters;
    void Heard(const std::string& parameter, float) { parameters.push_back(parameter); }
};

TEST(SetAudioVolumeTest, RaisesTheMixerParameterOfItsType) {
    VolumeHeard heard;
    EventManager::Get<GameEvent::OnSetAudioVolume>().Subscribe(&heard, &VolumeHeard::Heard);
    // 7 is no known audio type. The event is still raised, with an empty name, which is why four
    // entries are expected.
    for (int type : {0, 1, 2, 7}) SetAudioVolume(static_cast<AudioType>(type)).SaveAudioVolume(1);
    EventManager::Get<GameEvent::OnSetAudioVolume>().Unsubscribe(&heard, &VolumeHeard::Heard);
    EXPECT_EQ(heard.parameters,
              (std::vector<std::string>{"MasterVolume", "MusicVolume", "SFXVolume", ""}));
}

TEST(ToggleSettingResolverTest, OnExactlyWhenTheStoredIntIsOne) {
    Testing::ClientTestLoop loop;
    struct Case {
        std::optional<int> stored;
        bool on;
    };
    for (Case c : {Case{std::nullopt, false}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        Engine::PreferenceStore::Main().DeleteKey("ResolverTestKey");
        if (c.stored) Engine::PreferenceStore::Main().SetInt("ResolverTestKey", *c.stored);
        Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Canvas");
        // The toggle starts opposite to the expected state, so it passes only if the resolver
        // really sets it.
        Engine::Toggle& toggle = Engine::UiFactory::CreateToggle("Toggle", canvas, "", !c.on);
        // The object is off while the resolver gets its toggle and key, so that switching it on
        // makes it read the store with both in place.
        canvas.SetActive(false);
        canvas.AddComponent<ToggleSettingResolver>().SetToggle(&toggle, "ResolverTestKey");
        canvas.SetActive(true);
        EXPECT_EQ(toggle.IsOn(), c.on) << c.stored.value_or(-1);
    }
    Engine::PreferenceStore::Main().DeleteKey("ResolverTestKey");
}

TEST(SettingsPopupTest, VersionLabelEndsInTheBuildKind) {
    for (bool dev : {true, false}) {
        std::string label = SettingsPopup::VersionLabel(dev);
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(label.rfind("Velmora ", 0), 0u) << label;
        EXPECT_EQ(label.substr(label.size() - 2), dev ? "-d" : "-p");
    }
}

TEST(SideMenuPopupTest, BackgroundGoesOffAfterHideOnRealTime) {
    Testing::ClientTestLoop loop;
    Engine::GameObject& canvas = Engine::UiFactory::CreateCanvas("Canvas");
    Engine::GameObject& background = Engine::GameObject::Create("Background", &canvas);
    Engine::GameObject& root = Engine::UiFactory::CreateRect("SideMenu", canvas);
    auto& popup = root.AddComponent<SideMenuPopup>();
    popup.SetParts(&background, nullptr);
    // Starts switched off, so that finding it on proves Show did it.
    background.SetActive(false);
    popup.Show();
    EXPECT_TRUE(background.ActiveSelf());
    loop.RunFrames(30);
    // Stopping game time after the popup has opened means that only a delay counted in real time
    // can still end.
    Engine::Time::SetTimeScale(0.0f);
    popup.Hide();
    loop.RunFrames(12);  // 0.2 s
    EXPECT_TRUE(background.ActiveSelf());
    // At 60 frames a second the two runs reach 0.2 s and 0.4 s. The background has to outlast the
    // first, while the menu is closing, and be gone by the second.
    loop.RunFrames(12);
    EXPECT_FALSE(background.ActiveSelf());
}

}  // namespace
}  // namespace Velmora

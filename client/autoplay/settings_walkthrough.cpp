/*
 * Walks through the settings popup by taps, one step of a state machine per frame. Parse turns the
 * command-line list into a SettingsChoice, and Install queues the switches asked for and hooks
 * Frame() into the housekeeping phase. Frame() keeps its place in step_ and moves on once a tap is
 * accepted or a condition holds, so a widget that is absent is simply tried again next frame.
 * Pictured() can hold a step back until its picture is saved.
 */
#include "client/autoplay/settings_walkthrough.hpp"

#include <sstream>

#include "client/meta/settings/toggle_switch.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/i18n/localization.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"

namespace Velmora {

namespace {

std::optional<bool> OnOff(const std::string& value) {
    if (value == "on") return true;
    if (value == "off") return false;
    return std::nullopt;
}

}  // namespace

// A repeated name keeps its last value and an empty list gives a choice with nothing set, but one
// bad item rejects the whole list.
std::optional<SettingsChoice> SettingsChoice::Parse(const std::string& list, std::string& error) {
    SettingsChoice choice;
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        // Without an equals sign, name takes the whole item and value stays empty, so a bare
        // "music" is refused for want of a state. "language=" is refused too: it falls through to
        // the switches, where it has no slot.
        auto equals = item.find('=');
        std::string name = item.substr(0, equals);
        std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
        if (name == "language" && !value.empty()) {
            choice.language = value;
            continue;
        }
        std::optional<bool> state = OnOff(value);
        std::optional<bool>* slot = name == "music"     ? &choice.music
                                    : name == "sfx"     ? &choice.sfx
                                    : name == "haptics" ? &choice.haptics
                                                        : nullptr;
        if (!slot || !state) {
            error =
                "--settings takes music=on|off, sfx=on|off, haptics=on|off and language=CODE, "
                "separated by commas; not \"" +
                item + "\"";
            return std::nullopt;
        }
        *slot = state;
    }
    return choice;
}

// The hook captures this, so the object must stay alive and in place while the engine runs frames.
// A second call would queue the switches again and add a second hook.
void SettingsWalkthrough::Install(Engine::Engine& engine, SettingsChoice choice,
                                  std::function<bool()> menuUsable) {
    choice_ = std::move(choice);
    menuUsable_ = std::move(menuUsable);
    if (choice_.music) switches_.push_back({"MusicSwitch", *choice_.music});
    if (choice_.sfx) switches_.push_back({"SfxSwitch", *choice_.sfx});
    if (choice_.haptics) switches_.push_back({"VibrationSwitch", *choice_.haptics});
    engine.AddPhaseHook(Engine::FramePhase::Housekeeping, [this] { Frame(); });
}

// Needs choice_.language to be set; Frame() gets here only through the Switches step's check of
// it. The index also names the row to tap in the list.
int SettingsWalkthrough::LanguageIndex() const {
    const auto& locales = Engine::Localization::Main().AvailableLocales();
    for (std::size_t i = 0; i < locales.size(); ++i) {
        if (locales[i].code == *choice_.language) return static_cast<int>(i);
    }
    return -1;
}

bool SettingsWalkthrough::Pictured(const std::string& name) {
    if (!picture_ || pictured_.contains(name)) return true;
    if (!tapper_.IsIdle()) return false;
    const double now = Engine::Time::UnscaledTime();
    // The wait starts at the first idle frame, not at the tap: idle at 10.0 s means the picture is
    // asked for from 10.6 s on, each frame until picture_ accepts. The reset to -1 below gives the
    // next picture its own wait.
    if (pictureSince_ < 0.0) pictureSince_ = now;
    if (now - pictureSince_ < kPictureSettleSeconds || !picture_(name)) return false;
    pictured_.insert(name);
    pictureSince_ = -1.0;
    return true;
}

// One switch a frame: a tap only where the state differs.
bool SettingsWalkthrough::TapSwitches() {
    while (!switches_.empty()) {
        Engine::GameObject* object = Engine::GameObject::Find(switches_.front().object);
        auto* toggle = object ? object->GetComponent<ToggleSwitch>() : nullptr;
        if (!toggle) return false;
        // A switch already in the wanted state is dropped without using up the frame, so the loop
        // goes straight on to the next one.
        if (toggle->CurrentValue == switches_.front().on) {
            switches_.erase(switches_.begin());
            continue;
        }
        if (tapper_.IsIdle() && tapper_.TapWhenSettled(*object)) {
            Engine::Log::Info(std::string("Settings: ") + switches_.front().object +
                              (switches_.front().on ? " on" : " off"));
            switches_.erase(switches_.begin());
        }
        return false;
    }
    return tapper_.IsIdle();
}

void SettingsWalkthrough::Frame() {
    auto tapButton = [this](const char* name) {
        Engine::Button* button = UiTapper::ShownButton(name);
        return button && tapper_.IsIdle() && tapper_.TapWhenSettled(*button);
    };
    switch (step_) {
        case Step::WaitMenu:
            if (menuUsable_ && menuUsable_()) step_ = Step::OpenSideMenu;
            break;
        case Step::OpenSideMenu:
            if (tapButton("SideMenuButton")) step_ = Step::OpenSettings;
            break;
        case Step::OpenSettings:
            // The picture comes before the tap, because the tap changes what is on screen.
            if (UiTapper::ShownButton("SideMenuSettingsButton") && !Pictured("30-side-menu")) break;
            if (tapButton("SideMenuSettingsButton")) step_ = Step::Switches;
            break;
        case Step::Switches:
            if (Engine::GameObject::Find("SettingsPopup") && !Pictured("31-settings")) break;
            if (TapSwitches()) step_ = choice_.language ? Step::OpenLanguages : Step::Close;
            break;
        case Step::OpenLanguages: {
            int index = LanguageIndex();
            if (index < 0) {
                Engine::Log::Warning("Settings: no language " + *choice_.language);
                step_ = Step::Close;
            } else if (index == Engine::Localization::Main().SelectedIndex()) {
                // With the wanted language already selected the list is never opened, and the walk
                // goes straight to closing.
                step_ = Step::Close;
            } else if (Engine::GameObject* list = Engine::GameObject::Find("LanguageDropdown");
                       list && tapper_.IsIdle() && tapper_.TapWhenSettled(*list)) {
                step_ = Step::PickLanguage;
            }
            break;
        }
        case Step::PickLanguage: {
            // Rows are named by their place among the locales, counted from 0, so the fourth
            // locale is "Item 3".
            std::string item = "Item " + std::to_string(LanguageIndex());
            Engine::GameObject* row = Engine::GameObject::Find(item);
            if (row && row->ActiveInHierarchy() && tapper_.IsIdle() && tapper_.Tap(*row)) {
                Engine::Log::Info("Settings: language " + *choice_.language);
                step_ = Step::Close;
            }
            break;
        }
        case Step::Close:
            if (UiTapper::ShownButton("SettingsCloseButton") && !Pictured("32-settings-changed"))
                break;
            if (tapButton("SettingsCloseButton")) step_ = Step::WaitClosed;
            break;
        case Step::WaitClosed: {
            Engine::GameObject* popup = Engine::GameObject::Find("SettingsPopup");
            // A popup that was destroyed and one that was only deactivated both count as closed.
            if (tapper_.IsIdle() && (!popup || !popup->ActiveInHierarchy())) {
                Engine::Log::Info("Settings: done");
                step_ = Step::Done;
            }
            break;
        }
        case Step::Done:
            break;
    }
}

}  // namespace Velmora

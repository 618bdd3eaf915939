#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/autoplay/ui_tapper.hpp"
#include "engine/core/engine.hpp"

namespace Velmora {

// What `--settings` asks for: each switch on or off, and a language by its code.
struct SettingsChoice {
    std::optional<bool> music;
    std::optional<bool> sfx;
    std::optional<bool> haptics;
    std::optional<std::string> language;

    // "music=off,sfx=on,haptics=off,language=fr"; absent with error set when it is not that.
    static std::optional<SettingsChoice> Parse(const std::string& list, std::string& error);
};

// Changes the settings as a player would once the menu is usable: opens the side menu and the
// settings popup, taps each switch whose state differs, picks the language from the list and
// closes the popup. Done() holds afterwards.
class SettingsWalkthrough {
  public:
    void Install(Engine::Engine& engine, SettingsChoice choice, std::function<bool()> menuUsable);
    bool Done() const { return step_ == Step::Done; }

  private:
    enum class Step {
        WaitMenu,
        OpenSideMenu,
        OpenSettings,
        Switches,
        OpenLanguages,
        PickLanguage,
        Close,
        WaitClosed,
        Done
    };
    struct SwitchTap {
        const char* object;
        bool on;
    };
    void Frame();
    bool TapSwitches();
    int LanguageIndex() const;

    SettingsChoice choice_;
    std::function<bool()> menuUsable_;
    std::vector<SwitchTap> switches_;
    UiTapper tapper_;
    Step step_ = Step::WaitMenu;
};

}  // namespace Velmora

#pragma once

#include <functional>
#include <optional>
#include <set>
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
    // A picture is settled this long after the last tap (a popup's fade, the list closing).
    static constexpr double kPictureSettleSeconds = 0.6;

    void Install(Engine::Engine& engine, SettingsChoice choice, std::function<bool()> menuUsable);
    // With --screenshot-dir: asks for the named picture, true once it is saved. The walk
    // pictures the side menu, the settings popup before the changes and after them (in the
    // language picked).
    void SetPicture(std::function<bool(const std::string&)> picture) {
        picture_ = std::move(picture);
    }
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
    // True once the picture is saved (at once without pictures).
    bool Pictured(const std::string& name);
    bool TapSwitches();
    int LanguageIndex() const;

    SettingsChoice choice_;
    std::function<bool()> menuUsable_;
    std::vector<SwitchTap> switches_;
    UiTapper tapper_;
    Step step_ = Step::WaitMenu;
    std::function<bool(const std::string&)> picture_;
    std::set<std::string> pictured_;
    double pictureSince_ = -1.0;
};

}  // namespace Velmora

#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace Velmora {

namespace Engine {
class Toggle;
}

// Shows an integer preference on a standard toggle: on exactly when it is 1. Display only.
class ToggleSettingResolver : public Engine::Component {
  public:
    void SetToggle(Engine::Toggle* toggle, std::string key) {
        _toggle = toggle;
        _key = std::move(key);
    }
    Engine::Toggle* Toggle() const { return _toggle; }
    const std::string& Key() const { return _key; }

    void OnEnable() override;

  private:
    Engine::Toggle* _toggle = nullptr;
    std::string _key;
};

}  // namespace Velmora

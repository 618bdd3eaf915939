#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

namespace Engine {
class Dropdown;
}

// The language list: one option per available locale, the selected one shown. Choosing one
// stores its index under "LocaleSelected" and selects it; a change made elsewhere is shown
// without echoing back.
class LanguageSelectionDropdown : public Engine::Component {
  public:
    static constexpr const char* kLocaleKey = "LocaleSelected";

    void SetDropdown(Engine::Dropdown* dropdown) { m_Dropdown = dropdown; }
    void OnSelectionChanged(int index);
    // Upper-cases the first code point ("éclair" -> "Éclair").
    static std::string CapitalizeWord(std::string_view word);

    void Start() override;
    void OnDestroy() override;

  private:
    Engine::Task<> Initialize();
    void Listen(bool listen);

    Engine::Dropdown* m_Dropdown = nullptr;
    int localeListener_ = 0;
    int valueListener_ = 0;
};

}  // namespace Velmora

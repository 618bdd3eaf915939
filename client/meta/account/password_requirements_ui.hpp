#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

struct PasswordChecks;
namespace Engine {
class GameObject;
class Image;
class InputField;
}  // namespace Engine

// The live password rules under a password field: shown while it is focused, one indicator
// per rule (length, lower, upper, number, special) in the valid or the wrong colour. The
// white-space rule has none.
class PasswordRequirementsUI : public Engine::Component {
  public:
    static constexpr float kTweenSeconds = 0.15f;

    Engine::GameObject* _panel = nullptr;
    Engine::InputField* _input = nullptr;
    Engine::Color _validSprite{0.2f, 0.8f, 0.35f, 1.0f};
    Engine::Color _wrongSprite{0.9f, 0.25f, 0.25f, 1.0f};
    // The drawn marks an indicator shows in its icon (an SvgImage under it), if it has one.
    static constexpr const char* kValidArt = "rule_valid";
    static constexpr const char* kWrongArt = "rule_wrong";
    Engine::Image* _lengthIndicator = nullptr;
    Engine::Image* _lowerIndicator = nullptr;
    Engine::Image* _upperIndicator = nullptr;
    Engine::Image* _numberIndicator = nullptr;
    Engine::Image* _specialIndicator = nullptr;

    // Colours the indicator and shows the matching mark in its icon.
    static void Mark(Engine::Image* indicator, bool valid, Engine::Color validColor,
                     Engine::Color wrongColor);
    // Listens to the field's focus and changes.
    void Bind();
    void DisplayRequirements();
    void RemoveRequirements();
    void UpdateRequirements(const std::string& password);

  private:
    void Indicate(Engine::Image* indicator, bool valid) const;
    void ScalePanel(float to, bool hideAtEnd);
};

}  // namespace Velmora

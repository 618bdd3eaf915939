#pragma once

#include <string>

#include "engine/input/text_input_service.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

class Popup;
namespace Engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace Engine

// The common frame of the account popups: a shade, a window whose rows stack from the top,
// and the row widgets (title, fields, toggles, buttons, notes).
class AccountPopupLayout {
  public:
    // The popup's object under the canvas, with its shade and window.
    AccountPopupLayout(Engine::GameObject& canvas, const std::string& name, float insetY);

    Engine::GameObject& Root() { return *root_; }
    Engine::GameObject& Window() { return *window_; }
    // Wires the animation and the fade into the popup, and a close button at the bottom.
    void Finish(Popup& popup, bool closeButton = true);

    Engine::Text& Title(const std::string& text);
    Engine::Text& Note(const std::string& name, const std::string& text, float height = 50.0f);
    Engine::InputField& Field(const std::string& name, const std::string& placeholder,
                              Engine::ContentType type);
    Engine::Button& Action(const std::string& name, const std::string& label, Engine::Color color);
    Engine::Toggle& Check(const std::string& name, const std::string& label);
    // Our drawn frame over a field's plain panel (which stays the look when the art is
    // missing), in nine pieces so its corners keep their shape at any width.
    static void Frame(Engine::InputField& field);
    // A tick box with its label at the right: our drawn box and check, or plain shapes when
    // the art is missing.
    static Engine::Toggle& Checkbox(Engine::GameObject& parent, const std::string& name,
                                    const std::string& label);
    // A row of its own for widgets placed by hand.
    Engine::GameObject& Row(const std::string& name, float height);

  private:
    Engine::GameObject* root_ = nullptr;
    Engine::GameObject* window_ = nullptr;
    Engine::Image* shade_ = nullptr;
};

}  // namespace Velmora

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/ui/ui_theme.hpp"

namespace Velmora::Engine {

class Button;
class Dropdown;
class GameObject;
class Image;
class InputField;
class ScrollView;
class Slider;
class Text;
class Toggle;

// Builds common widgets as small object trees, the way scene builders need them.
namespace UiFactory {

// The theme every widget and screen is drawn with: content/ui/theme.json, read on first use.
UiTheme& Theme();
// Reads the theme again from the content folder (after it changed, or in tests).
void ReloadTheme();

// A screen-space canvas (RectTransform, Canvas, ClickReceiver) as a root object.
GameObject& CreateCanvas(const std::string& name, int sortingOrder = 0);
// An empty element filling its parent.
GameObject& CreateRect(const std::string& name, GameObject& parent);
// Lays an element over the part of its parent between the anchors (fractions, 0,0
// bottom-left), inset by the given margins (RectTransform::SetSpan).
void Span(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 insetMin = {},
          Vector2 insetMax = {});
Image& CreateImage(const std::string& name, GameObject& parent, Color color);
Image& CreatePanel(const std::string& name, GameObject& parent, Color color, float radius);
Text& CreateText(const std::string& name, GameObject& parent, const std::string& text, float size,
                 Color color);
// Called with every button CreateButton makes, whenever it is made (the client gives each its
// click sound this way, so buttons built after the menu click too). Empty: none.
void SetButtonCreatedHook(std::function<void(Button&)> hook);
// A rounded button with a centred label child named "Label".
Button& CreateButton(const std::string& name, GameObject& parent, const std::string& label,
                     Color color);
// A switch: a rounded track with a knob (the check graphic) and a label on the left.
Toggle& CreateToggle(const std::string& name, GameObject& parent, const std::string& label,
                     bool on);
Slider& CreateSlider(const std::string& name, GameObject& parent, float value);
Dropdown& CreateDropdown(const std::string& name, GameObject& parent,
                         const std::vector<std::string>& options);
// A one-line text entry with a placeholder text.
InputField& CreateInputField(const std::string& name, GameObject& parent,
                             const std::string& placeholder);
// A vertical scroll view: the scroll view's own rectangle is the masked viewport and its
// child "Content" grows with a vertical layout group.
ScrollView& CreateVerticalScrollView(const std::string& name, GameObject& parent,
                                     float spacing = 16.0f);

}  // namespace UiFactory
}  // namespace Velmora::Engine

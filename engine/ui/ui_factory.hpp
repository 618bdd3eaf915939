#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.hpp"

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

// The colours and sizes the factory's widgets start with.
struct UiTheme {
    Color background{0.07f, 0.08f, 0.14f, 1.0f};
    Color panel{0.13f, 0.15f, 0.25f, 1.0f};
    Color primary{0.33f, 0.42f, 0.95f, 1.0f};
    Color primaryDark{0.22f, 0.28f, 0.75f, 1.0f};
    Color accent{1.0f, 0.78f, 0.2f, 1.0f};
    Color success{0.24f, 0.78f, 0.45f, 1.0f};
    Color danger{0.9f, 0.26f, 0.3f, 1.0f};
    Color text{0.96f, 0.97f, 1.0f, 1.0f};
    Color mutedText{0.65f, 0.69f, 0.82f, 1.0f};
    Color track{0.22f, 0.24f, 0.36f, 1.0f};
    float cornerRadius = 24.0f;
    float fontSize = 40.0f;
    float controlHeight = 110.0f;  // well above a 44 px touch target at the reference size
};

// Builds common widgets as small object trees, the way scene builders need them.
namespace UiFactory {

UiTheme& Theme();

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

/*
 * Builds widgets as small trees: an object with a RectTransform, the graphics and labels below it,
 * and last the control component, wired to those children. The basic builders stretch an element
 * over its parent, and the larger ones then replace that placement with a fixed size or with
 * insets. Colours and sizes come from one shared theme, read while a widget is built; nothing here
 * applies a reloaded theme to widgets that already exist.
 */
#include "engine/ui/ui_factory.hpp"

#include "engine/core/game_object.hpp"
#include "engine/settings/content_root.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace Velmora::Engine::UiFactory {

namespace {

// A local static is constructed at the first call, so the hook can be set from other static
// initialisers without depending on their order.
std::function<void(Button&)>& ButtonCreatedHook() {
    static std::function<void(Button&)> hook;
    return hook;
}

UiTheme ReadContentTheme() {
    return UiTheme::Read(ContentRoot::Get() / "ui" / "theme.json");
}

}  // namespace

// The content root is looked up at the first call, so it has to be in place before any widget is
// built; after a later change of root, ReloadTheme is needed.
UiTheme& Theme() {
    static UiTheme theme = ReadContentTheme();
    return theme;
}

// Assigns into the same object, so references handed out by Theme() stay valid and see the new
// values. If this is the first use of the theme, the file is read twice: once to construct the
// static, once for the assignment.
void ReloadTheme() {
    Theme() = ReadContentTheme();
}

// The UI walk takes input away from an object whose ClickReceivers are all disabled, so disabling
// this one stops taps on the canvas while it is still drawn.
GameObject& CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject& object = GameObject::Create(name);
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    object.AddComponent<ClickReceiver>();
    return object;
}

GameObject& CreateRect(const std::string& name, GameObject& parent) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<RectTransform>().SetStretch();
    return object;
}

// An object without a RectTransform is left as it is.
void Span(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 insetMin,
          Vector2 insetMax) {
    if (auto* rect = object.GetComponent<RectTransform>())
        rect->SetSpan(anchorMin, anchorMax, insetMin, insetMax);
}

Image& CreateImage(const std::string& name, GameObject& parent, Color color) {
    GameObject& object = CreateRect(name, parent);
    Image& image = object.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Image& CreatePanel(const std::string& name, GameObject& parent, Color color, float radius) {
    Image& image = CreateImage(name, parent, color);
    image.SetShape(ImageShape::RoundedRectangle, radius);
    return image;
}

// Alignment, wrapping and line spacing keep the defaults of Text: centred, in the middle, wrapped.
// Text also turns its raycast target off, so a label does not take the hit from the control under
// it.
Text& CreateText(const std::string& name, GameObject& parent, const std::string& content,
                 float size, Color color) {
    GameObject& object = CreateRect(name, parent);
    Text& text = object.AddComponent<Text>();
    text.SetText(content);
    text.SetFontSize(size);
    text.SetColor(color);
    return text;
}

Button& CreateButton(const std::string& name, GameObject& parent, const std::string& label,
                     Color color) {
    Image& image = CreatePanel(name, parent, color, Theme().cornerRadius);
    // Replaces the stretch from CreateRect with a fixed size at the parent's centre; callers can
    // place the button again afterwards.
    image.GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f},
                                                                  {420, Theme().controlHeight});
    Button& button = image.GetGameObject().AddComponent<Button>();
    button.SetTargetGraphic(&image);
    Text& text = CreateText("Label", image.GetGameObject(), label, Theme().fontSize, Theme().text);
    text.SetBold(true);
    // Runs once the label and the target graphic are in place, but before the caller gets the
    // button, so the hook sees none of the caller's own setup.
    if (ButtonCreatedHook()) ButtonCreatedHook()(button);
    return button;
}

// Replaces any earlier hook. Buttons made before this call are not visited.
void SetButtonCreatedHook(std::function<void(Button&)> hook) {
    ButtonCreatedHook() = std::move(hook);
}

Toggle& CreateToggle(const std::string& name, GameObject& parent, const std::string& label,
                     bool on) {
    const UiTheme& theme = Theme();
    GameObject& root = GameObject::Create(name, &parent);
    root.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {700, theme.controlHeight});
    // Hit tests look at graphics only, so this transparent image gives the whole row, label
    // included, something to hit.
    Image& hit = root.AddComponent<Image>();
    hit.SetColor(Color::Clear());
    Text& text = CreateText("Label", root, label, theme.fontSize, theme.text);
    text.SetAlignment(TextAlign::Left);
    // The right inset of 200 keeps the label clear of the track, which is 150 wide at the right
    // edge, and leaves a gap of 50.
    text.GetGameObject().GetComponent<RectTransform>()->SetStretch({0, 0}, {200, 0});

    // The radius is half the height of 72, which makes the ends of the track half circles.
    Image& track = CreatePanel("Track", root, theme.track, 36);
    track.GetGameObject().GetComponent<RectTransform>()->SetFixed({1, 0.5f}, {150, 72}, {-75, 0});
    Image& fill = CreatePanel("Fill", track.GetGameObject(), theme.success, 36);
    fill.SetRaycastTarget(false);
    Image& knob = CreateImage("Knob", fill.GetGameObject(), theme.text);
    knob.SetShape(ImageShape::Circle);
    knob.SetRaycastTarget(false);
    // The knob's centre is 36 from the right edge and its radius is 30, leaving a margin of 6, the
    // same as above and below it: (72 - 60) / 2. The off knob mirrors this on the left.
    knob.GetGameObject().GetComponent<RectTransform>()->SetFixed({1, 0.5f}, {60, 60}, {-36, 0});
    Image& offKnob = CreateImage("OffKnob", track.GetGameObject(), theme.mutedText);
    offKnob.SetShape(ImageShape::Circle);
    offKnob.SetRaycastTarget(false);
    offKnob.GetGameObject().GetComponent<RectTransform>()->SetFixed({0, 0.5f}, {60, 60}, {36, 0});

    Toggle& toggle = root.AddComponent<Toggle>();
    // No target graphic is set for the toggle, so there is nothing for a transition to tint.
    toggle.SetTransitionEnabled(false);
    toggle.SetIsOnWithoutNotify(on);
    // The "on" look is the fill with its knob; the check graphic switches it.
    toggle.SetCheckGraphic(&fill);
    // The walk goes on into the children of a disabled graphic, so the knob inside the fill has to
    // be switched by itself. The captured references need both knobs to live as long as the
    // listener. Callers should add listeners rather than replace them, or the knobs stop following
    // the value.
    toggle.OnValueChanged().AddListener([&knob, &offKnob](bool value) {
        knob.SetEnabled(value);
        offKnob.SetEnabled(!value);
    });
    // The value was set without notifying, so the listener has not run and the first state is
    // shown by hand.
    knob.SetEnabled(on);
    offKnob.SetEnabled(!on);
    return toggle;
}

// A new slider has the range 0 to 1; for another range, call SetRange on the result and then set
// the value.
Slider& CreateSlider(const std::string& name, GameObject& parent, float value) {
    const UiTheme& theme = Theme();
    GameObject& root = GameObject::Create(name, &parent);
    root.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {700, theme.controlHeight});
    Image& hit = root.AddComponent<Image>();
    hit.SetColor(Color::Clear());
    Image& track = CreatePanel("Track", root, theme.track, 12);
    track.SetRaycastTarget(false);
    // The track's height is the control height less 86, so the theme's control height must be
    // larger than that. At 110, for example, the track is 24 high, its radius of 12 makes round
    // ends, and the handle, 40 taller than the track, is 64 by 64.
    track.GetGameObject().GetComponent<RectTransform>()->SetStretch({30, 43}, {30, 43});
    Image& fill = CreatePanel("Fill", track.GetGameObject(), theme.primary, 12);
    fill.SetRaycastTarget(false);
    GameObject& handleArea = CreateRect("Handle Area", track.GetGameObject());
    Image& handle = CreateImage("Handle", handleArea, theme.text);
    handle.SetShape(ImageShape::Circle);
    handle.SetRaycastTarget(false);
    auto* handleRect = handle.GetGameObject().GetComponent<RectTransform>();
    // Both anchors share one x, so the width comes from the size delta alone, while the height
    // follows the track. The slider moves the handle by changing these anchors.
    handleRect->SetAnchors({0, 0}, {0, 1});
    handleRect->SetSizeDelta({64, 40});
    Slider& slider = root.AddComponent<Slider>();
    slider.SetTargetGraphic(&handle);
    slider.SetFillRect(fill.GetGameObject().GetComponent<RectTransform>());
    slider.SetHandleRect(handleRect);
    fill.GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    // The fill and handle setters only store their pointers, so the value is set after them, when
    // there is something to move.
    slider.SetValueWithoutNotify(value);
    return slider;
}

Dropdown& CreateDropdown(const std::string& name, GameObject& parent,
                         const std::vector<std::string>& options) {
    const UiTheme& theme = Theme();
    Image& image = CreatePanel(name, parent, theme.panel, theme.cornerRadius);
    image.SetOutline(theme.primary, 4);
    image.GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f},
                                                                  {700, theme.controlHeight});
    Text& caption = CreateText("Caption", image.GetGameObject(), "", theme.fontSize, theme.text);
    caption.SetAlignment(TextAlign::Left);
    // The right inset of 100 ends the caption where the arrow begins: 80 wide and centred 60 from
    // the edge, the arrow covers 20 to 100.
    caption.GetGameObject().GetComponent<RectTransform>()->SetStretch({36, 0}, {100, 0});
    Text& arrow = CreateText("Arrow", image.GetGameObject(), "\xE2\x96\xBC", theme.fontSize * 0.8f,
                             theme.mutedText);
    arrow.GetGameObject().GetComponent<RectTransform>()->SetFixed({1, 0.5f}, {80, 80}, {-60, 0});
    Dropdown& dropdown = image.GetGameObject().AddComponent<Dropdown>();
    dropdown.SetTargetGraphic(&image);
    dropdown.SetCaption(&caption);
    dropdown.SetOptions(options);
    dropdown.SetRowHeight(theme.controlHeight * 0.85f);
    dropdown.SetListColors(theme.panel, theme.text);
    return dropdown;
}

InputField& CreateInputField(const std::string& name, GameObject& parent,
                             const std::string& placeholder) {
    const UiTheme& theme = Theme();
    Image& image = CreatePanel(name, parent, theme.field, theme.cornerRadius);
    image.SetOutline(theme.track, 4);
    image.GetGameObject().GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f},
                                                                  {700, theme.controlHeight});
    Text& hint = CreateText("Placeholder", image.GetGameObject(), placeholder, theme.fontSize,
                            theme.mutedText);
    hint.SetAlignment(TextAlign::Left);
    // The same insets as the typed text below, so the placeholder stands exactly where typing will
    // appear.
    hint.GetGameObject().GetComponent<RectTransform>()->SetStretch({36, 0}, {36, 0});
    Text& text = CreateText("Text", image.GetGameObject(), "", theme.fontSize, theme.text);
    text.SetAlignment(TextAlign::Left);
    // Without this a long entry would break into more lines instead of running on sideways.
    text.SetWrap(false);
    text.GetGameObject().GetComponent<RectTransform>()->SetStretch({36, 0}, {36, 0});
    // A long text scrolls sideways inside the frame.
    image.GetGameObject().AddComponent<Mask>();
    InputField& field = image.GetGameObject().AddComponent<InputField>();
    field.SetTargetGraphic(&image);
    field.SetTransitionEnabled(false);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&hint);
    return field;
}

ScrollView& CreateVerticalScrollView(const std::string& name, GameObject& parent, float spacing) {
    Image& viewport = CreatePanel(name, parent, Theme().panel, Theme().cornerRadius);
    GameObject& object = viewport.GetGameObject();
    object.AddComponent<Mask>();
    GameObject& content = GameObject::Create("Content", &object);
    auto& contentRect = content.AddComponent<RectTransform>();
    // Anchored to the viewport's top edge with the pivot at its own top, so added rows make the
    // content grow downwards and the first row stays in place.
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 0});
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.SetPadding({24, 24, 24, 24});
    group.SetSpacing(spacing);
    group.SetControlChildCrossSize(true);
    // The width follows the viewport through the anchors, and only the height is fitted to the
    // children. Three rows of 100 with spacing 16 need 24 + 300 + 32 + 24 = 380.
    group.SetFitContent(false, true);
    ScrollView& scroll = object.AddComponent<ScrollView>();
    scroll.SetContent(&contentRect);
    return scroll;
}

}  // namespace Velmora::Engine::UiFactory

/*
 * Builds the widget tree of a popup: the constructor makes the root, shade and window, and the row
 * methods append to the window's vertical column in the order they are called. Finish comes last,
 * since it adds the close button as the bottom row, hands the window and shade to the popup and
 * hides the root. The layout object only holds pointers into the tree, so it can go once the popup
 * is built.
 */
#include "client/meta/account/account_popup_layout.hpp"

#include "client/ui/popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/svg_art.hpp"
#include "engine/ui/svg_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

constexpr float kFieldHeight = 100.0f;
constexpr float kButtonHeight = 110.0f;
// content/art/field_frame.svg, sliced at its 24-unit corners.
constexpr const char* kFieldFrameArt = "field_frame";
constexpr float kFieldFrameBorder = 24.0f;
constexpr const char* kBoxArt = "checkbox";
constexpr const char* kCheckedArt = "checkbox_checked";

void SetRowHeight(GameObject& object, float height) {
    // Only the height is asked for; the width comes from the column, which sizes its children
    // across.
    object.AddComponent<LayoutElement>().SetPreferredSize(-1, height);
}

}  // namespace

AccountPopupLayout::AccountPopupLayout(GameObject& canvas, const std::string& name, float insetY) {
    const UiTheme& theme = UiFactory::Theme();
    root_ = &UiFactory::CreateRect(name, canvas);
    shade_ = &UiFactory::CreateImage("Background", *root_, {0, 0, 0, 1});
    // Created after the shade, so it draws over it.
    Image& window = UiFactory::CreatePanel("Window", *root_, theme.panel, theme.cornerRadius);
    window_ = &window.GetGameObject();
    // Insets of 50 at the sides and insetY above and below, so a larger insetY makes a shorter
    // window: 600 takes 1200 off the canvas height.
    window_->GetComponent<RectTransform>()->SetStretch({50, insetY}, {50, insetY});
    auto& column = window_->AddComponent<VerticalLayoutGroup>();
    column.SetControlChildCrossSize(true);
    column.SetPadding({50, 50, 40, 40});
    column.SetSpacing(16);
}

void AccountPopupLayout::Finish(Popup& popup, bool closeButton) {
    if (closeButton) {
        Button& close = Action("Close", "Close", UiFactory::Theme().danger);
        popup.AddExitButton(&close);
    }
    popup.SetElementToAnimate(window_);
    popup.SetBackgroundToFade(shade_);
    root_->SetActive(false);
}

Text& AccountPopupLayout::Title(const std::string& text) {
    Text& title = UiFactory::CreateText("Title", *window_, text, 54, UiFactory::Theme().text);
    SetRowHeight(title.GetGameObject(), 80);
    return title;
}

Text& AccountPopupLayout::Note(const std::string& name, const std::string& text, float height) {
    Text& note = UiFactory::CreateText(name, *window_, text, 32, UiFactory::Theme().mutedText);
    SetRowHeight(note.GetGameObject(), height);
    return note;
}

InputField& AccountPopupLayout::Field(const std::string& name, const std::string& placeholder,
                                      ContentType type) {
    InputField& field = UiFactory::CreateInputField(name, *window_, placeholder);
    Frame(field);
    field.SetContentType(type);
    SetRowHeight(field.GetGameObject(), kFieldHeight);
    return field;
}

Button& AccountPopupLayout::Action(const std::string& name, const std::string& label, Color color) {
    Button& button = UiFactory::CreateButton(name, *window_, label, color);
    SetRowHeight(button.GetGameObject(), kButtonHeight);
    return button;
}

void AccountPopupLayout::Frame(InputField& field) {
    if (!SvgArt::Drawable(kFieldFrameArt)) return;
    GameObject& frame = GameObject::Create("Frame", &field.GetGameObject());
    frame.AddComponent<RectTransform>().SetStretch();
    // Under the placeholder and the text.
    frame.SetSiblingIndex(0);
    auto& art = frame.AddComponent<SvgImage>();
    art.SetArtName(kFieldFrameArt);
    art.SetSliceBorder(kFieldFrameBorder);
}

Toggle& AccountPopupLayout::Checkbox(GameObject& parent, const std::string& name,
                                     const std::string& label) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect(name, parent);
    // Callers replace this placement: Check leaves it to the column, and AgreementRow spans the
    // toggle over part of its row.
    root.GetComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {700, theme.controlHeight});
    root.AddComponent<Image>().SetColor(Color::Clear());  // the whole row takes the tap
    Image& box = UiFactory::CreatePanel("Box", root, theme.field, 14);
    box.SetOutline(theme.mutedText, 4);
    // Lets taps through to the transparent row image behind the box.
    box.SetRaycastTarget(false);
    // The offset of 32 is half the box's width, which puts it flush with the row's left edge. The
    // label starts at 90, so 26 units stay free between them.
    box.GetGameObject().GetComponent<RectTransform>()->SetFixed({0, 0.5f}, {64, 64}, {32, 0});
    Graphic* check = nullptr;
    // Both drawings are needed, so the control is either wholly drawn or wholly plain and never a
    // mix.
    if (SvgArt::Drawable(kBoxArt) && SvgArt::Drawable(kCheckedArt)) {
        SvgImage& empty = box.GetGameObject().AddComponent<SvgImage>();
        empty.SetArtName(kBoxArt);
        GameObject& mark = UiFactory::CreateRect("Check", box.GetGameObject());
        SvgImage& checked = mark.AddComponent<SvgImage>();
        checked.SetArtName(kCheckedArt);
        check = &checked;
    } else {
        Image& fill = UiFactory::CreatePanel("Check", box.GetGameObject(), theme.success, 10);
        fill.SetRaycastTarget(false);
        // An inset of 10 on each side leaves a 44-unit square inside the 64-unit box.
        fill.GetGameObject().GetComponent<RectTransform>()->SetStretch({10, 10}, {10, 10});
        check = &fill;
    }
    Text& text = UiFactory::CreateText("Label", root, label, theme.fontSize, theme.text);
    text.SetAlignment(TextAlign::Left);
    text.GetGameObject().GetComponent<RectTransform>()->SetStretch({90, 0}, {0, 0});
    Toggle& toggle = root.AddComponent<Toggle>();
    toggle.SetTransitionEnabled(false);
    // Starts unticked without calling listeners.
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetCheckGraphic(check);
    return toggle;
}

Toggle& AccountPopupLayout::Check(const std::string& name, const std::string& label) {
    Toggle& toggle = Checkbox(*window_, name, label);
    // The toggle sits directly in the column here, so it needs a row height of its own; inside a
    // Row, the row carries it.
    SetRowHeight(toggle.GetGameObject(), 80);
    return toggle;
}

GameObject& AccountPopupLayout::Row(const std::string& name, float height) {
    // The row gets no layout group here, so its children keep the places the caller gives them.
    GameObject& row = UiFactory::CreateRect(name, *window_);
    SetRowHeight(row, height);
    return row;
}

}  // namespace Velmora

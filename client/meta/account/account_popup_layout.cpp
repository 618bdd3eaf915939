#include "client/meta/account/account_popup_layout.hpp"

#include "client/ui/popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

constexpr float kFieldHeight = 100.0f;
constexpr float kButtonHeight = 110.0f;

void SetRowHeight(GameObject& object, float height) {
    object.AddComponent<LayoutElement>().SetPreferredSize(-1, height);
}

}  // namespace

AccountPopupLayout::AccountPopupLayout(GameObject& canvas, const std::string& name, float insetY) {
    const UiTheme& theme = UiFactory::Theme();
    root_ = &UiFactory::CreateRect(name, canvas);
    shade_ = &UiFactory::CreateImage("Background", *root_, {0, 0, 0, 1});
    Image& window = UiFactory::CreatePanel("Window", *root_, theme.panel, theme.cornerRadius);
    window_ = &window.GetGameObject();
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
    field.SetContentType(type);
    SetRowHeight(field.GetGameObject(), kFieldHeight);
    return field;
}

Button& AccountPopupLayout::Action(const std::string& name, const std::string& label, Color color) {
    Button& button = UiFactory::CreateButton(name, *window_, label, color);
    SetRowHeight(button.GetGameObject(), kButtonHeight);
    return button;
}

Toggle& AccountPopupLayout::Check(const std::string& name, const std::string& label) {
    Toggle& toggle = UiFactory::CreateToggle(name, *window_, label, false);
    SetRowHeight(toggle.GetGameObject(), 80);
    return toggle;
}

GameObject& AccountPopupLayout::Row(const std::string& name, float height) {
    GameObject& row = UiFactory::CreateRect(name, *window_);
    SetRowHeight(row, height);
    return row;
}

}  // namespace Velmora

/*
 * Keeps a chosen index into a list of option strings, mirrors it in an optional caption, and
 * builds the popup list as a temporary child object. A click toggles between Show, which creates
 * the rows afresh from the current options, and Hide, which destroys them. A row's click handler
 * goes through SetValue, the one path here that raises the change event. The list reference
 * doubles as the open or closed state, so Hide clears it.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Engine {

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // Keeps the old index where it still fits: index 4 with three new options becomes 2, and an
    // empty list gives 0. Listeners are not told of this change.
    value_ = std::clamp(value_, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    ShowCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    // Growing the list cannot invalidate the index, but the caption may have been blank until the
    // first option arrived.
    ShowCaption();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    ShowCaption();
}

void Dropdown::SetValue(int index) {
    int clamped = std::clamp(index, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    // Compared after clamping, so with three options and value 2, SetValue(9) changes nothing and
    // raises no event.
    if (clamped == value_) return;
    value_ = clamped;
    ShowCaption();
    onValueChanged_.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = std::clamp(index, 0, std::max(0, static_cast<int>(options_.size()) - 1));
    ShowCaption();
}

void Dropdown::ShowCaption() {
    if (!caption_) return;
    // With no options the index is still 0, so this check prevents reading past the end.
    caption_->SetText(value_ < static_cast<int>(options_.size()) ? options_[value_] : "");
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::Show() {
    if (IsExpanded() || options_.empty()) return;
    GameObject& list = GameObject::Create("Dropdown List", &GetGameObject());
    auto& listRect = list.AddComponent<RectTransform>();
    auto* ownRect = GetGameObject().GetComponent<RectTransform>();
    float width = ownRect ? ownRect->Width() : 400.0f;
    float height = rowHeight_ * options_.size();
    listRect.SetFixed({0.5f, 0.0f}, {width, height}, {0, -8}, {0.5f, 1.0f});
    auto& canvas = list.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(30000);

    // A full-screen catcher first, so a click anywhere else closes the list.
    GameObject& blocker = GameObject::Create("Blocker", &list);
    blocker.AddComponent<RectTransform>().SetFixed({0.5f, 0.5f}, {20000, 20000});
    auto& blockerImage = blocker.AddComponent<Image>();
    blockerImage.SetColor(Color::Clear());
    auto& blockerButton = blocker.AddComponent<Button>();
    blockerButton.OnClick().AddListener([this] { Hide(); });

    GameObject& background = GameObject::Create("Background", &list);
    background.AddComponent<RectTransform>().SetStretch();
    auto& backgroundImage = background.AddComponent<Image>();
    backgroundImage.SetShape(ImageShape::RoundedRectangle, 16);
    backgroundImage.SetColor(listBackground_);

    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject& row = GameObject::Create("Item " + std::to_string(i), &list);
        // Rows are centred half a row into their slot: at height 90, row 1 sits at -(90 * 1.5) =
        // -135, and its 84-unit height leaves a 6-unit gap.
        row.AddComponent<RectTransform>().SetFixed(
            {0.5f, 1.0f}, {width - 16, rowHeight_ - 6},
            {0, -(rowHeight_ * (static_cast<float>(i) + 0.5f))});
        auto& rowImage = row.AddComponent<Image>();
        rowImage.SetShape(ImageShape::RoundedRectangle, 12);
        const UiTheme& theme = UiFactory::Theme();
        rowImage.SetColor(static_cast<int>(i) == value_ ? theme.primary
                                                        : theme.highlight.WithAlpha(0.06f));
        auto& rowButton = row.AddComponent<Button>();
        int index = static_cast<int>(i);
        rowButton.OnClick().AddListener([this, index] {
            // Closing first means list_ is already cleared when value listeners run. Choosing the
            // current row only closes the list.
            Hide();
            SetValue(index);
        });
        GameObject& label = GameObject::Create("Label", &row);
        label.AddComponent<RectTransform>().SetStretch({24, 0}, {24, 0});
        auto& text = label.AddComponent<Text>();
        text.SetText(options_[i]);
        text.SetAlignment(TextAlign::Left);
        text.SetFontSize(rowHeight_ * 0.42f);
        text.SetColor(listText_);
    }
    list_ = list.Ref();
}

// Can be called with no list open, as OnDisable may do.
void Dropdown::Hide() {
    if (GameObject* list = list_.Get()) {
        list->SetActive(false);
        World::Destroy(*list);
    }
    list_ = {};
}

}  // namespace Velmora::Engine

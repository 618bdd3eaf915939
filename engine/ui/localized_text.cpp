/*
 * Writes the resolved string into the sibling Text, with a locale subscription held only between
 * OnEnable and OnDisable.
 */
#include "engine/ui/localized_text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace Velmora::Engine {

void LocalizedText::SetReference(LocalizedString reference, LocalizationArgs args) {
    reference_ = std::move(reference);
    args_ = std::move(args);
    // While inactive, the new reference is just stored; OnEnable writes it later.
    if (IsActiveAndEnabled()) Refresh();
}

void LocalizedText::Refresh() {
    if (reference_.IsEmpty()) return;
    if (Text* text = GetGameObject().GetComponent<Text>()) text->SetText(reference_.Get(args_));
}

void LocalizedText::OnEnable() {
    subscription_ = Localization::Main().AddSelectedChanged([this](const Locale&) { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() {
    // The callback captures this, so it must not outlive the component.
    Localization::Main().RemoveSelectedChanged(subscription_);
    subscription_ = 0;
}

}  // namespace Velmora::Engine

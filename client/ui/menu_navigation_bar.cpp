#include "client/ui/menu_navigation_bar.hpp"

#include <string>
#include <vector>

#include "client/ui/main_navigation_ui.hpp"
#include "client/ui/screen_base.hpp"
#include "client/ui/screen_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

MenuNavigationBar MenuNavigationBar::Build(GameObject& canvas) {
    MenuNavigationBar bar;
    GameObject& navigation = UiFactory::CreateRect("NavigationBar", canvas);
    UiFactory::Span(navigation, {0.0f, 0.0f}, {1.0f, 0.11f});
    Image& background = UiFactory::CreateImage("Bar", navigation, UiFactory::Theme().panel);
    std::vector<NavigationUIInfo> slots;
    const char* labels[] = {"Shop", "Results", "Games", "Quests"};
    for (int i = 0; i < 4; ++i) {
        GameObject& holder = UiFactory::CreateRect(std::string(labels[i]) + "Slot", navigation);
        UiFactory::Span(holder, {0.25f * static_cast<float>(i), 0.0f},
                        {0.25f * static_cast<float>(i + 1), 1.0f});
        Image& icon = UiFactory::CreatePanel(std::string(labels[i]) + "Icon", holder,
                                             UiFactory::Theme().primaryDark, 24.0f);
        UiFactory::Span(icon.GetGameObject(), {0.1f, 0.15f}, {0.9f, 0.85f});
        UiFactory::CreateText("Label", icon.GetGameObject(), labels[i], 34.0f,
                              UiFactory::Theme().text);
        NavigationUIInfo slot;
        slot._navigationIcon = &icon;
        slots.push_back(slot);
        bar.slots_[static_cast<std::size_t>(i)] = {&holder, &icon};
    }
    bar.navigation_ = &navigation.AddComponent<MainNavigationUI>();
    bar.navigation_->SetBar(&background);
    bar.navigation_->SetSlots(std::move(slots));
    return bar;
}

void MenuNavigationBar::Bind(NavigationState slot, ScreenBase& screen) {
    Image& icon = *PartsOf(slot).icon;
    auto* button = icon.GetGameObject().GetComponent<Button>();
    if (!button) {
        button = &icon.GetGameObject().AddComponent<Button>();
        button->SetTargetGraphic(&icon);
    }
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([target = &screen] {
        if (ScreenController* controller = ScreenController::Instance())
            controller->ChangeScreen(target);
    });
}

GameObject& MenuNavigationBar::Slot(NavigationState slot) const {
    return *PartsOf(slot).holder;
}

const MenuNavigationBar::SlotParts& MenuNavigationBar::PartsOf(NavigationState slot) const {
    return slots_.at(static_cast<std::size_t>(slot));
}

}  // namespace Velmora

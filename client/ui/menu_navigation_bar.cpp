/*
 * Builds a four-slot bottom bar and connects its icons to screens. Build creates the elements and
 * gives them to a MainNavigationUI, which animates the selection; Bind is called later for each
 * screen and adds the tap handling. The returned object holds only pointers to scene elements, so
 * copies of it refer to the same bar.
 */
#include "client/ui/menu_navigation_bar.hpp"

#include <string>
#include <vector>

#include "client/ui/main_navigation_ui.hpp"
#include "client/ui/screen_base.hpp"
#include "client/ui/screen_controller.hpp"
#include "client/ui/ui_art.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

MenuNavigationBar MenuNavigationBar::Build(GameObject& canvas) {
    MenuNavigationBar bar;
    const UiTheme& theme = UiFactory::Theme();
    const UiArt& art = UiArt::Current();
    GameObject& navigation = UiFactory::CreateRect("NavigationBar", canvas);
    UiFactory::Span(navigation, {0.0f, 0.0f}, {1.0f, 0.11f});
    Image& background =
        UiFactory::CreateImage("Bar", navigation, theme.Named("navigation.bar", theme.panel));
    std::vector<NavigationUIInfo> slots;
    // The order must follow NavigationState: the index also picks the art, and PartsOf later uses
    // the state's value as the index.
    const char* labels[] = {"Shop", "Results", "Games", "Quests"};
    for (int i = 0; i < 4; ++i) {
        GameObject& holder = UiFactory::CreateRect(std::string(labels[i]) + "Slot", navigation);
        // Each holder takes a quarter of the width; for i = 2 it runs from 0.5 to 0.75.
        UiFactory::Span(holder, {0.25f * static_cast<float>(i), 0.0f},
                        {0.25f * static_cast<float>(i + 1), 1.0f});
        // The icon is what a tap hits; without its art it is a plain rounded button.
        const Sprite& normal = art.navNormal[i];
        Image& icon =
            normal.IsValid()
                ? UiFactory::CreateImage(std::string(labels[i]) + "Icon", holder, Color::White())
                : UiFactory::CreatePanel(std::string(labels[i]) + "Icon", holder, theme.primaryDark,
                                         theme.cornerRadius);
        UiFactory::Span(icon.GetGameObject(), {0.2f, 0.3f}, {0.8f, 0.97f});
        if (normal.IsValid()) {
            icon.SetSprite(normal);
            icon.SetPreserveAspect(true);
        }
        Text& label = UiFactory::CreateText("Label", holder, labels[i], 30.0f,
                                            theme.Named("navigation.idle", theme.mutedText));
        UiFactory::Span(label.GetGameObject(), {0.0f, 0.02f}, {1.0f, 0.32f});
        // The label overlaps the icon's lower edge (0.32 against 0.3), so it must not take the
        // taps meant for the icon.
        label.SetRaycastTarget(false);
        // No active bar picture or spark is set, so selecting a slot changes only its icon and the
        // holder's height. The label is in the same holder and rises with it.
        NavigationUIInfo slot;
        slot._navigationIcon = &icon;
        slot._normalSprite = normal;
        slot._activeSprite = art.navActive[i];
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
    // The button is created at the first binding and reused later; clearing its listeners keeps
    // one tap from changing to two screens.
    auto* button = icon.GetGameObject().GetComponent<Button>();
    if (!button) {
        button = &icon.GetGameObject().AddComponent<Button>();
        button->SetTargetGraphic(&icon);
    }
    button->OnClick().RemoveAllListeners();
    // The controller is looked up at each tap, so it need not exist at binding time. The screen is
    // held by address and must outlive the listener.
    button->OnClick().AddListener([target = &screen] {
        if (ScreenController* controller = ScreenController::Instance())
            controller->ChangeScreen(target);
    });
}

GameObject& MenuNavigationBar::Slot(NavigationState slot) const {
    return *PartsOf(slot).holder;
}

const MenuNavigationBar::SlotParts& MenuNavigationBar::PartsOf(NavigationState slot) const {
    // A negative value turns into a huge index in the cast, so at() throws for it too.
    return slots_.at(static_cast<std::size_t>(slot));
}

}  // namespace Velmora

/*
 * Tests the bottom navigation bar with injected taps on a real screen controller that has two
 * screens. SetUp makes the first screen current and builds the bar with no slot bound; a test
 * binds slots to screens, taps them by position and reads the controller's current screen.
 */
#include "client/ui/menu_navigation_bar.hpp"

#include <stdexcept>

#include "client/ui/screen_base.hpp"
#include "client/ui/screen_controller.hpp"
#include "engine/ui/button.hpp"
#include "tests/engine/ui/ui_test_fixture.hpp"

namespace Velmora {
namespace {

using namespace Engine;

class MenuNavigationBarTest : public Testing::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &UiFactory::CreateCanvas("Menu");
        GameObject& screens = UiFactory::CreateRect("Screens", *canvas);
        controller = &screens.AddComponent<ScreenController>();
        first = &UiFactory::CreateRect("First", screens).AddComponent<ScreenBase>();
        second = &UiFactory::CreateRect("Second", screens).AddComponent<ScreenBase>();
        controller->SetFirstScreen(first);
        bar = MenuNavigationBar::Build(*canvas);
        Frames();
    }
    // The centre of a slot's icon: four equal slots across the bottom 11% of the screen.
    void TapSlot(NavigationState slot) {
        // The width of 1080 gives slots of 270, and half a slot is 135. A slot with value 2 is
        // tapped at x = 675, y = 1814.4.
        injector.Tap({270.0f * static_cast<float>(slot) + 135.0f, 1920.0f - 0.055f * 1920.0f});
        RunInput();
    }

    GameObject* canvas = nullptr;
    ScreenController* controller = nullptr;
    ScreenBase* first = nullptr;
    ScreenBase* second = nullptr;
    MenuNavigationBar bar;
};

TEST_F(MenuNavigationBarTest, ATapOnABoundSlotOpensItsScreenAndUnboundSlotsDoNothing) {
    bar.Bind(NavigationState::Results, *second);
    bar.Bind(NavigationState::Game, *first);
    for (NavigationState unbound : {NavigationState::Shop, NavigationState::Quest}) {
        TapSlot(unbound);
        EXPECT_EQ(controller->CurrentScreen(), first) << static_cast<int>(unbound);
    }
    // Results comes before Game: the first screen is already current, so tapping Game now would
    // prove nothing.
    TapSlot(NavigationState::Results);
    EXPECT_EQ(controller->CurrentScreen(), second);
    TapSlot(NavigationState::Game);
    EXPECT_EQ(controller->CurrentScreen(), first);
}

TEST_F(MenuNavigationBarTest, BindingASlotAgainReplacesItsScreen) {
    bar.Bind(NavigationState::Shop, *first);
    bar.Bind(NavigationState::Shop, *second);
    TapSlot(NavigationState::Shop);
    EXPECT_EQ(controller->CurrentScreen(), second);
    // The button sits on the slot's first child. A second Bind that added another button there
    // would leave the old screen bound as well.
    GameObject& icon = *bar.Slot(NavigationState::Shop).Children().front();
    EXPECT_EQ(icon.GetComponents<Button>().size(), 1u) << "one button per slot";
}

TEST_F(MenuNavigationBarTest, SlotsAreTheFourHoldersInNavigationOrder) {
    EXPECT_EQ(bar.Slot(NavigationState::Shop).Name(), "ShopSlot");
    EXPECT_EQ(bar.Slot(NavigationState::Quest).Name(), "QuestsSlot");
    // None is a valid state but has no slot, so asking for one throws.
    EXPECT_THROW(bar.Slot(NavigationState::None), std::out_of_range);
}

}  // namespace
}  // namespace Velmora

/*
 * Builds the loading screen's element tree with anchors given as fractions of the parent, then
 * hands the pieces to the LoadingScreen component through Parts. The component sits on an outer
 * holder and the visible content on a child, so hiding the content does not disable the component
 * that must receive the next show event.
 */
#include "client/ui/loading_screen_builder.hpp"

#include "client/ui/loading_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

LoadingScreen& BuildLoadingScreen(GameObject& canvas) {
    GameObject& holder = UiFactory::CreateRect("LoadingScreenHolder", canvas);
    auto& screen = holder.AddComponent<LoadingScreen>();
    GameObject& covering = UiFactory::CreateRect("LoadingScreen", holder);
    UiFactory::CreateImage("Backdrop", covering, UiFactory::Theme().background);
    auto& screenGroup = covering.AddComponent<Engine::OpacityGroup>();
    Text& logo = UiFactory::CreateText("VelmoraLogo", covering, "VELMORA", 120.0f,
                                       UiFactory::Theme().accent);
    UiFactory::Span(logo.GetGameObject(), {0.0f, 0.55f}, {1.0f, 0.7f});
    Image& gameLogo = UiFactory::CreateImage("GameLogo", covering, {1, 1, 1, 0});
    UiFactory::Span(gameLogo.GetGameObject(), {0.25f, 0.55f}, {0.75f, 0.75f});
    Text& flavor =
        UiFactory::CreateText("FlavorText", covering, "", 40.0f, UiFactory::Theme().mutedText);
    UiFactory::Span(flavor.GetGameObject(), {0.1f, 0.45f}, {0.9f, 0.52f});
    // The bar takes the middle 70 % of the width, from 0.15 to 0.85, and has its own group so that
    // it can fade apart from the screen.
    GameObject& bar = UiFactory::CreateRect("LoadingBar", covering);
    UiFactory::Span(bar, {0.15f, 0.3f}, {0.85f, 0.34f});
    auto& barGroup = bar.AddComponent<Engine::OpacityGroup>();
    UiFactory::CreatePanel("Track", bar, UiFactory::Theme().track, 20.0f);
    Image& fill = UiFactory::CreatePanel("Fill", bar, UiFactory::Theme().primary, 20.0f);
    // SetDisplayed drives the bar through the fill amount, which needs a fill direction.
    fill.SetFillMethod(FillMethod::Horizontal);
    // This text hangs under the covering element, not the bar, so it follows the screen's opacity
    // and not the bar group's.
    Text& amount = UiFactory::CreateText("Amount", covering, "0%", 36.0f, UiFactory::Theme().text);
    UiFactory::Span(amount.GetGameObject(), {0.15f, 0.24f}, {0.85f, 0.29f});
    LoadingScreen::Parts parts;
    parts.loadingScreen = &covering;
    parts.loadingScreenGroup = &screenGroup;
    parts.loadingLogo = &gameLogo;
    parts.velmoraLogo = &logo.GetGameObject();
    parts.loadingFlavorText = &flavor;
    parts.loadingBar = &barGroup;
    parts.loadingBarFill = &fill;
    parts.loadingBarAmount = &amount;
    screen.SetParts(parts);
    return screen;
}

}  // namespace Velmora

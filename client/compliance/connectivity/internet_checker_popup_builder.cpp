/*
 * Assembles the popup's objects in code: a holder under the canvas, a shade and a window inside
 * it, and the countdown text inside the window. The component is added last and then given the
 * text to rewrite, the window to animate and the shade to fade.
 */
#include "client/compliance/connectivity/internet_checker_popup_builder.hpp"

#include "client/compliance/connectivity/internet_checker_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

InternetCheckerPopup& BuildInternetCheckerPopup(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& holder = UiFactory::CreateRect("InternetCheckerPopup", canvas);
    Image& shade = UiFactory::CreateImage("Shade", holder, {0, 0, 0, 0.909f});
    Image& window = UiFactory::CreatePanel("Window", holder, theme.panel, 32.0f);
    UiFactory::Span(window.GetGameObject(), {0.08f, 0.42f}, {0.92f, 0.58f});
    // The 5 equals the component's default wait time, so the first text agrees with the countdown
    // that follows; change the two together.
    Text& description =
        UiFactory::CreateText("ErrorDescription", window.GetGameObject(),
                              InternetCheckerPopup::CountdownText(5), 44.0f, theme.text);
    description.SetWrap(true);
    UiFactory::Span(description.GetGameObject(), {0.05f, 0.1f}, {0.95f, 0.9f});
    // The component goes on the holder because it deactivates or destroys its own object, and the
    // shade and window must go with it.
    auto& popup = holder.AddComponent<InternetCheckerPopup>();
    popup.SetErrorDescription(&description);
    popup.SetElementToAnimate(&window.GetGameObject());
    popup.SetBackgroundToFade(&shade);
    return popup;
}

}  // namespace Velmora

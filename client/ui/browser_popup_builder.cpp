/*
 * Builds the browser popup's object tree and wires its two buttons to the component. The component
 * sits on the holder, while everything visible hangs under the child "Shown". Hiding "Shown" thus
 * leaves the holder active, which matters because the component's OnDisable stops its coroutines.
 */
#include "client/ui/browser_popup_builder.hpp"

#include "client/ui/browser_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

BrowserPopup& BuildBrowserPopup(GameObject& popups) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& holder = UiFactory::CreateRect("BrowserPopup", popups);
    auto& popup = holder.AddComponent<BrowserPopup>();
    GameObject& shown = UiFactory::CreateRect("Shown", holder);
    UiFactory::CreateImage("Shade", shown, {0, 0, 0, 0.85f});
    Image& window = UiFactory::CreatePanel("Window", shown, theme.panel, 32.0f);
    UiFactory::Span(window.GetGameObject(), {0.08f, 0.36f}, {0.92f, 0.64f});
    Text& text = UiFactory::CreateText("Text", window.GetGameObject(), BrowserPopup::kText, 44.0f,
                                       theme.text);
    text.SetWrap(true);
    UiFactory::Span(text.GetGameObject(), {0.05f, 0.4f}, {0.95f, 0.95f});
    Button& again =
        UiFactory::CreateButton("OpenAgain", window.GetGameObject(), "Open again", theme.primary);
    UiFactory::Span(again.GetGameObject(), {0.05f, 0.06f}, {0.475f, 0.3f});
    // Captures the component by reference; the button sits below the object that holds it, so both
    // belong to one tree.
    again.OnClick().AddListener([&popup] { popup.OpenAgain(); });
    Button& close =
        UiFactory::CreateButton("Close", window.GetGameObject(), "Close", theme.primary);
    UiFactory::Span(close.GetGameObject(), {0.525f, 0.06f}, {0.95f, 0.3f});
    close.OnClick().AddListener([&popup] { popup.Close(); });
    popup.SetWindow(&shown);
    // Needed besides the hiding in Awake, which does nothing if it runs before SetWindow has
    // supplied the window.
    shown.SetActive(false);
    return popup;
}

}  // namespace Velmora

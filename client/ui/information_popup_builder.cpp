/*
 * Builds the object tree of the information popup and hands its parts to the component. The shade
 * and the window are siblings under the holder, so the shade can fade while only the window is
 * animated. The texts start empty, since Display fills them for each message.
 */
#include "client/ui/information_popup_builder.hpp"

#include "client/ui/information_popup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

InformationPopup& BuildInformationPopup(GameObject& canvas) {
    GameObject& holder = UiFactory::CreateRect("InformationPopup", canvas);
    Image& shade =
        UiFactory::CreateImage("Shade", holder, UiFactory::Theme().scrim.WithAlpha(0.9f));
    Image& window = UiFactory::CreatePanel("Window", holder, UiFactory::Theme().panel, 32.0f);
    UiFactory::Span(window.GetGameObject(), {0.08f, 0.36f}, {0.92f, 0.64f});
    Image& background = UiFactory::CreatePanel("Background", window.GetGameObject(),
                                               UiFactory::Theme().popupSurface, 32.0f);
    Text& title = UiFactory::CreateText("Title", window.GetGameObject(), "", 56.0f,
                                        UiFactory::Theme().popupInk);
    // The title spans 0.75 to 0.95 in height, the description 0.32 to 0.75 and the button 0.06 to
    // 0.26, so a long message has to fit the middle band.
    UiFactory::Span(title.GetGameObject(), {0.05f, 0.75f}, {0.95f, 0.95f});
    Text& description = UiFactory::CreateText("Description", window.GetGameObject(), "", 40.0f,
                                              UiFactory::Theme().popupInk);
    description.SetWrap(true);
    UiFactory::Span(description.GetGameObject(), {0.05f, 0.32f}, {0.95f, 0.75f});
    Button& close = UiFactory::CreateButton("CloseButton", window.GetGameObject(), "Retry",
                                            UiFactory::Theme().primary);
    UiFactory::Span(close.GetGameObject(), {0.3f, 0.06f}, {0.7f, 0.26f});
    auto& popup = holder.AddComponent<InformationPopup>();
    popup.SetParts(&background, &title, &description);
    // Information comes first, error second; both are plain colours, so swapping them would still
    // compile.
    popup.SetColors(UiFactory::Theme().popupSurface, UiFactory::Theme().danger);
    popup.SetElementToAnimate(&window.GetGameObject());
    popup.SetBackgroundToFade(&shade);
    // Being registered as an exit button is also what lets SetPermanent find and hide it.
    popup.AddExitButton(&close);
    return popup;
}

}  // namespace Velmora

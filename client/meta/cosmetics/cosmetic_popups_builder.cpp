/*
 * Builds two popups in code under a canvas: the purchase confirmation and the customisation
 * screen. Each builder first makes a frame, then adds the popup component to its root, fills the
 * window with parts and stores pointers to them in the component's fields. Finish comes last,
 * handing the window and shade to the popup and switching the root off, so both popups start
 * hidden. Positions inside a window are fractions of it, given as lower and upper corners.
 */
#include "client/meta/cosmetics/cosmetic_popups_builder.hpp"

#include "client/meta/cosmetics/cosmetic_button_ui.hpp"
#include "client/meta/cosmetics/cosmetic_confirmation_popup.hpp"
#include "client/meta/cosmetics/customization_popup.hpp"
#include "client/meta/shared/avatar_preview.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// The parts are kept apart because each has its own role: the root carries the popup component and
// is what gets deactivated, the window is animated and the shade fades.
struct Frame {
    GameObject* root;
    GameObject* window;
    Image* shade;
};

// The same inset goes to both corners, so the window sits centred: {120, 520} keeps 120 units free
// at the left and right and 520 above and below.
Frame PopupFrame(GameObject& canvas, const std::string& name, Vector2 inset) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect(name, canvas);
    Image& shade = UiFactory::CreateImage("Background", root, {0, 0, 0, 1});
    Image& window = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    window.GetGameObject().GetComponent<RectTransform>()->SetStretch(inset, inset);
    return {&root, &window.GetGameObject(), &shade};
}

void Finish(Popup& popup, const Frame& frame) {
    popup.SetElementToAnimate(frame.window);
    popup.SetBackgroundToFade(frame.shade);
    frame.root->SetActive(false);
}

// Starts empty; a fixed title gets its text from the builder, while the name and price labels are
// left blank here.
Engine::Text& Label(GameObject& window, const std::string& name, float size, Vector2 min,
                    Vector2 max) {
    Engine::Text& text = UiFactory::CreateText(name, window, "", size, UiFactory::Theme().text);
    UiFactory::Span(text.GetGameObject(), min, max);
    return text;
}

CosmeticConfirmationPopup& BuildConfirmation(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    const Frame frame = PopupFrame(canvas, "CosmeticConfirmationPopup", {120, 520});
    auto& popup = frame.root->AddComponent<CosmeticConfirmationPopup>();
    Label(*frame.window, "Title", 52, {0.05f, 0.86f}, {0.95f, 0.97f}).SetText("Buy this look?");
    GameObject& holder = UiFactory::CreateRect("Preview", *frame.window);
    UiFactory::Span(holder, {0.3f, 0.38f}, {0.7f, 0.84f});
    popup._cosmeticPreview = &CosmeticButtonUI::Create(holder);
    // The holder alone decides the place; the preview just stretches over it.
    UiFactory::Span(popup._cosmeticPreview->GetGameObject(), {0, 0}, {1, 1});
    popup._cosmeticName = &Label(*frame.window, "Name", 40, {0.05f, 0.3f}, {0.95f, 0.37f});
    popup._cosmeticPrice = &Label(*frame.window, "Price", 40, {0.05f, 0.23f}, {0.95f, 0.3f});
    popup._confirmButton = &UiFactory::CreateButton("Confirm", *frame.window, "Buy", theme.success);
    UiFactory::Span(popup._confirmButton->GetGameObject(), {0.08f, 0.04f}, {0.48f, 0.18f});
    // The listener keeps a reference to the popup, which must therefore live as long as the
    // button; both hang under the same root.
    popup._confirmButton->OnClick().AddListener([&popup] { popup.BuyCosmetic(); });
    Button& close = UiFactory::CreateButton("Close", *frame.window, "Cancel", theme.danger);
    UiFactory::Span(close.GetGameObject(), {0.52f, 0.04f}, {0.92f, 0.18f});
    popup.AddExitButton(&close);
    Finish(popup, frame);
    return popup;
}

CustomizationPopup& BuildCustomization(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    const Frame frame = PopupFrame(canvas, "CustomizationPopup", {50, 160});
    auto& popup = frame.root->AddComponent<CustomizationPopup>();
    Label(*frame.window, "Title", 52, {0.05f, 0.92f}, {0.95f, 0.98f}).SetText("Your look");
    GameObject& holder = UiFactory::CreateRect("Look", *frame.window);
    UiFactory::Span(holder, {0.32f, 0.7f}, {0.68f, 0.91f});
    popup._preview = &AvatarPreview::Create(holder);
    UiFactory::Span(popup._preview->GetGameObject(), {0, 0}, {1, 1});
    GameObject& shelf = UiFactory::CreateRect("Shelf", *frame.window);
    UiFactory::Span(shelf, {0.04f, 0.13f}, {0.96f, 0.68f});
    // CustomizationPopup creates its tiles under this object and builds none while it is null. The
    // shelf is built in place inside the popup because its buttons keep the shelf's address.
    popup._tilesParent = &popup.shelf.Build(shelf);
    Button& close = UiFactory::CreateButton("Close", *frame.window, "Done", theme.success);
    UiFactory::Span(close.GetGameObject(), {0.25f, 0.02f}, {0.75f, 0.11f});
    popup.AddExitButton(&close);
    Finish(popup, frame);
    return popup;
}

}  // namespace

CosmeticPopups BuildCosmeticPopups(GameObject& popupCanvas) {
    CosmeticPopups popups;
    popups.confirmation = &BuildConfirmation(popupCanvas);
    popups.customization = &BuildCustomization(popupCanvas);
    return popups;
}

}  // namespace Velmora

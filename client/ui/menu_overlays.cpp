/*
 * Builds the menu's overlays and its two bottom bars in code. Each builder creates the elements,
 * adds the component that drives them and passes it pointers to the parts. The overlay components
 * sit on an object that stays active while a child is shown or hidden, or, for the popup, on the
 * root that holds its shade and window. In the bars one index ties together the slot's name, its
 * art and its place in the list given to the component, so the order of all three must stay the
 * same.
 */
#include "client/ui/menu_overlays.hpp"

#include "client/ui/button_size_text_animation.hpp"
#include "client/ui/dynamic_navigation_ui.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/loading_screen.hpp"
#include "client/ui/main_navigation_ui.hpp"
#include "client/ui/ui_art.hpp"
#include "client/ui/waiting_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

// The element must already have a RectTransform, as the result is dereferenced without a check.
RectTransform& RectOf(Component& c) {
    return *c.GetGameObject().GetComponent<RectTransform>();
}
RectTransform& RectOf(GameObject& o) {
    return *o.GetComponent<RectTransform>();
}

WaitingScreen* BuildWaitingScreen() {
    GameObject& canvas =
        UiFactory::CreateCanvas("Waiting Screen Canvas", MenuOverlays::kWaitingOrder);
    // The component goes on the canvas and not on the overlay, which starts inactive, so it stays
    // enabled while the overlay is hidden.
    auto& screen = canvas.AddComponent<WaitingScreen>();
    Image& overlay = UiFactory::CreateImage("Waiting Screen", canvas,
                                            UiFactory::Theme().background.WithAlpha(0.72f));
    overlay.GetGameObject().AddComponent<OpacityGroup>();  // blocks the menu under it
    Image& emblem = UiFactory::CreateImage("Crown", overlay.GetGameObject(), Color::White());
    emblem.SetSprite(UiArt::Current().crown);
    emblem.SetPreserveAspect(true);
    RectOf(emblem).SetFixed({0.5f, 0.5f}, {260, 260});
    Text& label = UiFactory::CreateText("Label", overlay.GetGameObject(), "Please wait",
                                        UiFactory::Theme().fontSize, UiFactory::Theme().mutedText);
    // The label sits 220 below the centre, which clears the emblem's lower half of 130.
    RectOf(label).SetFixed({0.5f, 0.5f}, {800, 80}, {0, -220});
    overlay.GetGameObject().SetActive(false);
    screen.SetParts(&overlay.GetGameObject(), &emblem.GetGameObject());
    return &screen;
}

InformationPopup* BuildInformationPopup() {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& canvas =
        UiFactory::CreateCanvas("Information Popup Canvas", MenuOverlays::kPopupOrder);
    GameObject& root = UiFactory::CreateRect("Information Popup", canvas);
    // Created before the window so that the window is drawn over it.
    Image& dim = UiFactory::CreateImage("Background", root, theme.scrim.WithAlpha(0.909f));
    Image& window = UiFactory::CreatePanel("Window", root, theme.popupSurface, 40);
    RectOf(window).SetFixed({0.5f, 0.5f}, {900, 760});
    Text& title =
        UiFactory::CreateText("Title", window.GetGameObject(), "Information", 64, theme.popupInk);
    title.SetBold(true);
    RectOf(title).SetFixed({0.5f, 1}, {800, 120}, {0, -100});
    Text& description =
        UiFactory::CreateText("Description", window.GetGameObject(), "", 44, theme.popupInk);
    // The insets take 200 and 180 from the window's height of 760, which leaves 380 for the text
    // between the title and the button. A change to either of those must be matched here.
    RectOf(description).SetStretch({60, 200}, {60, 180});
    Button& close = UiFactory::CreateButton("Close", window.GetGameObject(), "OK", theme.primary);
    RectOf(close).SetFixed({0.5f, 0}, {420, theme.controlHeight}, {0, 110});
    close.GetGameObject().AddComponent<ButtonSizeTextAnimation>();

    auto& popup = root.AddComponent<InformationPopup>();
    popup.SetElementToAnimate(&window.GetGameObject());
    popup.SetBackgroundToFade(&dim);
    // No click listener is added here; closing is left to the popup, which gets the button.
    popup.AddExitButton(&close);
    popup.SetParts(&window, &title, &description);
    popup.SetColors(theme.popupSurface, theme.danger);
    return &popup;
}

LoadingScreen* BuildLoadingScreen() {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& canvas =
        UiFactory::CreateCanvas("Loading Screen Canvas", MenuOverlays::kLoadingOrder);
    // As with the waiting screen, the component is on the canvas, so it can still receive events
    // while the screen element is inactive.
    auto& loading = canvas.AddComponent<LoadingScreen>();
    Image& screen = UiFactory::CreateImage("Loading Screen", canvas, theme.background);
    screen.SetGradientBottom(theme.backgroundBottom);
    auto& screenGroup = screen.GetGameObject().AddComponent<OpacityGroup>();

    // Groups the crown and the name under one element, because LoadingScreen switches the product
    // logo with a single SetActive.
    GameObject& product = UiFactory::CreateRect("Velmora Logo", screen.GetGameObject());
    RectOf(product).SetFixed({0.5f, 0.62f}, {900, 400});
    Image& crown = UiFactory::CreateImage("Crown", product, Color::White());
    crown.SetSprite(UiArt::Current().crown);
    crown.SetPreserveAspect(true);
    RectOf(crown).SetFixed({0.5f, 1}, {220, 220}, {0, -110});
    Text& name = UiFactory::CreateText("Name", product, "VELMORA", 120, theme.accent);
    name.SetBold(true);
    RectOf(name).SetFixed({0.5f, 0}, {900, 160}, {0, 80});

    Image& gameLogo = UiFactory::CreateImage("Game Logo", screen.GetGameObject(), Color::White());
    gameLogo.SetPreserveAspect(true);
    // Shares its anchor with the product logo. The two don't collide because OnToggleLoadingScreen
    // shows one and hides the other.
    RectOf(gameLogo).SetFixed({0.5f, 0.62f}, {700, 400});
    gameLogo.GetGameObject().SetActive(false);
    Text& flavor =
        UiFactory::CreateText("Flavor Text", screen.GetGameObject(), "", 44, theme.mutedText);
    RectOf(flavor).SetFixed({0.5f, 0.42f}, {900, 200});
    // The text and the game logo start hidden and appear once the resolver returns a game.
    flavor.GetGameObject().SetActive(false);

    GameObject& bar = UiFactory::CreateRect("Loading Bar", screen.GetGameObject());
    RectOf(bar).SetFixed({0.5f, 0.22f}, {800, 140});
    auto& barGroup = bar.AddComponent<OpacityGroup>();
    Image& track = UiFactory::CreatePanel("Track", bar, theme.track, 24);
    // The offset is half the height, 24 of 48, so a new track height needs a new offset. The
    // amount's 35 of 70 follows the same rule.
    RectOf(track).SetFixed({0.5f, 1}, {800, 48}, {0, -24});
    Image& fill = UiFactory::CreatePanel("Fill", track.GetGameObject(), theme.accent, 24);
    fill.SetFillMethod(FillMethod::Horizontal);
    // Zero fill and the text "0.00%" match the component's initial displayed value, and the text
    // has the form that FormatPercent gives.
    fill.SetFillAmount(0);
    Text& amount = UiFactory::CreateText("Amount", bar, "0.00%", 44, theme.text);
    RectOf(amount).SetFixed({0.5f, 0}, {800, 70}, {0, 35});
    // Showing the screen alone does not touch the bar, so it has to start transparent.
    // OnToggleLoadingBar fades it in when progress is wanted.
    barGroup.SetAlpha(0);
    // Makes IsVisible() false at the start, so a hide request before the first show does nothing.
    screen.GetGameObject().SetActive(false);

    LoadingScreen::Parts parts;
    parts.loadingScreen = &screen.GetGameObject();
    parts.loadingScreenGroup = &screenGroup;
    parts.loadingLogo = &gameLogo;
    parts.velmoraLogo = &product;
    parts.loadingFlavorText = &flavor;
    parts.loadingBar = &barGroup;
    parts.loadingBarFill = &fill;
    parts.loadingBarAmount = &amount;
    loading.SetParts(parts);
    return &loading;
}

// Indexed like NavigationState. These name the scene objects only; neither bar draws them as text.
const char* const kSlotNames[4] = {"Shop", "Results", "Game", "Quest"};

}  // namespace

// The sorting orders decide which overlay covers which, so the order of these calls does not.
MenuOverlays MenuOverlays::Build() {
    MenuOverlays overlays;
    overlays.waitingScreen = BuildWaitingScreen();
    overlays.informationPopup = BuildInformationPopup();
    overlays.loadingScreen = BuildLoadingScreen();
    return overlays;
}

MainNavigationUI& BuildMainNavigation(GameObject& canvas) {
    const UiArt& art = UiArt::Current();
    Image& bar = UiFactory::CreateImage("Main Navigation", canvas, Color::White());
    bar.SetSprite(art.navBar);
    // Anchored to both bottom corners, so the width follows the canvas. The size delta then adds
    // nothing to the width and sets the height to 200, and the bottom pivot makes the bar grow
    // upwards.
    RectOf(bar).SetAnchors({0, 0}, {1, 0});
    RectOf(bar).SetPivot({0.5f, 0});
    RectOf(bar).SetSizeDelta({0, 200});
    RectOf(bar).SetAnchoredPosition({0, 0});
    auto& layout = bar.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    layout.SetChildAlignment(ChildAlignment::MiddleCenter);
    layout.SetControlChildCrossSize(true);
    std::vector<NavigationUIInfo> slots;
    for (int i = 0; i < 4; ++i) {
        GameObject& slot = UiFactory::CreateRect(kSlotNames[i], bar.GetGameObject());
        // Four slots of 270 make a row 1080 wide, which the layout centres.
        RectOf(slot).SetFixed({0, 1}, {270, 200});
        // The layout group places the slot, while MainNavigationUI moves the holder inside it.
        // Without this extra level both would write the same position.
        GameObject& holder = UiFactory::CreateRect("Holder", slot);
        RectOf(holder).SetFixed({0.5f, 0.5f}, {120, 120});
        Image& icon = UiFactory::CreateImage("Icon", holder, Color::White());
        icon.SetSprite(art.navNormal[i]);
        auto& spark = holder.AddComponent<ParticleEffect>();
        spark.GetSettings().shape = ParticleShape::Star;
        // The spark goes on emitting until MainNavigationUI stops it on leaving the slot. At 6 per
        // second and 0.8 s of life, about five particles are alive at once.
        spark.GetSettings().loop = true;
        spark.GetSettings().rate = 6;
        spark.GetSettings().lifetime = 0.8f;
        spark.GetSettings().speedMin = 40;
        spark.GetSettings().speedMax = 90;
        spark.GetSettings().colorStart = UiFactory::Theme().Named("navigation.spark");
        // The values follow the field order of NavigationUIInfo. Each slot passes the same bar
        // picture, so a selection leaves the bar looking as it did.
        slots.push_back({&icon, art.navNormal[i], art.navActive[i], art.navBar, &spark});
    }
    auto& navigation = bar.GetGameObject().AddComponent<MainNavigationUI>();
    navigation.SetBar(&bar);
    navigation.SetSlots(std::move(slots));
    return navigation;
}

DynamicNavigationUI& BuildDynamicNavigation(GameObject& canvas) {
    const UiArt& art = UiArt::Current();
    const UiTheme& theme = UiFactory::Theme();
    Image& bar = UiFactory::CreatePanel("Dynamic Navigation", canvas, theme.panel, 0);
    RectOf(bar).SetAnchors({0, 0}, {1, 0});
    RectOf(bar).SetPivot({0.5f, 0});
    RectOf(bar).SetSizeDelta({0, 180});
    // Created before the buttons, so it lies behind their icons.
    GameObject& highlight = UiFactory::CreateRect("Highlight", bar.GetGameObject());
    RectOf(highlight).SetFixed({0.5f, 0.5f}, {230, 150});
    UiFactory::CreatePanel("Glow", highlight, UiFactory::Theme().highlight, 36)
        .SetRaycastTarget(false);
    auto& highlightGroup = highlight.AddComponent<OpacityGroup>();
    // Together with the glow's disabled raycast this lets taps through to the buttons.
    highlightGroup.SetBlocksInput(false);
    // Keeps the highlight from taking a place in the row, so the four buttons stay side by side
    // and it can be moved freely.
    highlight.AddComponent<LayoutElement>().SetIgnoreLayout(true);

    auto& layout = bar.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    layout.SetChildAlignment(ChildAlignment::MiddleLeft);
    layout.SetControlChildCrossSize(true);
    std::vector<NavigationButtonUI*> buttons;
    for (int i = 0; i < 4; ++i) {
        // An invisible picture over the slot's full 200 by 180 gives the button a tap area larger
        // than its icon.
        Image& hit = UiFactory::CreateImage(kSlotNames[i], bar.GetGameObject(), Color::Clear());
        RectOf(hit).SetFixed({0, 1}, {200, 180});
        hit.GetGameObject().AddComponent<LayoutElement>().SetPreferredSize(200, -1);
        Button& button = hit.GetGameObject().AddComponent<Button>();
        button.SetTransitionEnabled(false);
        GameObject& holder = UiFactory::CreateRect("Holder", hit.GetGameObject());
        // The pivot is at the holder's bottom edge, 30 above the slot's, so a change of its size
        // or scale grows upwards from there.
        RectOf(holder).SetFixed({0.5f, 0}, {100, 100}, {0, 30}, {0.5f, 0});
        Image& icon = UiFactory::CreateImage("Icon", holder, Color::White());
        icon.SetSprite(art.navNormal[i]);
        auto& spark = holder.AddComponent<ParticleEffect>();
        spark.GetSettings().shape = ParticleShape::Star;
        spark.GetSettings().loop = true;
        // Lifetime and speed are not set here, unlike in the main bar, so the effect's own
        // defaults apply.
        spark.GetSettings().rate = 6;
        spark.GetSettings().colorStart = UiFactory::Theme().Named("navigation.spark");
        auto& navButton = hit.GetGameObject().AddComponent<NavigationButtonUI>();
        navButton.SetParts(
            {&button, &RectOf(hit), &icon, art.navNormal[i], art.navActive[i], &spark});
        buttons.push_back(&navButton);
    }
    auto& navigation = bar.GetGameObject().AddComponent<DynamicNavigationUI>();
    // Passed after the loop, when the list holds all four buttons in slot order. It holds pointers
    // because the components belong to their slot objects.
    navigation.SetParts(&RectOf(bar), std::move(buttons), &RectOf(highlight), &highlightGroup);
    return navigation;
}

}  // namespace Velmora

/*
 * Builds a fixed demonstration scene of the UI widgets and, on request, opens one of the overlays
 * on top of it. Small helpers each fill one band of the main canvas, from the header down to the
 * list and icon grid, placing elements at fixed positions in a column from x = 40 to 1040.
 * Navigation bars go on a second canvas, and the overlays are built last and opened through a
 * direct call or through events. The art in UiArt must be loaded before the scene is built, since
 * the background and icons take their pictures from it.
 */
#include "app/velmora-tool/ui_gallery.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/ui/button_size_text_animation.hpp"
#include "client/ui/dynamic_navigation_ui.hpp"
#include "client/ui/information_popup.hpp"
#include "client/ui/main_navigation_ui.hpp"
#include "client/ui/menu_overlays.hpp"
#include "client/ui/scrolling_background_ui.hpp"
#include "client/ui/ui_art.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/animation_controller.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/typewriter.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::App {

using namespace Engine;

namespace {

// Shorthand for reaching the rectangle of a widget through its object. The object must have a
// RectTransform, because the result is a reference and nothing is checked here.
RectTransform& RectOf(Component& c) {
    return *c.GetGameObject().GetComponent<RectTransform>();
}
RectTransform& RectOf(GameObject& o) {
    return *o.GetComponent<RectTransform>();
}

// Places an element by its top-left corner, measured from the canvas's top-left (y down).
void PlaceTopLeft(RectTransform& rect, float x, float y, float width, float height) {
    // Anchor and pivot are both the parent's and the element's top-left corner, and y grows
    // upwards, hence the minus sign: x 40, y 50 becomes the position (40, -50).
    rect.SetFixed({0, 1}, {width, height}, {x, -y}, {0, 1});
}

// Covers the canvas with one repeated tile that scrolls diagonally.
void Background(GameObject& canvas) {
    GameObject& object = UiFactory::CreateRect("Background", canvas);
    auto& image = object.AddComponent<RawImage>();
    image.SetTexture(UiArt::Current().backgroundTile.texture);
    // Texture coordinates beyond 1 repeat the tile: 1080 / 128 gives 8.4375 tiles across and 1920
    // / 128 gives 15 down. Changing only one of the two divisors would stretch the tile.
    image.SetUvRect({0, 0, 1080.0f / 128, 1920.0f / 128});
    // Keeps the decoration out of pointer hit tests, so it can't take presses meant for widgets.
    image.SetRaycastTarget(false);
    auto& scroller = object.AddComponent<ScrollingBackgroundUI>();
    scroller.SetImage(&image);
    scroller.SetDirection({1, 1});
}

void Header(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    Text& title = UiFactory::CreateText("Title", canvas, "<b>Velmora</b> widgets", 72, theme.text);
    PlaceTopLeft(RectOf(title), 40, 50, 1000, 110);
    title.SetAlignment(TextAlign::Left);
    GameObject& sparks = UiFactory::CreateRect("Sparks", title.GetGameObject());
    // Anchored to the title rather than the canvas: three quarters along its 1000 units and
    // half-way down its 110, so the sparks move with the title.
    RectOf(sparks).SetFixed({0.75f, 0.5f}, {10, 10});
    auto& effect = sparks.AddComponent<ParticleEffect>();
    ParticleEffect::Settings& s = effect.GetSettings();
    s.loop = true;
    s.rate = 30;
    s.burst = 20;
    s.shape = ParticleShape::Star;
    s.sizeStart = 30;
    s.speedMin = 60;
    s.speedMax = 220;
    s.colorStart = theme.accent;
    // The end colour is fully transparent, so particles fade out while they shift from the accent
    // to the coin colour.
    s.colorEnd = theme.coin.WithAlpha(0.0f);
    s.playOnEnable = true;

    const char* chips[3] = {"<sprite=4> 12,500", "<sprite=1> $4.20", "<sprite=5> 250"};
    for (int i = 0; i < 3; ++i) {
        Image& chip = UiFactory::CreatePanel("Chip", canvas, theme.panel, 40);
        chip.SetOutline(theme.highlight, 3);
        // The step of 340 is the width of 310 plus a gap of 30, putting the chips at x = 40, 380
        // and 720. The last one ends at 1030, inside the column's edge at 1040.
        PlaceTopLeft(RectOf(chip), 40 + i * 340.0f, 190, 310, 84);
        Text& amount =
            UiFactory::CreateText("Amount", chip.GetGameObject(), chips[i], 44, theme.text);
        amount.SetBold(true);
    }
}

// Shows two usable buttons and a disabled one in a row that is arranged by a layout group.
void Buttons(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& row = UiFactory::CreateRect("Buttons", canvas);
    PlaceTopLeft(RectOf(row), 40, 310, 1000, theme.controlHeight);
    // The group sets the buttons' positions, so only their sizes are given below. Three widths of
    // 320 and two gaps of 20 fill the row's 1000 units exactly; a fourth button or a wider gap
    // would overflow it.
    auto& layout = row.AddComponent<HorizontalLayoutGroup>();
    layout.SetSpacing(20);
    layout.SetControlChildCrossSize(true);
    struct Spec {
        const char* label;
        Color color;
        bool interactable;
    } specs[] = {{"Play", theme.primary, true},
                 {"Shop", theme.Named("BerryDash_Button"), true},
                 {"Locked", theme.primary, false}};
    for (const Spec& spec : specs) {
        Button& button = UiFactory::CreateButton(spec.label, row, spec.label, spec.color);
        RectOf(button).SetSizeDelta({320, theme.controlHeight});
        button.SetInteractable(spec.interactable);
        button.GetGameObject().AddComponent<ButtonSizeTextAnimation>();
        Image* image = button.GetGameObject().GetComponent<Image>();
        // Only usable buttons get a gradient, whose lower edge is 30 percent of the way to black,
        // so a full channel of 1.0 ends at 0.7. The locked button stays without one.
        if (spec.interactable)
            image->SetGradientBottom(Color::Lerp(spec.color, Color::Black(), 0.3f));
    }
}

// Puts the input widgets on one panel. They are children of the panel, so their positions count
// from its corner: the sound toggle at (30, 20) lands at (70, 470) on the canvas.
void Controls(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    Image& panel = UiFactory::CreatePanel("Controls", canvas, theme.panel, 32);
    PlaceTopLeft(RectOf(panel), 40, 450, 1000, 370);
    Toggle& sound = UiFactory::CreateToggle("Sound", panel.GetGameObject(), "Sound", true);
    PlaceTopLeft(RectOf(sound), 30, 20, 460, theme.controlHeight);
    Toggle& haptics = UiFactory::CreateToggle("Haptics", panel.GetGameObject(), "Haptics", false);
    // Two columns with equal margins: the left toggle covers 30 to 490 and this one 510 to 970,
    // leaving 30 on either side of the 1000-unit panel.
    PlaceTopLeft(RectOf(haptics), 510, 20, 460, theme.controlHeight);
    Text& music = UiFactory::CreateText("Music Label", panel.GetGameObject(), "Music",
                                        theme.fontSize, theme.text);
    music.SetAlignment(TextAlign::Left);
    PlaceTopLeft(RectOf(music), 30, 140, 200, theme.controlHeight);
    Slider& slider = UiFactory::CreateSlider("Music", panel.GetGameObject(), 0.65f);
    PlaceTopLeft(RectOf(slider), 220, 140, 750, theme.controlHeight);
    Dropdown& language =
        UiFactory::CreateDropdown("Language", panel.GetGameObject(), {"English", "Français"});
    PlaceTopLeft(RectOf(language), 30, 260, 450, 96);
    InputField& name = UiFactory::CreateInputField("Name", panel.GetGameObject(), "Player name");
    PlaceTopLeft(RectOf(name), 500, 260, 470, 96);
}

void RichTextAndTypewriter(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    Image& panel = UiFactory::CreatePanel("Rich Text", canvas, theme.panel, 32);
    PlaceTopLeft(RectOf(panel), 40, 850, 1000, 190);
    Text& rich = UiFactory::CreateText(
        "Sample", panel.GetGameObject(),
        "<b>Bold</b>, <color=#FFC933>gold</color>, <size=60>big</size>, <color=lime>lime</color> "
        "and sprites <sprite=0> <sprite=3> <sprite=5>\nEntry <sprite=4>25 · Prize <sprite=1>$1.00",
        40, theme.text);
    // Stretched with insets instead of a fixed size, so the text follows its panel: 1000 by 190
    // less 30 at each side and 10 above and below leaves 940 by 170.
    RectOf(rich).SetStretch({30, 10}, {30, 10});
    rich.SetAlignment(TextAlign::Left);

    // Starts empty because the Typewriter on the same object supplies the text. It sits on the
    // canvas, just under the panel, which ends at y = 1040.
    Text& typed = UiFactory::CreateText("Typewriter", canvas, "", 40, theme.mutedText);
    PlaceTopLeft(RectOf(typed), 40, 1050, 1000, 70);
    typed.SetAlignment(TextAlign::Left);
    auto& writer = typed.GetGameObject().AddComponent<Typewriter>();
    // The speed is set before Show starts the line, so it applies from the first letter.
    writer.SetCharactersPerSecond(30);
    writer.Show("A typewriter types this line, one letter at a time…");
    auto& animator = typed.GetGameObject().AddComponent<AnimationController>();
    animator.AddState("Base Layer.Typing");
}

// Fills the lowest band with a scrolling ranking on the left and a small icon grid on the right.
void ListAndGrid(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    ScrollView& list = UiFactory::CreateVerticalScrollView("Leaderboard", canvas, 10);
    PlaceTopLeft(RectOf(list), 40, 1130, 640, 380);
    // Enough rows to need scrolling: 30 of 84 units come to 2520 even without gaps, against a view
    // of 380.
    for (int i = 0; i < 30; ++i) {
        Image& row = UiFactory::CreatePanel("Row", list.Content()->GetGameObject(),
                                            i == 2 ? theme.primaryDark : theme.highlight, 18);
        RectOf(row).SetFixed({0, 1}, {600, 84});
        if (i == 2) row.SetGlow(theme.accent, 0.8f);
        // Ranks count from 1 while i counts from 0. Scores drop by 150 a row, from 5000 in the
        // first to 650 in the last, so they stay positive for 30 rows.
        Text& text = UiFactory::CreateText(
            "Label", row.GetGameObject(),
            "<b>#" + std::to_string(i + 1) + "</b>  Player " + std::to_string(i + 1) +
                "   <color=#FFC933><sprite=4>" + std::to_string(5000 - i * 150) + "</color>",
            38, theme.text);
        text.SetAlignment(TextAlign::Left);
        // Insets only at the sides, so the label keeps the row's full height.
        RectOf(text).SetStretch({24, 0}, {24, 0});
    }

    GameObject& grid = UiFactory::CreateRect("Icons", canvas);
    PlaceTopLeft(RectOf(grid), 700, 1130, 340, 380);
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    // Two cells of 150 and one gap of 20 take 320 of the 340 units available across. Four icons
    // make two rows, again 320, within the height of 380.
    layout.SetCellSize({150, 150});
    layout.SetCellSpacing({20, 20});
    layout.SetColumns(2);
    layout.SetChildAlignment(ChildAlignment::UpperCenter);
    const UiArt& art = UiArt::Current();
    Sprite icons[4] = {art.premium, art.coin, art.prizeCoin, art.crown};
    for (const Sprite& sprite : icons) {
        Image& tile = UiFactory::CreatePanel("Tile", grid, theme.panel, 28);
        Image& icon = UiFactory::CreateImage("Icon", tile.GetGameObject(), Color::White());
        icon.SetSprite(sprite);
        icon.SetPreserveAspect(true);
        // An inset of 24 on every side leaves the icon 102 by 102 within its 150-unit tile; the
        // preserved aspect keeps a picture that isn't square from being distorted.
        RectOf(icon).SetStretch({24, 24}, {24, 24});
    }
}

}  // namespace

// Matches the exact lower-case names. On any other text, the empty string included, it returns
// false and leaves page untouched, so a caller's default survives.
bool ParseGalleryPage(const std::string& name, GalleryPage& page) {
    if (name == "widgets")
        page = GalleryPage::Widgets;
    else if (name == "popup")
        page = GalleryPage::Popup;
    else if (name == "waiting")
        page = GalleryPage::Waiting;
    else if (name == "loading")
        page = GalleryPage::Loading;
    else
        return false;
    return true;
}

// Builds the widgets in the same way for every page; the page only decides which overlay is opened
// at the end.
void BuildUiGallery(GalleryPage page) {
    GameObject& canvas = UiFactory::CreateCanvas("Gallery");
    Background(canvas);
    Header(canvas);
    Buttons(canvas);
    Controls(canvas);
    RichTextAndTypewriter(canvas);
    ListAndGrid(canvas);
    // The bars have a canvas of their own, so they stay apart from the widgets' layout.
    GameObject& bars = UiFactory::CreateCanvas("Navigation", 10);
    DynamicNavigationUI& dynamic = BuildDynamicNavigation(bars);
    // Moves the dynamic bar 210 units up, to keep it clear of the main navigation built on the
    // same canvas.
    RectOf(dynamic).SetAnchoredPosition({0, 210});
    BuildMainNavigation(bars);

    // Built before the events below are raised, as the overlays must exist by then to respond to
    // them.
    MenuOverlays overlays = MenuOverlays::Build();
    // Raised for every page, so the navigation is in its Game state whichever overlay follows.
    EventManager::Get<GameEvent::OnSetNavigationState>().Invoke(NavigationState::Game);
    switch (page) {
        case GalleryPage::Widgets:
            break;
        case GalleryPage::Popup:
            // The popup is opened directly through the built overlays, whereas the waiting and
            // loading screens are switched on by events.
            overlays.informationPopup->DisplayError("Not enough coins to enter this tournament.");
            break;
        case GalleryPage::Waiting:
            EventManager::Get<GameEvent::OnToggleWaitingScreen>().Invoke(true);
            break;
        case GalleryPage::Loading:
            // The loading page takes two events, one for the screen and one for its bar.
            EventManager::Get<GameEvent::OnToggleLoadingScreen>().Invoke(nullptr, true);
            EventManager::Get<GameEvent::OnToggleLoadingBar>().Invoke(true);
            break;
    }
}

}  // namespace Velmora::App

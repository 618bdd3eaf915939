/*
 * Builds the settings popup, the side menu and the button that opens the menu, all in code, and
 * wires their clicks. BuildSideMenu creates the settings popup first, because the side menu's
 * buttons hold a reference to it. Small helpers make the repeated pieces: localised labels and
 * buttons, rows and switches. Positions are mostly fractions of the parent, with y growing
 * upwards. Each switch saves its own state under a preference key, while its callbacks pass the
 * change on to the audio or haptics code. Both popups are left inactive until something shows
 * them.
 */
#include "client/meta/settings/side_menu_builder.hpp"

#include <string>

#include "client/meta/settings/language_selection_dropdown.hpp"
#include "client/meta/settings/set_audio_volume.hpp"
#include "client/meta/settings/set_haptic.hpp"
#include "client/meta/settings/settings_popup.hpp"
#include "client/meta/settings/side_menu_popup.hpp"
#include "client/meta/settings/toggle_switch.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/localized_text.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

constexpr const char* kTable = "Menu_General";
constexpr float kDimAlpha = 0.909f;
constexpr Vector2 kSwitchSize{170, 86};
constexpr float kKnobSize = 70.0f;

// The text comes from the kTable entry for the key, which is why the callers create their labels
// with an empty string.
void Localize(Text& text, const char* key) {
    text.GetGameObject().AddComponent<LocalizedText>().SetReference({kTable, key});
}

Text& LocalizedLabel(const char* name, GameObject& parent, const char* key, float size) {
    Text& text = UiFactory::CreateText(name, parent, "", size, UiFactory::Theme().text);
    Localize(text, key);
    return text;
}

Button& LocalizedButton(const char* name, GameObject& parent, const char* key, Color color) {
    Button& button = UiFactory::CreateButton(name, parent, "", color);
    if (Text* label = button.GetGameObject().GetComponentInChildren<Text>()) Localize(*label, key);
    return button;
}

// A capsule track with a round knob that slides between its ends.
ToggleSwitch& CreateSwitch(const char* name, GameObject& parent, const char* key,
                           float sceneValue) {
    // The root takes the clicks, the track and knob are only drawn, and a Slider moves the knob
    // between 0 and 1.
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = GameObject::Create(name, &parent);
    root.AddComponent<RectTransform>().SetFixed({0.85f, 0.5f}, kSwitchSize);
    Image& hit = root.AddComponent<Image>();
    // Invisible, but it gives the whole switch area a target for clicks; the track and knob turn
    // theirs off so that they do not catch the click first.
    hit.SetColor(Color::Clear());
    // Half the height as corner radius, 86 / 2 = 43, makes the ends fully round.
    Image& track = UiFactory::CreatePanel("Track", root, theme.track, kSwitchSize.y / 2);
    track.SetRaycastTarget(false);
    GameObject& handleArea = UiFactory::CreateRect("Handle Area", track.GetGameObject());
    // The inset is 70 / 2 + 8 = 43 on each side, so the knob, centred on an end of this area,
    // still stays 8 inside the track.
    handleArea.GetComponent<RectTransform>()->SetStretch({kKnobSize / 2 + 8, 0},
                                                         {kKnobSize / 2 + 8, 0});
    Image& knob = UiFactory::CreateImage("Knob", handleArea, theme.text);
    knob.SetShape(ImageShape::Circle);
    knob.SetRaycastTarget(false);
    auto* knobRect = knob.GetGameObject().GetComponent<RectTransform>();
    knobRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    knobRect->SetSizeDelta({kKnobSize, kKnobSize});
    // The Slider has to be on the object before ToggleSwitch, which looks it up there in Awake.
    Slider& slider = root.AddComponent<Slider>();
    slider.SetTargetGraphic(&knob);
    slider.SetHandleRect(knobRect);
    slider.SetValueWithoutNotify(sceneValue);
    ToggleSwitch& toggle = root.AddComponent<ToggleSwitch>();
    // The state used when the key has no stored preference yet; a stored value replaces it in
    // OnEnable.
    toggle.sliderValue = sceneValue;
    toggle.SetSetting(key);
    toggle.SetBackground(&track, theme.track, theme.success);
    return toggle;
}

GameObject& Row(const std::string& name, GameObject& parent, float top, const char* labelKey) {
    GameObject& row = UiFactory::CreateRect(name, parent);
    UiFactory::Span(row, {0.06f, top - 0.11f}, {0.94f, top});
    Text& label = LocalizedLabel("Label", row, labelKey, UiFactory::Theme().fontSize);
    label.SetAlignment(TextAlign::Left);
    // The label keeps to the left 60 percent, leaving the right side for the control; a switch is
    // anchored at 0.85.
    UiFactory::Span(label.GetGameObject(), {0.0f, 0.0f}, {0.6f, 1.0f});
    return row;
}

void AudioSwitch(GameObject& panel, const char* name, float top, const char* labelKey,
                 const char* key, AudioType type) {
    ToggleSwitch& toggle =
        CreateSwitch(name, Row(std::string(name) + "Row", panel, top, labelKey), key, 1.0f);
    // Captured by value below, since this local is gone long before the player uses the switch.
    SetAudioVolume volume(type);
    toggle.onToggleOn = [volume] { volume.SaveAudioVolume(1.0f); };
    toggle.onToggleOff = [volume] { volume.SaveAudioVolume(0.0f); };
}

constexpr float kLinkFontSize = 30.0f;

void LinkButtons(GameObject& parent, SettingsPopup& popup, float bottom, float top) {
    struct Link {
        const char* name;
        const char* key;
        const char* page;
    };
    const Link links[] = {{"TermsButton", "Settings_Terms", "terms"},
                          {"PrivacyButton", "Settings_Privacy", "privacy"},
                          {"SupportButton", "Settings_Support", "support"}};
    // Each button takes a third of the width less margins: the first spans 0.04 to about 0.313,
    // the second about 0.373 to 0.647, the third about 0.707 to 0.98.
    float width = 1.0f / 3.0f;
    for (int i = 0; i < 3; ++i) {
        Button& button =
            LocalizedButton(links[i].name, parent, links[i].key, UiFactory::Theme().primaryDark);
        UiFactory::Span(button.GetGameObject(), {0.04f + width * i, bottom},
                        {width * (i + 1) - 0.02f, top});
        // Three to a row: "Confidentialité" fits at this size.
        button.GetGameObject().GetComponentInChildren<Text>()->SetFontSize(kLinkFontSize);
        std::string page = links[i].page;
        // PageUrl is called on the click and not here, so the address uses the server set at that
        // moment. The popup is held by reference and must live as long as the button.
        button.OnClick().AddListener(
            [&popup, page] { popup.OpenNormalWebPage(SettingsPopup::PageUrl(page)); });
    }
}

// The popup component is added only after the rows, because none of them needs it; the links do,
// so LinkButtons comes after it.
SettingsPopup& BuildSettingsPopup(GameObject& popups) {
    const UiTheme& theme = UiFactory::Theme();
    GameObject& root = UiFactory::CreateRect("SettingsPopup", popups);
    Image& shade = UiFactory::CreateImage("Background", root, {0, 0, 0, kDimAlpha});
    Image& panel = UiFactory::CreatePanel("Window", root, theme.panel, theme.cornerRadius);
    UiFactory::Span(panel.GetGameObject(), {0.06f, 0.2f}, {0.94f, 0.8f});
    GameObject& window = panel.GetGameObject();
    Text& title = LocalizedLabel("Title", window, "Settings_Title", 64);
    UiFactory::Span(title.GetGameObject(), {0.05f, 0.86f}, {0.95f, 0.97f});

    AudioSwitch(window, "MusicSwitch", 0.84f, "Settings_Music", "MusicVolumeValue",
                AudioType::Music);
    AudioSwitch(window, "SfxSwitch", 0.72f, "Settings_Sfx", "SFXVolumeValue", AudioType::SFX);
    // Starts on when no preference is stored, as the two audio switches do. The callbacks run on a
    // change of state, not when a saved state is loaded.
    ToggleSwitch& haptics = CreateSwitch(
        "VibrationSwitch", Row("VibrationSwitchRow", window, 0.60f, "Settings_Vibration"),
        "isHapticActivated", 1.0f);
    haptics.onToggleOn = [] { SetHaptic::SetHapticState(true); };
    haptics.onToggleOff = [] { SetHaptic::SetHapticState(false); };

    GameObject& languageRow = Row("LanguageRow", window, 0.48f, "Settings_Language");
    // Created without options; LanguageSelectionDropdown fills them in once it starts.
    Dropdown& dropdown = UiFactory::CreateDropdown("LanguageDropdown", languageRow, {});
    UiFactory::Span(dropdown.GetGameObject(), {0.55f, 0.1f}, {1.0f, 0.9f});
    // The dropdown has to be handed over before Start runs, because Initialize gives up at once
    // when it has none.
    languageRow.AddComponent<LanguageSelectionDropdown>().SetDropdown(&dropdown);

    auto& popup = root.AddComponent<SettingsPopup>();
    LinkButtons(window, popup, 0.2f, 0.3f);
    // Left empty here; SettingsPopup::OnEnable writes the text.
    Text& version = UiFactory::CreateText("Version", window, "", 32, theme.mutedText);
    UiFactory::Span(version.GetGameObject(), {0.05f, 0.12f}, {0.95f, 0.18f});
    Button& close = LocalizedButton("SettingsCloseButton", window, "Settings_Close", theme.primary);
    UiFactory::Span(close.GetGameObject(), {0.3f, 0.02f}, {0.7f, 0.11f});

    popup.SetParts(&version, &window);
    popup.SetElementToAnimate(&window);
    popup.SetBackgroundToFade(&shade);
    popup.AddExitButton(&close);
    // Switched off last, once all parts are connected, so the popup stays hidden until Show.
    root.SetActive(false);
    return popup;
}

SideMenuPopup& BuildSideMenuPopup(GameObject& popups, SettingsPopup& settings) {
    const UiTheme& theme = UiFactory::Theme();
    // The dimmed background is the panel's sibling, so it can stay a moment after the panel.
    Image& shade = UiFactory::CreateImage("SideMenuBackground", popups, {0, 0, 0, kDimAlpha});
    GameObject& root = UiFactory::CreateRect("SideMenuPopup", popups);
    // An invisible button over the 28 percent of the width that the panel leaves free, so a tap
    // beside the menu closes it.
    Button& outside = UiFactory::CreateButton("OutsideButton", root, "", Color::Clear());
    UiFactory::Span(outside.GetGameObject(), {0.72f, 0.0f}, {1.0f, 1.0f});
    Image& panel = UiFactory::CreatePanel("Panel", root, theme.panel, 0.0f);
    UiFactory::Span(panel.GetGameObject(), {0.0f, 0.0f}, {0.72f, 1.0f});
    GameObject& menu = panel.GetGameObject();

    Button& openSettings =
        LocalizedButton("SideMenuSettingsButton", menu, "SideMenu_Settings", theme.primary);
    UiFactory::Span(openSettings.GetGameObject(), {0.08f, 0.8f}, {0.92f, 0.86f});
    // The two arrays are matched by index, so a new link needs an entry in both and a higher loop
    // limit. The page name also serves as the button's object name.
    const char* const keys[] = {"Settings_Terms", "Settings_Privacy", "Settings_Support"};
    const char* const pages[] = {"terms", "privacy", "support"};
    for (int i = 0; i < 3; ++i) {
        Button& link = LocalizedButton(pages[i], menu, keys[i], theme.primaryDark);
        // Each link is 0.06 high and sits 0.08 below the one before: 0.72 to 0.78, 0.64 to 0.70,
        // then 0.56 to 0.62, all under the settings button.
        UiFactory::Span(link.GetGameObject(), {0.08f, 0.72f - 0.08f * i},
                        {0.92f, 0.78f - 0.08f * i});
        std::string page = pages[i];
        link.OnClick().AddListener(
            [&settings, page] { settings.OpenNormalWebPage(SettingsPopup::PageUrl(page)); });
    }
    Text& version = UiFactory::CreateText("Version", menu, "", 32, theme.mutedText);
    UiFactory::Span(version.GetGameObject(), {0.05f, 0.02f}, {0.95f, 0.07f});

    auto& popup = root.AddComponent<SideMenuPopup>();
    // The background is passed as an object to switch on and off, and below once more as the image
    // to fade.
    popup.SetParts(&shade.GetGameObject(), &version);
    popup.SetElementToAnimate(&menu);
    popup.SetBackgroundToFade(&shade);
    popup.AddExitButton(&outside);
    // The menu starts closing before the settings open, so the two are not left open together.
    openSettings.OnClick().AddListener([&popup, &settings] {
        popup.Hide();
        settings.Show();
    });
    // As a sibling, the background is not covered by switching off the root and needs its own
    // call.
    shade.GetGameObject().SetActive(false);
    root.SetActive(false);
    return popup;
}

// Three bars on a rounded button.
Button& BuildMenuButton(GameObject& canvas) {
    const UiTheme& theme = UiFactory::Theme();
    Button& button = UiFactory::CreateButton("SideMenuButton", canvas, "", theme.panel);
    // From 0.88 to 0.98 of the canvas width, so the button sits near the right edge.
    UiFactory::Span(button.GetGameObject(), {0.88f, 0.908f}, {0.98f, 0.972f});
    for (int i = 0; i < 3; ++i) {
        Image& bar = UiFactory::CreateImage("Bar", button.GetGameObject(), theme.text);
        bar.SetRaycastTarget(false);
        // The bars are 0.08 high and 0.2 apart, from 0.26, 0.46 and 0.66, which centres the group
        // on 0.5.
        UiFactory::Span(bar.GetGameObject(), {0.22f, 0.26f + 0.2f * i}, {0.78f, 0.34f + 0.2f * i});
    }
    return button;
}

}  // namespace

SideMenu BuildSideMenu(GameObject& canvas, GameObject& popups) {
    SettingsPopup& settings = BuildSettingsPopup(popups);
    SideMenuPopup& sideMenu = BuildSideMenuPopup(popups, settings);
    BuildMenuButton(canvas).OnClick().AddListener([&sideMenu] { sideMenu.Show(); });
    // The pointers do not own the popups; these belong to objects created under popups.
    return {&sideMenu, &settings};
}

}  // namespace Velmora

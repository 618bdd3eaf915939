/*
 * Fills and shows the one popup that information and error messages share. DisplayError and
 * DisplayInformation choose the title and window colour; Display then picks a text colour that
 * stands out, writes both texts and calls Show. When the popup hides, OnHidden runs the callback
 * left by SetupHideCallback.
 */
#include "client/ui/information_popup.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

Engine::SceneSingleton<InformationPopup> InformationPopup::instance_;

void InformationPopup::Awake() {
    if (!instance_.Claim(*this)) return;
    GetGameObject().SetActive(false);
}

void InformationPopup::OnDestroy() {
    Popup::OnDestroy();
    instance_.Release(*this);
}

void InformationPopup::Display(Color color, const std::string& title, const std::string& message) {
    if (_background) _background->SetColor(color);
    // Dark writing on a light window, light writing on a dark one.
    float luminance = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    const UiTheme& theme = UiFactory::Theme();
    // White has luminance 1 and gets popupInk; pure red has 0.299 and gets theme.text.
    Color ink = luminance > 0.6f ? theme.popupInk : theme.text;
    if (_title) {
        _title->SetText(title);
        _title->SetColor(ink);
    }
    if (_description) {
        _description->SetText(message);
        _description->SetColor(ink);
    }
    Show();
}

void InformationPopup::DisplayError(const std::string& message) {
    Display(_errorBackgroundColor, "Error", message);
}

void InformationPopup::DisplayInformation(const std::string& message) {
    Display(_informationBackgroundColor, "Information", message);
}

void InformationPopup::SetPermanent() {
    for (Button* button : _exitButtons) {
        if (button) button->GetGameObject().SetActive(false);
    }
}

// Replaces a callback that has not run yet; the earlier one is dropped without being called.
void InformationPopup::SetupHideCallback(std::function<void()> callback) {
    _callback = std::move(callback);
}

void InformationPopup::OnHidden() {
    // Taken out first: the callback may show the popup again and set a new one.
    auto callback = std::move(_callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
    // a later hide might run the old callback again.
    _callback = nullptr;
    if (callback) callback();
}

std::string InformationPopup::Title() const {
    return _title ? _title->GetText() : std::string();
}
std::string InformationPopup::Description() const {
    return _description ? _description->GetText() : std::string();
}

}  // namespace Velmora

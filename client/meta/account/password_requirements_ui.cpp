#include "client/meta/account/password_requirements_ui.hpp"

#include "client/backend/account/account_rules.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/svg_image.hpp"

namespace Velmora {

using namespace Engine;

void PasswordRequirementsUI::Bind() {
    if (!_input) return;
    _input->OnSelect().AddListener([this](const std::string&) { DisplayRequirements(); });
    _input->OnDeselect().AddListener([this](const std::string&) { RemoveRequirements(); });
    _input->OnValueChanged().AddListener(
        [this](const std::string& text) { UpdateRequirements(text); });
}

void PasswordRequirementsUI::DisplayRequirements() {
    if (!_panel) return;
    UpdateRequirements(_input ? _input->GetText() : "");
    _panel->GetTransform().SetLocalScale({0, 0, 1});
    _panel->SetActive(true);
    ScalePanel(1.0f, false);
}

void PasswordRequirementsUI::RemoveRequirements() {
    if (_panel && _panel->ActiveSelf()) ScalePanel(0.0f, true);
}

void PasswordRequirementsUI::UpdateRequirements(const std::string& password) {
    PasswordChecks checks = AccountRules::CheckPassword(password);
    Indicate(_lengthIndicator, checks.length);
    Indicate(_lowerIndicator, checks.lower);
    Indicate(_upperIndicator, checks.upper);
    Indicate(_numberIndicator, checks.number);
    Indicate(_specialIndicator, checks.special);
}

void PasswordRequirementsUI::Indicate(Image* indicator, bool valid) const {
    Mark(indicator, valid, _validSprite, _wrongSprite);
}

void PasswordRequirementsUI::Mark(Image* indicator, bool valid, Color validColor,
                                  Color wrongColor) {
    if (!indicator) return;
    indicator->SetColor(valid ? validColor : wrongColor);
    if (auto* icon = indicator->GetGameObject().GetComponentInChildren<SvgImage>(true))
        icon->SetArtName(valid ? kValidArt : kWrongArt);
}

void PasswordRequirementsUI::ScalePanel(float to, bool hideAtEnd) {
    // The running tween goes first, so a quick blur and focus never fight over the scale.
    Tweens::KillTarget(_panel);
    Transform* t = &_panel->GetTransform();
    GameObject* panel = _panel;
    TweenHandle tween =
        Tweens::Scale([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                      Vector3{to, to, 1}, kTweenSeconds)
            .SetUnscaled()
            .SetTarget(_panel);
    if (hideAtEnd) tween.OnComplete([panel] { panel->SetActive(false); });
}

}  // namespace Velmora

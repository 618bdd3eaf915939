/*
 * Switches a password field between masked and plain text. The field's own mask flag is the only
 * state: a tap inverts it, and Apply redraws the sign to match.
 */
#include "client/meta/account/show_password_button.hpp"

#include "engine/ui/input_field.hpp"
#include "engine/ui/svg_image.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

void ShowPasswordButton::OnEnable() {
    Apply(true);
}

void ShowPasswordButton::SwitchInputType() {
    if (_input) Apply(!_input->PasswordMask());
}

void ShowPasswordButton::Apply(bool masked) {
    if (_input) {
        _input->SetPasswordMask(masked);
        _input->ForceLabelUpdate();
    }
    if (_image) {
        _image->SetText(masked ? kShowSign : kHideSign);
        // The text sign is kept current but switched off when there is an icon.
        _image->SetEnabled(!_icon);
    }
    if (_icon) _icon->SetArtName(masked ? kShowArt : kHideArt);
}

}  // namespace Velmora

/*
 * Adds to the base popup a background that is a separate object: it is switched on before the
 * popup opens and off a short delay after closing starts.
 */
#include "client/meta/settings/side_menu_popup.hpp"

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

void SideMenuPopup::Show() {
    if (_background) _background->SetActive(true);
    if (_versionText) {
        _versionText->SetText("version " + std::string(Engine::Application::Version()));
    }
    Popup::Show();
}

void SideMenuPopup::Hide() {
    // A second Hide during closing would otherwise queue another switch-off.
    if (_isClosing) return;
    Popup::Hide();
    // Copied to a local so the delayed call captures the object and not the popup.
    Engine::GameObject* background = _background;
    if (!background) return;
    // Targeted at the popup, so a Show before it runs cancels it.
    Engine::Tweens::DelayedCall(kBackgroundOffSeconds,
                                [background] { background->SetActive(false); })
        .SetUnscaled()
        .SetTarget(this);
}

}  // namespace Velmora

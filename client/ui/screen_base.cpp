/*
 * Switches a screen's whole object on or off, with hidden as the state after initialisation.
 */
#include "client/ui/screen_base.hpp"

#include "engine/core/game_object.hpp"

namespace Velmora {

void ScreenBase::Initialize() {
    HideScreen();
}
void ScreenBase::DisplayScreen() {
    GetGameObject().SetActive(true);
}
void ScreenBase::HideScreen() {
    GetGameObject().SetActive(false);
}

}  // namespace Velmora

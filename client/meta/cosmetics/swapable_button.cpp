/*
 * Keeps a button's on flag and recolours its image to match it.
 */
#include "client/meta/cosmetics/swapable_button.hpp"

#include "engine/ui/image.hpp"

namespace Velmora {

void SwapableButton::ToggleState(bool on) {
    on_ = on;
    if (_image) _image->SetColor(on ? _onSprite : _offSprite);
}

}  // namespace Velmora

/*
 * Forwards a pointer click to the effect request, passing the object's name for the missing-cue
 * warning.
 */
#include "client/audio/request_sfx_pointer.hpp"

#include "client/audio/sfx_request.hpp"
#include "engine/core/game_object.hpp"

namespace Velmora {

void RequestSFXPointer::OnPointerClick(Engine::PointerEventData&) {
    SfxRequest::PlayOrReport(_sfxToPlay, GetGameObject().Name());
}

}  // namespace Velmora

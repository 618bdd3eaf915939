/*
 * Connects button clicks to sound effects, either for buttons already under a root or, through the
 * UI factory's hook, for those created later. Both routes skip a button that already has the
 * component, so a click does not sound twice.
 */
#include "client/audio/request_sfx.hpp"

#include "client/audio/sfx_request.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

void RequestSFX::Awake() {
    _button = GetGameObject().GetComponent<Engine::Button>();
    // The listener reads _sfxToPlay at click time, so SetSound may also be called after Awake.
    if (_button) _button->OnClick().AddListener([this] { PlaySound(); });
}

void RequestSFX::PlaySound() {
    SfxRequest::PlayOrReport(_sfxToPlay, GetGameObject().Name());
}

int RequestSFX::AddToButtons(Engine::GameObject& root, AudioCueSO* cue) {
    int added = 0;
    for (Engine::Button* button : root.GetComponentsInChildren<Engine::Button>(true)) {
        Engine::GameObject& object = button->GetGameObject();
        if (object.GetComponent<RequestSFX>()) continue;
        object.AddComponent<RequestSFX>().SetSound(cue);
        ++added;
    }
    return added;
}

void RequestSFX::AddToNewButtons(AudioCueSO* cue) {
    // The hook captures the raw cue pointer, so the cue must outlive the hook.
    Engine::UiFactory::SetButtonCreatedHook([cue](Engine::Button& button) {
        Engine::GameObject& object = button.GetGameObject();
        if (!object.GetComponent<RequestSFX>()) object.AddComponent<RequestSFX>().SetSound(cue);
    });
}

void RequestSFX::StopOnNewButtons() {
    Engine::UiFactory::SetButtonCreatedHook({});
}

}  // namespace Velmora

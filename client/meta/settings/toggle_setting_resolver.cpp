/*
 * Reads the preference anew each time the component is enabled; a missing key shows as off.
 */
#include "client/meta/settings/toggle_setting_resolver.hpp"

#include "engine/prefs/preference_store.hpp"
#include "engine/ui/toggle.hpp"

namespace Velmora {

void ToggleSettingResolver::OnEnable() {
    if (!_toggle) return;
    _toggle->SetIsOnWithoutNotify(Engine::PreferenceStore::Main().GetInt(_key, 0) == 1);
}

}  // namespace Velmora

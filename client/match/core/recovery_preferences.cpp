/*
 * Throttles writes of the main preference store. Both save paths end in SaveNow, which stamps the
 * time and raises the count before writing, and SaveRunningValues measures its interval from that
 * stamp.
 */
#include "client/match/core/recovery_preferences.hpp"

#include <optional>
#include <utility>

#include "engine/prefs/preference_store.hpp"

namespace Velmora {
namespace {

struct SaveState {
    RecoveryPreferences::SteadyNow now;
    std::optional<std::chrono::steady_clock::time_point> lastSave;
    int saves = 0;
};

SaveState& State() {
    static SaveState state;
    return state;
}

std::chrono::steady_clock::time_point Now() {
    SaveState& state = State();
    return state.now ? state.now() : std::chrono::steady_clock::now();
}

}  // namespace

void RecoveryPreferences::SaveNow() {
    SaveState& state = State();
    state.lastSave = Now();
    ++state.saves;
    Engine::PreferenceStore::Main().Save();
}

void RecoveryPreferences::SaveRunningValues() {
    SaveState& state = State();
    // An urgent save restarts the interval too: after SaveNow at 5.0 s, a call at 5.9 s returns
    // and one at 6.0 s saves.
    if (state.lastSave && Now() - *state.lastSave < kRunningValueInterval) return;
    SaveNow();
}

void RecoveryPreferences::SetClock(SteadyNow now) {
    State().now = std::move(now);
}

void RecoveryPreferences::Reset() {
    State().lastSave.reset();
    State().saves = 0;
}

int RecoveryPreferences::SaveCount() {
    return State().saves;
}

}  // namespace Velmora

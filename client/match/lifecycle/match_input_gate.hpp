#pragma once

namespace Velmora {

// The one gate every in-match input reader honours besides ToggleInputs: while the
// give-up popup is up, input stays off whatever a game raises underneath (a board
// unlocking, a new bubble layout).
class MatchInputGate {
  public:
    // What a reader should do with a ToggleInputs(requested).
    static bool Filter(bool requested) { return requested && !blockedByPopup_; }
    static bool IsBlocked() { return blockedByPopup_; }
    static void SetBlockedByPopup(bool blocked) { blockedByPopup_ = blocked; }

  private:
    inline static bool blockedByPopup_ = false;
};

}  // namespace Velmora

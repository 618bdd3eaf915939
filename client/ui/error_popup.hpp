#pragma once

#include <functional>
#include <string>

namespace Velmora {

// The error popup as start-up uses it: a message and a one-shot callback run when the
// player closes it. It remembers the last message, so a run that never gets past a
// popup can say why.
class ErrorPopup {
  public:
    ErrorPopup() = delete;

    // Through InformationPopup when one exists; otherwise logged, with the callback
    // kept for Close().
    static void Show(const std::string& message, std::function<void()> onClose);
    static const std::string& LastMessage();
    static bool IsShowing();
    // Closes the popup as the player's tap on it would (headless runs, tests).
    static void Close();
    // Forgets everything (tests).
    static void Reset();
};

}  // namespace Velmora

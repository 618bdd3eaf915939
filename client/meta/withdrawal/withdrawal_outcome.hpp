#pragma once

#include <string>

namespace Velmora {

struct StandardResponse;
class WithdrawalCodePopup;

// What the player is told about a withdrawal's reply, the same from every form.
class WithdrawalOutcome {
  public:
    enum class Shown { Nothing, Information, Error, CodeAsked };

    // No reply: nothing. A held withdrawal: the code popup with the server's message. A
    // refusal: the server's error as it comes. Otherwise the server's message, and the
    // withdrawal counts as completed.
    static Shown Show(const StandardResponse* reply, WithdrawalCodePopup* codePopup);
};

}  // namespace Velmora

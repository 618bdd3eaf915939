#pragma once

namespace Velmora {

class BankingInformationPopup;
class WithdrawPopup;
class WithdrawalCodePopup;
namespace Engine {
class GameObject;
}

struct WithdrawalPopups {
    WithdrawPopup* withdraw = nullptr;
    BankingInformationPopup* bankingInformation = nullptr;
    WithdrawalCodePopup* code = nullptr;
};

// "WithdrawPopup", "BankingInformationPopup" and "WithdrawalCodePopup" under the popup
// canvas, each after the one that opens it so it draws over it.
WithdrawalPopups BuildWithdrawalPopups(Engine::GameObject& popupCanvas);

}  // namespace Velmora

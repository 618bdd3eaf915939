/*
 * Shows an error through the shared InformationPopup, or logs it when there is none, and tracks
 * whether it is still open. With a popup, the close callback is handed over and runs when that
 * popup hides. Without one it waits in `pending` until Close runs it.
 */
#include "client/ui/error_popup.hpp"

#include "client/ui/information_popup.hpp"
#include "engine/log/log.hpp"

namespace Velmora {
namespace {

struct State {
    std::string lastMessage;
    bool showing = false;
    std::function<void()> pending;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

void ErrorPopup::Show(const std::string& message, std::function<void()> onClose) {
    State& state = Shared();
    state.lastMessage = message;
    state.showing = true;
    auto closed = [onClose = std::move(onClose)] {
        // Cleared before onClose runs, so an onClose that shows another error leaves showing true.
        Shared().showing = false;
        if (onClose) onClose();
    };
    if (InformationPopup* popup = InformationPopup::Instance()) {
        state.pending = nullptr;
        popup->SetupHideCallback(std::move(closed));
        popup->DisplayError(message);
        return;
    }
    Engine::Log::Error("popup Error: " + message);
    state.pending = std::move(closed);
}

const std::string& ErrorPopup::LastMessage() {
    return Shared().lastMessage;
}

bool ErrorPopup::IsShowing() {
    return Shared().showing;
}

void ErrorPopup::Close() {
    State& state = Shared();
    if (!state.showing) return;
    // A pending callback means the message was only logged, so it is run below even if a popup has
    // appeared since.
    if (InformationPopup* popup = InformationPopup::Instance(); popup && !state.pending) {
        popup->Hide();
        return;
    }
    auto pending = std::move(state.pending);
    state.pending = nullptr;
    state.showing = false;
    if (pending) pending();
}

void ErrorPopup::Reset() {
    Shared() = State{};
}

}  // namespace Velmora

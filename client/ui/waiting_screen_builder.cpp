/*
 * Assembles the waiting screen as a holder that carries the component and a child overlay that is
 * switched on and off.
 */
#include "client/ui/waiting_screen_builder.hpp"

#include "client/ui/waiting_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

WaitingScreen& BuildWaitingScreen(GameObject& canvas) {
    GameObject& holder = UiFactory::CreateRect("WaitingScreenHolder", canvas);
    auto& waiting = holder.AddComponent<WaitingScreen>();
    GameObject& overlay = UiFactory::CreateRect("WaitingScreen", holder);
    UiFactory::CreateImage("Shade", overlay, {0, 0, 0, 0.6f});
    Image& emblem = UiFactory::CreatePanel("Crown", overlay, UiFactory::Theme().accent, 60.0f);
    UiFactory::Span(emblem.GetGameObject(), {0.42f, 0.46f}, {0.58f, 0.54f});
    // Only the overlay is deactivated. The holder stays active, because WaitingScreen listens
    // while enabled and would miss the event that shows it.
    overlay.SetActive(false);
    waiting.SetParts(&overlay, &emblem.GetGameObject());
    return waiting;
}

}  // namespace Velmora

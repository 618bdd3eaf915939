/*
 * Connects the colour tally to the live scene: it feeds the tally from the board and turns the
 * loss of a colour into an event.
 */
#include "client/games/bubble/color_manager.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"

namespace Velmora::Bubble {

void ColorManager::Awake() {
    instance_.Claim(*this);
}

void ColorManager::OnDestroy() {
    instance_.Release(*this);
}

void ColorManager::RemoveColor(int color) {
    if (tally_.RemoveColor(color)) EventManager::Get<GameEvent::OnColorRemoved>().Invoke(color);
}

void ColorManager::ResetLastGenerated() {
    tally_.ResetLastGenerated();
    Engine::Log::Info("RESET GENERATED");
}

void ColorManager::CorrectColors() {
    // Cleared before the manager is looked up, so without one the counts stay empty.
    tally_.ClearCounts();
    BubbleManager* manager = BubbleManager::Instance();
    if (!manager) return;
    for (const auto& row : manager->AllBubbles) {
        for (Bubble* bubble : row) {
            auto* colour = dynamic_cast<ColorBubble*>(bubble);
            // Pooled, flying and falling bubbles do not count, only active ones pinned to the
            // board.
            if (colour && colour->GetGameObject().ActiveInHierarchy() &&
                colour->HasFlag(BubbleFlag::Pinned)) {
                tally_.AddColor(colour->Color());
            }
        }
    }
}

int ColorManager::GenerateColor() {
    // The tally gets the recount as a callback, so it can ask for fresh counts without knowing the
    // scene.
    return tally_.GenerateColor([this](ColorTally&) { CorrectColors(); });
}

}  // namespace Velmora::Bubble

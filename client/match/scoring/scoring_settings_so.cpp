/*
 * Sends points to the event bus and shows them as floating numbers. A send raises the score first,
 * then tries to take a number from the pool and place it on the display's canvas; if none can be
 * shown, it asks for a display refresh at once. The deferred send shows no number and asks for the
 * refresh a frame later. The display parent is one static reference shared by all tables. The
 * remaining helpers read table entries from JSON, with fallbacks for missing parts.
 */
#include "client/match/scoring/scoring_settings_so.hpp"

#include <nlohmann/json.hpp>

#include "client/core/events/event_manager.hpp"
#include "client/match/scoring/score_number.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/log/log.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/render/camera.hpp"
#include "engine/settings/settings_assets.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/canvas.hpp"

namespace Velmora {
namespace {

Engine::ObjectRef<Engine::GameObject>& Parent() {
    static Engine::ObjectRef<Engine::GameObject> parent;
    return parent;
}

}  // namespace

void ScoringSettingsBase::SetDisplayParent(Engine::GameObject* parent) {
    Parent() = parent ? parent->Ref() : Engine::ObjectRef<Engine::GameObject>{};
}

Engine::GameObject* ScoringSettingsBase::DisplayParent() {
    return Parent().Get();
}

void ScoringSettingsBase::RaiseReset() {
    EventManager::Get<GameEvent::ResetScore>().Invoke();
}

void ScoringSettingsBase::RaiseScore(const std::string& key, int points) {
    EventManager::Get<GameEvent::OnAddScore>().Invoke(key, points);
}

void ScoringSettingsBase::SendWithNumber(const std::string& key, int points,
                                         Engine::Vector3 position) const {
    // The points must be in the total before the display is touched: a refresh sends that total,
    // and a landing number relies on its points being counted.
    RaiseScore(key, points);
    // No floating number will carry these points to the display: refresh it now.
    if (!DisplayScore(points, position)) {
        EventManager::Get<GameEvent::RequestForceUpdateScore>().Invoke();
    }
}

// The key is taken by value so the coroutine frame owns it; KeyOf's result is a temporary, which a
// reference could outlive.
Engine::Task<> ScoringSettingsBase::SendDeferred(std::string key, int points) {
    RaiseScore(key, points);
    co_await Engine::NextFrame();
    EventManager::Get<GameEvent::RequestForceUpdateScore>().Invoke();
}

bool ScoringSettingsBase::DisplayScore(int scoreToSend, Engine::Vector3 scorePosition) const {
    // Zero counts as negative here: 0 and -5 take the negative prefab, 1 the positive one.
    const std::string& prefab = scoreToSend <= 0 ? _negativeScoreVFX : _positiveScoreVFX;
    if (prefab.empty()) return false;
    Engine::GameObject* display = DisplayParent();
    ScoreNumber* number = Engine::ObjectPool::Reuse<ScoreNumber>(prefab, display);
    if (!number) return false;
    number->Initialize(scoreToSend, DisplayPosition(scorePosition, display));
    return true;
}

Engine::Vector3 ScoringSettingsBase::DisplayPosition(Engine::Vector3 worldPosition,
                                                     const Engine::GameObject* display) {
    const Engine::Camera* camera = Engine::Camera::Main();
    const Engine::Canvas* canvas =
        display ? display->GetComponentInParent<Engine::Canvas>() : nullptr;
    if (!camera || !canvas) return worldPosition;
    const Engine::Vector3 screen = camera->WorldToScreen(worldPosition);
    // The matrix maps canvas units to the screen, so its inverse brings the projected point back
    // to canvas units. At a plain scale of 2, screen (200, 100) becomes (100, 50). Depth is
    // dropped.
    const Engine::Vector2 point = canvas->CanvasToScreen().Inverse().Apply({screen.x, screen.y});
    return {point.x, point.y, 0.0f};
}

int ScoringSettingsBase::ReadInfoPoints(const nlohmann::json& asset, std::string_view field,
                                        int fallback) {
    const nlohmann::json* info = Engine::SettingsAssets::Field(asset, field);
    // Points and category fall back separately: an entry holding just scoreToAdd changes the
    // points and keeps the fallback's category.
    return info ? Engine::SettingsAssets::Read(*info, "scoreToAdd", fallback) : fallback;
}

int ScoringSettingsBase::ReadInfoCategory(const nlohmann::json& asset, std::string_view field,
                                          int fallback) {
    const nlohmann::json* info = Engine::SettingsAssets::Field(asset, field);
    return info ? Engine::SettingsAssets::Read(*info, "scoringCategory", fallback) : fallback;
}

void ScoringSettingsBase::WarnUnknownCategory(std::string_view field, int category) {
    Engine::Log::Warning(std::string(field) + ": scoring category " + std::to_string(category) +
                         " is unknown, the default is kept");
}

void ScoringSettingsBase::ReadTemplates(const nlohmann::json& asset) {
    _positiveScoreVFX = Engine::SettingsAssets::Read(asset, "_positiveScoreVFX", _positiveScoreVFX);
    _negativeScoreVFX = Engine::SettingsAssets::Read(asset, "_negativeScoreVFX", _negativeScoreVFX);
}

}  // namespace Velmora

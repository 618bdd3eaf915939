/*
 * Keeps the board's colour counts in step with the life of a coloured bubble: it is counted when
 * placed and taken out either as it falls or as it is destroyed while pinned. ChangeColor moves
 * the count from one colour to the other. A pooled bubble gets its first colour back when enabled,
 * so a recolouring does not outlive one use.
 */
#include "client/games/bubble/color_bubble.hpp"

#include <string>

#include "client/core/events/event_manager.hpp"
#include "client/games/bubble/bubble_effect.hpp"
#include "client/games/bubble/bubble_view.hpp"
#include "client/games/bubble/color_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Bubble {

void ColorBubble::OnEnable() {
    Bubble::OnEnable();
    if (_templateColor < 0) {
        const std::string& name = GetGameObject().Name();
        // The last character of the object's name decides if it is a digit, so "Bubble2" gives 2;
        // otherwise the current _color is kept.
        _templateColor =
            !name.empty() && name.back() >= '0' && name.back() <= '9' ? name.back() - '0' : _color;
    }
    _color = _templateColor;
    shownColor_ = _color;
}

void ColorBubble::InitiateBubble(GridPosition position) {
    Bubble::InitiateBubble(position);
    if (ColorManager* colors = ColorManager::Instance()) colors->AddColor(_color);
}

void ColorBubble::Fall() {
    Bubble::Fall();
    if (ColorManager* colors = ColorManager::Instance()) colors->RemoveColor(_color);
}

void ColorBubble::DestroyBubble() {
    // Read before the base call so that they describe the bubble as it was. A falling one has
    // already left the counts in Fall, and one that was not pinned is not taken out here.
    bool falling = HasFlag(BubbleFlag::Falling);
    bool wasPinned = HasFlag(BubbleFlag::Pinned);
    Engine::Vector3 at = GetTransform().Position();
    Bubble::DestroyBubble();
    if (!falling && wasPinned) {
        if (ColorManager* colors = ColorManager::Instance()) colors->RemoveColor(_color);
    }
    BubbleEffect::PlayAt(_blastVFX, {at.x, at.y}, BubbleColor(_color));
    TrackSpecificBubble();
}

void ColorBubble::ChangeColor(int newColor) {
    if (ColorManager* colors = ColorManager::Instance()) {
        // The removal can raise OnColorRemoved, and at that moment the new colour is not yet
        // counted and Color() still returns the old one.
        colors->RemoveColor(_color);
        colors->AddColor(newColor);
    }
    _color = newColor;
    // The picture shrinks away over 0.05 s, takes the new colour and grows back.
    Engine::Sequence change = Engine::Tweens::NewSequence();
    change.Append(TweenPictureScale(0.0f, 0.05f));
    change.AppendCallback([this, newColor] { shownColor_ = newColor; });
    change.Append(TweenPictureScale(1.0f, 0.05f));
    change.SetTarget(this);
}

void ColorBubble::PlayImpact(Engine::Vector2 at) const {
    Engine::Color light = Engine::Color::Lerp(BubbleColor(_color), Engine::Color::White(), 0.6f);
    BubbleEffect::PlayAt(_impactVFX, at, light);
}

void ColorBubble::TrackSpecificBubble() {
    static constexpr QuestData kQuest[] = {QuestData::SHARED_BLUE, QuestData::BUBBLE_BROWN,
                                           QuestData::BUBBLE_PINK, QuestData::BUBBLE_WHITE};
    // Guards the table index: colour 2 reports BUBBLE_PINK, while a value outside 0 to 3 reports
    // nothing.
    if (_color < 0 || _color > 3) return;
    EventManager::Get<GameEvent::TrackQuest>().Invoke(
        std::tuple<QuestType, QuestData, int>{QuestType::DESTROY_ITEM_NB, kQuest[_color], 1});
}

}  // namespace Velmora::Bubble

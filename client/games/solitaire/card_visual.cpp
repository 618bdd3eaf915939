/*
 * Shows a card as two stacked sides and animates them, while the logical card it belongs to stays
 * where the game put it. Initialize must run first, since it builds the sides and marks that the
 * animations use. Each Update moves position_ towards the card and derives the tilt from the gap
 * that remains; LateUpdate then fits the marks to the face's width. Shake and hop only write
 * offsets, which are added when the position is applied, so they never disturb the following
 * itself.
 */
#include "client/games/solitaire/card_visual.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/games/solitaire/card.hpp"
#include "client/games/solitaire/card_settings_so.hpp"
#include "client/games/solitaire/card_side.hpp"
#include "client/games/solitaire/effect_prefabs.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Solitaire {

namespace UiFactory = Engine::UiFactory;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kCorner = 12.0f;

// Marks are placed by an anchor on the face plus an offset: {0, 1} is the top-left corner, and a
// negative y offset goes down from there. They are no raycast targets, so they do not take pointer
// events.
Engine::Text& Mark(const char* name, Engine::GameObject& parent, const std::string& text,
                   float size, Engine::Color ink, Vector2 anchor, Vector2 box, Vector2 offset,
                   Engine::TextAlign align) {
    Engine::Text& mark = UiFactory::CreateText(name, parent, text, size, ink);
    mark.GetGameObject().GetComponent<Engine::RectTransform>()->SetFixed(anchor, box, offset);
    mark.SetAlignment(align);
    mark.SetBold(true);
    mark.SetRaycastTarget(false);
    return mark;
}

// The last argument is a share of the remaining gap, not a distance: from 0 to 10 with 0.5 gives
// 5.
float MoveTowards(float from, float to, float fraction) {
    return from + (to - from) * fraction;
}

}  // namespace

Engine::RectTransform* CardVisual::Rect() const {
    return GetGameObject().GetComponent<Engine::RectTransform>();
}

CardSide& CardVisual::AddLayer(const char* name, Engine::GameObject& parent, Engine::Color color,
                               float cornerRadius) {
    CardSide& layer = UiFactory::CreateRect(name, parent).AddComponent<CardSide>();
    layer.SetColor(color);
    layer.SetCornerRadius(cornerRadius);
    return layer;
}

Engine::GameObject& CardVisual::MakeSide(const char* name, Engine::Color color) {
    CardSide& side = AddLayer(name, GetGameObject(), color, kCorner);
    side.SetOutline(Engine::UiFactory::Theme().Named("solitaire.cardEdge"), 2.0f);
    return side.GetGameObject();
}

void CardVisual::Initialize(Card& card, const CardSettingsSO& cardSettings) {
    _parentCard = &card;
    GetGameObject().SetName(std::string("CardVisual_") + SuitName(card.Suit()) + "_" +
                            TypeName(card.Type()));

    _backCard = &MakeSide("Back", cardSettings._backColor);
    CardSide& pattern =
        AddLayer("Pattern", *_backCard, cardSettings._backPatternColor, kCorner - 4);
    // The pattern is inset by 12 on each side, which leaves a plain margin of the back's colour
    // around it; its corner radius is 8 against the back's 12.
    pattern.GetGameObject().GetComponent<Engine::RectTransform>()->SetStretch({12, 12}, {12, 12});
    pattern.SetOutline(Engine::UiFactory::Theme().Named("solitaire.backPatternEdge"), 3.0f);

    _frontCard = &MakeSide("Face", cardSettings._faceColor);
    // The face draws its own halo, so the glow turns with it and never shows through a flip.
    _glowFilter = _frontCard->GetComponent<CardSide>();
    glowColor_ = cardSettings._glowColor;
    const Suits suit = card.Suit();
    const Types type = card.Type();
    const Engine::Color ink = cardSettings.InkOf(suit);
    const std::string& rank = cardSettings.TypeSprite(suit, type);
    const std::string& suitMark = cardSettings.SuitSprite(suit);
    // Corner marks at the top-left: the part a cascade or a fan leaves visible.
    _typeImage = &Mark("Type", *_frontCard, rank, 44, ink, {0, 1}, {70, 48}, {38, -28},
                       Engine::TextAlign::Center);
    _suitImage = &Mark("Suit", *_frontCard, suitMark, 40, ink, {1, 1}, {54, 48}, {-30, -28},
                       Engine::TextAlign::Center);
    // The rank is only the starting text: a number card gets its suit mark here further down, and
    // for aces and court cards the object is switched off.
    _bigType = &Mark("BigType", *_frontCard, rank, 72, ink, {0.5f, 0.5f}, {120, 90}, {0, -24},
                     Engine::TextAlign::Center);
    _headType = &Mark("HeadType", *_frontCard, "", 64, ink, {0.5f, 0.5f}, {124, 90}, {0, -24},
                      Engine::TextAlign::Center);
    _ace = &Mark("Ace", *_frontCard, suitMark, 96, ink, {0.5f, 0.5f}, {120, 110}, {0, -20},
                 Engine::TextAlign::Center);
    // Number cards, court cards and aces each use their own centre mark, and the other two stay
    // inactive. FigureSprite is asked only for court cards because its table has entries for Jack,
    // Queen and King alone.
    const bool court = RankNumber(type) >= RankNumber(Types::Jack);
    const bool ace = type == Types::Ace;
    _bigType->GetGameObject().SetActive(!court && !ace);
    _headType->GetGameObject().SetActive(court);
    _ace->GetGameObject().SetActive(ace);
    if (court) _headType->SetText(cardSettings.FigureSprite(suit, type));
    if (!court && !ace) _bigType->SetText(suitMark);

    // Over the marks and under a king's front effect, which comes last in the face.
    _blackenEffect = &AddLayer("Blacken", *_frontCard, Engine::Color::Clear(), kCorner);

    // The hidden side starts at zero width and inactive, the same state a finished flip leaves, so
    // the first Flip needs no special case.
    showsFace_ = card.IsFaceUp();
    _frontCard->GetTransform().SetLocalScale({showsFace_ ? 1.0f : 0.0f, 1, 1});
    _backCard->GetTransform().SetLocalScale({showsFace_ ? 0.0f : 1.0f, 1, 1});
    _frontCard->SetActive(showsFace_);
    _backCard->SetActive(!showsFace_);
    FitMarksToFace();
    SnapToCard();
}

// During the first half of a flip this still reports the old side, while ShowsFace already gives
// the new one.
bool CardVisual::FaceVisible() const {
    return _frontCard && _frontCard->ActiveSelf();
}

// The smoothed lag is cleared along with the position; otherwise the tilt built up at the old
// place would carry over to the new one.
void CardVisual::SnapToCard() {
    if (!_parentCard) return;
    position_ = _parentCard->BoardPosition();
    _movementDelta = {};
    _rotationDelta = {};
    if (auto* rect = Rect()) rect->SetAnchoredPosition(position_);
}

void CardVisual::SmoothFollow(float deltaTime) {
    const Vector2 target = _parentCard->BoardPosition();
    // At 30 per second and a frame of 1/60 s the visual covers half the remaining gap. From 1/30 s
    // upwards the share is capped at 1, so a slow frame lands on the card instead of overshooting
    // it.
    const float fraction = std::min(1.0f, std::max(0.0f, followSpeed * deltaTime));
    position_ = {MoveTowards(position_.x, target.x, fraction),
                 MoveTowards(position_.y, target.y, fraction)};
    // The offsets are added only here and not stored in position_, so the next frame's gap and
    // tilt are computed without them.
    Rect()->SetAnchoredPosition(
        position_ + Vector2{shakeOffset_.x + jumpOffset_.x, shakeOffset_.y + jumpOffset_.y});
}

// Turns the horizontal lag into a tilt. One world unit behind aims at 20 degrees, and the clamp
// cuts in beyond 4 units. A dragged card uses the lag after an extra smoothing, which softens
// jerky pointer moves; otherwise the raw lag is used. The y lag is carried along but does not
// affect the angle.
void CardVisual::FollowRotation(float deltaTime) {
    const Vector2 lag =
        (position_ - _parentCard->BoardPosition()) / SolitaireManager::kPixelsPerUnit;
    const Vector3 raw{lag.x, lag.y, 0.0f};
    const float lagFraction = std::min(1.0f, 25.0f * deltaTime);
    _movementDelta = Vector3::Lerp(_movementDelta, raw, lagFraction);
    const Vector3 target = (_parentCard->IsDragging() ? _movementDelta : raw) * rotationAmount;
    _rotationDelta =
        Vector3::Lerp(_rotationDelta, target, std::min(1.0f, rotationSpeed * deltaTime));
    tilt_ = std::clamp(_rotationDelta.x, -80.0f, 80.0f);
    GetTransform().SetLocalRotation(Engine::Quaternion::Euler({0, 0, tilt_}));
}

void CardVisual::Update() {
    if (!_parentCard) return;
    const float dt = Engine::Time::DeltaTime();
    // Following comes first because the rotation measures the gap left after this frame's move.
    SmoothFollow(dt);
    FollowRotation(dt);
}

void CardVisual::LateUpdate() {
    FitMarksToFace();
}

void CardVisual::FitMarksToFace() {
    // Text keeps its proportions under a narrowed parent, so a turning face would spill its
    // marks: they shrink with it instead (after the tweens of the frame have run).
    if (!_frontCard) return;
    const float width = _frontCard->GetTransform().LocalScale().x;
    // Most frames have no flip running, so the marks are touched only when the width has changed.
    if (width == marksWidth_) return;
    marksWidth_ = width;
    // The face already narrows x, so the same factor goes on y: at a face width of 0.5 the marks
    // are half as wide and half as high.
    for (Engine::Text* mark : {_typeImage, _suitImage, _bigType, _headType, _ace})
        mark->GetTransform().SetLocalScale({1.0f, width, 1.0f});
}

void CardVisual::BeginSelect() {
    // The previous scale tween is stopped first, as a quick press and release would otherwise
    // leave two tweens writing the same scale.
    selectTween_.Kill();
    selectTween_ =
        Engine::Tweens::Scale(GetTransform(), scaleOnSelect, scaleTransition).SetEase(scaleEase);
}

void CardVisual::StopSelect() {
    selectTween_.Kill();
    selectTween_ = Engine::Tweens::Scale(GetTransform(), 1.0f, scaleTransition).SetEase(scaleEase);
}

void CardVisual::BeginDrag() {
    GetGameObject().SetAsLastSibling();
}

// The index is not used: each call puts this visual on top of its siblings. To restack several
// cards, call it from the bottom card to the top one.
void CardVisual::SetIndex(int) {
    GetGameObject().SetAsLastSibling();
}

void CardVisual::Flip(bool isFaceUp) {
    // A running flip is brought to its end first, including the swap of the sides, so the new one
    // starts from full and zero width. This happens before the comparison, so asking again for the
    // side already being turned to cuts the animation short.
    sideFlipTween.Complete();
    sideUnflipTween.Complete();
    if (isFaceUp == showsFace_) return;
    showsFace_ = isFaceUp;
    Engine::GameObject* leaving = isFaceUp ? _backCard : _frontCard;
    Engine::GameObject* arriving = isFaceUp ? _frontCard : _backCard;
    // A quarter turn about the vertical axis shows as the width going to zero about the
    // centre. The sides swap in the update that ends the first half, so exactly one side is
    // drawn at any time and its marks never show on the wrong side.
    arriving->GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    // The callback captures the two side objects rather than reading showsFace_, so it swaps
    // exactly the pair this flip began with.
    sideFlipTween = Engine::Tweens::ScaleX(leaving->GetTransform(), 0.0f, kHalfFlipSeconds)
                        .SetEase(Engine::Ease::Linear)
                        .OnComplete([leaving, arriving] {
                            leaving->SetActive(false);
                            arriving->SetActive(true);
                        });
    // The delay equals the first half's length, so the arriving side widens only once the leaving
    // one is gone: 0.15 s + 0.15 s, 0.3 s for the whole turn.
    sideUnflipTween = Engine::Tweens::ScaleX(arriving->GetTransform(), 1.0f, kHalfFlipSeconds)
                          .SetEase(Engine::Ease::Linear)
                          .SetDelay(kHalfFlipSeconds);
}

float CardVisual::BlackenAlpha() const {
    return _blackenEffect ? _blackenEffect->Alpha() : 0.0f;
}

void CardVisual::SetGlowStrength(float strength) {
    glowStrength_ = strength;
    if (_glowFilter) _glowFilter->SetGlow(glowColor_, strength);
}

// The halo and the dark layer run side by side with equal timing: 0.3 s up, 0.1 s held, 0.3 s
// down, 0.7 s in total. Sequences from an earlier call are killed first so that they cannot pull
// the values back. Initialize must have made the dark layer, which is dereferenced here.
void CardVisual::BeginGlowAnimation() {
    glowTween_.Kill();
    blackenTween_.Kill();
    Engine::Sequence glow = Engine::Tweens::NewSequence();
    auto strength = [this] { return glowStrength_; };
    auto setStrength = [this](float value) { SetGlowStrength(value); };
    glow.Append(Engine::Tweens::To(strength, setStrength, 1.0f, 0.3f))
        .AppendInterval(0.1f)
        .Append(Engine::Tweens::To(strength, setStrength, 0.0f, 0.3f));
    glow.SetTarget(this);
    glowTween_ = glow;
    Engine::Sequence blacken = Engine::Tweens::NewSequence();
    blacken.Append(Engine::Tweens::Fade(*_blackenEffect, 0.8f, 0.3f))
        .AppendInterval(0.1f)
        .Append(Engine::Tweens::Fade(*_blackenEffect, 0.0f, 0.3f));
    blacken.SetTarget(this);
    blackenTween_ = blacken;
}

// Either effect may be null and is then skipped. The back one becomes the first child of the
// visual and is drawn before both sides; the front one becomes a child of the face, so it narrows
// and hides with it during a flip.
void CardVisual::BeginKingEffect(Engine::GameObject* back, Engine::GameObject* front) {
    if (back) {
        back->SetParent(&GetGameObject(), false);
        back->SetAsFirstSibling();
        back->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({});
        EffectPrefabs::Play(*back);
    }
    if (front && _frontCard) {
        front->SetParent(_frontCard, false);
        front->SetAsLastSibling();
        front->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({});
        EffectPrefabs::Play(*front);
    }
}

void CardVisual::Jump(float delay) {
    jumpOffset_ = {};
    // The hop starts and ends at zero offset and rises 0.2 world units, converted to canvas units
    // because SmoothFollow adds the offset to a canvas position.
    Engine::Tweens::Jump([this] { return jumpOffset_; }, [this](Vector3 v) { jumpOffset_ = v; },
                         {0, 0, 0}, 0.2f * SolitaireManager::kPixelsPerUnit, 0.2f, 1)
        .SetDelay(delay)
        .SetTarget(this);
}

// Punches 10 canvas units sideways for one second. Only shakeOffset_ is written, so the card can
// keep gliding to its place meanwhile.
Engine::TweenHandle CardVisual::Shake() {
    shakeOffset_ = {};
    return Engine::Tweens::PunchPosition([this] { return shakeOffset_; },
                                         [this](Vector3 v) { shakeOffset_ = v; }, {10, 0, 0}, 1.0f,
                                         10, 1.0f)
        .SetTarget(this);
}

// The tweens hold this object or its sides by pointer and must not outlive them. KillTarget is
// needed for Jump and Shake, whose handles are not kept in a member.
void CardVisual::OnDestroy() {
    sideFlipTween.Kill();
    sideUnflipTween.Kill();
    selectTween_.Kill();
    glowTween_.Kill();
    blackenTween_.Kill();
    Engine::Tweens::KillTarget(this);
}

}  // namespace Velmora::Solitaire

/*
 * Keeps one scene object per gem and redraws each from the model every frame. The board's signals
 * mostly just stamp a gem's record with its current age; LateUpdate advances the ages, and Place
 * works out position, scale, alpha and angle from those stamps. A record points at the model's
 * gem, so it must be removed, by GemDestroyed or Clear, before a LateUpdate could read a gem that
 * is gone. Tiles and column tops are rebuilt with each board, while painted sprites are kept.
 */
#include "client/games/match3/match3_board_view.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/games/match3/gem_art.hpp"
#include "client/games/match3/model/gem_template.hpp"
#include "client/games/match3/model/match3_board.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/scene/sprite_renderer.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Match3 {
namespace {

constexpr float kSquashDown = 0.1f;
constexpr float kSquashBack = 0.2f;
constexpr float kDisappear = 0.3f;
constexpr float kSwellDelay = 0.1f;
constexpr float kSwell = 0.15f;
constexpr float kBonusGrow = 0.2f;
constexpr float kBonusHold = 0.1f;

// Each call creates a new texture, which is why the callers keep the sprite they get.
Engine::Sprite MakeSprite(const Engine::ImageBuffer& image) {
    Engine::Renderer& renderer = Engine::UiSystem::Main().GetRenderer();
    return {renderer.CreateTexture(image),
            std::nullopt,
            {static_cast<float>(image.Width()), static_cast<float>(image.Height())}};
}

// The formula alone ends at 1 - 2^-10, about 0.999, so the end is set to exactly 1.
float OutExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

// Starts at 0, overshoots to about 1.1 near t = 0.58 and settles at 1.
float OutBack(float t) {
    const float c1 = 1.70158f;
    const float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void Match3BoardView::Awake() {
    tileSprites_[0] = MakeSprite(GemArt::PaintCell(false));
    tileSprites_[1] = MakeSprite(GemArt::PaintCell(true));
}

// Clear leaves this cache alone, so a later board reuses the textures already painted.
Engine::Sprite Match3BoardView::SpriteFor(int gemType) {
    auto found = sprites_.find(gemType);
    if (found != sprites_.end()) return found->second;
    const Engine::Sprite sprite = MakeSprite(GemArt::Paint(gemType));
    sprites_.emplace(gemType, sprite);
    return sprite;
}

// Painted with the board, so the first bonus of a match does not stall its frame painting.
void Match3BoardView::PaintEveryGemType() {
    for (const auto* list : {&board_->GemsAvailable(), &board_->BonusAvailable()}) {
        for (const GemTemplate* gem : *list) {
            if (gem) SpriteFor(gem->GemType);
        }
    }
}

// Gem records are left alone here: the manager calls this after the board's Initialize, and gems
// reported during that call must keep their visuals. The old tiles go first, so that a second
// build does not stack tiles. Awake must have run, as it paints the two tile sprites.
void Match3BoardView::BoardBuilt() {
    for (Engine::GameObject* tile : tiles_) Engine::World::Destroy(*tile);
    tiles_.clear();
    columnTops_.clear();
    if (!board_) return;
    PaintEveryGemType();
    for (Cell c : board_->CellOrder()) {
        // Keeps the highest row of each column whatever the order of the cells: rows 0, 3, 1 leave
        // 3.
        auto [top, added] = columnTops_.try_emplace(c.x, c.y);
        if (!added) top->second = std::max(top->second, c.y);
        Engine::GameObject& tile = Engine::GameObject::Create("Tile", &GetGameObject());
        const Vector2 centre = c.Centre();
        tile.GetTransform().SetPosition({centre.x, centre.y, 1.0f});
        Engine::SpriteRenderer& sprite = tile.AddComponent<Engine::SpriteRenderer>();
        // The parity of x + y alternates between neighbours, which gives the checkerboard; the bit
        // test also holds for negative coordinates.
        sprite.SetSprite(tileSprites_[(c.x + c.y) & 1]);
        sprite.SetSize({1.0f, 1.0f});
        sprite.SetSortingOrder(0);
        tiles_.push_back(&tile);
    }
}

void Match3BoardView::Clear() {
    for (auto& [id, visual] : gems_) Engine::World::Destroy(*visual.object);
    gems_.clear();
    for (Sweep& sweep : sweeps_) Engine::World::Destroy(*sweep.object);
    sweeps_.clear();
    for (Engine::GameObject* tile : tiles_) Engine::World::Destroy(*tile);
    tiles_.clear();
    columnTops_.clear();
}

float Match3BoardView::EntryAlpha(Vector2 position) const {
    // A gem coming down from its spawner appears as it enters the column's top cell.
    const auto top = columnTops_.find(static_cast<int>(std::floor(position.x)));
    if (top == columnTops_.end()) return 1.0f;
    // With a top row of 7, a gem at y = 8.5 is clear, at 8.0 half visible, and at 7.5, the centre
    // of the top cell, fully visible.
    return Clamp01(static_cast<float>(top->second) + 1.5f - position.y);
}

// Drops the pointers without destroying the objects, unlike Clear; they were created as children
// of this component's own object.
void Match3BoardView::OnDestroy() {
    gems_.clear();
    sweeps_.clear();
    tiles_.clear();
}

void Match3BoardView::GemCreated(const Gem& gem) {
    Engine::GameObject& object =
        Engine::GameObject::Create("Gem_" + std::to_string(gem.Id()), &GetGameObject());
    Engine::SpriteRenderer& sprite = object.AddComponent<Engine::SpriteRenderer>();
    sprite.SetSprite(SpriteFor(gem.GemType()));
    sprite.SetSize({kGemSize, kGemSize});
    sprite.SetSortingOrder(gem.Usable() ? 3 : 2);
    Visual visual;
    visual.gem = &gem;
    visual.object = &object;
    auto [it, inserted] = gems_.insert_or_assign(gem.Id(), visual);
    // Placed at once, so the new object does not wait for the next LateUpdate to get its position.
    Place(it->second);
}

void Match3BoardView::GemDestroyed(const Gem& gem) {
    auto found = gems_.find(gem.Id());
    if (found == gems_.end()) return;
    Engine::World::Destroy(*found->second.object);
    gems_.erase(found);
}

// Starts the animation but keeps the record; the object stays until GemDestroyed. The start point
// and the target are copied, so the flight depends neither on the gem's later position nor on the
// caller's pointer.
void Match3BoardView::GemDisappearing(const Gem& gem, const Vector2* flyTo) {
    auto found = gems_.find(gem.Id());
    if (found == gems_.end()) return;
    Visual& visual = found->second;
    visual.disappearingAt = visual.age;
    visual.flies = flyTo != nullptr;
    visual.flyFrom = gem.Position();
    if (flyTo) visual.flyTo = *flyTo;
}

void Match3BoardView::GemLanded(const Gem& gem) {
    auto found = gems_.find(gem.Id());
    if (found != gems_.end()) found->second.landedAt = found->second.age;
}

void Match3BoardView::GemTargetedByColor(const Gem& gem) {
    auto found = gems_.find(gem.Id());
    if (found != gems_.end()) found->second.targetedAt = found->second.age;
}

void Match3BoardView::BonusActivated(const Gem& gem) {
    auto found = gems_.find(gem.Id());
    if (found != gems_.end()) found->second.activatedAt = found->second.age;
}

void Match3BoardView::LineSweepStarted(Cell cell, Cell direction) {
    if (!board_) return;
    // A bright band over the swept row or column, fading out.
    const CellBounds bounds = board_->Bounds();
    const bool horizontal = direction.y == 0;
    const Vector2 centre = cell.Centre();
    // Bounds starting at x = 0 with size.x = 7 give a row band of length 8 centred on x = 4.
    const float length = static_cast<float>((horizontal ? bounds.size.x : bounds.size.y) + 1);
    const float middle = horizontal ? static_cast<float>(bounds.position.x) + length * 0.5f
                                    : static_cast<float>(bounds.position.y) + length * 0.5f;
    Engine::GameObject& band = Engine::GameObject::Create("LineSweep", &GetGameObject());
    band.GetTransform().SetPosition(horizontal ? Engine::Vector3{middle, centre.y, -0.5f}
                                               : Engine::Vector3{centre.x, middle, -0.5f});
    Engine::SpriteRenderer& sprite = band.AddComponent<Engine::SpriteRenderer>();
    sprite.SetSize(horizontal ? Vector2{length, 0.5f} : Vector2{0.5f, length});
    sprite.SetColor({1.0f, 1.0f, 1.0f, 0.6f});
    sprite.SetSortingOrder(4);
    sweeps_.push_back({&band, 0.0f});
}

// Builds the whole look afresh from the stamps, where a negative stamp means that effect is not
// running. The order of the blocks matters: the landing, target and activation effects assign the
// scale and so replace what came before, while the disappearance multiplies it and has to come
// last.
void Match3BoardView::Place(Visual& visual) {
    const Gem& gem = *visual.gem;
    Vector2 position = gem.Position();
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float alpha = 1.0f;
    float angle = 0.0f;

    if (gem.Usable() && visual.age < kBonusGrow * 2.0f + kBonusHold) {
        // A new bonus swells to 1.6, holds, and settles back.
        const float t = visual.age;
        // Lasts 0.5 s in all: at 0.1 s the swell is 0.5 and the scale 1.3, from 0.2 to 0.3 s the
        // scale is 1.6, and at 0.4 s it is back at 1.3.
        const float swell = t < kBonusGrow ? t / kBonusGrow
                            : t < kBonusGrow + kBonusHold
                                ? 1.0f
                                : 1.0f - (t - kBonusGrow - kBonusHold) / kBonusGrow;
        scaleX = scaleY = 1.0f + 0.6f * Clamp01(swell);
    }
    if (visual.landedAt >= 0.0f) {
        const float t = visual.age - visual.landedAt;
        if (t < kSquashDown) {
            // Height drops to about 0.7 in 0.1 s, then springs back over 0.2 s, passing 1 to reach
            // about 1.03 before it settles. Width is untouched.
            scaleY = 1.0f - 0.3f * OutExpo(t / kSquashDown);
        } else if (t < kSquashDown + kSquashBack) {
            scaleY = 0.7f + 0.3f * OutBack((t - kSquashDown) / kSquashBack);
        } else {
            visual.landedAt = -1.0f;
        }
    }
    if (visual.targetedAt >= 0.0f) {
        const float t = visual.age - visual.targetedAt - kSwellDelay;
        // During the delay t is negative and clamps to 0, so the scale stays at 1. After the swell
        // it holds at 1.15, as nothing here clears the stamp.
        scaleX = scaleY = 1.0f + 0.15f * Clamp01(t / kSwell);
    }
    if (visual.activatedAt >= 0.0f && gem.Template().Kind == GemKind::ColorClear) {
        const float t = visual.age - visual.activatedAt;
        // Grows to 1.3 in 0.2 s, then rocks at seven swings a second. The swing's limit falls from
        // 25 degrees to 0 over each second and then starts again: at t = 0.7 it is 12.5 degrees.
        scaleX = scaleY = 1.0f + 0.3f * Clamp01(t / 0.2f);
        if (t > 0.2f)
            angle = 25.0f * std::sin((t - 0.2f) * 7.0f * 2.0f * 3.14159265f) *
                    std::max(0.0f, 1.0f - std::fmod(t - 0.2f, 1.0f));
    }
    if (visual.disappearingAt >= 0.0f) {
        // Clamped, so a gem whose animation has ended stays invisible until its object is
        // destroyed. Shrinking starts from the current scale: a targeted gem at 1.15 is at 0.575
        // halfway.
        const float t = Clamp01((visual.age - visual.disappearingAt) / kDisappear);
        if (visual.flies) {
            position = Vector2::Lerp(visual.flyFrom, visual.flyTo, t);
            alpha = 1.0f - t;
        } else {
            scaleX *= 1.0f - t;
            scaleY *= 1.0f - t;
        }
    }
    // Uses the drawn position, so a gem in flight above its column's top fades by the same rule.
    alpha *= EntryAlpha(position);
    Engine::Transform& transform = visual.object->GetTransform();
    transform.SetPosition({position.x, position.y, 0.0f});
    transform.SetLocalScale({scaleX, scaleY, 1.0f});
    transform.SetLocalRotation(Engine::Quaternion::AngleAxis(angle, {0.0f, 0.0f, 1.0f}));
    if (auto* sprite = visual.object->GetComponent<Engine::SpriteRenderer>()) {
        Engine::Color colour = Engine::Color::White();
        colour.a = alpha;
        sprite->SetColor(colour);
    }
}

void Match3BoardView::LateUpdate() {
    const float dt = Engine::Time::DeltaTime();
    clock_ += dt;
    for (auto& [id, visual] : gems_) {
        visual.age += dt;
        Place(visual);
    }
    constexpr float kSweepSeconds = 0.4f;
    for (Sweep& sweep : sweeps_) {
        sweep.age += dt;
        if (auto* sprite = sweep.object->GetComponent<Engine::SpriteRenderer>()) {
            sprite->SetColor(
                {1.0f, 1.0f, 1.0f, 0.6f * (1.0f - Clamp01(sweep.age / kSweepSeconds))});
        }
        // Destroyed before the record is erased, because the record holds the pointer to the band.
        // Both steps test the same limit, so no record outlives its object into the next frame.
        if (sweep.age >= kSweepSeconds) Engine::World::Destroy(*sweep.object);
    }
    std::erase_if(sweeps_, [](const Sweep& sweep) { return sweep.age >= kSweepSeconds; });
}

}  // namespace Velmora::Match3

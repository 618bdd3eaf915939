/*
 * Paints the bubble board each time the UI draws it, reading the game's state without changing it.
 * BoardView::Draw takes the camera from CameraManager, maps world points to renderer pixels
 * through Mapper and sizes shapes in multiples of one world unit. It then paints from back to
 * front, asking the aim line, the live bubbles, the playing effects and BubbleManager for what to
 * show. Colours come from a palette read once from the UI theme.
 */
#include "client/games/bubble/bubble_view.hpp"

#include <algorithm>
#include <cmath>

#include "client/games/bubble/aim_line.hpp"
#include "client/games/bubble/bubble.hpp"
#include "client/games/bubble/bubble_container.hpp"
#include "client/games/bubble/bubble_effect.hpp"
#include "client/games/bubble/bubble_manager.hpp"
#include "client/games/bubble/bubble_scene.hpp"
#include "client/games/bubble/bubble_utils.hpp"
#include "client/games/bubble/camera_manager.hpp"
#include "client/games/bubble/color_bubble.hpp"
#include "client/games/bubble/input_reader.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/svg_art.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Bubble {

namespace {

// The field's colours from the theme, read once: bubbles are drawn by the hundred a frame.
struct BubblePalette {
    Engine::Color colours[4];  // blue, brown, pink, white: each also has its own mark
    Engine::Color unknown, mark, markOnLight, outline, bomb, bombSpark, direction, directionArrow,
        colourChange, deathLine, aim, aimBlocked, wall, caption;

    // The palette is filled on the first call and kept for the rest of the run, so the theme has
    // to be ready before anything here is drawn, and later theme changes do not show.
    static const BubblePalette& Get() {
        static const BubblePalette palette = Read(Engine::UiFactory::Theme());
        return palette;
    }
    static BubblePalette Read(const Engine::UiTheme& theme) {
        // The values are matched to members by position, so this order must follow the
        // declarations above. Two swapped entries would still compile and silently trade colours.
        return {{theme.Named("bubble.blue"), theme.Named("bubble.brown"),
                 theme.Named("bubble.pink"), theme.Named("bubble.white")},
                theme.Named("bubble.unknown"),
                theme.Named("bubble.mark"),
                theme.Named("bubble.markOnLight"),
                theme.Named("bubble.outline"),
                theme.Named("bubble.bomb"),
                theme.Named("bubble.bombSpark"),
                theme.Named("bubble.direction"),
                theme.Named("bubble.directionArrow"),
                theme.Named("bubble.colourChange"),
                theme.Named("bubble.deathLine"),
                theme.Named("bubble.aim"),
                theme.Named("bubble.aimBlocked"),
                theme.Named("OrbitPopper.wall"),
                theme.Named("bubble.caption")};
    }
};

}  // namespace

// Colours 0 to 3 index the palette; any other value, such as -1 or 4, gives the unknown colour
// instead of reading past the array.
Engine::Color BubbleColor(int color) {
    const BubblePalette& palette = BubblePalette::Get();
    return color >= 0 && color < 4 ? palette.colours[color] : palette.unknown;
}

namespace {

// Converts a world point to renderer pixels in two steps: the camera maps it to its own screen
// size, then scale stretches that to the real one. With a 1080 x 1920 camera screen on a 540 x 960
// renderer, scale is 0.5 and (540, 960) becomes (270, 480). It holds the camera by reference, so
// it must not outlive it.
struct Mapper {
    const Engine::Camera& camera;
    Engine::Vector2 scale;
    Engine::Vector2 operator()(Engine::Vector2 world) const {
        Engine::Vector3 s = camera.WorldToScreen({world.x, world.y, 0.0f});
        return {s.x * scale.x, s.y * scale.y};
    }
};

// Gives each colour a shape of its own, so bubbles can be told apart without relying on hue: 0 a
// dot, 1 a bar, 2 a cross, 3 a ring. Colour 3 is pale and takes the ink meant for light fills.
// Other values draw no mark.
void DrawMark(Engine::Renderer& r, Engine::Vector2 c, float radius, int color) {
    const BubblePalette& palette = BubblePalette::Get();
    Engine::Color ink = color == 3 ? palette.markOnLight : palette.mark;
    float t = radius * 0.16f;
    switch (color) {
        case 0:
            r.FillCircle(c, radius * 0.22f, ink);
            break;
        case 1:
            r.DrawLine({c.x - radius * 0.5f, c.y}, {c.x + radius * 0.5f, c.y}, ink, t);
            break;
        case 2:
            r.DrawLine({c.x - radius * 0.4f, c.y - radius * 0.4f},
                       {c.x + radius * 0.4f, c.y + radius * 0.4f}, ink, t);
            r.DrawLine({c.x - radius * 0.4f, c.y + radius * 0.4f},
                       {c.x + radius * 0.4f, c.y - radius * 0.4f}, ink, t);
            break;
        case 3:
            r.OutlineCircle(c, radius * 0.45f, ink, t);
            break;
        default:
            break;
    }
}

// The radius passed in is for a bubble at full size; the object's world scale and its picture
// scale shrink or grow it, and every detail below is a fraction of the result.
void DrawBubble(Engine::Renderer& r, const Bubble& bubble, Engine::Vector2 c, float radius) {
    float scale = bubble.GetTransform().LossyScale().x * bubble.PictureScale();
    radius *= scale;
    // Half a pixel or less would not be visible: a radius of 48 at scale 0.01 gives 0.48 and is
    // skipped.
    if (radius <= 0.5f) return;
    BubbleCell cell = bubble.Cell();
    const BubblePalette& palette = BubblePalette::Get();
    switch (cell.kind) {
        case BubbleKind::Color: {
            // The colour on show may differ from the cell's colour, so ShownColor wins; the cell's
            // colour serves if the object is not a ColorBubble.
            auto* colour = dynamic_cast<const ColorBubble*>(&bubble);
            int shown = colour ? colour->ShownColor() : cell.color;
            r.FillCircle(c, radius, BubbleColor(shown));
            r.OutlineCircle(c, radius, palette.outline, radius * 0.08f);
            DrawMark(r, c, radius, shown);
            break;
        }
        case BubbleKind::Bomb: {
            r.FillCircle(c, radius, palette.bomb);
            const Engine::Color spark = palette.bombSpark;
            // The angle grows by a quarter of pi (45 degrees), and each line runs through the
            // centre to both sides, so four lines make eight rays.
            for (int i = 0; i < 4; ++i) {
                float a = 0.785398f * static_cast<float>(i);
                Engine::Vector2 d{std::cos(a) * radius * 0.6f, std::sin(a) * radius * 0.6f};
                r.DrawLine(c - d, c + d, spark, radius * 0.12f);
            }
            break;
        }
        case BubbleKind::Direction:
            r.FillCircle(c, radius, palette.direction);
            r.DrawLine({c.x - radius * 0.7f, c.y - radius * 0.2f},
                       {c.x + radius * 0.7f, c.y - radius * 0.2f}, palette.directionArrow,
                       radius * 0.14f);
            r.DrawLine({c.x - radius * 0.7f, c.y + radius * 0.2f},
                       {c.x + radius * 0.7f, c.y + radius * 0.2f}, palette.directionArrow,
                       radius * 0.14f);
            break;
        case BubbleKind::ColorChange:
            r.FillCircle(c, radius, palette.colourChange);
            // Puts one dot of each colour at 45, 135, 225 and 315 degrees.
            for (int i = 0; i < 4; ++i) {
                float a = 1.570796f * static_cast<float>(i) + 0.785398f;
                r.FillCircle(
                    {c.x + std::cos(a) * radius * 0.45f, c.y + std::sin(a) * radius * 0.45f},
                    radius * 0.22f, BubbleColor(i));
            }
            break;
    }
}

// A glowing wall strip between two screen points of the same x, or a plain line without art.
void DrawWall(Engine::Renderer& r, Engine::Vector2 top, Engine::Vector2 bottom, float unit) {
    // The strip is centred on the wall's x. Taking the smaller y and the absolute height keeps the
    // rectangle valid whichever end has the larger screen y.
    float width = unit * 0.36f;
    Engine::Rect strip{top.x - width * 0.5f, std::min(top.y, bottom.y), width,
                       std::abs(bottom.y - top.y)};
    if (Engine::SvgArt::Main().Draw(r, "bubble_wall", strip)) return;
    r.DrawLine(top, bottom, BubblePalette::Get().wall, unit * 0.08f);
}

}  // namespace

void BoardView::Awake() {
    // Stretching affects only the UI layout; Draw works from the renderer's screen size, not from
    // this rectangle.
    if (auto* rect = GetGameObject().GetComponent<Engine::RectTransform>()) rect->SetStretch();
}

// Later calls paint over earlier ones, so the order matters: background, walls, cannon, death
// line, aim dots, bubbles, effects, caption. Without a camera manager nothing is drawn.
void BoardView::Draw(Engine::UiDrawContext& context) {
    CameraManager* cameraManager = CameraManager::Instance();
    if (!cameraManager) return;
    Engine::Renderer& r = context.renderer;
    const Engine::Camera& camera = cameraManager->GetCamera();
    Engine::Vector2 screen = r.ScreenSize();
    Engine::Vector2 virtualScreen = camera.ScreenSize();
    Mapper map{camera, {screen.x / virtualScreen.x, screen.y / virtualScreen.y}};
    // Pixels per world unit, taken from two points one unit apart so that the camera's position
    // cancels out. With a half height of 9.4 on a 1080 x 1920 screen this is 1920 / 18.8, about
    // 102.
    float unit = (map({1.0f, 0.0f}) - map({0.0f, 0.0f})).x;

    auto [topRight, bottomLeft] = cameraManager->GetScreenBounds();
    Engine::SvgArt& art = Engine::SvgArt::Main();
    art.Draw(r, "OrbitPopper_Background", {0, 0, screen.x, screen.y});
    float viewTop = camera.Position().y + camera.OrthographicSize();
    float viewBottom = camera.Position().y - camera.OrthographicSize();
    DrawWall(r, map({bottomLeft.x - 0.5f, viewTop}), map({bottomLeft.x - 0.5f, viewBottom}), unit);
    DrawWall(r, map({topRight.x + 0.5f, viewTop}), map({topRight.x + 0.5f, viewBottom}), unit);
    // The cannon is found through the aim line because both components sit on the same object;
    // with no aim line set, neither is drawn.
    const CannonContainer* cannon =
        aimLine_ ? aimLine_->GetGameObject().GetComponent<CannonContainer>() : nullptr;
    if (cannon) {
        // The cannon's hub sits under the bubble waiting to be shot.
        Engine::Vector2 hub = map(cannon->Center());
        float width = unit * 2.2f;
        float height = width * 1.5f;
        art.Draw(r, "bubble_cannon", {hub.x - width * 0.5f, hub.y - height * 0.73f, width, height});
    }
    // At row 13 this gives -13 + 0.5 = -12.5, half a unit above the top of the death zone's box.
    // It leaves out the spawn point's y, so the two agree only while that is 0.
    float deathY = -static_cast<float>(kDeathZoneRow) + 0.5f;
    r.DrawLine(map({bottomLeft.x - 0.5f, deathY}), map({topRight.x + 0.5f, deathY}),
               BubblePalette::Get().deathLine, unit * 0.06f);

    if (aimLine_) {
        const BubblePalette& palette = BubblePalette::Get();
        Engine::Color ink = aimLine_->IsLandable() ? palette.aim : palette.aimBlocked;
        for (const AimDot& dot : aimLine_->Dots()) {
            if (!dot.IsVisible()) continue;
            Engine::Color c = ink;
            // Multiplying keeps the theme colour's own transparency while the dot fades.
            c.a *= dot.Alpha();
            r.FillCircle(map(dot.Position()), unit * 0.07f * dot.Scale(), c);
        }
    }
    // Covers bubbles in the holders, in flight and falling as well as those on the board.
    for (Bubble* bubble : BubbleUtils::LiveBubbles()) {
        Engine::Vector3 p = bubble->GetTransform().Position();
        DrawBubble(r, *bubble, map({p.x, p.y}), unit * 0.48f);
    }
    for (const BubbleEffect* effect : BubbleEffect::Playing()) {
        for (const BubbleEffect::Particle& p : effect->Particles())
            r.FillCircle(map({p.position.x, p.position.y}), unit * effect->RadiusOf(p),
                         effect->ColorOf(p));
    }
    if (BubbleManager* manager = BubbleManager::Instance();
        manager && !manager->ClearCaption().empty()) {
        Engine::TextStyle style;
        style.size = unit * 1.2f;
        style.bold = true;
        style.color = BubblePalette::Get().caption;
        Engine::Vector2 size = r.MeasureText(manager->ClearCaption(), style);
        // Anchored 2 units above the camera's centre, so the caption keeps its place on screen
        // while the camera moves; half the measured size is then taken off to centre the text.
        Engine::Vector2 at = map({camera.Position().x, camera.Position().y + 2.0f});
        r.DrawText(manager->ClearCaption(), {at.x - size.x * 0.5f, at.y - size.y * 0.5f}, style);
    }
}

}  // namespace Velmora::Bubble

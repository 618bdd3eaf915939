/*
 * Builds the sprites the menus use and keeps them in one static UiArt. A painter function draws a
 * fallback into an ImageBuffer; Vector then asks SvgArt for the named SVG at a size derived from
 * that buffer, and uploads the painted pixels when the SVG gives no valid sprite. Load runs this
 * for the pictures and then fills the default rich-text atlas from the results. It has to run
 * before Current or ShowPodiumMedal can give real art, since both read the same storage.
 */
#include "client/ui/ui_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/image_buffer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_atlas.hpp"
#include "engine/ui/svg_art.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora {

using namespace Engine;

namespace {

constexpr int kIcon = 128;
constexpr float kPi = 3.14159265f;

// Takes channels from 0 to 255 but alpha from 0 to 1: Rgb(255, 0, 0, 0.5f) is a half-transparent
// red.
Color Rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

ImageBuffer Gem() {
    ImageBuffer img(kIcon, kIcon);
    std::vector<Vector2> outline{{64, 116}, {12, 52}, {34, 22}, {94, 22}, {116, 52}};
    img.FillPolygon(outline, Rgb(22, 160, 133));
    // The facets go over the filled outline, so order matters: what they leave uncovered keeps the
    // base colour, and the small highlight has to come last.
    img.FillPolygon({{34, 22}, {94, 22}, {80, 52}, {48, 52}}, Rgb(72, 219, 180));
    img.FillPolygon({{12, 52}, {48, 52}, {64, 116}}, Rgb(17, 122, 101));
    img.FillPolygon({{116, 52}, {80, 52}, {64, 116}}, Rgb(26, 188, 156));
    img.FillPolygon({{44, 30}, {58, 30}, {52, 44}}, Rgb(230, 255, 248, 0.9f));
    return img;
}

ImageBuffer Coin(bool prize) {
    ImageBuffer img(kIcon, kIcon);
    Vector2 c{64, 64};
    img.FillCircle(c, 58, Rgb(196, 132, 20));
    img.FillCircle(c, 52, Rgb(248, 196, 48));
    img.FillRing(c, 42, 36, Rgb(214, 150, 28));
    if (prize) {
        img.FillStar(c, 30, 13, 5, Rgb(255, 244, 200));
    } else {
        // The bar is centred on the coin: 56 + 16 / 2 = 64 and 38 + 52 / 2 = 64.
        img.FillRoundedRect(56, 38, 16, 52, 8, Rgb(255, 236, 160));
    }
    img.FillCircle({44, 40}, 8, Rgb(255, 255, 255, 0.55f));
    return img;
}

ImageBuffer Star() {
    ImageBuffer img(kIcon, kIcon);
    img.FillStar({64, 68}, 60, 26, 5, Rgb(255, 196, 40));
    img.FillStar({64, 68}, 44, 19, 5, Rgb(255, 222, 110));
    return img;
}

ImageBuffer Crown() {
    ImageBuffer img(256, 256);
    std::vector<Vector2> body{{40, 190},  {28, 80},  {84, 130}, {128, 50},
                              {172, 130}, {228, 80}, {216, 190}};
    img.FillPolygon(body, Rgb(255, 196, 40));
    img.FillRoundedRect(40, 186, 176, 30, 10, Rgb(214, 150, 28));
    for (Vector2 p : {Vector2{28, 74}, Vector2{128, 44}, Vector2{228, 74}})
        img.FillCircle(p, 14, Rgb(255, 232, 140));
    img.FillCircle({128, 160}, 16, Rgb(231, 76, 60));
    img.FillCircle({80, 168}, 10, Rgb(52, 152, 219));
    img.FillCircle({176, 168}, 10, Rgb(52, 152, 219));
    return img;
}

ImageBuffer BackgroundTile() {
    ImageBuffer img(128, 128, Rgb(18, 20, 38));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // Centres at 32 and 96 keep the 64-pixel spacing across the join of two 128-pixel
            // tiles, as the next dot after 96 is at 128 + 32 = 160.
            img.FillCircle({32.0f + x * 64, 32.0f + y * 64}, 5, Rgb(44, 50, 92));
            img.FillCircle({x * 64.0f, y * 64.0f}, 3, Rgb(34, 38, 70));
        }
    return img;
}

// The four navigation pictures, drawn in one colour.
ImageBuffer NavIcon(int index, Color color) {
    ImageBuffer img(kIcon, kIcon);
    switch (index) {
        case 0:  // shop: a bag
            img.FillRoundedRect(22, 44, 84, 70, 12, color);
            img.FillRing({64, 44}, 24, 16, color);
            img.FillRoundedRect(22, 44, 84, 8, 2, Color::Clear());
            break;
        case 1:  // results: a podium
            // The three blocks share one base line at y 114 (30 + 84, 60 + 54, 76 + 38), so a
            // change to a block's top needs the opposite change to its height.
            img.FillRoundedRect(48, 30, 32, 84, 6, color);
            img.FillRoundedRect(14, 60, 32, 54, 6, color);
            img.FillRoundedRect(82, 76, 32, 38, 6, color);
            break;
        case 2:  // game: a pad
            img.FillRoundedRect(14, 40, 100, 56, 28, color);
            // The cross and buttons keep this fixed dark, the same as the background tile's base,
            // so they stand out from the pad in both the idle and the active colour.
            img.FillRoundedRect(30, 62, 28, 10, 3, Rgb(18, 20, 38));
            img.FillRoundedRect(39, 53, 10, 28, 3, Rgb(18, 20, 38));
            img.FillCircle({86, 60}, 6, Rgb(18, 20, 38));
            img.FillCircle({98, 74}, 6, Rgb(18, 20, 38));
            break;
        default:  // quest: a target
            img.FillRing({64, 64}, 50, 38, color);
            img.FillRing({64, 64}, 28, 16, color);
            img.FillCircle({64, 64}, 8, color);
            break;
    }
    return img;
}

// A plain disc in the medal's metal, for when its art cannot be drawn.
ImageBuffer Medal(Color metal) {
    // This size also sets the shape asked of the medal SVG: 128 by 160 at scale 1.
    ImageBuffer img(128, 160);
    img.FillCircle({64, 100}, 50, metal);
    return img;
}

ImageBuffer NavBar() {
    ImageBuffer img(64, 64, Rgb(26, 29, 52));
    img.TintVertical({1.15f, 1.15f, 1.15f, 1}, {0.85f, 0.85f, 0.85f, 1});
    return img;
}

// Gives the sprite the buffer's own pixel size, so a fallback keeps its painted size however wide
// the window is.
Sprite Make(Renderer& renderer, const ImageBuffer& image) {
    return {renderer.CreateTexture(image),
            std::nullopt,
            {static_cast<float>(image.Width()), static_cast<float>(image.Height())}};
}

constexpr float kWindowWidthOfPaintedArt = 540.0f;
constexpr const char* kNavNames[4] = {"nav_shop", "nav_results", "nav_game", "nav_quest"};

// The SVG at the size the window shows it (a painted size of 128 on a 540-wide window),
// or the painted picture when the SVG cannot be drawn.
Sprite Vector(Renderer& renderer, const std::string& name, const ImageBuffer& painted) {
    // Never below 1, so art is not requested smaller than it is painted. A 1080-wide window gives
    // 1080 / 540 = 2, and a 128-pixel icon is asked for at 256; a 400-wide one gives 0.74, raised
    // to 1, and the icon stays at 128.
    float scale = std::max(1.0f, renderer.ScreenSize().x / kWindowWidthOfPaintedArt);
    int width = static_cast<int>(std::lround(painted.Width() * scale));
    int height = static_cast<int>(std::lround(painted.Height() * scale));
    Sprite sprite = SvgArt::Main().Get(renderer, name, width, height);
    // The painted buffer is needed even when the SVG draws, because its width and height set the
    // requested size.
    return sprite.IsValid() ? sprite : Make(renderer, painted);
}

// Created on first use and never replaced: a new Load overwrites the fields in place, so
// references from an earlier Load or Current show the new art.
UiArt& Storage() {
    static UiArt art;
    return art;
}

}  // namespace

std::vector<std::string> UiArt::VectorNames() {
    // Has to match the names Load passes to Vector: these 9 plus a normal and an active one for
    // each of 4 navigation icons, 17 in all.
    std::vector<std::string> names{"premium",         "coin",    "prize_coin", "star",   "crown",
                                   "background_tile", "medal_1", "medal_2",    "medal_3"};
    for (const char* nav : kNavNames) {
        names.emplace_back(nav);
        names.emplace_back(std::string(nav) + "_active");
    }
    return names;
}

const UiArt& UiArt::Current() {
    return Storage();
}

const UiArt& UiArt::Load(Renderer& renderer) {
    UiArt& art = Storage();
    // Textures belong to the renderer that made them: a new Load starts a new cache.
    SvgArt::Main().Clear();
    const UiTheme& theme = UiFactory::Theme();
    art.premium = Vector(renderer, "premium", Gem());
    art.coin = Vector(renderer, "coin", Coin(false));
    art.prizeCoin = Vector(renderer, "prize_coin", Coin(true));
    art.star = Vector(renderer, "star", Star());
    art.crown = Vector(renderer, "crown", Crown());
    art.backgroundTile = Vector(renderer, "background_tile", BackgroundTile());
    for (int i = 0; i < 4; ++i) {
        const std::string name = kNavNames[i];
        // The theme's colour reaches only the painted icon. SvgArt is given just a name and a
        // size, so the active look needs an SVG name of its own.
        art.navNormal[i] =
            Vector(renderer, name, NavIcon(i, theme.Named("navigation.idle", Rgb(140, 148, 190))));
        art.navActive[i] = Vector(renderer, name + "_active",
                                  NavIcon(i, theme.Named("navigation.active", Rgb(255, 208, 64))));
    }
    // Painted directly without asking for an SVG, which is why VectorNames has no entry for it.
    art.navBar = Make(renderer, NavBar());
    // In rank order: index 0 colours medal_1, the one for rank 1.
    const Color metals[3] = {theme.accent, theme.mutedText, theme.coin};
    for (int i = 0; i < 3; ++i) {
        art.medals[i] = Vector(renderer, "medal_" + std::to_string(i + 1), Medal(metals[i]));
    }
    // Filled last because it takes the sprites assigned above.
    SpriteAtlas& atlas = SpriteAtlas::Default();
    atlas.Set(0, art.premium);
    atlas.Set(1, art.premium);
    atlas.Set(2, art.star);
    atlas.Set(3, art.coin);
    atlas.Set(4, art.coin);
    atlas.Set(5, art.prizeCoin);
    return art;
}

bool ShowPodiumMedal(Engine::Image& icon, int rank) {
    // Ranks count from 1 and the array from 0: rank 3 reads medals[2], while 0 or 4 has to stop
    // here to stay inside the array.
    if (rank < 1 || rank > 3) return false;
    const Sprite& medal = UiArt::Current().medals[rank - 1];
    if (!medal.IsValid()) return false;
    icon.SetSprite(medal);
    // White keeps the medal's own colours, whatever tint the icon had before.
    icon.SetColor(Color::White());
    icon.SetPreserveAspect(true);
    return true;
}

}  // namespace Velmora

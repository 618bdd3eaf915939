#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/render/image_buffer.hpp"
#include "engine/render/sprite.hpp"

namespace Velmora::Engine {

class Renderer;

// Our SVG art (content/art/<name>.svg), rendered with librsvg at the pixel size it is drawn at
// and kept as one texture per name and size, so a frame never renders SVG.
class SvgArt {
  public:
    // The picture scaled to fill width x height (aspect kept, centred); nothing, with a log
    // line, when the file is missing or is not an SVG librsvg can draw.
    static std::optional<ImageBuffer> Render(const std::filesystem::path& file, int width,
                                             int height);

    // The art of that name at that size, made once; an invalid sprite when it cannot be drawn.
    Sprite Get(Renderer& renderer, const std::string& name, int width, int height);
    // Draws the art over destination (screen pixels), made at that size once; false when the
    // art cannot be drawn, so the caller can draw its plain shape instead.
    bool Draw(Renderer& renderer, const std::string& name, const Rect& destination,
              Color tint = Color::White(), float angleDegrees = 0.0f);
    // Draws a square frame picture in nine pieces over destination: corners border pixels
    // wide at their own size, edges and middle stretched. The picture is made once per border
    // size, whatever the destination's size. False when the art cannot be drawn.
    bool DrawSliced(Renderer& renderer, const std::string& name, const Rect& destination,
                    float border, Color tint = Color::White());
    // True when content/art holds the picture and librsvg reads it (checked once per name), so
    // a caller can keep its plain look for a missing or damaged file.
    static bool Drawable(const std::string& name);
    // Forgets every texture (they belong to the renderer that made them).
    void Clear();

    static std::filesystem::path Folder();
    static SvgArt& Main();

  private:
    std::map<std::tuple<std::string, int, int>, Sprite> cache_;
};

}  // namespace Velmora::Engine

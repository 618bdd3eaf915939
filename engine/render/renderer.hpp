#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/render/rect.hpp"

namespace Velmora::Engine {

class ImageBuffer;

// A texture owned by the renderer that created it; 0 means "none" (plain colour).
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

struct Vertex {
    Vector2 position;  // screen pixels
    Color color;
    Vector2 uv;  // texture coordinates in [0, 1]
};

struct TextStyle {
    float size = 32.0f;  // pixel height of the font
    bool bold = false;
    Color color = Color::White();
};

struct TextureInfo {
    int width = 0;
    int height = 0;
};

// Draws one frame at a time in screen pixels. SdlRenderer draws for real; NullRenderer only
// counts, so headless runs execute the same drawing code without a display.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual Vector2 ScreenSize() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    virtual void EndFrame() = 0;

    virtual void FillRect(const Rect& rect, Color color) = 0;
    // Triangles given by index triples into vertices; texture kNoTexture draws plain colours.
    virtual void DrawMesh(std::span<const Vertex> vertices, std::span<const int> indices,
                          TextureId texture = kNoTexture) = 0;
    // source in texture pixels (whole texture when empty); angle in degrees, clockwise,
    // about the destination's centre.
    virtual void DrawTexture(TextureId texture, std::optional<Rect> source, const Rect& destination,
                             Color tint = Color::White(), float angleDegrees = 0.0f) = 0;
    // Draws one line of UTF-8 text with its top-left corner at position.
    virtual void DrawText(std::string_view text, Vector2 position, const TextStyle& style) = 0;
    // Width and line height of one line of text drawn with style.
    virtual Vector2 MeasureText(std::string_view text, const TextStyle& style) = 0;

    // Later drawing is cut to clip; nullopt draws everywhere again.
    virtual void SetClip(std::optional<Rect> clip) = 0;

    virtual TextureId CreateTexture(const ImageBuffer& image) = 0;
    // Loads a picture file (PNG and the other formats SDL2_image reads); kNoTexture on failure,
    // with the reason logged.
    virtual TextureId LoadTexture(const std::filesystem::path& path) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    virtual TextureInfo QueryTexture(TextureId texture) const = 0;

    // Writes the last finished frame as PNG; false (and a logged reason) when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;

    // Frames finished since creation.
    virtual std::uint64_t FrameCount() const = 0;

    // Shapes built from triangles by our own tessellation, drawn through DrawMesh.
    void OutlineRect(const Rect& rect, Color color, float thickness);
    void FillCircle(Vector2 center, float radius, Color color);
    void OutlineCircle(Vector2 center, float radius, Color color, float thickness);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    // The band of a rounded rectangle's edge, thickness wide inside it.
    void OutlineRoundedRect(const Rect& rect, float radius, Color color, float thickness);
    // A rounded rectangle whose colour blends from top to bottom.
    void FillRoundedRectGradient(const Rect& rect, float radius, Color top, Color bottom);
    void DrawLine(Vector2 from, Vector2 to, Color color, float thickness);

    // Segments used for a circle of this radius: enough that edges stay smooth on screen.
    static int CircleSegments(float radius);
};

}  // namespace Velmora::Engine

/*
 * Turns SVG files into textures and draws them whole or as nine stretched slices. Draw and
 * DrawSliced pick a pixel size and ask Get, which looks in the cache and on a miss has Render
 * rasterise the file through librsvg and Cairo, then uploads the pixels. Failures travel back as
 * an empty optional, then an invalid sprite, then false, so callers can fall back. Drawable
 * answers separately, with its own record of files already checked.
 */
#include "engine/ui/svg_art.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/settings/content_root.hpp"

namespace Velmora::Engine {

namespace {

// Limit on either side of a rendered picture, in pixels; at four bytes a pixel, the largest Cairo
// surface takes 64 MiB.
constexpr int kLargestSide = 4096;

// Cairo keeps premultiplied ARGB in native order; ImageBuffer holds straight RGBA.
ImageBuffer FromCairo(cairo_surface_t* surface, int width, int height) {
    ImageBuffer image(width, height);
    // Cairo may still hold pending drawing, so the surface has to be flushed before its pixels are
    // read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the stride in bytes, which Cairo may make longer than the width
        // needs.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = row[x];
            float a = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
            // Fully transparent pixels stay as the buffer was created, which also avoids dividing
            // by a zero alpha.
            if (a <= 0.0f) continue;
            // Undoes the premultiplication: a stored red of 64 with an alpha of 128 becomes 64 /
            // 128 = 0.5. The cap at 1 covers a channel that comes out slightly above its alpha.
            auto channel = [&](int shift) {
                return std::min(1.0f, static_cast<float>((argb >> shift) & 0xFF) / 255.0f / a);
            };
            image.SetPixel(x, y, {channel(16), channel(8), channel(0), a});
        }
    }
    return image;
}

}  // namespace

std::optional<ImageBuffer> SvgArt::Render(const std::filesystem::path& file, int width,
                                          int height) {
    // Checked before the file is opened, so a bad size costs no parsing and no surface.
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
        Log::Error("art " + file.string() + ": cannot draw at " + std::to_string(width) + "x" +
                   std::to_string(height));
        return std::nullopt;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.string().c_str(), &error);
    if (!handle) {
        Log::Error("art " + file.string() + " cannot be read: " +
                   (error ? error->message : "unknown error") + "; a plain shape is drawn");
        if (error) g_error_free(error);
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    bool drawn = rsvg_handle_render_document(handle, cairo, &viewport, &error);
    std::optional<ImageBuffer> image;
    if (drawn) {
        // The pixels are copied out here, before the surface that owns them is destroyed below.
        image = FromCairo(surface, width, height);
    } else {
        Log::Error("art " + file.string() + " cannot be drawn: " +
                   (error ? error->message : "unknown error") + "; a plain shape is drawn");
        if (error) g_error_free(error);
    }
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return image;
}

// The key holds name and size but not the renderer, so one SvgArt should serve one renderer until
// Clear is called.
Sprite SvgArt::Get(Renderer& renderer, const std::string& name, int width, int height) {
    auto key = std::make_tuple(name, width, height);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Sprite sprite;
    if (auto image = Render(Folder() / (name + ".svg"), width, height)) {
        sprite = {renderer.CreateTexture(*image),
                  std::nullopt,
                  {static_cast<float>(width), static_cast<float>(height)}};
    }
    // A failed render is stored too, as an invalid sprite, so a missing file is read and logged
    // once per size instead of on each draw.
    cache_.emplace(std::move(key), sprite);
    return sprite;
}

bool SvgArt::Draw(Renderer& renderer, const std::string& name, const Rect& destination, Color tint,
                  float angleDegrees) {
    // Rounding to whole pixels keeps the number of cached sizes down: widths of 99.6 and 100.4
    // share the texture made at 100. The destination itself keeps its fractions.
    const int width = static_cast<int>(std::lround(destination.width));
    const int height = static_cast<int>(std::lround(destination.height));
    if (width <= 0 || height <= 0) return false;
    Sprite sprite = Get(renderer, name, width, height);
    if (!sprite.IsValid()) return false;
    renderer.DrawTexture(sprite.texture, std::nullopt, destination, tint, angleDegrees);
    return true;
}

bool SvgArt::DrawSliced(Renderer& renderer, const std::string& name, const Rect& destination,
                        float border, Color tint) {
    // Capping the border at half the shorter side keeps opposite corners from running over each
    // other in a small destination.
    const float limit = std::min(destination.width, destination.height) * 0.5f;
    const int edge = static_cast<int>(std::lround(std::min(border, limit)));
    // A border that rounds to nothing leaves no corners to protect, so the whole picture is drawn
    // stretched over the destination.
    if (edge <= 0) return Draw(renderer, name, destination, tint);
    // The picture at twice the border plus a middle pixel or two that stretches.
    const int side = edge * 2 + 2;
    Sprite sprite = Get(renderer, name, side, side);
    if (!sprite.IsValid()) return false;
    const float e = static_cast<float>(edge);
    // Cut lines in the square picture, used for both axes. A border of 12 gives a side of 26 and
    // cuts at 0, 12, 14 and 26; a destination 100 wide starting at 0 is cut at 0, 12, 88 and 100.
    const float source[4] = {0.0f, e, static_cast<float>(side) - e, static_cast<float>(side)};
    const float xs[4] = {destination.x, destination.x + e, destination.x + destination.width - e,
                         destination.x + destination.width};
    const float ys[4] = {destination.y, destination.y + e, destination.y + destination.height - e,
                         destination.y + destination.height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Rect from{source[column], source[row], source[column + 1] - source[column],
                      source[row + 1] - source[row]};
            Rect to{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            // The middle can vanish or turn negative through rounding: a height of 15 limits a
            // border of 10 to 7.5, which rounds to 8 and leaves 15 - 16 = -1.
            if (to.width <= 0.0f || to.height <= 0.0f) continue;
            renderer.DrawTexture(sprite.texture, from, to, tint, 0.0f);
        }
    }
    return true;
}

bool SvgArt::Drawable(const std::string& name) {
    // Shared by all SvgArt objects and untouched by Clear, so the first answer for a path holds
    // for the rest of the run, even if the file changes. Keying by full path gives a different
    // content folder its own entries.
    static std::map<std::string, bool, std::less<>> known;
    const std::filesystem::path file = Folder() / (name + ".svg");
    auto found = known.find(file.string());
    if (found != known.end()) return found->second;
    std::error_code ignored;
    bool readable = false;
    // The error_code overload reports trouble as false instead of throwing, and a file that is
    // absent is remembered as unreadable without a log line.
    if (std::filesystem::is_regular_file(file, ignored)) {
        GError* error = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(file.string().c_str(), &error);
        readable = handle != nullptr;
        if (handle) g_object_unref(handle);
        if (error) {
            Log::Error("art " + file.string() + " cannot be read: " + error->message +
                       "; a plain shape is drawn");
            g_error_free(error);
        }
    }
    known.emplace(file.string(), readable);
    return readable;
}

// Later calls to Get render from disk again and create new textures.
void SvgArt::Clear() {
    cache_.clear();
}

std::filesystem::path SvgArt::Folder() {
    return ContentRoot::Get() / "art";
}

SvgArt& SvgArt::Main() {
    // Built on the first call and shared from then on, so its cache lasts until the program exits
    // unless Clear empties it.
    static SvgArt art;
    return art;
}

}  // namespace Velmora::Engine

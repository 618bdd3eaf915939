/*
 * Turns the engine's draw calls into SDL2 calls, for a window or for a picture in memory. A
 * factory function builds the object and runs Initialise; drawing then goes between BeginFrame,
 * which points a windowed renderer at frame_, and EndFrame, which copies frame_ to the window and
 * presents it. Texture ids lead through textures_ to SDL textures, while text lines, fonts and
 * scaled pictures have caches of their own. EndFrame advances frames_, the clock by which unused
 * lines and scaled pictures are dropped. BLEND is the resting blend mode, so code that switches it
 * off switches it back.
 */
#include "engine/render/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/render/image_buffer.hpp"
#include "engine/render/triangle_filler.hpp"

namespace Velmora::Engine {
namespace {

// Lines of text and scaled pictures not drawn for this many frames are let go.
constexpr std::uint64_t kUnusedFramesKept = 120;

// Channels outside 0..1 are clamped before rounding to the nearest byte: 0.5 gives 127.5 and so
// 128, 1.7 gives 255.
SDL_Color ToSdl(Color c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Alpha is the fourth byte of a pixel, so the scan starts at index 3 and steps by 4. An empty
// buffer counts as not opaque.
bool IsOpaque(const ImageBuffer& image) {
    const std::vector<std::uint8_t>& pixels = image.Pixels();
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        if (pixels[i] != SDL_ALPHA_OPAQUE) return false;
    return !pixels.empty();
}

// Runs for each renderer made. The destructor leaves both libraries initialised, so a later
// renderer finds them ready.
bool InitialiseLibraries() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("font library failed: ") + TTF_GetError());
        return false;
    }
    // IMG_Init returns the set of formats that are ready, not an error code, hence the test of the
    // PNG bit.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Error(std::string("picture library failed: ") + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path SdlRenderer::DefaultFontDirectory() {
    return "/usr/share/fonts/truetype/dejavu";
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateWindowed(const std::string& title, int width,
                                                         int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("cannot open a display: ") + SDL_GetError() +
                   " (use --headless, or run under xvfb-run)");
        return nullptr;
    }
    // From here on an early return lets the destructor release whatever has been made so far, so
    // each handle goes into its member as soon as it exists.
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    // Set right after the subsystem came up, so that a failure below still gives it back. SDL
    // counts these initialisations, so the destructor undoes just this one.
    self->ownsVideo_ = true;
    self->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!self->window_) {
        Log::Error(std::string("cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    // Render targets are asked for because frame_ and the scaled copies are target textures. If no
    // such renderer can be made, the software one is tried.
    self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!self->renderer_) {
        self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!self->renderer_) {
        Log::Error(std::string("cannot create the renderer: ") + SDL_GetError());
        return nullptr;
    }
    if (!self->Initialise(width, height)) return nullptr;
    return self;
}

// The owner must keep the window and renderer alive for as long as this object lives: frame_ and
// the cached textures belong to that renderer and are destroyed through it.
std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, SDL_Renderer* renderer) {
    if (!window || !renderer) return nullptr;
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    self->window_ = window;
    self->renderer_ = renderer;
    // Covers the renderer as well as the window: the destructor checks this flag before destroying
    // either.
    self->ownsWindow_ = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (!self->Initialise(w, h)) return nullptr;
    return self;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height) {
    std::unique_ptr<SdlRenderer> self(new SdlRenderer());
    // FillsInMemory asks for this very pixel format; with another one, untextured meshes would go
    // through SDL_RenderGeometry instead.
    self->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!self->surface_) {
        Log::Error(std::string("cannot create the frame: ") + SDL_GetError());
        return nullptr;
    }
    // The software renderer draws straight into surface_, so there is no frame_ here:
    // EnsureFrameTarget returns at once without a window.
    self->renderer_ = SDL_CreateSoftwareRenderer(self->surface_);
    if (!self->renderer_) {
        Log::Error(std::string("cannot create the renderer: ") + SDL_GetError());
        return nullptr;
    }
    if (!self->Initialise(width, height)) return nullptr;
    return self;
}

bool SdlRenderer::Initialise(int width, int height) {
    frameWidth_ = width;
    frameHeight_ = height;
    // FillRect and translucent untextured meshes depend on this mode; without it their alpha would
    // be written to the frame instead of mixing with what lies beneath.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!InitialiseLibraries()) return false;
    EnsureFrameTarget();
    return true;
}

SdlRenderer::~SdlRenderer() {
    // Textures go before the renderer that made them. With a borrowed renderer nothing else would
    // free them, since that renderer lives on.
    for (auto& [key, cached] : textCache_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, scaled] : scaled_)
        if (scaled.texture) SDL_DestroyTexture(scaled.texture);
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (frame_) SDL_DestroyTexture(frame_);
    // The renderer goes before the surface or window it draws into. An offscreen renderer has no
    // window, but ownsWindow_ keeps its default of true, so its renderer is destroyed here too.
    if (renderer_ && ownsWindow_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_ && ownsWindow_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Keeps frame_ at the renderer's output size, which is in pixels and may differ from the window
// size: an 800x600 window on a display with scale 2 can give 1600x1200. The sizes passed to
// Initialise are replaced here for a window.
void SdlRenderer::EnsureFrameTarget() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The test of frame_ matters on the first call, when the sizes may already agree but no
    // texture exists, and after a failed creation, which is thus tried again at the next
    // BeginFrame.
    if (frame_ && w == frameWidth_ && h == frameHeight_) return;
    if (frame_) SDL_DestroyTexture(frame_);
    frameWidth_ = w;
    frameHeight_ = h;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // Not fatal: without frame_, BeginFrame leaves the target alone and drawing goes directly to
    // the window.
    if (!frame_) Log::Warning(std::string("no off-screen frame: ") + SDL_GetError());
}

// The size in output pixels as of the last EnsureFrameTarget, so a window resized in mid-frame
// reports its new size from the next BeginFrame on.
Vector2 SdlRenderer::ScreenSize() const {
    return {static_cast<float>(frameWidth_), static_cast<float>(frameHeight_)};
}

void SdlRenderer::BeginFrame(Color clear) {
    begun_ = true;
    // Must come before the target is set, because a resize replaces frame_ with a new texture.
    EnsureFrameTarget();
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    // SDL_RenderClear ignores the clip, but the drawing that follows does not, so a clip left on
    // this target is removed.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::EndFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (window_) {
        if (frame_) {
            // The target has to be the window again before the copy and the present. frame_ keeps
            // its picture, which is what ReadPixels and SaveScreenshot read afterwards.
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
    }
    // Counted before the evictions, so something drawn in the frame just ended has an age of 1
    // there.
    ++frames_;
    EvictStaleText();
    EvictStaleScaled(std::nullopt);
}

void SdlRenderer::FillRect(const Rect& r, Color color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect rect{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(renderer_, &rect);
}

// Whether pixels can be written directly to surface_. The filler packs colours as 32-bit ARGB,
// hence the format test, and a render target must not be set, since drawing would then belong in
// that texture and not in the surface.
bool SdlRenderer::FillsInMemory() const {
    return !plainSdl_ && surface_ && !SDL_MUSTLOCK(surface_) &&
           surface_->format->format == SDL_PIXELFORMAT_ARGB8888 &&
           SDL_GetRenderTarget(renderer_) == nullptr;
}

void SdlRenderer::FillInMemory(std::span<const Vertex> vertices, std::span<const int> indices) {
    // What SDL has queued lands first, so the order of drawing holds.
    SDL_RenderFlush(renderer_);
    PixelClip clip{0, 0, surface_->w, surface_->h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect r;
        SDL_RenderGetClipRect(renderer_, &r);
        // PixelClip holds edges with right and bottom exclusive, while SDL gives a size: a clip at
        // 10,20 of 30x40 becomes 10,20,40,60. Parts outside the surface are cut off by
        // TriangleFiller::Fill.
        clip = {r.x, r.y, r.x + r.w, r.y + r.h};
    }
    // SDL's pitch is in bytes and the filler's in pixels of 4 bytes: 3200 becomes 800.
    const PixelFrame frame{static_cast<std::uint32_t*>(surface_->pixels), surface_->pitch / 4,
                           surface_->w, surface_->h};
    TriangleFiller::Fill(frame, clip, vertices, indices);
}

// An id that is not in textures_ does not stop the drawing: the triangles are filled with their
// vertex colours, as for kNoTexture.
void SdlRenderer::DrawMesh(std::span<const Vertex> vertices, std::span<const int> indices,
                           TextureId texture) {
    if (vertices.empty() || indices.size() < 3) return;
    SDL_Texture* tex = nullptr;
    if (texture != kNoTexture) {
        auto it = textures_.find(texture);
        if (it != textures_.end()) tex = it->second;
    }
    // Textured meshes go to SDL even offscreen, as the filler handles vertex colours alone.
    if (!tex && FillsInMemory()) {
        FillInMemory(vertices, indices);
        return;
    }
    std::vector<SDL_Vertex> sdl;
    sdl.reserve(vertices.size());
    for (const Vertex& v : vertices) {
        sdl.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    }
    // Opaque colours blend to themselves, so untextured opaque triangles are filled without
    // blending: the software path then skips a scratch surface and a blit per triangle.
    const bool opaque = !tex && std::all_of(sdl.begin(), sdl.end(), [](const SDL_Vertex& v) {
        return v.color.a == SDL_ALPHA_OPAQUE;
    });
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The index count is cut to whole triangles: 8 indices draw 2 triangles and the last 2 are
    // left out.
    SDL_RenderGeometry(renderer_, tex, sdl.data(), static_cast<int>(sdl.size()), indices.data(),
                       static_cast<int>(indices.size() / 3 * 3));
    // Put back at once, because FillRect sets a colour but no blend mode.
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawTexture(TextureId texture, std::optional<Rect> source,
                              const Rect& destination, Color tint, float angleDegrees) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_Color c = ToSdl(tint);
    SDL_Rect src;
    if (source) {
        src = {static_cast<int>(source->x), static_cast<int>(source->y),
               static_cast<int>(source->width), static_cast<int>(source->height)};
    }
    SDL_FRect dst{destination.x, destination.y, destination.width, destination.height};
    // The turn is brought into -180..180, so full turns count as none: 720 gives 0, and 359.995
    // gives about -0.005, which is under the threshold and takes the faster unrotated path below.
    const float turn = std::remainder(angleDegrees, 360.0f);
    if (plainSdl_ || std::fabs(turn) > 0.01f) {
        // The tint stays on the texture after the call, so whoever draws with it next has to set
        // its own, as Copy and ScaledCopy do.
        SDL_SetTextureColorMod(it->second, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(it->second, c.a);
        SDL_RenderCopyExF(renderer_, it->second, source ? &src : nullptr, &dst, angleDegrees,
                          nullptr, SDL_FLIP_NONE);
        return;
    }
    // Past what an int holds there is no place on the frame to copy to.
    constexpr float kFarthest = 1e8f;
    // Written as a negated comparison so that a value that is not a number is turned away too; it
    // would fail a plain "too large" test and reach the integer casts below.
    for (float v : {dst.x, dst.y, dst.w, dst.h})
        if (!(std::fabs(v) < kFarthest)) return;
    int w = 0, h = 0;
    if (source) {
        w = src.w;
        h = src.h;
    } else {
        SDL_QueryTexture(it->second, nullptr, nullptr, &w, &h);
    }
    const bool opaque = opaque_.contains(texture);
    // SDL cuts the rectangle to whole pixels; at the picture's own size it is a copy.
    const float left = std::trunc(dst.x), top = std::trunc(dst.y);
    // Sizes are cut, not rounded: a 64.9 wide destination counts as 64 and so matches a 64 pixel
    // wide picture.
    const int width = static_cast<int>(dst.w), height = static_cast<int>(dst.h);
    if (width == w && height == h) {
        Copy(it->second, source ? &src : nullptr,
             {left, top, static_cast<float>(w), static_cast<float>(h)}, c, opaque);
        return;
    }
    // A picture scaled the same way two frames running (or twice in one) is scaled once and
    // then copied.
    if (SDL_Texture* scaled =
            ScaledCopy(texture, it->second, source ? &src : nullptr, width, height)) {
        Copy(scaled, nullptr, {left, top, static_cast<float>(width), static_cast<float>(height)}, c,
             opaque);
        return;
    }
    // Reached when no scaled copy is at hand, such as the first time a size is asked for or when a
    // side is under one pixel or over the limit. SDL then does the scaling itself.
    Copy(it->second, source ? &src : nullptr, dst, c, opaque);
}

void SdlRenderer::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination,
                       SDL_Color tint, bool opaque) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    // Blending a fully opaque pixel gives the pixel itself.
    const bool copy = opaque && tint.a == SDL_ALPHA_OPAQUE;
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, texture, source, &destination);
    // The texture may next be drawn with a translucent tint, which needs blending, so the mode
    // does not stay switched off.
    if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

// Returns a copy of the picture already at width x height, or nullptr when the caller should let
// SDL scale. A size gets its texture at the second request close in time, so a picture whose size
// changes from frame to frame does not create a texture for each step.
SDL_Texture* SdlRenderer::ScaledCopy(TextureId id, SDL_Texture* texture, const SDL_Rect* source,
                                     int width, int height) {
    constexpr int kLargestSide = 4096;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
        !SDL_RenderTargetSupported(renderer_))
        return nullptr;
    // The source size of -1 x -1 stands for the whole picture. Tint is not part of the key, since
    // Copy applies it when drawing.
    ScaledKey key{id, 0, 0, -1, -1, width, height};
    if (source) key = {id, source->x, source->y, source->w, source->h, width, height};
    ScaledEntry& entry = scaled_[key];
    // Last asked for in frame 10, a request in frame 10 or 11 passes (10 + 1 >= 11) and one in
    // frame 12 does not. Read before lastUsed is overwritten below. The requests test keeps a new
    // entry from passing in the first frames, when even a lastUsed of 0 is near enough.
    const bool seenJustBefore = entry.lastUsed + 1 >= frames_ && entry.requests > 0;
    entry.lastUsed = frames_;
    ++entry.requests;
    // An existing copy is returned even after a gap in use; the closeness test decides only
    // whether to make one.
    if (entry.texture || !seenJustBefore) return entry.texture;
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height);
    // The entry stays without a texture, so creation is tried again at the next close request.
    if (!scaled) return nullptr;
    // This runs in the middle of a frame, so the caller's target and clip are noted here and put
    // back below. SDL does not carry the clip over when the target changes, and without restoring
    // it the rest of the frame would be drawn unclipped.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_Rect clip{};
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    // The pixels as they are (alpha kept, no tint): the copy is tinted and blended when drawn.
    SDL_SetRenderTarget(renderer_, scaled);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // With no destination given the copy covers the whole target, and with blending off it
    // replaces what was there, so the new texture needs no clearing first.
    SDL_RenderCopy(renderer_, texture, source, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
    entry.texture = scaled;
    return scaled;
}

// With a source, drops the scaled copies of that texture whatever their age; without one, drops
// entries by age. Entries that never got a texture are removed as well, which keeps the map from
// growing with sizes seen once.
void SdlRenderer::EvictStaleScaled(std::optional<TextureId> source) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // An entry last used in frame 100 is kept at 220 (120 is not more than 120) and dropped at
        // 221. lastUsed is copied from frames_, which only rises, so the unsigned difference does
        // not wrap.
        const bool stale = source ? it->first.texture == *source
                                  : frames_ - it->second.lastUsed > kUnusedFramesKept;
        if (stale) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::SetFontFiles(std::filesystem::path regular, std::filesystem::path bold) {
    std::error_code error;
    // Both files are checked before anything is changed, so a refused call leaves the current
    // faces and caches as they were. The error_code overloads report trouble as "not there"
    // instead of throwing.
    if (!std::filesystem::exists(regular, error) || !std::filesystem::exists(bold, error)) {
        Log::Warning("the fonts " + regular.string() + " and " + bold.string() +
                     " are not both there: text keeps the DejaVu faces");
        return;
    }
    // Neither cache has the font file in its key, so lines and fonts of the old faces would go on
    // being found after the change.
    for (auto& [key, cached] : textCache_) SDL_DestroyTexture(cached.texture);
    textCache_.clear();
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    regularFont_ = std::move(regular);
    boldFont_ = std::move(bold);
}

TTF_Font* SdlRenderer::Font(float size, bool bold) {
    int px = std::clamp(static_cast<int>(std::lround(size)), 4, 400);
    // Size and weight share one number: 13.5 rounds to 14, giving 28 for regular and 29 for bold.
    int key = px * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::filesystem::path& file = bold ? boldFont_ : regularFont_;
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), px);
    if (!font) Log::Error("cannot open the font " + file.string() + ": " + TTF_GetError());
    // A failed open is stored as nullptr too, so the error is logged once for a size and weight,
    // not at each draw. SetFontFiles clears these entries, which gives the new files a try.
    fonts_[key] = font;
    return font;
}

// Finds or renders one line of text. The pointer leads into textCache_: it survives later
// insertions but not the entry's eviction, so it is for immediate use. nullptr means there is
// nothing to draw: empty text, no font or a failed rendering.
SdlRenderer::CachedText* SdlRenderer::Text(std::string_view text, const TextStyle& style,
                                           SDL_Color ink) {
    std::string key(text);
    key += '\x1f';
    key += std::to_string(std::lround(style.size));
    key += style.bold ? 'b' : 'r';
    // The colour is part of the key but its alpha is not, as DrawText applies that to the texture;
    // a fading line thus reuses one texture. "Hi" in bold 24 and pure red has the key "Hi", 0x1f,
    // "24b" and the bytes 255, 0, 0.
    key += {static_cast<char>(ink.r), static_cast<char>(ink.g), static_cast<char>(ink.b)};
    auto it = textCache_.find(key);
    if (it != textCache_.end()) {
        it->second.lastUsed = frames_;
        return &it->second;
    }
    TTF_Font* font = Font(style.size, style.bold);
    if (!font || text.empty()) return nullptr;
    // A string_view need not end in a zero byte, which SDL_ttf requires, so the text is taken back
    // out of the key as a string. It is rendered at full alpha because opacity comes at drawing
    // time.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, key.substr(0, text.size()).c_str(),
                                                  SDL_Color{ink.r, ink.g, ink.b, 255});
    if (!surface) return nullptr;
    CachedText cached;
    cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    cached.width = surface->w;
    cached.height = surface->h;
    cached.lastUsed = frames_;
    SDL_FreeSurface(surface);
    if (!cached.texture) return nullptr;
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    return &(textCache_[key] = cached);
}

void SdlRenderer::EvictStaleText() {
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (frames_ - it->second.lastUsed > kUnusedFramesKept) {
            SDL_DestroyTexture(it->second.texture);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::DrawText(std::string_view text, Vector2 position, const TextStyle& style) {
    const SDL_Color c = ToSdl(style.color);
    // Lines are kept in their colour, so they are copied without a tint (SDL's slow blit).
    const SDL_Color white{255, 255, 255, 255};
    // With plainSdl_ one white texture serves all colours and is tinted below; otherwise the line
    // is rendered in its own colour and its colour modulation is left alone.
    CachedText* cached = Text(text, style, plainSdl_ ? white : c);
    if (!cached) return;
    if (plainSdl_) SDL_SetTextureColorMod(cached->texture, c.r, c.g, c.b);
    // Set at each draw, because the same cached line may be used with different opacities, even
    // within a frame.
    SDL_SetTextureAlphaMod(cached->texture, c.a);
    SDL_FRect dst{position.x, position.y, static_cast<float>(cached->width),
                  static_cast<float>(cached->height)};
    SDL_RenderCopyF(renderer_, cached->texture, nullptr, &dst);
}

// The height is the font's line spacing, not that of the rendered line, so texts of one style
// measure equally high and empty text still takes up a line, with width 0.
Vector2 SdlRenderer::MeasureText(std::string_view text, const TextStyle& style) {
    TTF_Font* font = Font(style.size, style.bold);
    // Without a font the width is 0 and the height an estimate: size 20 gives 24.
    if (!font) return {0.0f, style.size * 1.2f};
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(font))};
}

// The clip is held by SDL alone: FillInMemory reads it back from there, ScaledCopy restores it
// after switching targets, and BeginFrame and EndFrame remove it.
void SdlRenderer::SetClip(std::optional<Rect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
               static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
    SDL_RenderSetClipRect(renderer_, &r);
}

TextureId SdlRenderer::CreateTexture(const ImageBuffer& image) {
    SDL_Texture* texture = SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.Width(), image.Height());
    if (!texture) {
        Log::Error(std::string("cannot create a texture: ") + SDL_GetError());
        return kNoTexture;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness. The rows are read as
    // tightly packed, 4 bytes a pixel.
    SDL_UpdateTexture(texture, nullptr, image.Pixels().data(), image.Width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Ids count up from 1 and are not handed out again after DestroyTexture, so an old id does not
    // come to mean a newer picture.
    TextureId id = nextTexture_++;
    textures_[id] = texture;
    // Lets Copy skip blending for this picture. LoadTexture makes no such entry, so pictures from
    // files are drawn blended.
    if (IsOpaque(image)) opaque_.insert(id);
    return id;
}

TextureId SdlRenderer::LoadTexture(const std::filesystem::path& path) {
    SDL_Texture* texture = IMG_LoadTexture(renderer_, path.string().c_str());
    if (!texture) {
        Log::Warning("cannot load the picture " + path.string() + ": " + IMG_GetError());
        return kNoTexture;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    TextureId id = nextTexture_++;
    textures_[id] = texture;
    return id;
}

void SdlRenderer::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
    opaque_.erase(texture);
    // The scaled copies are separate textures made from this one; dropped here, they do not have
    // to wait until they grow stale.
    EvictStaleScaled(texture);
}

TextureInfo SdlRenderer::QueryTexture(TextureId texture) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return {};
    TextureInfo info;
    SDL_QueryTexture(it->second, nullptr, nullptr, &info.width, &info.height);
    return info;
}

// The frame as R, G, B, A bytes, rows tightly packed: 800x600 gives 1,920,000 bytes. Empty when
// reading fails.
std::vector<std::uint8_t> SdlRenderer::ReadPixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(frameWidth_) * frameHeight_ * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // After EndFrame the target is the window, whose contents are not dependable once presented,
    // so the picture is read from frame_. Offscreen there is no frame_ and the current target is
    // read as it is.
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                          frameWidth_ * 4);
    if (frame_) SDL_SetRenderTarget(renderer_, previous);
    if (read != 0) pixels.clear();
    return pixels;
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& path) {
    // Before the first BeginFrame nothing has been cleared or drawn. The check is on begun_ and
    // not on frames_, so a screenshot can also be taken during the first frame.
    if (!begun_) {
        Log::Warning("no frame has been drawn yet; no screenshot written to " + path.string());
        return false;
    }
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, frameWidth_, frameHeight_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    if (frame_) SDL_SetRenderTarget(renderer_, previous);
    bool ok = read == 0;
    if (!ok) Log::Error(std::string("cannot read the frame: ") + SDL_GetError());
    if (ok) {
        // A failure to create the folder is not reported here; it shows up as the failed write
        // just below, which is logged.
        std::error_code ignored;
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path(), ignored);
        ok = IMG_SavePNG(shot, path.string().c_str()) == 0;
        if (!ok) Log::Error("cannot write the screenshot " + path.string() + ": " + IMG_GetError());
    }
    SDL_FreeSurface(shot);
    if (ok) Log::Info("screenshot written to " + path.string());
    return ok;
}

}  // namespace Velmora::Engine

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/renderer.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Color;
typedef struct _TTF_Font TTF_Font;

namespace Velmora::Engine {

// Draws with SDL2: shapes as SDL_RenderGeometry triangles (or, into a frame in memory, filled
// in place by TriangleFiller), pictures through SDL2_image, text through SDL2_ttf with the
// DejaVu faces. Every frame goes to an off-screen frame first, so the last finished frame can be
// written as PNG at any time.
class SdlRenderer final : public Renderer {
  public:
    // A window of width x height pixels (SDL video is initialised here). nullptr, with the reason
    // logged, when no display can be opened.
    static std::unique_ptr<SdlRenderer> CreateWindowed(const std::string& title, int width,
                                                       int height);
    // Draws with a window and renderer someone else owns (and keeps): nothing is destroyed here.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, SDL_Renderer* renderer);
    // A software renderer drawing into memory: needs no display at all.
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Window* Window() const { return window_; }

    Vector2 ScreenSize() const override;
    void BeginFrame(Color clear) override;
    void EndFrame() override;

    void FillRect(const Rect& rect, Color color) override;
    void DrawMesh(std::span<const Vertex> vertices, std::span<const int> indices,
                  TextureId texture) override;
    void DrawTexture(TextureId texture, std::optional<Rect> source, const Rect& destination,
                     Color tint, float angleDegrees) override;
    void DrawText(std::string_view text, Vector2 position, const TextStyle& style) override;
    Vector2 MeasureText(std::string_view text, const TextStyle& style) override;
    void SetClip(std::optional<Rect> clip) override;

    TextureId CreateTexture(const ImageBuffer& image) override;
    TextureId LoadTexture(const std::filesystem::path& path) override;
    void DestroyTexture(TextureId texture) override;
    TextureInfo QueryTexture(TextureId texture) const override;

    bool SaveScreenshot(const std::filesystem::path& path) override;
    // The picture an offscreen renderer draws into (nullptr for a window's).
    SDL_Surface* OffscreenSurface() const { return surface_; }
    std::uint64_t FrameCount() const override { return frames_; }
    // The frame drawn so far (or the last finished one) as RGBA rows, top row first; empty
    // when it cannot be read.
    std::vector<std::uint8_t> ReadPixels();

    // Where the regular and bold faces are read from (DejaVu by default).
    static std::filesystem::path DefaultFontDirectory();
    // The regular and bold faces text is drawn with from now on (a theme's choice).
    void SetFontFiles(std::filesystem::path regular, std::filesystem::path bold);

    // By default drawing takes shortcuts: into a frame in memory, plain-coloured triangles are
    // filled straight (TriangleFiller) instead of through SDL's scratch surfaces; everywhere,
    // unturned pictures are copied rather than rotated by zero, one drawn at the same scaled
    // size two frames running is scaled once and kept, an opaque one is copied without
    // blending, and a line of text is kept in its colour rather than tinted each time. On,
    // everything goes through SDL as given: the pictures the shortcuts are compared against.
    void SetPlainSdl(bool on) { plainSdl_ = on; }

  private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };

    SdlRenderer() = default;
    bool Initialise(int width, int height);
    void EnsureFrameTarget();
    TTF_Font* Font(float size, bool bold);
    std::filesystem::path regularFont_ = DefaultFontDirectory() / "DejaVuSans.ttf";
    std::filesystem::path boldFont_ = DefaultFontDirectory() / "DejaVuSans-Bold.ttf";
    CachedText* Text(std::string_view text, const TextStyle& style, SDL_Color ink);
    void EvictStaleText();
    // A picture kept at one drawn size: the texture, the part of it, and that size.
    struct ScaledKey {
        TextureId texture;
        int x, y, width, height;  // the part; width -1 for the whole texture
        int drawnWidth, drawnHeight;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const {
            std::size_t h = k.texture;
            for (int v : {k.x, k.y, k.width, k.height, k.drawnWidth, k.drawnHeight})
                h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v));
            return h;
        }
    };
    struct ScaledEntry {
        SDL_Texture* texture = nullptr;  // made on the second request in a row
        std::uint64_t lastUsed = 0;
        std::uint64_t requests = 0;
    };
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination,
              SDL_Color tint, bool opaque);
    SDL_Texture* ScaledCopy(TextureId id, SDL_Texture* texture, const SDL_Rect* source, int width,
                            int height);
    // Drops the scaled copies of source, or (nullopt) those not drawn for a while.
    void EvictStaleScaled(std::optional<TextureId> source);
    bool FillsInMemory() const;
    void FillInMemory(std::span<const Vertex> vertices, std::span<const int> indices);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // windowed only: the frame drawn before it is shown
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    bool ownsVideo_ = false;
    bool ownsWindow_ = true;
    std::uint64_t frames_ = 0;
    // A frame was begun: there is a picture to save, even before its first EndFrame.
    bool begun_ = false;
    bool plainSdl_ = false;
    std::unordered_set<TextureId> opaque_;  // every pixel fully opaque
    std::unordered_map<ScaledKey, ScaledEntry, ScaledKeyHash> scaled_;
    TextureId nextTexture_ = 1;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    std::unordered_map<int, TTF_Font*> fonts_;  // key: size * 2 + bold
    std::unordered_map<std::string, CachedText> textCache_;
};

}  // namespace Velmora::Engine

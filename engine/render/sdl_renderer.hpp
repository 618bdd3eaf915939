#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/renderer.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Velmora::Engine {

// Draws with SDL2: shapes as SDL_RenderGeometry triangles, pictures through SDL2_image, text
// through SDL2_ttf with the DejaVu faces. Every frame goes to an off-screen frame first, so the
// last finished frame can be written as PNG at any time.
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

    // Where the regular and bold faces are read from (DejaVu by default).
    static std::filesystem::path DefaultFontDirectory();
    // The regular and bold faces text is drawn with from now on (a theme's choice).
    void SetFontFiles(std::filesystem::path regular, std::filesystem::path bold);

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
    CachedText* Text(std::string_view text, const TextStyle& style);
    void EvictStaleText();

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
    TextureId nextTexture_ = 1;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    std::unordered_map<int, TTF_Font*> fonts_;  // key: size * 2 + bold
    std::unordered_map<std::string, CachedText> textCache_;
};

}  // namespace Velmora::Engine

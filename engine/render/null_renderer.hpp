#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.hpp"

namespace Velmora::Engine {

// The headless renderer: draws nothing, keeps a fixed virtual screen and counts what the frame
// asked for, so tests can see that something was drawn (and which texts).
class NullRenderer final : public Renderer {
  public:
    explicit NullRenderer(Vector2 screenSize = {1080.0f, 1920.0f});

    Vector2 ScreenSize() const override { return screenSize_; }
    void SetScreenSize(Vector2 size) { screenSize_ = size; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;

    void FillRect(const Rect& rect, Color color) override;
    void DrawMesh(std::span<const Vertex> vertices, std::span<const int> indices,
                  TextureId texture) override;
    void DrawTexture(TextureId texture, std::optional<Rect> source, const Rect& destination,
                     Color tint, float angleDegrees) override;
    void DrawText(std::string_view text, Vector2 position, const TextStyle& style) override;
    // A fixed advance per character (0.55 of the size, 0.6 when bold), so layout is reproducible.
    Vector2 MeasureText(std::string_view text, const TextStyle& style) override;
    void SetClip(std::optional<Rect> clip) override;

    TextureId CreateTexture(const ImageBuffer& image) override;
    TextureId LoadTexture(const std::filesystem::path& path) override;
    void DestroyTexture(TextureId texture) override;
    TextureInfo QueryTexture(TextureId texture) const override;

    // Nothing was drawn, so there is no picture: logs a warning and returns false.
    bool SaveScreenshot(const std::filesystem::path& path) override;
    std::uint64_t FrameCount() const override { return frames_; }

    // What the last finished frame drew.
    int LastFrameDrawCalls() const { return lastDrawCalls_; }
    const std::vector<std::string>& LastFrameTexts() const { return lastTexts_; }

  private:
    Vector2 screenSize_;
    std::uint64_t frames_ = 0;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
    std::vector<std::string> texts_;
    std::vector<std::string> lastTexts_;
    TextureId nextTexture_ = 1;
    std::unordered_map<TextureId, TextureInfo> textures_;
};

}  // namespace Velmora::Engine

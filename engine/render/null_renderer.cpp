/*
 * Stands in for a real renderer by counting draw calls and recording texts instead of drawing.
 * BeginFrame resets the running tally and EndFrame copies it to the "last" fields, so results are
 * read after EndFrame and stay stable while the next frame is being built. Textures exist only as
 * ids with a size.
 */
#include "engine/render/null_renderer.hpp"

#include "engine/log/log.hpp"
#include "engine/render/image_buffer.hpp"

namespace Velmora::Engine {
namespace {

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as é counts once.
int CountCodepoints(std::string_view text) {
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

NullRenderer::NullRenderer(Vector2 screenSize) : screenSize_(screenSize) {}

void NullRenderer::BeginFrame(Color) {
    drawCalls_ = 0;
    texts_.clear();
}

void NullRenderer::EndFrame() {
    lastDrawCalls_ = drawCalls_;
    lastTexts_ = texts_;
    ++frames_;
}

void NullRenderer::FillRect(const Rect&, Color) {
    ++drawCalls_;
}
void NullRenderer::DrawMesh(std::span<const Vertex>, std::span<const int>, TextureId) {
    ++drawCalls_;
}
void NullRenderer::DrawTexture(TextureId, std::optional<Rect>, const Rect&, Color, float) {
    ++drawCalls_;
}

void NullRenderer::DrawText(std::string_view text, Vector2, const TextStyle&) {
    ++drawCalls_;
    texts_.emplace_back(text);
}

// Three plain characters at size 20 measure 33 by 24.
Vector2 NullRenderer::MeasureText(std::string_view text, const TextStyle& style) {
    float advance = style.size * (style.bold ? 0.6f : 0.55f);
    return {advance * CountCodepoints(text), style.size * 1.2f};
}

void NullRenderer::SetClip(std::optional<Rect>) {}

TextureId NullRenderer::CreateTexture(const ImageBuffer& image) {
    // Ids only count up, so destroying a texture does not free its id for the next one.
    TextureId id = nextTexture_++;
    textures_[id] = {image.Width(), image.Height()};
    return id;
}

TextureId NullRenderer::LoadTexture(const std::filesystem::path& path) {
    // Passing an error code makes a failed lookup return false instead of throwing.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Log::Warning("picture not found: " + path.string());
        return kNoTexture;
    }
    TextureId id = nextTexture_++;
    // The file is never decoded, so its real size is unknown and 1 x 1 is recorded.
    textures_[id] = {1, 1};
    return id;
}

void NullRenderer::DestroyTexture(TextureId texture) {
    textures_.erase(texture);
}

TextureInfo NullRenderer::QueryTexture(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? TextureInfo{} : it->second;
}

bool NullRenderer::SaveScreenshot(const std::filesystem::path& path) {
    Log::Warning("no screenshot in a headless run without drawing: " + path.string());
    return false;
}

}  // namespace Velmora::Engine

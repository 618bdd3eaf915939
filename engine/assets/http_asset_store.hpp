#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/assets/asset_store.hpp"

namespace Velmora::Engine {

class Renderer;

// Pictures downloaded from the backend (`<base>/art/<key>`, the backend's own origin only)
// through the engine's HTTP client, kept in a cache folder (the data folder's) and decoded
// once. A reply that is not a whole PNG is never kept; a damaged cached file is removed
// and fetched again the next time.
class HttpAssetStore : public AssetStore {
  public:
    static constexpr std::size_t kMostPictures = 256;

    HttpAssetStore(std::string baseUrl, std::filesystem::path cacheFolder, Renderer& renderer);

    // The PNG signature, an image header of a sane size and the closing chunk.
    static bool LooksLikePng(const std::string& bytes);
    std::size_t Downloads() const { return downloads_; }

  protected:
    Task<Picture> Fetch(std::string key) override;

  private:
    Task<std::string> Download(std::string key);
    Picture Decode(const std::string& key, const std::filesystem::path& file);

    std::string baseUrl_;
    std::filesystem::path cacheFolder_;
    Renderer& renderer_;
    std::map<std::string, Sprite> decoded_;
    std::size_t downloads_ = 0;
};

}  // namespace Velmora::Engine

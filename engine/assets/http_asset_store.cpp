/*
 * Serves pictures by key from three layers: sprites already decoded, PNG files in the cache
 * folder, and a download when neither helps. Fetch tries them in that order. Downloaded bytes must
 * pass LooksLikePng and reach the disk through WriteFile before Decode gives the file to the
 * renderer, so a texture is made from a cached file and not from the reply itself. A failure comes
 * back as an empty sprite with a short text and is not remembered, so the next Fetch of that key
 * tries again.
 */
#include "engine/assets/http_asset_store.hpp"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/render/renderer.hpp"

namespace Velmora::Engine {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
// Limit for each side on its own, so 4096 x 4096 still passes and 4097 x 1 does not.
constexpr int kMostPixels = 4096;

// The caller must make sure that four bytes exist from at onwards. The cast to unsigned char keeps
// bytes of 0x80 and above from being sign-extended over the higher bits. Bytes 00 00 01 00 give
// 256.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A file that is missing or cannot be opened reads as an empty string, which LooksLikePng refuses,
// so Fetch treats absent and damaged files alike.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Written whole or not at all: a crash mid-write leaves no half picture under the key.
bool WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Its own partial file, so two clients sharing a data folder never write into one.
    const std::filesystem::path partial =
        file.string() + "." + std::to_string(::getpid()) + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    }
    // The partial file lies in the same folder as the target, so the rename stays within one file
    // system.
    std::filesystem::rename(partial, file, error);
    return !error;
}

}  // namespace

HttpAssetStore::HttpAssetStore(std::string baseUrl, std::filesystem::path cacheFolder,
                               Renderer& renderer)
    : baseUrl_(std::move(baseUrl)), cacheFolder_(std::move(cacheFolder)), renderer_(renderer) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

bool HttpAssetStore::LooksLikePng(const std::string& bytes) {
    // Signature 8, chunk length and type 8, IHDR data 13, checksum 4: 33 bytes. With the 12 of the
    // closing chunk the least size is 45, which keeps the fixed offsets read below in range.
    constexpr std::size_t kHeaderEnd = 8 + 8 + 13 + 4;
    // The explicit length is needed because the literal begins with zero bytes and would otherwise
    // count as empty.
    constexpr std::string_view kEnd{"\0\0\0\0IEND\xae\x42\x60\x82", 12};
    if (bytes.size() < kHeaderEnd + kEnd.size() || !bytes.starts_with(kSignature)) return false;
    if (BigEndian(bytes, 8) != 13 || bytes.compare(12, 4, "IHDR") != 0) return false;
    const std::uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
    if (width == 0 || height == 0 || width > kMostPixels || height > kMostPixels) return false;
    // Checksums and pixel data are not examined, so Decode can still find the file damaged.
    return bytes.ends_with(kEnd);
}

// The key is taken by value so that the coroutine owns it while it is suspended in the download.
Task<AssetStore::Picture> HttpAssetStore::Fetch(std::string key) {
    if (auto found = decoded_.find(key); found != decoded_.end())
        co_return Picture{found->second, {}};
    const std::filesystem::path file = cacheFolder_ / key;
    std::error_code error;
    if (!LooksLikePng(ReadFile(file))) {
        std::filesystem::remove(file, error);
        auto download = Download(key);
        std::string bytes = co_await download;
        // Download returns an empty string for a failed request, and a successful reply with an
        // empty body ends here too.
        if (bytes.empty()) co_return Picture{{}, "not found"};
        if (!LooksLikePng(bytes)) co_return Picture{{}, "damaged"};
        if (!WriteFile(file, bytes)) co_return Picture{{}, "cannot be kept in the cache folder"};
        // Another load of the same key may have finished during the download.
        if (auto found = decoded_.find(key); found != decoded_.end())
            co_return Picture{found->second, {}};
    }
    co_return Decode(key, file);
}

Task<std::string> HttpAssetStore::Download(std::string key) {
    // Counts attempts, failed ones included.
    ++downloads_;
    std::string url = baseUrl_ + "/art/" + key;
    auto get = HttpClient::Main().Get(std::move(url));
    HttpResponse response = co_await get;
    if (!response.IsSuccess()) {
        Log::Warning("picture " + key + " not downloaded: " +
                     (response.HasReply() ? "status " + std::to_string(response.status)
                                          : response.errorMessage));
        co_return std::string();
    }
    co_return std::move(response.body);
}

AssetStore::Picture HttpAssetStore::Decode(const std::string& key,
                                           const std::filesystem::path& file) {
    // Nothing is evicted: with 256 pictures held a new key is refused, while held keys still
    // succeed because Fetch looks them up first.
    if (decoded_.size() >= kMostPictures) {
        Log::Error("picture " + key + " not loaded: the picture cache is full");
        return {{}, "too many pictures"};
    }
    const TextureId texture = renderer_.LoadTexture(file);
    if (texture == kNoTexture) {
        std::error_code error;
        // The file passed LooksLikePng but not the renderer; without its removal each later Fetch
        // would pick the same bad file again.
        std::filesystem::remove(file, error);
        return {{}, "damaged"};
    }
    const TextureInfo info = renderer_.QueryTexture(texture);
    Sprite sprite{
        texture, std::nullopt, {static_cast<float>(info.width), static_cast<float>(info.height)}};
    decoded_[key] = sprite;
    return {sprite, {}};
}

}  // namespace Velmora::Engine

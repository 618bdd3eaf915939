/*
 * Checks a picture's key and passes a valid one to the store's Fetch, with a built-in store that
 * finds nothing standing in while none is installed.
 */
#include "engine/assets/asset_store.hpp"

#include "engine/tasks/awaitables.hpp"

namespace Velmora::Engine {

namespace {

class EmptyAssetStore : public AssetStore {
  protected:
    Task<Picture> Fetch(std::string) override { co_return Picture{{}, "no picture store"}; }
};

AssetStore*& Installed() {
    static AssetStore* store = nullptr;
    return store;
}

bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-' || c == '/';
}

}  // namespace

bool AssetStore::IsValidKey(std::string_view key) {
    constexpr std::string_view kExtension = ".png";
    // The key has to be longer than the extension, so ".png" alone is refused.
    if (key.size() <= kExtension.size() || key.size() > 256 || !key.ends_with(kExtension))
        return false;
    for (char c : key)
        if (!IsKeyCharacter(c)) return false;
    std::size_t start = 0;
    while (start <= key.size()) {
        // The last segment has no slash after it, so min turns npos into the key's length. For
        // "avatar/Icon_Fox.png" the segments end at 6 and 19, and start becomes 20, past the size,
        // which ends the loop.
        const std::size_t end = std::min(key.find('/', start), key.size());
        const std::string_view segment = key.substr(start, end - start);
        if (segment.empty() || segment.front() == '.') return false;
        start = end + 1;
    }
    return true;
}

Task<AssetStore::Picture> AssetStore::LoadAsync(std::string key) {
    co_await NextFrame();
    if (!IsValidKey(key)) co_return Picture{{}, kInvalidKey};
    auto fetch = Fetch(std::move(key));
    co_return co_await fetch;
}

AssetStore& AssetStore::Current() {
    static EmptyAssetStore empty;
    return Installed() ? *Installed() : empty;
}

void AssetStore::SetCurrent(AssetStore* store) {
    // The caller keeps the store alive until another or null is set, since only the pointer is
    // held.
    Installed() = store;
}

}  // namespace Velmora::Engine

#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/secure_store/key_store.hpp"

namespace Velmora::Engine {

// The device's key store: the Secret Service when `preferSystem` holds and one answers,
// otherwise secrets.json in `folder` (the data folder). The choice is logged, never a value.
std::unique_ptr<KeyStore> MakeKeyStore(bool preferSystem, const std::filesystem::path& folder);

}  // namespace Velmora::Engine

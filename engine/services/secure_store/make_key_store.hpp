#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/secure_store/key_store.hpp"

namespace Velmora::Engine {

// The device's key store for the data folder `folder`. The folder records the store it uses
// (kRecordFileName), so every later run on it, windowed or headless, uses that one. A folder
// without a record takes the Secret Service when `preferSystem` holds and one answers,
// otherwise secrets.json in the folder, and records the choice. Null, with `error` set, when
// the recorded store is the Secret Service and none answers: the folder's tokens are there,
// and a run without them would give the player up. The choice is logged, never a value.
std::unique_ptr<KeyStore> MakeKeyStore(bool preferSystem, const std::filesystem::path& folder,
                                       std::string* error = nullptr);

inline constexpr const char* kKeyStoreRecordFileName = "key_store.json";

}  // namespace Velmora::Engine

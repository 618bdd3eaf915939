#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/services/secure_store/key_store.hpp"

namespace Velmora::Engine {

// Secrets in one JSON file that only the user can read (mode 0600), rewritten
// atomically (temporary file, flush, rename) so a crash never leaves it torn.
// The file is only as safe as the user's account: anyone who can read the user's
// files can read it. Each data folder holds its own file, so each is its own device.
// A damaged file is never written over: it is kept beside as "secrets.json.damaged"
// (logged with its place), and what could still be read is used.
class FileKeyStore : public KeyStore {
  public:
    static constexpr const char* kFileName = "secrets.json";

    explicit FileKeyStore(std::filesystem::path folder);

    bool Save(std::string_view keyAlias, std::string_view tokenKey,
              std::string_view value) override;
    std::optional<std::string> Get(std::string_view keyAlias, std::string_view tokenKey) override;
    bool Delete(std::string_view tokenKey) override;

    const std::filesystem::path& File() const { return file_; }

  private:
    struct Entry {
        std::string alias;
        std::string value;
    };

    void Load();
    bool Write() const;
    // Keeps the damaged file's text under a name no earlier copy holds; false when it could not.
    bool KeepDamaged(bool moveAway);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::map<std::string, Entry, std::less<>> entries_;  // by token key
    // False while a damaged file could not be kept aside: it is then never written over.
    bool writable_ = true;
};

}  // namespace Velmora::Engine

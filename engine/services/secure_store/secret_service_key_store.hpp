#pragma once

#include "engine/services/secure_store/key_store.hpp"

namespace Velmora::Engine {

// Secrets in the desktop's Secret Service (the user's login keyring), one item per token key
// with the key alias as a second attribute. Every call talks to the service over the session
// bus with a time-out, so a slow, absent or prompting service costs at most that long and then
// counts as a failure (logged) instead of freezing the frame. Shared by every data folder of
// the user: this is the system store, chosen only when asked for (see MakeKeyStore).
class SecretServiceKeyStore : public KeyStore {
  public:
    static constexpr double kCallTimeoutSeconds = 2.0;
    static constexpr double kProbeTimeoutSeconds = 1.0;
    static constexpr const char* kSchemaName = "org.velmora.KeyStore";

    // True when a session bus is there and a Secret Service on it opens a session within the
    // probe time-out. Never starts a bus or a service: an absent one just answers false.
    static bool ServiceAnswers();

    bool Save(std::string_view keyAlias, std::string_view tokenKey,
              std::string_view value) override;
    std::optional<std::string> Get(std::string_view keyAlias, std::string_view tokenKey) override;
    bool Delete(std::string_view tokenKey) override;
    bool LastGetFailed() const override { return lastGetFailed_; }

  private:
    bool lastGetFailed_ = false;
};

}  // namespace Velmora::Engine

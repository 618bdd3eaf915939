/*
 * Produces a 32-character lowercase hex identifier for the device. The first call to Uid reads a
 * machine id from the system, passes it through the keyed hash in Derive and keeps the text for
 * the rest of the process. Without a machine id it asks the kernel for random bytes instead, so
 * that value lasts for one run.
 */
#include "client/backend/pipeline/device_identity.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/random.h>

#include <fstream>

#include "engine/log/log.hpp"

namespace Velmora {
namespace {

// This text is the HMAC key, so changing it changes the id derived for a given machine.
constexpr const char* kAppName = "Velmora";

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::string ReadMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        // Extraction stops at whitespace, so the file's trailing newline stays out of the hash; an
        // unreadable or blank file moves on to the next path.
        if (in >> id && !id.empty()) return id;
    }
    return {};
}

}  // namespace

std::string DeviceIdentity::Derive(const std::string& machineId) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()),
         reinterpret_cast<const unsigned char*>(kAppName), std::char_traits<char>::length(kAppName),
         digest, &length);
    // SHA-256 yields 32 bytes; keeping the first 16 gives 32 hex characters, the same length as
    // the random id.
    return Hex(digest, 16);
}

const std::string& DeviceIdentity::Uid() {
    static const std::string uid = [] {
        std::string machineId = ReadMachineId();
        if (!machineId.empty()) return Derive(machineId);
        Engine::Log::Warning("No machine id found; this run uses a one-off device id");
        unsigned char bytes[16] = {};
        if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
            return std::string(32, '0');
        }
        return Hex(bytes, sizeof bytes);
    }();
    return uid;
}

}  // namespace Velmora

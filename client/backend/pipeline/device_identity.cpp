/*
 * Supplies the device id that goes out with requests. ForInstallation reads the random id stored
 * in the data folder, or creates and stores one, and falls back to Uid when the folder cannot keep
 * it. Either way the random id passes through Derive, so callers receive 32 hex characters of a
 * hash.
 */
#include "client/backend/pipeline/device_identity.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>

#include "engine/log/log.hpp"

namespace Velmora {
namespace {

using Engine::Log;

// This is the message that Derive hashes, so changing it changes the id sent by every existing
// installation.
constexpr const char* kAppName = "Velmora";
constexpr std::size_t kIdBytes = 16;

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::string RandomId() {
    unsigned char bytes[kIdBytes] = {};
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return Hex(bytes, sizeof bytes);
}

// Expects exactly what Hex writes for 16 bytes: 32 lowercase digits. Uppercase digits or a stray
// space make the file count as damaged.
bool IsId(const std::string& text) {
    return text.size() == 2 * kIdBytes &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The stored id, or absent when the file is missing; `damaged` when it holds something else.
std::optional<std::string> ReadStored(const std::filesystem::path& file, bool& damaged) {
    damaged = false;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::ifstream in(file);
    std::string id;
    std::getline(in, id);
    if (IsId(id)) return id;
    damaged = true;
    return std::nullopt;
}

// Writes the id under a temporary name and links it into place, so two runs starting at
// once on one folder agree on one id: the second link fails and that run reads the first.
bool StoreNew(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::path temporary = file;
    temporary += ".tmp." + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string line = id + "\n";
    // The data is flushed to disk before the link gives it its final name, so that name does not
    // appear on a half-written id.
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::link(temporary.c_str(), file.c_str()) != 0 && errno != EEXIST) ok = false;
    ::unlink(temporary.c_str());
    return ok;
}

}  // namespace

std::string DeviceIdentity::Derive(const std::string& installationId) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The stored id is the key and the app name the message; 16 of the digest's 32 bytes are kept.
    HMAC(EVP_sha256(), installationId.data(), static_cast<int>(installationId.size()),
         reinterpret_cast<const unsigned char*>(kAppName), std::char_traits<char>::length(kAppName),
         digest, &length);
    return Hex(digest, 16);
}

std::string DeviceIdentity::ForInstallation(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / kFileName;
    bool damaged = false;
    if (auto stored = ReadStored(file, damaged)) return Derive(*stored);
    if (damaged) {
        std::filesystem::path kept = file;
        kept += ".damaged";
        std::error_code error;
        // Moving the damaged file away frees the name. If the rename fails, the link in StoreNew
        // finds the name taken, the second read meets the same damaged file, and the run ends up
        // with the one-off id.
        std::filesystem::rename(file, kept, error);
        Log::Warning("Device id: " + file.string() + " is damaged; kept as " + kept.string() +
                     ", making a new one");
    }
    if (StoreNew(file, RandomId())) {
        // Reads the file back instead of using the id just made, because another run may have
        // linked its own first.
        if (auto stored = ReadStored(file, damaged)) return Derive(*stored);
    }
    Log::Warning("Device id: cannot keep one in " + dataFolder.string() +
                 "; this run uses a one-off device id");
    return Uid();
}

const std::string& DeviceIdentity::Uid() {
    // Made on the first call and then fixed until the process ends, so repeated calls within a run
    // agree.
    static const std::string uid = Derive(RandomId());
    return uid;
}

}  // namespace Velmora

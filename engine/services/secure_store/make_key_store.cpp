/*
 * Picks the secret store for a data folder and remembers the pick in a small JSON record there.
 * MakeKeyStore reads the record first and follows it, so later runs look for tokens where earlier
 * ones put them. Without a usable record, the caller's preference and whether the Secret Service
 * answers decide, and WriteRecord stores the result for the next run.
 */
#include "engine/services/secure_store/make_key_store.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/log/log.hpp"
#include "engine/services/secure_store/file_key_store.hpp"
#include "engine/services/secure_store/secret_service_key_store.hpp"

namespace Velmora::Engine {
namespace {

constexpr const char* kFileChoice = "file";
constexpr const char* kSystemChoice = "secret-service";

// Absent means that a choice has to be made: the record is missing, is not valid JSON, or names
// something other than the two known stores. The last two also log a warning.
std::optional<std::string> ReadRecord(const std::filesystem::path& record) {
    std::error_code error;
    if (!std::filesystem::exists(record, error)) return std::nullopt;
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_object() && json.contains("key_store") && json["key_store"].is_string()) {
        std::string choice = json["key_store"].get<std::string>();
        if (choice == kFileChoice || choice == kSystemChoice) return choice;
    }
    Log::Warning("Key store: " + record.string() + " is unreadable; choosing again");
    return std::nullopt;
}

// Only into a folder that exists: choosing a store never makes a data folder.
void WriteRecord(const std::filesystem::path& folder, const std::string& choice) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return;
    const std::filesystem::path record = folder / kKeyStoreRecordFileName;
    std::filesystem::path temporary = record;
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename, so the finished file is what takes
        // the record's name.
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{"key_store", choice}}.dump() << "\n";
        // Flushing here brings out errors that buffering would hide until the stream closes; on
        // failure the old record stays as it was.
        if (!out.flush()) {
            Log::Warning("Key store: cannot record the choice in " + record.string());
            return;
        }
    }
    std::filesystem::rename(temporary, record, error);
    if (error) Log::Warning("Key store: cannot record the choice in " + record.string());
}

std::unique_ptr<KeyStore> FileStore(const std::filesystem::path& folder) {
    auto store = std::make_unique<FileKeyStore>(folder);
    Log::Info("Key store: " + store->File().string());
    return store;
}

}  // namespace

// A valid record outranks preferSystem: a folder recorded as "file" stays with the file even when
// the Secret Service is preferred and answers. Null comes back in one case, a recorded Secret
// Service that does not answer, and the reason goes to error if that is given.
std::unique_ptr<KeyStore> MakeKeyStore(bool preferSystem, const std::filesystem::path& folder,
                                       std::string* error) {
    const std::filesystem::path record = folder / kKeyStoreRecordFileName;
    const std::optional<std::string> recorded = ReadRecord(record);
    if (recorded == kFileChoice) return FileStore(folder);
    if (recorded == kSystemChoice) {
        if (SecretServiceKeyStore::ServiceAnswers()) {
            Log::Info("Key store: the desktop's Secret Service (recorded in " + record.string() +
                      ")");
            return std::make_unique<SecretServiceKeyStore>();
        }
        // There is no fallback to the file here: it would open a store without the tokens saved
        // earlier, and new ones would be split between two places.
        const std::string reason =
            "this data folder keeps its tokens in the desktop's Secret Service, which does not "
            "answer (run inside the desktop session, or use another --data-dir; " +
            record.string() + " records the choice)";
        Log::Error("Key store: " + reason);
        if (error) *error = reason;
        return nullptr;
    }
    if (preferSystem) {
        if (SecretServiceKeyStore::ServiceAnswers()) {
            Log::Info("Key store: the desktop's Secret Service");
            WriteRecord(folder, kSystemChoice);
            return std::make_unique<SecretServiceKeyStore>();
        }
        Log::Info("Key store: no Secret Service answers, using the data folder");
    }
    // Reached both when the file was asked for and when the preferred service was silent. Either
    // way the choice is recorded, so a service that answers later does not switch this folder
    // over.
    WriteRecord(folder, kFileChoice);
    return FileStore(folder);
}

}  // namespace Velmora::Engine

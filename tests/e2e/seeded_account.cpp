/*
 * Signs up an account over the server's HTTP interface and leaves its tokens in a client's data
 * folder. The steps build on each other: the guest's token goes as a header on the later requests,
 * the verification request comes before the outbox is read, and the code found there is posted
 * before the account is created. False means that a reply lacked what the next step needs, no code
 * was found, or a token was not saved.
 */
#include "tests/e2e/seeded_account.hpp"

#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/secure_store/file_key_store.hpp"
#include "tests/e2e/e2e_processes.hpp"

namespace Velmora::Testing {

bool SeedRegisteredAccount(const ServerProcess& server, const std::filesystem::path& dataDir,
                           const std::string& email, const std::string& username) {
    httplib::Client http("127.0.0.1", server.Port());
    // Without a reply the result is a null value, and an unparsable body gives a discarded one;
    // contains() is false for both, so the checks below return false instead of throwing.
    auto post = [&http](const std::string& path, nlohmann::json body,
                        const httplib::Headers& headers) {
        body["ip_address"] = "127.0.0.1";
        body["device_uid"] = "seeded-device";
        auto reply = http.Post(path, headers, body.dump(), "application/json");
        return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
    };
    const nlohmann::json guest = post("/guests", nlohmann::json::object(), {});
    if (!guest.contains("guest_token")) return false;
    const httplib::Headers asGuest{{"guest_token", guest["guest_token"].get<std::string>()}};
    const std::string base = "/accounts/guests/" + guest["id"].dump();
    const nlohmann::json asked = post(base + "/verification", {{"email", email}}, asGuest);
    std::ifstream outbox(server.Database().parent_path() / "outbox.jsonl");
    std::string line, code;
    while (std::getline(outbox, line)) {
        auto mail = nlohmann::json::parse(line, nullptr, false);
        // The loop runs on after a match, so with several mails to this address the last code in
        // the file is the one used.
        if (mail.is_object() && mail["to"] == email) code = mail["code"];
    }
    if (code.empty() || !asked.contains("verification_id")) return false;
    post(base + "/verification/" + asked["verification_id"].dump(),
         {{"verification_code", std::stoi(code)}}, asGuest);
    const nlohmann::json created = post(base,
                                        {{"username", username},
                                         {"email", email},
                                         {"password", "Secret#123"},
                                         {"referral_code", ""}},
                                        asGuest);
    if (!created.contains("tokens")) return false;
    std::filesystem::create_directories(dataDir);
    Engine::FileKeyStore store(dataDir);
    return store.Save("Access_token", "Access_token_key",
                      created["tokens"]["access_token"].get<std::string>()) &&
           store.Save("Refresh_token", "Refresh_token_key",
                      created["tokens"]["refresh_token"].get<std::string>());
}

}  // namespace Velmora::Testing

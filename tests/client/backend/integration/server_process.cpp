/*
 * Starts the server program as a child process, learns its address from its output and stops it
 * again, and adds helpers for tests that talk to it. A failed start raises no error: it leaves the
 * base URL empty, so callers check IsRunning before anything else. ForwardToServer links the
 * scripted fault server to such a process. NewAccountWithCash walks the server's HTTP routes and
 * reads the mailed code from the outbox file the constructor asked for, so it must be given the
 * same folder.
 */
#include "tests/client/backend/integration/server_process.hpp"

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "client/backend/pipeline/database_manager.hpp"

namespace Velmora::Testing {

ServerProcess::ServerProcess(const std::filesystem::path& folder,
                             const std::vector<std::string>& extraArguments) {
    std::filesystem::create_directories(folder);
    int out[2];
    // On this return pid_ is still -1 and the URL empty, so the destructor has nothing to stop.
    if (pipe(out) != 0) return;
    const std::string db = (folder / "server.db").string();
    const std::string outbox = (folder / "outbox.jsonl").string();
    // Port 0 lets the system pick a free port, which is why the address has to be read back from
    // the output.
    std::vector<std::string> arguments{VELMORA_SERVER_EXE,
                                       "--port",
                                       "0",
                                       "--db",
                                       db,
                                       "--outbox",
                                       outbox,
                                       "--house-wait",
                                       "-1",
                                       "--fast-passwords",
                                       "--guests-per-address",
                                       "1000000"};
    // Tests save a whole match the moment after joining it.
    arguments.insert(arguments.end(), {"--save-allowance", "3600"});
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    // These pointers lead into the strings of `arguments`, so they are collected after the last
    // insert; growing the vector later would leave them dangling. execv needs the closing null
    // pointer. Building the list before the fork leaves the child with nothing to allocate.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_ = fork();
    // The child sends its standard output into the pipe and becomes the server. execv returns only
    // on failure, and _exit then ends the child without running the exit handlers copied from the
    // test program.
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execv(VELMORA_SERVER_EXE, argv.data());
        _exit(127);
    }
    // The parent has to drop its own write end. Otherwise a child that dies early would not
    // produce an end of file, and the wait below would last its full 20 seconds. After a failed
    // fork the read ends at once in the same way.
    close(out[1]);
    // Read the one line it prints once it serves (the cap only guards a broken start).
    std::string line;
    pollfd watch{out[0], POLLIN, 0};
    // The line may come in pieces, so chunks are joined until a newline shows up. The 20 seconds
    // apply to each wait, not to the whole loop; a timeout, an error or an end of file stops it.
    while (line.find('\n') == std::string::npos && poll(&watch, 1, 20000) > 0) {
        char buffer[256];
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    const std::string prefix = "listening on ";
    auto at = line.find(prefix);
    if (at != std::string::npos) {
        baseUrl_ = line.substr(at + prefix.size());
        baseUrl_ = baseUrl_.substr(0, baseUrl_.find('\n'));
    }
}

ServerProcess::~ServerProcess() {
    // The guard matters: kill with -1 would signal every process this user may signal, and with 0
    // the test's own process group.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits until the child is gone and reaps it, so its files are no longer in use afterwards.
    waitpid(pid_, &status, 0);
}

ScriptedReply ForwardToServer(const std::string& backend, const ReceivedRequest& in) {
    httplib::Client client(backend);
    client.set_read_timeout(10, 0);
    httplib::Request out;
    out.method = in.method;
    out.path = in.path;
    out.body = in.body;
    for (const auto& [name, value] : in.headers) {
        // These entries describe the connection to the proxy, not the request, and the new
        // connection gets its own. The comparison is case-sensitive and expects names in lower
        // case.
        if (name == "host" || name == "content-length" || name == "connection" ||
            name.starts_with("remote_") || name.starts_with("local_")) {
            continue;
        }
        out.headers.emplace(name, value);
    }
    auto result = client.send(out);
    // Without an answer from the server the caller still gets a reply, marked as a 502.
    if (!result) return {502, R"({"message":"proxy could not reach the server"})"};
    return {result->status, result->body, 0, false, result->get_header_value("Content-Type", 0)};
}

void UseFreshDeviceUid() {
    std::random_device random;
    DatabaseManager::SetDeviceUid("device-" + std::to_string(random()) + std::to_string(random()));
}

// Signs up as a guest, has a code mailed, confirms it, registers, then starts and pays a purchase
// of product 3. Each step uses something from an earlier reply, so their order is fixed. When an
// expected field is missing, the default account with id 0 is returned.
CashAccount NewAccountWithCash(const ServerProcess& server,
                               const std::filesystem::path& serverFolder,
                               const std::string& email) {
    using Json = nlohmann::json;
    httplib::Client http(server.BaseUrl());
    // Adds the device and address fields to each body. No reply gives a null value and unreadable
    // JSON a discarded one; contains() is false for both, so the checks below need no separate
    // error path.
    auto post = [&http](const std::string& path, Json body, const httplib::Headers& headers) {
        body["device_uid"] = "cash-account";
        body["ip_address"] = "127.0.0.1";
        auto reply = http.Post(path, headers, body.dump(), "application/json");
        return reply ? Json::parse(reply->body, nullptr, false) : Json();
    };
    // Reads the whole outbox and keeps the last match, so the newest code for the address wins. An
    // empty result means that no mail was found.
    auto lastCode = [&serverFolder, &email] {
        std::ifstream in(serverFolder / "outbox.jsonl");
        std::string code;
        for (std::string line; std::getline(in, line);) {
            Json mail = Json::parse(line, nullptr, false);
            if (mail.is_object() && mail.value("to", "") == email) code = mail.value("code", "");
        }
        return code;
    };
    Json guest = post("/guests", Json::object(), {});
    if (!guest.contains("guest_token")) return {};
    const std::string base = "/accounts/guests/" + guest["id"].dump();
    const httplib::Headers asGuest{{"guest_token", guest["guest_token"].get<std::string>()}};
    Json asked = post(base + "/verification", {{"email", email}}, asGuest);
    const std::string code = lastCode();
    if (code.empty() || !asked.contains("verification_id")) return {};
    // The answer is not looked at here; the registration that follows is the step whose reply is
    // checked.
    post(base + "/verification/" + asked["verification_id"].dump(),
         {{"verification_code", std::stoi(code)}}, asGuest);
    Json created = post(base,
                        {{"username", "payee"},
                         {"email", email},
                         {"password", "Secret#123"},
                         {"referral_code", nullptr}},
                        asGuest);
    if (!created.contains("user_account")) return {};
    // From here on the new account's access token is the credential, in place of the guest token.
    CashAccount account{created["user_account"]["id"].get<int>(),
                        created["tokens"]["access_token"].get<std::string>()};
    Json started = post("/accounts/" + std::to_string(account.id) + "/products/3/payment",
                        Json::object(), {{"access_token", account.accessToken}});
    if (!started.contains("transaction_id") ||
        !http.Post("/checkout/" + started["transaction_id"].get<std::string>() + "/pay"))
        return {};
    return account;
}

}  // namespace Velmora::Testing

/*
 * Checks that an HTTPS client refuses a self-signed certificate, with a throwaway key pair made by
 * the openssl tool. A server thread presents the certificate while the test thread pumps its own
 * HttpClient until the callback fires or time runs out. The results are judged only after the
 * server is stopped and its thread joined.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/log/log.hpp"
#include "engine/net/http_client.hpp"

namespace Velmora::Engine {
namespace {

// An HTTPS server whose certificate no authority signed: the client must refuse it.
TEST(HttpClientTls, UntrustedCertificateIsAConnectionError) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto folder =
        std::filesystem::temp_directory_path() / ("velmora-tls-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    auto cert = (folder / "cert.pem").string();
    auto key = (folder / "key.pem").string();
    std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate here";

    httplib::SSLServer server(cert.c_str(), key.c_str());
    server.Get("/", [](const httplib::Request&, httplib::Response& out) {
        out.set_content("{}", "application/json");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    Log::SetStderrEnabled(false);
    HttpClient client;
    HttpResponse result;
    bool done = false;
    HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/";
    // The callback writes to locals by reference, so they have to stay in scope for as long as the
    // client can call it.
    client.Start(request, [&](HttpResponse response) {
        result = std::move(response);
        done = true;
    });
    auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < cap) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Log::SetStderrEnabled(true);
    // listen_after_bind blocks its thread until the server stops, so a join before this would
    // hang.
    server.stop();
    thread.join();
    std::filesystem::remove_all(folder);

    // Asserted after the cleanup because a failed ASSERT returns at once, and destroying a thread
    // that is still joinable terminates the process.
    ASSERT_TRUE(done);
    EXPECT_EQ(result.error, HttpError::Connection) << result.errorMessage;
    EXPECT_FALSE(result.HasReply());
}

}  // namespace
}  // namespace Velmora::Engine

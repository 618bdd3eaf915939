/*
 * Starts the server with a freshly made certificate and checks that a verifying client gets
 * through while a plain one does not. A second server, given a certificate path with no file
 * behind it, must fail when it binds.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <random>

#include "server/http/velmora_server.hpp"
#include "server/support/log.hpp"

namespace Velmora::Server {
namespace {

// A throw-away self-signed certificate for 127.0.0.1.
bool WriteSelfSignedCertificate(const std::filesystem::path& cert,
                                const std::filesystem::path& key) {
    EVP_PKEY* pkey = EVP_RSA_gen(2048);
    X509* x509 = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), 0);
    // The certificate is valid for 3600 seconds from now.
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // An issuer equal to the subject makes the certificate its own authority, which lets the
    // client use the same file as its CA. The call copies the name, so the CN has to be in place
    // first.
    X509_set_issuer_name(x509, name);
    // The signature covers the fields set above, so it comes last. X509_sign returns the size of
    // the signature, or 0 on failure.
    bool ok = X509_sign(x509, pkey, EVP_sha256()) > 0;
    FILE* cert_file = std::fopen(cert.c_str(), "w");
    FILE* key_file = std::fopen(key.c_str(), "w");
    ok = ok && cert_file && key_file && PEM_write_X509(cert_file, x509) &&
         PEM_write_PrivateKey(key_file, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    // Closing also writes out buffered text, so it must happen before the server reads the files.
    if (cert_file) std::fclose(cert_file);
    if (key_file) std::fclose(key_file);
    X509_free(x509);
    // The certificate held its own reference to the key, so this one has to be released
    // separately.
    EVP_PKEY_free(pkey);
    return ok;
}

TEST(Tls, ServesHttpsWithTheGivenCertificate) {
    Log::SetEnabled(false);
    std::random_device seed;
    auto folder =
        std::filesystem::temp_directory_path() / ("velmora-tls-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteSelfSignedCertificate(folder / "cert.pem", folder / "key.pem"));
    {
        ServerOptions options;
        // Port 0 lets the system choose; server.port() gives the real one after Start.
        options.port = 0;
        options.database = folder / "server.db";
        options.tls_cert = folder / "cert.pem";
        options.tls_key = folder / "key.pem";
        options.sweep_seconds = 0;
        VelmoraServer server(options);
        server.Start();
        EXPECT_EQ(server.BaseAddress().rfind("https://127.0.0.1:", 0), 0u);
        httplib::SSLClient client("127.0.0.1", server.port());
        client.set_ca_cert_path((folder / "cert.pem").c_str());
        client.enable_server_certificate_verification(true);
        auto health = client.Get("/health");
        ASSERT_TRUE(health);
        EXPECT_EQ(health->status, 200);
        httplib::Client plain("127.0.0.1", server.port());
        EXPECT_FALSE(plain.Get("/health"));  // no plain HTTP on a TLS port
    }
    ServerOptions broken;
    broken.port = 0;
    broken.database = folder / "other.db";
    broken.tls_cert = folder / "missing.pem";
    // The key does exist, so the failure comes from the certificate alone.
    broken.tls_key = folder / "key.pem";
    VelmoraServer server(broken);
    EXPECT_THROW(server.Bind(), std::runtime_error);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Velmora::Server

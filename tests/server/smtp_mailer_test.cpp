/*
 * Checks mail delivery by sending one message to a small SMTP peer that runs on its own thread.
 * The constructor has the peer listening before the test learns its port, Serve answers a single
 * connection and records what it hears, and the test searches that record afterwards.
 */
#include "server/domain/smtp_mailer.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace Velmora::Server {
namespace {

// A minimal SMTP peer on loopback that accepts one message and keeps its text.
class FakeSmtpServer {
  public:
    FakeSmtpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
        // reads it back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        listen(listener_, 1);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeSmtpServer() {
        // Serve uses the listener, so it must finish before the close. It ends only once a client
        // has connected and then quit or hung up.
        thread_.join();
        close(listener_);
    }
    int port() const { return port_; }
    const std::string& received() const { return received_; }

  private:
    void Say(int fd, const std::string& line) { (void)!write(fd, line.data(), line.size()); }

    void Serve() {
        int fd = accept(listener_, nullptr, nullptr);
        Say(fd, "220 fake ready\r\n");
        std::string buffer;
        bool in_data = false;
        char chunk[1024];
        while (true) {
            ssize_t n = read(fd, chunk, sizeof chunk);
            if (n <= 0) break;
            buffer.append(chunk, n);
            size_t end;
            // One read may bring half a line or several, so text is cut from the buffer at each
            // terminator. Commands end in CRLF (2 bytes), the message in CRLF, dot, CRLF (5
            // bytes): for "DATA" the end is found at 4 and 6 bytes are erased.
            while ((end = buffer.find(in_data ? "\r\n.\r\n" : "\r\n")) != std::string::npos) {
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + (in_data ? 5 : 2));
                received_ += line + "\n";
                if (in_data) {
                    in_data = false;
                    Say(fd, "250 queued\r\n");
                } else if (line.rfind("DATA", 0) == 0) {
                    in_data = true;
                    Say(fd, "354 go on\r\n");
                } else if (line.rfind("QUIT", 0) == 0) {
                    Say(fd, "221 bye\r\n");
                    close(fd);
                    return;
                } else {
                    // This also answers EHLO; a bare 250 offers no extensions such as login or
                    // encryption.
                    Say(fd, "250 ok\r\n");
                }
            }
        }
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string received_;
};

TEST(SmtpMailer, DeliversTheCodeToTheRecipient) {
    FakeSmtpServer peer;
    {
        SmtpMailer mailer(
            {"smtp://127.0.0.1:" + std::to_string(peer.port()), "noreply@velmora.test", "", ""});
        ASSERT_TRUE(mailer.Send({"ann@example.com", "Your Velmora verification code", "482913"}));
        // Serve appends to its record from another thread without a lock, so the mailer is flushed
        // and destroyed before the text is read.
        mailer.Flush();
    }
    const std::string& text = peer.received();
    EXPECT_NE(text.find("RCPT TO:<ann@example.com>"), std::string::npos) << text;
    EXPECT_NE(text.find("MAIL FROM:<noreply@velmora.test>"), std::string::npos) << text;
    EXPECT_NE(text.find("Your code is 482913"), std::string::npos) << text;
    EXPECT_NE(text.find("Subject: Your Velmora verification code"), std::string::npos) << text;
}

}  // namespace
}  // namespace Velmora::Server

#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "server/domain/mailer.hpp"

namespace Velmora::Server {

struct SmtpSettings {
    std::string url;   // "smtp://host:587" or "smtps://host:465"
    std::string from;  // sender address
    std::string user;  // from the environment, never from the repository or the database
    std::string password;
};

// Sends mail through an SMTP server (STARTTLS when the server offers it). Messages
// are queued and sent by a worker, so a slow mail server never holds a request.
class SmtpMailer : public Mailer {
  public:
    explicit SmtpMailer(SmtpSettings settings);
    ~SmtpMailer() override;

    bool Send(const MailMessage& message) override;
    // Waits until the queue is empty (tests, shutdown).
    void Flush();

  private:
    void Work();
    bool Deliver(const MailMessage& message);

    SmtpSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<MailMessage> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace Velmora::Server

/*
 * Queues mails and delivers them one at a time on a worker thread through libcurl. Callers append
 * under the mutex and wake the worker, which takes a message out, releases the lock for the slow
 * network exchange and then takes it again to report itself idle. The mutex guards the queue and
 * both flags; one condition variable announces work, the other a drained queue.
 */
#include "server/domain/smtp_mailer.hpp"

#include <curl/curl.h>

#include <cstring>

#include "server/support/log.hpp"

namespace Velmora::Server {
namespace {

struct Payload {
    std::string text;
    size_t offset = 0;
};

// libcurl calls this until it returns 0, which ends the message. With 250 bytes of text and room
// for 100 it returns 100, 100, 50 and then 0.
size_t ReadPayload(char* buffer, size_t size, size_t count, void* user) {
    auto* payload = static_cast<Payload*>(user);
    size_t room = size * count;
    size_t left = payload->text.size() - payload->offset;
    size_t n = std::min(room, left);
    std::memcpy(buffer, payload->text.data() + payload->offset, n);
    payload->offset += n;
    return n;
}

// Header values come from the server itself; line breaks are removed all the same.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

SmtpMailer::SmtpMailer(SmtpSettings settings) : settings_(std::move(settings)) {
    // Done before the worker starts, so that no other thread of this class uses curl during its
    // global setup.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_ = std::thread([this] { Work(); });
}

SmtpMailer::~SmtpMailer() {
    Flush();
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex; otherwise the worker could test its condition, miss the change and
        // sleep through the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

bool SmtpMailer::Send(const MailMessage& message) {
    {
        std::lock_guard lock(mutex_);
        // False means the message was not queued. True means only that it was accepted, not that
        // it was delivered.
        if (queue_.size() >= 10000) return false;
        queue_.push_back(message);
    }
    wake_.notify_one();
    return true;
}

void SmtpMailer::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last message leaves the queue before it is sent, and
    // `busy_` covers that time.
    drained_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void SmtpMailer::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Leaves only with an empty queue, so messages still waiting at shutdown are tried first.
        if (queue_.empty() && stopping_) return;
        MailMessage message = queue_.front();
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // A failed message is dropped after the warning; it does not go back into the queue.
        if (!Deliver(message)) Log::Warning("a verification mail could not be delivered");
        lock.lock();
        busy_ = false;
        if (queue_.empty()) drained_.notify_all();
    }
}

bool SmtpMailer::Deliver(const MailMessage& message) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    Payload payload;
    // The empty line ends the headers. The 15 minutes in the text must agree with
    // Verifications::kLifetimeSeconds.
    payload.text = "From: " + OneLine(settings_.from) + "\r\nTo: " + OneLine(message.to) +
                   "\r\nSubject: " + OneLine(message.subject) +
                   "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nYour code is " +
                   message.code + "\r\nIt is valid for 15 minutes.\r\n";
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + OneLine(message.to) + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_URL, settings_.url.c_str());
    // libcurl copies string options, so this temporary may go at once. The recipient list and the
    // payload are used through pointers and must last until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + OneLine(settings_.from) + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &payload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!settings_.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, settings_.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

}  // namespace Velmora::Server

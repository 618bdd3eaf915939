/*
 * Runs HTTP transfers side by side on one curl multi handle, without threads of its own. Start
 * checks the URL, sets up a curl handle and files the transfer in a table under a new id. Pump
 * moves the transfers along, and a transfer that ends leaves the table and loses its handle before
 * its completion runs. Send wraps this in a coroutine, so an awaited reply needs someone to keep
 * calling Pump. Nothing locks the table, so calls on one client must not overlap across threads.
 */
#include "engine/net/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/net/url_policy.hpp"
#include "engine/tasks/task_completion_source.hpp"

namespace Velmora::Engine {
namespace {

// Every client calls this before creating its multi handle, but curl's global setup runs once per
// process.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl calls this for each piece of the body, which is not null-terminated. Returning a count
// other than the bytes given would make curl fail the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

HttpError Classify(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_WEIRD_SERVER_REPLY:
            return HttpError::Connection;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpError::Cancelled;
        default:
            return HttpError::Other;
    }
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, so each char passes through unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        char errorText[CURL_ERROR_SIZE] = {};
        Completion done;
    };

    CURLM* multi = nullptr;
    TransferId nextId = 1;
    // Held by pointer so that a Transfer never moves: curl keeps the addresses of its body and
    // errorText while it runs.
    std::map<TransferId, std::unique_ptr<Transfer>> transfers;

    // Handles must leave the multi handle before that is cleaned up. Completions still waiting are
    // dropped without being called.
    ~Impl() {
        for (auto& [id, transfer] : transfers) Release(*transfer);
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
    }

    void Release(Transfer& transfer) {
        if (transfer.easy) {
            curl_multi_remove_handle(multi, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        // curl uses the header list without copying it, so it is freed after the handle that
        // refers to it.
        if (transfer.headers) {
            curl_slist_free_all(transfer.headers);
            transfer.headers = nullptr;
        }
    }

    // Takes a transfer out of the table, releases its handle and hands back its completion.
    Completion Finish(TransferId id) {
        auto found = transfers.find(id);
        // An unknown or already finished id gives an empty completion, which makes a late or
        // repeated Cancel or Abandon do nothing.
        if (found == transfers.end()) return {};
        auto transfer = std::move(found->second);
        transfers.erase(found);
        Release(*transfer);
        return std::move(transfer->done);
    }

    bool Configure(Transfer& transfer, const HttpRequest& request, TransferId id) {
        CURL* easy = transfer.easy;
        std::string method = Upper(request.method);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        // Pump reads this id back from a finished handle to find its table entry.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(id));
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect comes back as an ordinary 3xx response, so the URL checked in Start is the
        // one requested.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        // curl takes 0 as "no limit" for the whole transfer, so zero and negative timeouts become
        // 1 ms; 2.5 seconds becomes 2500.
        long timeoutMs = static_cast<long>(std::max(0.001, request.timeoutSeconds) * 1000.0);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer.body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);

        if (request.connectOnly) curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
        if (method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else if (method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        if (request.body) {
            // The size must be set before the copy, since curl then copies that many bytes,
            // including any zero bytes. A copy is needed because the request is gone once Start
            // returns.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body->size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body->c_str());
        } else if (method != "GET") {
            // Without an explicit empty body, curl would try to read a POST's data from its read
            // callback, which is standard input by default.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, "");
        }
        // The 100-continue round trip only adds latency to small JSON bodies.
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        for (const auto& [name, value] : request.headers) {
            // "Name;" is curl's way to send a header with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            transfer.headers = curl_slist_append(transfer.headers, line.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
        return true;
    }

    HttpResponse ResultOf(Transfer& transfer, CURLcode code) {
        HttpResponse response;
        // CURLE_OK means that the exchange completed, not that the server agreed: a 404 arrives
        // here with its status and body, and error keeps its default.
        if (code == CURLE_OK) {
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.body = std::move(transfer.body);
            return response;
        }
        response.error = Classify(code);
        response.errorMessage =
            transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
        return response;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Main() {
    static HttpClient client;
    return client;
}

namespace {

// Drops the transfer when the waiting frame goes away first.
struct AbandonOnExit {
    HttpClient& client;
    HttpClient::TransferId id;
    ~AbandonOnExit() {
        // After a normal end the id has already left the table and this does nothing. It matters
        // when the coroutine is destroyed while still waiting.
        if (id != 0) client.Abandon(id);
    }
};

}  // namespace

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
    TaskCompletionSource<HttpResponse> reply;
    AbandonOnExit guard{*this, 0};
    // A refusal runs the completion inside Start and returns 0, which leaves the guard with
    // nothing to drop.
    guard.id = Start(std::move(request), [reply](HttpResponse response) mutable {
        reply.SetValue(std::move(response));
    });
    co_return co_await reply;
}

Task<HttpResponse> HttpClient::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    co_return co_await Send(std::move(request));
}

// Returns the new id, or 0 after a refusal, when done has already run with the error. Ids count up
// from 1, so 0 never names a transfer.
HttpClient::TransferId HttpClient::Start(HttpRequest request, Completion done) {
    auto refuse = [&](HttpError error, std::string message) {
        Log::Error("<b>HTTP refused</b> " + message);
        HttpResponse response;
        response.error = error;
        response.errorMessage = std::move(message);
        if (done) done(std::move(response));
        return TransferId{0};
    };
    if (auto why = UrlPolicy::Refusal(request.url)) return refuse(HttpError::Other, *why);

    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) return refuse(HttpError::Other, "could not create an HTTP handle");
    TransferId id = impl_->nextId++;
    impl_->Configure(*transfer, request, id);
    transfer->done = std::move(done);
    if (curl_multi_add_handle(impl_->multi, transfer->easy) != CURLM_OK) {
        // refuse reports through done, so the completion has to be moved back out of the transfer
        // first.
        done = std::move(transfer->done);
        impl_->Release(*transfer);
        return refuse(HttpError::Other, "could not queue the HTTP request");
    }
    impl_->transfers.emplace(id, std::move(transfer));
    return id;
}

void HttpClient::Cancel(TransferId id) {
    if (auto done = impl_->Finish(id)) {
        HttpResponse response;
        response.error = HttpError::Cancelled;
        response.errorMessage = "request cancelled";
        done(std::move(response));
    }
}

// Unlike Cancel, this discards the completion without calling it.
void HttpClient::Abandon(TransferId id) {
    impl_->Finish(id);
}

void HttpClient::CancelAll() {
    // The ids are copied because Cancel erases table entries and completions may add new ones;
    // transfers started that way are not cancelled.
    std::vector<TransferId> ids;
    for (const auto& [id, transfer] : impl_->transfers) ids.push_back(id);
    for (auto id : ids) Cancel(id);
}

void HttpClient::Pump() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);

    // Collect first: completions may start or cancel transfers.
    std::vector<std::pair<TransferId, HttpResponse>> ended;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto id = static_cast<TransferId>(reinterpret_cast<std::uintptr_t>(privateData));
        auto found = impl_->transfers.find(id);
        if (found == impl_->transfers.end()) continue;
        // The result has to be taken now, while the handle exists, because Finish below frees it.
        ended.emplace_back(id, impl_->ResultOf(*found->second, message->data.result));
    }
    for (auto& [id, response] : ended) {
        // If an earlier completion in this loop cancelled this transfer, Finish returns nothing
        // and the collected response is dropped, so no completion runs twice.
        if (auto done = impl_->Finish(id)) done(std::move(response));
    }
}

std::size_t HttpClient::InFlight() const {
    return impl_->transfers.size();
}

void HttpClient::WaitForActivity(std::chrono::milliseconds most) {
    if (impl_->transfers.empty() || most.count() <= 0) return;
    int ready = 0;
    // Sleeps until a socket is ready or the time is up. It moves no data and runs no completions;
    // the next Pump does that.
    curl_multi_wait(impl_->multi, nullptr, 0, static_cast<int>(most.count()), &ready);
}

}  // namespace Velmora::Engine

#pragma once

#include <optional>
#include <string>

#include "client/backend/pipeline/database_manager.hpp"
#include "client/backend/records/record_json.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// Logs a reply that could not be read as the expected record (status and path only).
void LogUnreadableReply(const std::string& path, long status, const std::string& error);

// The base of the backend services: one typed request that turns the raw reply
// into a record. T is Ref<R> for one record or Array<R> for an array; an absent T
// means "no reply" to the caller.
class DAOBase {
  public:
    template <class T>
    static Engine::Task<T> SendRequest(std::string httpMethod, std::string path,
                                       std::optional<std::string> requestBody, bool ignoreFailState,
                                       RequestKind kind = RequestKind::Normal) {
        Response r = co_await DatabaseManager::SendRequest(httpMethod, path, std::move(requestBody),
                                                           ignoreFailState, kind);
        co_return ParseReply<T>(r, path, ignoreFailState);
    }

    // The record a raw reply holds, as SendRequest reads it.
    template <class T>
    static T ParseReply(const Response& r, const std::string& path, bool ignoreFailState) {
        // "{}" means nothing to return, unless failure bodies are wanted as they are.
        if (((r.success && r.responseData != "{}") || ignoreFailState) && r.responseData) {
            auto read = ReadJson<T>(*r.responseData);
            if (read.Ok()) return std::move(read.value);
            // Every caller already copes with "no reply"; an unreadable one is the same.
            LogUnreadableReply(path, r.status, read.error);
        }
        return T{};
    }

    // The same with a record as the body. Pass a named record: a temporary bound to
    // `body` inside a co_await expression does not survive the suspension safely.
    template <class T, class Body>
    static Engine::Task<T> SendRequestWith(std::string httpMethod, std::string path,
                                           const Body& body, bool ignoreFailState,
                                           RequestKind kind = RequestKind::Normal) {
        std::optional<std::string> text = WriteJson(body);
        co_return co_await SendRequest<T>(std::move(httpMethod), std::move(path), std::move(text),
                                          ignoreFailState, kind);
    }
};

}  // namespace Velmora

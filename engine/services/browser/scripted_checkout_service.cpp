/*
 * Plays one checkout step over HTTP. Open fetches the page, FormAction scans its HTML for a
 * same-origin POST form whose action ends in the step's suffix, and Open posts to the resolved
 * address. An empty string from Open means success, so each failure path returns a readable reason
 * instead.
 */
#include "engine/services/browser/scripted_checkout_service.hpp"

#include <algorithm>
#include <cctype>

#include "engine/net/http_client.hpp"
#include "engine/net/url_policy.hpp"

namespace Velmora::Engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The quoted value of `name=` inside one tag, or empty.
std::string Attribute(std::string_view tag, std::string_view name) {
    std::string lower = Lower(tag);
    // The name is found in a lowered copy but the value is cut from the original, so its case
    // survives; lowering byte by byte keeps the offsets equal. In `<form method="POST"` the name
    // starts at 6, the quotes stand at 13 and 18, and the value is POST.
    std::size_t at = lower.find(std::string(name) + "=");
    if (at == std::string::npos) return {};
    std::size_t open = at + name.size() + 1;
    if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) return {};
    std::size_t close = tag.find(tag[open], open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(tag.substr(open + 1, close - open - 1));
}

std::string Resolve(std::string_view action, std::string_view pageUrl) {
    if (Lower(action).starts_with("http://") || Lower(action).starts_with("https://")) {
        return std::string(action);
    }
    std::string origin = UrlPolicy::Origin(pageUrl);
    if (origin.empty()) return {};
    if (action.starts_with("/")) return origin + std::string(action);
    // The empty-origin return must stay ahead of this dereference. The query is cut before the
    // last slash is sought, since a query may hold slashes: with path "/shop/cart?x=1" and action
    // "order/pay" the result ends in "/shop/order/pay".
    std::string path = UrlPolicy::Parse(pageUrl)->path;
    path = path.substr(0, path.find_first_of("?#"));
    path = path.substr(0, path.rfind('/') + 1);
    if (path.empty()) path = "/";
    return origin + path + std::string(action);
}

// Close would also get "/cancel" here, so Open returns for Close before it asks for a suffix.
std::string_view Suffix(ScriptedCheckoutService::Step step) {
    return step == ScriptedCheckoutService::Step::Pay ? "/pay" : "/cancel";
}

}  // namespace

std::optional<ScriptedCheckoutService::Step> ScriptedCheckoutService::ParseStep(
    std::string_view text) {
    if (text == "pay") return Step::Pay;
    if (text == "cancel") return Step::Cancel;
    if (text == "close") return Step::Close;
    return std::nullopt;
}

std::string ScriptedCheckoutService::FormAction(std::string_view html, std::string_view pageUrl,
                                                std::string_view suffix) {
    std::string lower = Lower(html);
    for (std::size_t at = lower.find("<form"); at != std::string::npos;
         at = lower.find("<form", at + 1)) {
        std::size_t end = html.find('>', at);
        if (end == std::string_view::npos) break;
        std::string_view tag = html.substr(at, end - at);
        // A form without a quoted method gives an empty string here and is passed over like a GET
        // form.
        if (Lower(Attribute(tag, "method")) != "post") continue;
        std::string action = Attribute(tag, "action");
        if (!action.ends_with(suffix)) continue;
        std::string target = Resolve(action, pageUrl);
        // A matching form on another origin does not end the search; a later one may still
        // qualify.
        if (!target.empty() && UrlPolicy::Origin(target) == UrlPolicy::Origin(pageUrl)) {
            return target;
        }
    }
    return {};
}

// The address is taken by value because it is used again after the coroutine has been suspended.
Task<std::string> ScriptedCheckoutService::Open(std::string url) {
    if (step_ == Step::Close) co_return std::string();
    HttpResponse page = co_await HttpClient::Main().Get(url);
    if (!page.HasReply()) co_return "no reply from " + url + ": " + page.errorMessage;
    if (page.status != 200) co_return "the page answered " + std::to_string(page.status);
    std::string target = FormAction(page.body, url, Suffix(step_));
    if (target.empty())
        co_return "no form ending in " + std::string(Suffix(step_)) + " on the page";
    HttpRequest submit;
    submit.method = "POST";
    submit.url = target;
    submit.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    submit.body = std::string();
    HttpResponse done = co_await HttpClient::Main().Send(std::move(submit));
    if (!done.HasReply()) co_return "no reply from " + target + ": " + done.errorMessage;
    if (done.status != 200) co_return "the form answered " + std::to_string(done.status);
    co_return std::string();
}

}  // namespace Velmora::Engine

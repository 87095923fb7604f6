/*
 * Builds a JSON request, starts it as an HTTP transfer and turns its end into either an error text
 * or a body text. Send starts the transfer at once, then a coroutine on the main thread queue
 * polls it until it is done and calls the handler there. Mapping the body to a type is left to the
 * handler.
 */
#include "helpernet/JsonClient.h"

#include "engine/Routine.h"
#include "helpernet/MainThreadQueue.h"
#include "platform/http/HttpClient.h"
#include "platform/http/Transfer.h"

#include <memory>

namespace ZarvoHelper::Net {

namespace {

using platform::http::Transfer;
using platform::http::TransferOutcome;

engine::Routine AwaitTransfer(std::shared_ptr<Transfer> transfer, std::function<void(const Transfer&)> done)
{
    // The frame keeps the transfer; the wait only looks at it (a capturing temporary inside the
    // yield expression is not safe with every compiler).
    const Transfer* watched = transfer.get();
    std::function<bool()> finished = [watched] { return watched->IsDone(); };
    co_yield engine::WaitUntil{std::move(finished)};
    done(*transfer);
}

} // namespace

std::string JsonClient::RequestUrl(std::string_view url) const
{
    if (_urlPrefix.empty())
        return std::string(url);
    if (!url.empty() && url.front() == '/')
        return std::string(url);
    if (url.empty())
        return _urlPrefix;
    // Prefixes "api" and "api/" both turn "users" into "api/users".
    if (_urlPrefix.back() == '/')
        return _urlPrefix + std::string(url);
    return _urlPrefix + "/" + std::string(url);
}

std::vector<std::pair<std::string, std::string>> JsonClient::RequestHeaders(HttpMethod method) const
{
    // Content-Type goes on every request, even a GET or one without a body.
    std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", _contentType}};
    if (!AuthorizationToken.empty())
        headers.emplace_back("Authorization", AuthorizationToken);
    // The request goes out with its real method; the override names that same method for
    // servers that read it, so no server is led to a different operation.
    if (method == HttpMethod::PUT || method == HttpMethod::PATCH || method == HttpMethod::DELETE)
        headers.emplace_back("X-HTTP-Method-Override", MethodName(method));
    return headers;
}

const char* JsonClient::MethodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::GET:
        return "GET";
    case HttpMethod::POST:
        return "POST";
    case HttpMethod::PUT:
        return "PUT";
    case HttpMethod::PATCH:
        return "PATCH";
    case HttpMethod::DELETE:
        return "DELETE";
    }
    // Reached only by a value outside the enumerators; callers build strings from the result, so
    // it must not be null.
    return "GET";
}

void JsonClient::Send(HttpMethod method, std::string_view url, std::optional<std::string> body,
                      std::function<void(const Outcome&)> done) const
{
    // Checked before anything is started, so without a queue the call throws and no request goes
    // out.
    MainThreadQueue* queue = MainThreadQueue::HasInstance() ? MainThreadQueue::Instance() : nullptr;
    if (!queue)
        throw std::logic_error("A JSON request needs a MainThreadQueue on the scene");

    platform::http::TransferSpec spec;
    spec.method = MethodName(method);
    spec.url = RequestUrl(url);
    for (auto& [name, value] : RequestHeaders(method))
        spec.headers.Set(name, value);
    // A body passed with GET is dropped.
    if (method != HttpMethod::GET && body)
        spec.body = platform::http::Bytes(body->begin(), body->end());

    auto transfer = std::make_shared<Transfer>(std::move(spec));
    platform::http::HttpClient::Current().Start(transfer);
    queue->StartCoroutine(AwaitTransfer(transfer, [done = std::move(done)](const Transfer& t) {
        Outcome outcome;
        // A completed exchange is still an error from status 400 up: 404 without a status line
        // gives "HTTP/1.1 404", while 399 passes its body on. Both error branches have a fallback
        // text, so an error never arrives with an empty message.
        if (t.outcome() == TransferOutcome::Completed && t.status() >= 400)
            outcome.error =
                t.statusLine().empty() ? "HTTP/1.1 " + std::to_string(t.status()) : t.statusLine();
        else if (t.outcome() != TransferOutcome::Completed)
            outcome.error = t.errorText().empty() ? std::string("The request failed") : t.errorText();
        else
            outcome.body.assign(t.body().begin(), t.body().end());
        done(outcome);
    }));
}

std::string JsonClient::InvalidBodyMessage(const std::string& body)
{
    if (body.size() <= kQuotedBodyLimit)
        return "invalid body: " + body;
    // Cut on a character boundary, never inside a UTF-8 sequence.
    size_t cut = kQuotedBodyLimit;
    // UTF-8 continuation bytes have the top bits 10. If a three-byte character starts at byte 255,
    // byte 256 is a continuation, so cut steps back to 255 and the whole character is left out.
    // Indexing at 256 is in range because the body is longer than the limit here.
    while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80)
        --cut;
    return "invalid body: " + body.substr(0, cut) + "... (" + std::to_string(body.size()) + " bytes)";
}

} // namespace ZarvoHelper::Net

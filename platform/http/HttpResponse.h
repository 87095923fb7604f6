#pragma once

#include "platform/http/Transfer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::http {

// The answer of an HttpRequest, readable while it streams and after it ends.
class HttpResponse {
public:
    explicit HttpResponse(std::shared_ptr<Transfer> transfer) : _transfer(std::move(transfer)) {}

    int statusCode() const { return static_cast<int>(_transfer->status()); }
    const std::string& statusMessage() const { return _transfer->reason(); }
    bool isSuccess() const { return statusCode() >= 200 && statusCode() < 300; }
    // Case-insensitive, the first line of that name.
    std::optional<std::string> GetFirstHeaderValue(std::string_view name) const
    {
        return _transfer->responseHeaders().Get(name);
    }
    const HttpHeaders& headers() const { return _transfer->responseHeaders(); }

    // The body when it was not streamed (a failure status is never streamed, so it reads here).
    const Bytes& data() const { return _transfer->body(); }
    std::string bodyText() const { return std::string(data().begin(), data().end()); }

    // Fragments received since the last call, in order.
    std::vector<Bytes> TakeFragments() { return _transfer->TakeFragments(); }
    // Hands written fragments back, so that the next ones reuse their memory.
    void RecycleFragments(std::vector<Bytes>&& used) { _transfer->RecycleFragments(std::move(used)); }
    bool isStreamed() const { return _transfer->streaming(); }
    bool isStreamingFinished() const { return _transfer->outcome() == TransferOutcome::Completed; }

private:
    std::shared_ptr<Transfer> _transfer;
};

} // namespace platform::http

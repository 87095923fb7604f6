#pragma once

#include "platform/http/HttpResponse.h"
#include "platform/http/Transfer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::http {

enum class HttpMethod { Get, Put, Patch, Post };

// Numbered as the download code reads them.
enum class HttpRequestState {
    Initial = 0,
    Queued = 1,
    Processing = 2, // new fragments are available; repeats while streaming
    Finished = 3,   // an answer arrived whole, whatever its status
    Error = 4,
    Aborted = 5,
    ConnectionTimedOut = 6,
    TimedOut = 7,
};

// The lower-level client: request states, byte-range start, streaming in fragments, progress and
// time-outs. Callbacks run on the main loop. Nothing is ever cached by this client, so a request
// always goes to the server.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    // Called each time the state changes, and again for every batch of new fragments.
    using Callback = std::function<void(HttpRequest&, HttpResponse*)>;
    // (request, bytes received by this request, announced length or -1).
    using ProgressCallback = std::function<void(HttpRequest&, int64_t, int64_t)>;

    static std::shared_ptr<HttpRequest> Create(std::string url, HttpMethod method = HttpMethod::Get,
                                               Callback callback = nullptr);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    const std::string& url() const { return _spec.url; }
    HttpMethod method() const { return _method; }

    // Replaces a header of the same name (std::invalid_argument for text that is not a header).
    void SetHeader(std::string name, std::string value);
    void AddHeader(std::string name, std::string value) { SetHeader(std::move(name), std::move(value)); }
    void SetRawData(Bytes body);
    // Form fields, sent url-encoded (for PATCH and POST).
    void AddField(const std::string& name, const std::string& value);
    // Asks for the answer from this byte on: "Range: bytes=N-".
    void SetRangeStart(int64_t start);
    // Delivers a successful body in pieces of this size through HttpResponse::TakeFragments.
    void SetStreamFragmentSize(size_t bytes) { _spec.fragmentSize = bytes; }
    void SetConnectTimeout(double seconds) { _spec.connectTimeoutMs = static_cast<long>(seconds * 1000); }
    // The whole exchange; 0 for none (the client's stall time-out still applies).
    void SetTimeout(double seconds) { _spec.totalTimeoutMs = static_cast<long>(seconds * 1000); }
    // Redirects are followed by default; off, a 3xx answer ends the request with its Location.
    void SetFollowRedirects(bool follow) { _spec.followRedirects = follow; }
    void SetCallback(Callback callback) { _callback = std::move(callback); }
    void SetProgressCallback(ProgressCallback callback) { _onProgress = std::move(callback); }
    // With a fragment size: an owner that stores the fragments as they come (to a file) takes
    // them here too, between frames on the main thread, so the network is read on while it
    // writes. It must only take and store them (TakeFragments, RecycleFragments), or return false
    // while it cannot yet: the progress and the callback follow in the frame as always.
    void SetFragmentStore(std::function<bool(HttpResponse&)> store) { _fragmentStore = std::move(store); }

    // Starts the exchange; the request keeps itself alive until it ends.
    void Send();
    // Ends the exchange: the state becomes Aborted and the callback runs once with it, now.
    void Abort();
    // Lets the request go: an exchange in flight is aborted without calling back.
    void Release();

    HttpRequestState state() const { return _state; }
    bool IsDone() const { return _state >= HttpRequestState::Finished; }
    HttpResponse* response() { return _response ? &*_response : nullptr; }
    // The failure text of an Error end.
    const std::string& exceptionMessage() const { return _exceptionMessage; }
    // An Error end at a redirect to plain http that the request's first address rules out.
    bool redirectRefused() const { return _transfer && _transfer->outcome() == TransferOutcome::Refused; }

private:
    HttpRequest(std::string url, HttpMethod method, Callback callback);
    void Progressed();
    void Ended();
    void Notify();

    TransferSpec _spec;
    HttpMethod _method;
    Callback _callback;
    ProgressCallback _onProgress;
    std::function<bool(HttpResponse&)> _fragmentStore;
    bool _storedBetweenFrames{false}; // the store took fragments since the last frame's progress
    std::string _form;
    std::shared_ptr<Transfer> _transfer;
    std::shared_ptr<HttpRequest> _self; // kept while in flight
    std::optional<HttpResponse> _response;
    HttpRequestState _state{HttpRequestState::Initial};
    std::string _exceptionMessage;
};

} // namespace platform::http

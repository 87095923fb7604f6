#pragma once

#include "platform/http/HttpHeaders.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::http {

using Bytes = std::vector<uint8_t>;

class HttpClient;

// What to send. Both request faces describe their exchange with this.
struct TransferSpec {
    std::string method{"GET"};
    std::string url;
    HttpHeaders headers;
    std::optional<Bytes> body;  // none: the request carries no content
    long connectTimeoutMs{0};   // 0: the client's stall time-out bounds the connect
    long totalTimeoutMs{0};     // 0: no limit on the whole exchange
    size_t fragmentSize{0};     // 0: a successful body is kept whole instead of in fragments
    bool followRedirects{true}; // false: a redirect answer is delivered as it is, Location and all
    size_t maxBodyBytes{0};     // a body kept whole that grows past this ends the exchange; 0: no limit
};

// How an exchange ended, as the transport saw it.
enum class TransferOutcome {
    Pending,
    Completed,       // an HTTP answer arrived whole (any status)
    ConnectFailed,   // no connection: refused, unreachable, name not found, TLS refused
    ConnectTimedOut, // the connection was not made in time
    TimedOut,        // connected, but the exchange did not end in time or stalled
    ReceiveFailed,   // the connection broke while the answer arrived
    DecodeFailed,    // the answer arrived but its content could not be decoded
    Refused,         // a redirect led to an address this request may not go to (AddressRule.h)
    Aborted,         // cancelled by its owner
};

// One exchange on the shared client. Created by a request face, run by the client; every callback
// runs on the main loop from the client's per-frame pump, never from inside the transport.
class Transfer {
public:
    explicit Transfer(TransferSpec spec) : _spec(std::move(spec)) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();

    const TransferSpec& spec() const { return _spec; }
    TransferOutcome outcome() const { return _outcome; }
    bool IsDone() const { return _outcome != TransferOutcome::Pending; }

    // The answer, filled as it arrives. Status 0 until a status line is read.
    long status() const { return _status; }
    const std::string& statusLine() const { return _statusLine; }
    const std::string& reason() const { return _reason; }
    const HttpHeaders& responseHeaders() const { return _responseHeaders; }
    const Bytes& body() const { return _body; }
    // The body handed over, none left here.
    Bytes TakeBody() { return std::exchange(_body, {}); }
    // The transport's description of a failure; empty on a completed exchange.
    const std::string& errorText() const { return _errorText; }

    // Bytes of the body received so far for the current answer, and its announced length (-1 unknown).
    int64_t received() const { return _received; }
    int64_t expectedLength() const;

    // With a fragment size and a 2xx answer, the body arrives here in pieces instead of in body().
    std::vector<Bytes> TakeFragments();
    // Fragments their owner is done with: their memory is filled again instead of new memory,
    // whose first touch of every page costs the kernel a fault.
    void RecycleFragments(std::vector<Bytes>&& used);
    bool HasFragments() const { return !_fragments.empty(); }
    bool streaming() const;

    // Ends the exchange at once with the Aborted outcome; onDone is not called.
    void Cancel();

    std::function<void()> onProgress; // new bytes arrived since the last pump
    std::function<void()> onDone;     // once, when the outcome is set
    // The client went away (its engine ended) with the exchange unfinished; nothing else follows.
    std::function<void()> onAbandoned;
    // A streaming owner that stores its fragments as they come (a file) may take them here too,
    // between frames, so that the socket is read again while it writes. It runs on the main
    // thread outside the frame: it takes and stores fragments, and calls nothing of the app. It
    // returns false when it cannot take them yet (its frame has to look at the answer first).
    std::function<bool()> onFragmentsBetweenFrames;

    // Fragments waiting to be taken beyond this make the transport wait for their owner, so a
    // download that outruns its owner's frames holds a bounded amount of memory.
    static constexpr size_t kMaxWaitingFragmentBytes = 16 * 1048576;

private:
    friend class HttpClient;

    bool _storeDeclined{false}; // the owner's store could not take the first fragments
    // A download whose owner stores its fragments as they come also waits while a whole fragment
    // is ready, in the frame's pump as between frames: the owner writes it and its memory is
    // filled again, so the file takes the bytes as they arrive and the download touches a few
    // fragments of fresh memory, not one per MiB (every first touch of a page costs the kernel a
    // fault, and its free another). The frame's pump would otherwise read on while the socket
    // holds more, up to the whole bound at loopback speed.
    bool MustWait() const
    {
        return _waitingBytes >= kMaxWaitingFragmentBytes || (onFragmentsBetweenFrames && !_fragments.empty());
    }
    void ResetAnswer();
    void HeaderLine(std::string_view line);
    // False once a body kept whole passes the request's size limit: the exchange must end.
    bool BodyData(const char* data, size_t size);
    void FlushFragment(bool final);

    TransferSpec _spec;
    TransferOutcome _outcome{TransferOutcome::Pending};
    HttpClient* _client{nullptr}; // while running
    void* _easy{nullptr};         // the transport's handle while running
    void* _headerList{nullptr};   // its header list
    char _errorBuffer[256]{};

    long _status{0};
    std::string _statusLine;
    std::string _reason;
    HttpHeaders _responseHeaders;
    Bytes _body;
    std::string _errorText;
    bool _bodyTooLarge{false};
    int64_t _received{0};
    bool _progressed{false};
    bool _hopRefused{false};
    bool _paused{false};
    size_t _waitingBytes{0};      // bytes in _fragments
    Bytes _pending;               // the fragment being filled
    std::deque<Bytes> _fragments; // full fragments waiting to be taken
    std::vector<Bytes> _spare;    // emptied fragments to fill again
};

} // namespace platform::http

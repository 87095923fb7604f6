/*
 * Builds up one HTTP answer as it arrives. HeaderLine takes the header lines and starts afresh at
 * each status line; BodyData then either collects the body whole or, when streaming() holds, cuts
 * it into fragments of fixed size. FlushFragment moves a filled fragment to the queue that
 * TakeFragments empties, and RecycleFragments brings used memory back for the next ones.
 * _waitingBytes follows the queue, so that MustWait can tell when the owner lags behind.
 */
#include "platform/http/Transfer.h"

#include "platform/http/HttpClient.h"

#include <algorithm>
#include <charconv>

namespace platform::http {

Transfer::~Transfer() = default;

void Transfer::Cancel()
{
    // The callbacks go first, so that the client cannot reach the owner through them while it
    // cancels; onAbandoned stays set.
    onDone = nullptr;
    onProgress = nullptr;
    onFragmentsBetweenFrames = nullptr;
    if (_client)
        _client->Cancel(*this);
    else if (!IsDone())
        _outcome = TransferOutcome::Aborted;
}

int64_t Transfer::expectedLength() const
{
    auto value = _responseHeaders.Get("Content-Length");
    if (!value)
        return -1;
    // from_chars leaves n alone when there are no digits and reports a number too large for
    // int64_t, so both give -1; "120 bytes" would give 120.
    int64_t n = -1;
    auto [ptr, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
    return ec == std::errc() ? n : -1;
}

bool Transfer::streaming() const
{
    // Needs the status line, so an error answer such as 404 is kept whole in _body even when
    // fragments were asked for.
    return _spec.fragmentSize > 0 && _status >= 200 && _status < 300;
}

std::vector<Bytes> Transfer::TakeFragments()
{
    std::vector<Bytes> out(std::make_move_iterator(_fragments.begin()),
                           std::make_move_iterator(_fragments.end()));
    _fragments.clear();
    _waitingBytes = 0;
    return out;
}

void Transfer::RecycleFragments(std::vector<Bytes>&& used)
{
    // No more spares than the fragments that may wait at once: memory stays what it was.
    const size_t most = kMaxWaitingFragmentBytes / std::max<size_t>(1, _spec.fragmentSize) + 1;
    for (auto& fragment : used) {
        if (_spare.size() >= most || fragment.capacity() < _spec.fragmentSize)
            break;
        fragment.clear();
        _spare.push_back(std::move(fragment));
    }
    used.clear();
}

void Transfer::ResetAnswer()
{
    _status = 0;
    _statusLine.clear();
    _reason.clear();
    _responseHeaders.clear();
    _body.clear();
    _received = 0;
    _pending.clear();
    _fragments.clear();
    _waitingBytes = 0;
}

void Transfer::HeaderLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new answer: an interim one, or the next hop of a redirect.
        ResetAnswer();
        _statusLine = std::string(line);
        auto sp = line.find(' ');
        if (sp != std::string_view::npos) {
            auto rest = line.substr(sp + 1);
            long code = 0;
            std::from_chars(rest.data(), rest.data() + rest.size(), code);
            _status = code;
            auto sp2 = rest.find(' ');
            if (sp2 != std::string_view::npos)
                _reason = std::string(rest.substr(sp2 + 1));
        }
        return;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return;
    auto value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    _responseHeaders.Add(std::string(line.substr(0, colon)), std::string(value));
}

bool Transfer::BodyData(const char* data, size_t size)
{
    _received += static_cast<int64_t>(size);
    _progressed = true;
    if (!streaming()) {
        // Subtracting from the limit avoids an overflowing sum, and min keeps the difference from
        // wrapping: with a limit of 100 and 80 bytes held, 20 more fit and 21 end the exchange.
        if (_spec.maxBodyBytes > 0 &&
            size > _spec.maxBodyBytes - std::min(_body.size(), _spec.maxBodyBytes)) {
            _bodyTooLarge = true;
            return false;
        }
        _body.insert(_body.end(), data, data + size);
        return true;
    }
    const size_t fragment = _spec.fragmentSize;
    // Filled in place: a fragment that grows by doubling would copy its bytes again and again.
    if (_pending.capacity() < fragment)
        _pending.reserve(fragment);
    while (size > 0) {
        // With fragments of 100 and 70 pending, 50 bytes fill one with 30 and start the next with
        // 20.
        size_t take = std::min(size, fragment - _pending.size());
        _pending.insert(_pending.end(), data, data + take);
        data += take;
        size -= take;
        if (_pending.size() == fragment)
            FlushFragment(false);
    }
    return true;
}

void Transfer::FlushFragment(bool final)
{
    if (_pending.empty() || (!final && _pending.size() < _spec.fragmentSize))
        return;
    _waitingBytes += _pending.size();
    _fragments.push_back(std::move(_pending));
    // _pending starts empty again, with a spare's capacity when there is one; otherwise BodyData
    // reserves it.
    _pending = {};
    if (!_spare.empty()) {
        _pending = std::move(_spare.back());
        _spare.pop_back();
    }
}

} // namespace platform::http

/*
 * Runs all HTTP exchanges of an engine on one libcurl multi handle. `Start` turns a transfer's
 * spec into an easy handle and enters the transfer in `_active`, which keeps it alive while it is
 * in flight. `Service` moves bytes while the loop idles and leaves ended exchanges to the frame;
 * `Pump` collects those and passes them to `Finish`, which settles the outcome, frees the handles
 * and calls onDone. Nothing here takes a lock, so a client's calls belong on one thread. Callbacks
 * may start or cancel transfers, so the code walks copies of `_active` when it calls them.
 */
#include "platform/http/HttpClient.h"

#include "engine/Engine.h"
#include "platform/http/AddressRule.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <utility>
#include <vector>

namespace platform::http {

namespace {

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One client per engine; the engine's frame hook owns it, so it ends with the engine.
struct RegistryEntry {
    // Serves only as a key to compare with the running engine; it is not dereferenced.
    engine::Engine* engine;
    std::weak_ptr<HttpClient> client;
};
std::vector<RegistryEntry>& Registry()
{
    static std::vector<RegistryEntry> entries;
    return entries;
}

void Check(CURLcode code)
{
    if (code != CURLE_OK)
        throw std::invalid_argument(curl_easy_strerror(code));
}

} // namespace

// Adapts `RefuseHop` to the two callback signatures libcurl expects. Both receive the Transfer
// that `Start` sets as their user data.
struct HopCheck {
    static curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address)
    {
        if (HttpClient::RefuseHop(*static_cast<Transfer*>(user)))
            return CURL_SOCKET_BAD;
        return ::socket(address->family, address->socktype, address->protocol);
    }

    static int Prerequest(void* user, char*, char*, int, int)
    {
        return HttpClient::RefuseHop(*static_cast<Transfer*>(user)) ? CURL_PREREQFUNC_ABORT
                                                                    : CURL_PREREQFUNC_OK;
    }
};

bool HttpClient::RefuseHop(Transfer& t)
{
    char* hop = nullptr;
    if (!t._easy ||
        curl_easy_getinfo(static_cast<CURL*>(t._easy), CURLINFO_EFFECTIVE_URL, &hop) != CURLE_OK || !hop)
        return false;
    if (MayRedirect(t._spec.url, hop))
        return false;
    t._hopRefused = true;
    return true;
}

size_t HttpClient::OnHeader(char* data, size_t size, size_t count, void* user)
{
    static_cast<Transfer*>(user)->HeaderLine(std::string_view(data, size * count));
    // Any other count would make libcurl end the exchange.
    return size * count;
}

size_t HttpClient::OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    // A download whose owner has not taken what it holds waits; the transport keeps the bytes.
    if (t->MustWait()) {
        // `ResumeDrained` finds the transfer by this flag, and `Service` stops waiting on sockets
        // while one is set.
        t->_paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // Fewer bytes than given make the transport stop the exchange.
    return t->BodyData(data, size * count) ? size * count : 0;
}

HttpClient& HttpClient::Current()
{
    engine::Engine* e = engine::Engine::Current();
    if (!e)
        throw std::logic_error("HTTP needs a running engine");
    auto& registry = Registry();
    // Drops entries of ended clients first, so the list does not grow with each engine that comes
    // and goes.
    std::erase_if(registry, [](const RegistryEntry& r) { return r.client.expired(); });
    for (auto& r : registry)
        if (r.engine == e)
            if (auto c = r.client.lock())
                return *c;
    auto client = std::make_shared<HttpClient>();
    std::weak_ptr<HttpClient> weak = client;
    HttpClient* raw = client.get();
    // The closure holds the lasting shared pointer, which keeps the returned reference valid after
    // the local `client` goes. The registry's pointer is weak, so it does not prolong the client's
    // life.
    raw->_hook = e->AddFrameHook(engine::FramePhase::MainThread, [client] { client->Pump(); });
    registry.push_back({e, weak});
    return *raw;
}

HttpClient::HttpClient()
{
    GlobalInit();
    _multi = curl_multi_init();
    if (!_multi)
        throw std::runtime_error("Cannot create the HTTP transport");
}

HttpClient::~HttpClient()
{
    auto* multi = static_cast<CURLM*>(_multi);
    std::vector<std::shared_ptr<Transfer>> abandoned;
    for (auto& [raw, t] : _active) {
        // The copy keeps the transfer alive past `_active.clear()`, until its release callback
        // below has run.
        abandoned.push_back(t);
        curl_multi_remove_handle(multi, static_cast<CURL*>(t->_easy));
        curl_easy_cleanup(static_cast<CURL*>(t->_easy));
        curl_slist_free_all(static_cast<curl_slist*>(t->_headerList));
        t->_easy = nullptr;
        t->_headerList = nullptr;
        t->_client = nullptr;
        t->_outcome = TransferOutcome::Aborted;
    }
    _active.clear();
    // Comes after the loop because libcurl wants the easy handles removed and cleaned up before
    // their multi handle.
    curl_multi_cleanup(multi);
    // Request faces keep themselves alive while in flight; let them go. The transfers stay alive
    // in `abandoned` while their callbacks run.
    for (auto& t : abandoned) {
        t->onDone = nullptr;
        t->onProgress = nullptr;
        t->onFragmentsBetweenFrames = nullptr;
        // The slot is emptied before the call, so the release runs at most once and its captures
        // are freed right after it.
        if (auto release = std::exchange(t->onAbandoned, nullptr))
            release();
    }
}

void HttpClient::Start(const std::shared_ptr<Transfer>& transfer)
{
    Transfer& t = *transfer;
    if (t._easy || t.IsDone())
        throw std::logic_error("A request can be sent once");
    const TransferSpec& spec = t._spec;

    CURL* easy = curl_easy_init();
    if (!easy)
        throw std::runtime_error("Cannot create an HTTP request");
    curl_slist* list = nullptr;
    try {
        Check(curl_easy_setopt(easy, CURLOPT_URL, spec.url.c_str()));
        // Only web addresses: a URL from outside must not reach files or other protocols.
        Check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
        Check(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        Check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, spec.followRedirects ? 1L : 0L));
        Check(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L));
        Check(curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &HopCheck::OpenSocket));
        Check(curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &t));
        Check(curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &HopCheck::Prerequest));
        Check(curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t));
        Check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
        Check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
        Check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
        Check(curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 1L));

        // libcurl takes this limit in whole seconds, and 0 would switch it off. The value is
        // rounded and kept at 1 or more: 2.6 gives 3, 2.4 gives 2 and 0.2 gives 1. With the limit
        // of one byte per second, this ends an exchange that has gone quiet.
        const long stallSeconds = std::max(1L, static_cast<long>(_stallTimeout + 0.5));
        Check(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L));
        Check(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds));
        // Without a connect time-out of its own, a request gets the stall time: 60 seconds become
        // 60000 ms.
        Check(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                               spec.connectTimeoutMs > 0 ? spec.connectTimeoutMs : stallSeconds * 1000));
        if (spec.totalTimeoutMs > 0)
            Check(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, spec.totalTimeoutMs));

        if (spec.method == "GET") {
            Check(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L));
        } else {
            // This replaces only the verb on the request line. The POST fields set below still
            // supply the body, so PUT and PATCH send theirs the same way as POST.
            if (spec.method != "POST")
                Check(curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, spec.method.c_str()));
            // A request without content still says so with "Content-Length: 0".
            static const char kEmpty[] = "";
            const char* data =
                spec.body && !spec.body->empty() ? reinterpret_cast<const char*>(spec.body->data()) : kEmpty;
            // The size is given outright because libcurl would otherwise measure the data up to
            // its first NUL byte, cutting binary bodies short.
            Check(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                   static_cast<curl_off_t>(spec.body ? spec.body->size() : 0)));
            // libcurl keeps this pointer and does not copy the data, so the spec's body must stay
            // unchanged and alive until the easy handle is cleaned up.
            Check(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, data));
        }

        bool hasType = false;
        for (const auto& [name, value] : spec.headers.entries()) {
            // A throw from here lands in the catch below, which frees the partly built list and
            // the handle.
            HttpHeaders::Validate(name, value);
            hasType = hasType || HeaderNameEquals(name, "Content-Type");
            // "Name:" alone would remove the header, so an empty value goes out as "Name;".
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            list = curl_slist_append(list, line.c_str());
        }
        // The transport adds a form type to every body; only a caller's type goes out.
        if (!hasType && spec.method != "GET")
            list = curl_slist_append(list, "Content-Type:");
        // Removes the "Expect: 100-continue" header that libcurl may add to a larger body, and
        // with it the wait for an interim answer before the body goes out.
        list = curl_slist_append(list, "Expect:");
        Check(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list));

        if (spec.fragmentSize > 0)
            Check(curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kStreamReceiveBufferBytes));
        Check(curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader));
        Check(curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t));
        Check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody));
        Check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t));
        Check(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t._errorBuffer));
        // `Pump` reads this pointer back to get from a finished easy handle to its transfer.
        Check(curl_easy_setopt(easy, CURLOPT_PRIVATE, &t));
    } catch (...) {
        // The transfer's own fields are set only after the handle has joined the multi handle, so
        // a failed start leaves them untouched.
        curl_slist_free_all(list);
        curl_easy_cleanup(easy);
        throw;
    }

    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
        curl_slist_free_all(list);
        curl_easy_cleanup(easy);
        throw std::runtime_error("Cannot start the HTTP request");
    }
    t._easy = easy;
    // libcurl uses the list without copying it; it is freed only after the easy handle is cleaned
    // up.
    t._headerList = list;
    t._client = this;
    _active.emplace(&t, transfer);
}

void HttpClient::Cancel(Transfer& t)
{
    auto it = _active.find(&t);
    // Not in flight means it never started or has already ended. An outcome already reached is
    // kept.
    if (it == _active.end()) {
        if (!t.IsDone())
            t._outcome = TransferOutcome::Aborted;
        return;
    }
    // The map may hold the last shared pointer, and `t` is used to the end of the method.
    auto keep = it->second;
    _active.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(t._easy));
    curl_easy_cleanup(static_cast<CURL*>(t._easy));
    curl_slist_free_all(static_cast<curl_slist*>(t._headerList));
    t._easy = nullptr;
    t._headerList = nullptr;
    t._client = nullptr;
    t._outcome = TransferOutcome::Aborted;
    if (t._errorText.empty())
        t._errorText = "Request aborted";
}

void HttpClient::Poll(int timeoutMs)
{
    if (!_active.empty())
        curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, timeoutMs, nullptr);
}

bool HttpClient::Service(int timeoutMs, int extraFd)
{
    return Service(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs)),
                   extraFd);
}

bool HttpClient::Service(std::chrono::steady_clock::time_point deadline, int extraFd)
{
    using Clock = std::chrono::steady_clock;
    auto* multi = static_cast<CURLM*>(_multi);
    for (;;) {
        // Worked out anew on each round, so activity on the sockets does not push the deadline
        // back.
        const auto rest = deadline - Clock::now();
        if (rest <= Clock::duration::zero())
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(rest).count();
        curl_waitfd extra{};
        extra.fd = extraFd;
        extra.events = CURL_WAIT_POLLIN;
        const unsigned extraCount = extraFd >= 0 ? 1 : 0;
        StoreBetweenFrames();
        // Checked after the store because an owner that declines sets it. It stays set until
        // `Pump`, so a further call before the next frame returns here as well.
        if (_deliveryDue)
            return false;
        // A paused download waits for its owner's next frame: nothing to receive until then.
        const bool paused =
            std::any_of(_active.begin(), _active.end(), [](const auto& a) { return a.second->_paused; });
        // One paused transfer is enough to hold back receiving for all of them until the deadline
        // or input on `extraFd`.
        if (_active.empty() || paused) {
            if (extraFd < 0) {
                std::this_thread::sleep_until(deadline);
                return false;
            }
            pollfd fd{extraFd, POLLIN, 0};
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(rest).count();
            // `ppoll` takes seconds and nanoseconds apart, which keeps the part below a
            // millisecond: 1.5 s becomes 1 and 500000000.
            const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            return ::ppoll(&fd, 1, &timeout, nullptr) > 0;
        }
        // The transport waits in whole milliseconds; the caller sleeps what is left of the last.
        if (left <= 0)
            return false;
        // With 16.7 ms to go this waits at most 16; the next round finds 0.7 ms, which counts as
        // 0, and returns.
        curl_multi_poll(multi, extraCount ? &extra : nullptr, extraCount, static_cast<int>(left), nullptr);
        // While `_pumping` is set libcurl is at work further up the stack, and it must not be
        // entered again from one of its own callbacks.
        if (!_pumping) {
            int running = 0;
            curl_multi_perform(multi, &running);
            StoreBetweenFrames();
            // An ended transfer waits for the frame's pump: let the frame come now.
            if (running < static_cast<int>(_active.size())) {
                // With three transfers active and two still running, one has ended. Its message
                // stays queued in libcurl for `Pump` to read.
                _deliveryDue = true;
                return false;
            }
        }
        if (extraCount && (extra.revents & CURL_WAIT_POLLIN))
            return true;
    }
}

void HttpClient::StoreBetweenFrames()
{
    // Gathered first, since an owner's callback may change `_active` and break a walk over the
    // map.
    std::vector<std::shared_ptr<Transfer>> storing;
    for (auto& [raw, t] : _active)
        if (t->onFragmentsBetweenFrames && t->HasFragments() && t->_outcome == TransferOutcome::Pending)
            storing.push_back(t);
    if (storing.empty())
        return;
    for (auto& t : storing) {
        // An earlier owner in this round may have cancelled this transfer or cleared its callback.
        if (!_active.count(t.get()) || !t->onFragmentsBetweenFrames)
            continue;
        bool took = false;
        engine::Engine::Guard(nullptr, [&] { took = t->onFragmentsBetweenFrames(); });
        // Once per transfer, so an owner that keeps declining does not make the frames run on.
        if (!took && !t->_storeDeclined) {
            t->_storeDeclined = true;
            _deliveryDue = true;
        }
    }
    ResumeDrained();
}

void HttpClient::ResumeDrained()
{
    for (auto& [raw, t] : _active) {
        if (t->_paused && !t->MustWait() && t->_easy) {
            // Cleared before the call because unpausing can deliver the kept bytes at once through
            // `OnBody`, which may set the flag again.
            t->_paused = false;
            curl_easy_pause(static_cast<CURL*>(t->_easy), CURLPAUSE_CONT);
        }
    }
}

void HttpClient::Pump()
{
    // Cleared even when nothing is active, or `Service` would go on returning early.
    _deliveryDue = false;
    if (_pumping || _active.empty())
        return;
    _pumping = true;
    auto* multi = static_cast<CURLM*>(_multi);
    int running = 0;
    curl_multi_perform(multi, &running);

    // The result codes are copied out because a libcurl message does not outlive the removal of
    // its handle, which `Finish` does.
    std::vector<std::pair<std::shared_ptr<Transfer>, CURLcode>> finished;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        auto it = _active.find(raw);
        if (it != _active.end())
            finished.emplace_back(it->second, msg->data.result);
    }

    // Progress first, so a listener sees the last fragments before the end.
    std::vector<std::shared_ptr<Transfer>> progressed;
    for (auto& [raw, t] : _active)
        if (t->_progressed)
            progressed.push_back(t);
    // libcurl's own work is over here, so a callback below may enter `Pump` or `Service` again.
    _pumping = false;

    for (auto& t : progressed) {
        // Reset before the callback, so progress noted while it runs is kept for the next frame.
        t->_progressed = false;
        if (t->_outcome == TransferOutcome::Pending && t->onProgress)
            engine::Engine::Guard(nullptr, t->onProgress);
    }
    // A callback before this one may have cancelled the transfer; without the check, `_active.at`
    // in `Finish` would throw.
    for (auto& [t, code] : finished)
        if (_active.count(t.get()))
            Finish(*t, code);
    ResumeDrained();
}

void HttpClient::Finish(Transfer& t, int curlCode)
{
    // Holds the transfer once it leaves the map, through onDone and to the end of the method.
    auto keep = _active.at(&t);
    _active.erase(&t);
    auto* easy = static_cast<CURL*>(t._easy);
    auto code = static_cast<CURLcode>(curlCode);

    curl_off_t connectTime = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (status > 0)
        t._status = status;

    switch (code) {
    case CURLE_OK:
        t._outcome = TransferOutcome::Completed;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        // A connect time of 0 means no connection was made before the time ran out, so the two
        // kinds of time-out can be told apart.
        t._outcome = connectTime == 0 ? TransferOutcome::ConnectTimedOut : TransferOutcome::TimedOut;
        break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        t._outcome = TransferOutcome::ConnectFailed;
        break;
    case CURLE_BAD_CONTENT_ENCODING:
        t._outcome = TransferOutcome::DecodeFailed;
        break;
    default:
        // A connection reset after a 200 status line is ReceiveFailed; the same error before any
        // status is ConnectFailed.
        t._outcome = t._status > 0 ? TransferOutcome::ReceiveFailed : TransferOutcome::ConnectFailed;
        break;
    }
    // The refused hop ends the transfer with a connect or callback error; say what it was.
    if (t._hopRefused) {
        t._outcome = TransferOutcome::Refused;
        t._errorText = "Refused a redirect to a plain-http address";
    } else if (t._bodyTooLarge) {
        // `OnBody` reports a refused body to libcurl as a short write, so the plain code would say
        // only that writing failed.
        t._outcome = TransferOutcome::ReceiveFailed;
        t._errorText = "The answer is larger than " + std::to_string(t._spec.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK)
        t._errorText =
            t._errorBuffer[0] ? std::string(t._errorBuffer) : std::string(curl_easy_strerror(code));
    if (t._outcome == TransferOutcome::Completed)
        t.FlushFragment(true);

    // The times, status and error text have to be read before this point, as they come from the
    // easy handle or its buffer.
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(static_cast<curl_slist*>(t._headerList));
    t._easy = nullptr;
    t._headerList = nullptr;
    t._client = nullptr;

    if (t.onDone) {
        // Moved out so that whatever the callback captured is let go when it returns, even if the
        // transfer lives on.
        auto done = std::move(t.onDone);
        engine::Engine::Guard(nullptr, done);
    }
}

} // namespace platform::http

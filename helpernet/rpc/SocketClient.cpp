/*
 * Keeps one IPv4 TCP connection that carries framed requests, responses, events and pings. Connect
 * starts an I/O thread that resolves, connects and then loops: poll, flush waiting bytes, receive,
 * cut out whole frames, dispatch. Senders encode under one lock, try the socket at once and leave
 * the rest to that loop. A request parks its callbacks in a slot under its sequence number, and
 * either the response or a disconnect takes them out. Slot callbacks run after the lock is
 * released, and only the I/O thread closes the socket.
 */
#include "helpernet/rpc/SocketClient.h"

#include "helpernet/K4Logs.h"
#include "helpernet/NetErrorCode.h"
#include "helpernet/SocketException.h"
#include "helpernet/rpc/Encoder.h"
#include "helpernet/rpc/Protocol.h"
#include "helpernet/rpc/ProtocolException.h"
#include "helpernet/rpc/ThreadSafeEvent.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ZarvoHelper::Net {

// Held by shared_ptr so that queued main-loop work and late RPC answers can keep weak pointers to
// it and do nothing once the client is gone.
struct SocketClient::State : std::enable_shared_from_this<SocketClient::State> {
    std::string host;
    int port{0};

    // Guards everything below up to the read side: encoder and write buffer, sequence number,
    // slots, the socket with its connected flag, and the bytes waiting to be sent.
    std::mutex lock;
    std::vector<uint8_t> writeBuffer = std::vector<uint8_t>(kWriteBufferSize);
    // Writes straight into writeBuffer, so it must be declared after it: members are initialised
    // in declaration order.
    Encoder encoder{std::span<uint8_t>(writeBuffer)};
    uint16_t msgSeqId{0};
    // Indexed by sequence number; a filled slot means that request still waits for its answer.
    std::array<std::optional<ResponseSlot>, MAX_MSGS_QUEUE_LEN> slots;
    int fd{-1};
    // An eventfd that interrupts the I/O thread's poll. It is made on the first Connect and kept
    // across reconnects.
    int wakeFd{-1};
    bool connected{false};
    bool stopping{false};
    // Bytes the socket has not accepted yet. While any remain, ReadLoop also polls for POLLOUT.
    std::vector<uint8_t> outgoing;
    std::shared_ptr<RpcInvoker> rpc;
    std::thread io;

    // Touched only by the I/O thread.
    std::vector<uint8_t> readBuffer = std::vector<uint8_t>(kReadBufferSize);
    // Length of the incomplete frame kept at the start of readBuffer; the next recv appends there.
    // Connect resets it only after joining the old thread.
    size_t readOffset{0};

    ThreadSafeEvent<> connectedEvent;
    ThreadSafeEvent<> disconnectedEvent;
    ThreadSafeEvent<const ReceiveEventArgs&> receivedEvent;
    ThreadSafeEvent<const ErrorEventArgs&> errorEvent;

    std::shared_ptr<Log> log = K4Logs::Get().NetSocket;

    void Wake()
    {
        if (wakeFd >= 0) {
            uint64_t one = 1;
            // An eventfd takes exactly 8 bytes. The result can be ignored: a write refused because
            // the counter is full means the descriptor is already readable.
            [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
        }
    }

    // Raised on the main loop, and only while the client lives.
    void QueueError(ErrorEventArgs args)
    {
        std::weak_ptr<State> weak = weak_from_this();
        MainThreadQueue::DeferDone([weak, args = std::move(args)] {
            if (auto s = weak.lock())
                s->errorEvent.Raise(args);
        });
    }
    void QueueDisconnected()
    {
        std::weak_ptr<State> weak = weak_from_this();
        MainThreadQueue::DeferDone([weak] {
            if (auto s = weak.lock())
                s->disconnectedEvent.Raise();
        });
    }

    // Runs on any thread, and the connected flag lets only the first caller through, so one
    // connection queues one disconnected event. Waiting slots are emptied under the lock and
    // failed after it.
    void Disconnect()
    {
        std::vector<ResponseSlot> pending;
        {
            std::lock_guard guard(lock);
            if (!connected)
                return;
            connected = false;
            // Only shut down, not closed: the I/O thread may still be polling this descriptor, and
            // Run closes it after ReadLoop returns.
            if (fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
            outgoing.clear();
            for (auto& slot : slots)
                if (slot)
                    pending.push_back(std::move(*std::exchange(slot, std::nullopt)));
            Wake();
        }
        QueueDisconnected();
        NetError gone(NetErrorCode::Disconnect, "Disconnected");
        // Called without the lock, because onFail may send a new request, which takes the same
        // non-recursive mutex.
        for (auto& slot : pending)
            slot.onFail(gone);
    }

    // Sends what is waiting, as far as the socket takes it. Under the lock.
    bool FlushLocked()
    {
        while (!outgoing.empty()) {
            // MSG_NOSIGNAL makes a closed peer show up as an error return instead of a SIGPIPE
            // that would end the process.
            ssize_t n = ::send(fd, outgoing.data(), outgoing.size(), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return true;
                if (errno == EINTR)
                    continue;
                return false;
            }
            // A send may take only part: of 10 waiting bytes with 4 accepted, 6 stay at the front
            // for the next round.
            outgoing.erase(outgoing.begin(), outgoing.begin() + n);
        }
        return true;
    }

    // Under the lock; false when the client is not connected.
    bool SendLocked(std::span<const uint8_t> bytes, bool& failed)
    {
        failed = false;
        if (fd < 0 || !connected)
            return false;
        // Appending behind older bytes keeps frames whole and in order even when an earlier one is
        // only half sent.
        outgoing.insert(outgoing.end(), bytes.begin(), bytes.end());
        if (!FlushLocked())
            failed = true;
        else if (!outgoing.empty())
            Wake();
        return true;
    }

    void Send(std::span<const uint8_t> bytes)
    {
        bool sent, failed;
        {
            std::lock_guard guard(lock);
            sent = SendLocked(bytes, failed);
        }
        // Handled after the guard's scope ends, since Disconnect locks the same mutex.
        if (!sent)
            QueueError(ErrorEventArgs(NetErrorCode::Disconnect, "Disconnected while processing"));
        else if (failed)
            Disconnect();
    }

    void SendResponse(uint16_t seq, bool isError, const std::string& json)
    {
        bool sent = false, failed = false;
        {
            std::lock_guard guard(lock);
            try {
                encoder.Reset();
                // The body goes first, after room for the header, because its length is known only
                // once it is written. For the json "{}" the body is 2 + 2 + 2 + 2 + 2 = 10 bytes,
                // so size is 16 and the header says 10.
                encoder.Seek(Protocol::HEADER_SIZE);
                encoder.WriteApiResponseMarker(seq).WriteUInt16(isError ? 1 : 0).WriteString(json);
                // Must be read before seeking back, which resets the position.
                size_t size = encoder.Position();
                encoder.Seek(0);
                encoder.WriteGeneralMarker(static_cast<uint32_t>(size - Protocol::HEADER_SIZE));
                sent = SendLocked(std::span<const uint8_t>(writeBuffer.data(), size), failed);
            } catch (const ProtocolException& e) {
                log->Error(e);
                return;
            }
        }
        if (!sent)
            QueueError(ErrorEventArgs(NetErrorCode::Disconnect, "Disconnected while processing"));
        else if (failed)
            Disconnect();
    }

    // Routes one payload by its leading u16 on the I/O thread. Whatever it throws reaches
    // TakeFrames, which ends the connection.
    void Dispatch(std::span<const uint8_t> payload)
    {
        Decoder d(payload);
        uint16_t type = d.ReadUInt16();
        if (type == Protocol::API_RESPONSE_MARKER) {
            uint16_t seq = d.ReadUInt16();
            // The number comes from the peer and indexes slots, so it is checked before use.
            if (seq >= MAX_MSGS_QUEUE_LEN)
                throw ProtocolException("Bad response sequence number " + std::to_string(seq));
            std::optional<ResponseSlot> slot;
            {
                std::lock_guard guard(lock);
                // Taken out: a replayed response finds the slot empty and calls nothing.
                slot = std::exchange(slots[seq], std::nullopt);
            }
            if (!slot)
                return;
            try {
                slot->onResponse(d);
            } catch (const std::exception& e) {
                // The slot is already taken out, so Disconnect can no longer fail it; the
                // requester is told here before the error goes on to end the connection.
                slot->onFail(NetError(e));
                throw;
            }
            return;
        }
        if (type == Protocol::API_REQUEST_MARKER || type == Protocol::EVENT_MARKER) {
            std::shared_ptr<RpcInvoker> invoker;
            {
                std::lock_guard guard(lock);
                // Copies the pointer so that the request is decoded without holding the lock.
                invoker = rpc;
            }
            // No invoker exists until Invoker() is first called; requests and events that arrive
            // earlier are dropped.
            if (!invoker)
                return;
            if (type == Protocol::EVENT_MARKER) {
                invoker->ProcessEvent(d);
            } else {
                // The handler may answer long after this call, so the sender must not keep the
                // state alive.
                std::weak_ptr<State> weak = weak_from_this();
                invoker->ProcessApiRequest(d, [weak](uint16_t seq, bool isError, const std::string& json) {
                    if (auto s = weak.lock())
                        s->SendResponse(seq, isError, json);
                });
            }
            return;
        }
        receivedEvent.Raise(ReceiveEventArgs{d.Rest()});
    }

    // Takes the whole frames at the start of the read buffer; false ends the connection.
    bool TakeFrames(size_t total)
    {
        size_t pos = 0;
        try {
            while (total - pos >= 2) {
                const uint8_t* p = readBuffer.data() + pos;
                uint16_t marker = static_cast<uint16_t>(p[0] | (p[1] << 8));
                if (marker == Protocol::GENERAL_MARKER) {
                    // The header itself is incomplete; its bytes stay for the next recv.
                    if (total - pos < Protocol::HEADER_SIZE)
                        break;
                    uint32_t len = uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[4]) << 16 | uint32_t(p[5]) << 24;
                    // A frame that can never fit the read buffer is refused at once.
                    if (len == 0 || len > kReadBufferSize - Protocol::HEADER_SIZE)
                        throw ProtocolException("Bad payload len");
                    // The bytes 8C 00 05 00 00 00 mean marker 140 and length 5, so the frame needs
                    // 11 bytes; with fewer the loop stops and pos stays at its start.
                    if (total - pos - Protocol::HEADER_SIZE < len)
                        break;
                    // The payload is a view into readBuffer, so the leftover bytes may be moved
                    // down only after the loop.
                    Dispatch(std::span<const uint8_t>(p + Protocol::HEADER_SIZE, len));
                    pos += Protocol::HEADER_SIZE + len;
                } else if (marker == Protocol::PING_MARKER) {
                    // PONG_MARKER (142) in little-endian order; pings and pongs are bare markers
                    // without a length.
                    static constexpr uint8_t kPong[] = {0x8E, 0x00};
                    Send(kPong);
                    pos += 2;
                } else if (marker == Protocol::PONG_MARKER) {
                    pos += 2;
                } else {
                    throw ProtocolException("Bad marker");
                }
            }
        } catch (const std::exception& e) {
            log->Error(e);
            return false;
        }
        // Source and target can overlap, hence memmove. With 20 bytes received and 11 consumed, 9
        // move to the front and readOffset becomes 9.
        std::memmove(readBuffer.data(), readBuffer.data() + pos, total - pos);
        readOffset = total - pos;
        return true;
    }

    // Tries the host as a dotted IPv4 address first, which needs no lookup; otherwise takes the
    // first IPv4 result of a blocking getaddrinfo.
    static std::optional<in_addr> Resolve(const std::string& host, std::string& error)
    {
        in_addr addr{};
        if (::inet_pton(AF_INET, host.c_str(), &addr) == 1)
            return addr;
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
        if (rc != 0 || !found) {
            error = SocketException::HostNotFound(host).what();
            return std::nullopt;
        }
        // Copied out before the list is freed, as found points into it.
        addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
        return addr;
    }

    // Waits for the socket (and the wake-up) on the I/O thread; false when asked to stop.
    bool Wait(int sock, short events, short& revents)
    {
        pollfd fds[2] = {{sock, events, 0}, {wakeFd, POLLIN, 0}};
        while (true) {
            // No timeout: only socket activity or Wake ends the wait.
            int rc = ::poll(fds, 2, -1);
            if (rc < 0 && errno == EINTR)
                continue;
            // Reading resets the counter; otherwise each later poll would return at once.
            if (fds[1].revents & POLLIN) {
                uint64_t v;
                [[maybe_unused]] ssize_t n = ::read(wakeFd, &v, sizeof v);
            }
            // Can be 0 when only the wake-up fired. True therefore does not mean the socket is
            // ready, and callers recheck their own state.
            revents = fds[0].revents;
            return rc >= 0;
        }
    }

    // The I/O thread's body, covering one connection from lookup to close. The callback is queued
    // to the main loop with an error, or with none once connected; a stop during the connect ends
    // the thread without calling it.
    void Run(Callback<NetError> callback)
    {
        auto fail = [&](NetError err, bool raiseError) {
            if (raiseError)
                QueueError(ErrorEventArgs(err));
            if (callback)
                MainThreadQueue::DeferCallback<NetError>(callback, err);
        };
        std::string error;
        std::optional<in_addr> addr = Resolve(host, error);
        if (!addr) {
            // A failed lookup reaches only the callback; socket and connect failures also raise
            // the error event.
            fail(NetError(NetErrorCode::Exception, error), false);
            return;
        }
        int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (sock < 0) {
            fail(NetError(NetErrorCode::Convert(SocketException::FromErrno("socket", errno)), "Cannot connect"), true);
            return;
        }
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(port));
        sa.sin_addr = *addr;
        int rc = ::connect(sock, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        int err = rc == 0 ? 0 : errno;
        // The socket is non-blocking, so a connect normally finishes later: it is over when poll
        // reports the socket, and SO_ERROR then holds the outcome, 0 for success.
        if (err == EINPROGRESS) {
            short revents = 0;
            while (true) {
                // Stopping is checked after each wake-up, so a client being destroyed does not
                // wait for the connect to time out.
                if (!Wait(sock, POLLOUT, revents) || Stopping()) {
                    ::close(sock);
                    return;
                }
                if (revents)
                    break;
            }
            socklen_t len = sizeof err;
            ::getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len);
        }
        if (err != 0) {
            ::close(sock);
            fail(NetError(NetErrorCode::Convert(SocketException::FromErrno("connect", err)), "Cannot connect"), true);
            return;
        }
        {
            std::lock_guard guard(lock);
            fd = sock;
            // Set before the event and the callback, so that their handlers can already send.
            connected = true;
        }
        connectedEvent.Raise();
        if (callback)
            MainThreadQueue::DeferCallback<NetError>(callback, std::nullopt);
        ReadLoop(sock);
        {
            std::lock_guard guard(lock);
            // Cleared under the lock before the close: the system may reuse the number at once,
            // and a sender must not write to a stranger's descriptor.
            fd = -1;
        }
        ::close(sock);
    }

    bool Stopping()
    {
        std::lock_guard guard(lock);
        return stopping;
    }

    // Leaves when the client is disconnected or stopping, when poll or the socket fails, or when
    // the peer closes or breaks the framing; Run then closes the socket.
    void ReadLoop(int sock)
    {
        while (true) {
            short events = POLLIN;
            {
                std::lock_guard guard(lock);
                // Checked on each round, because Disconnect and the destructor only set flags and
                // wake the poll.
                if (!connected || stopping)
                    return;
                if (!outgoing.empty())
                    events |= POLLOUT;
            }
            short revents = 0;
            if (!Wait(sock, events, revents))
                return;
            if (revents & POLLOUT) {
                bool ok;
                {
                    std::lock_guard guard(lock);
                    // Another thread may have disconnected during the wait; then there is nothing
                    // to flush, and the next round leaves.
                    ok = !connected || FlushLocked();
                }
                if (!ok) {
                    Disconnect();
                    return;
                }
            }
            if (revents & (POLLIN | POLLERR | POLLHUP)) {
                // There is room for at least one byte: TakeFrames refuses a frame larger than the
                // buffer, so an incomplete one cannot fill it. A zero-length recv would return 0
                // and look like a closed peer.
                ssize_t n = ::recv(sock, readBuffer.data() + readOffset, readBuffer.size() - readOffset, 0);
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                    continue;
                // Zero means the peer closed its side. Otherwise the total counts the kept bytes
                // too: 9 kept and 4 new give 13.
                if (n <= 0 || !TakeFrames(readOffset + static_cast<size_t>(n))) {
                    Disconnect();
                    return;
                }
            }
        }
    }
};

SocketClient::SocketClient(std::string host, int port) : _state(std::make_shared<State>())
{
    _state->host = std::move(host);
    _state->port = port;
}

// Stops and joins the I/O thread, so it must not run on that thread.
SocketClient::~SocketClient()
{
    {
        std::lock_guard guard(_state->lock);
        _state->stopping = true;
        if (_state->fd >= 0)
            ::shutdown(_state->fd, SHUT_RDWR);
        _state->Wake();
    }
    if (_state->io.joinable())
        _state->io.join();
    // Closed only after the join, as the thread polls this descriptor.
    if (_state->wakeFd >= 0)
        ::close(_state->wakeFd);
}

// Returns at once; the outcome arrives through the callback, which is not called when the client
// is already connected.
void SocketClient::Connect(Callback<NetError> callback)
{
    State& s = *_state;
    // A previous connection's thread has ended or is ending: the client was disconnected first.
    if (s.io.joinable()) {
        {
            std::lock_guard guard(s.lock);
            if (s.connected) {
                s.log->Warn("Connect while connected: disconnect first");
                return;
            }
            s.stopping = true;
            s.Wake();
        }
        // Assigning to a std::thread that is still joinable terminates the process, so the old one
        // is joined first. Connect must therefore not be called from that thread.
        s.io.join();
    }
    {
        std::lock_guard guard(s.lock);
        // Cleared only after the join, or the old thread could miss its request to stop.
        s.stopping = false;
        if (s.wakeFd < 0)
            s.wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    s.readOffset = 0;
    s.io = std::thread([state = _state, callback = std::move(callback)] { state->Run(callback); });
}

void SocketClient::Disconnect()
{
    _state->Disconnect();
}

bool SocketClient::IsConnected() const
{
    std::lock_guard guard(_state->lock);
    return _state->connected;
}

// Created on first use and never replaced, so the reference stays valid as long as the client.
RpcInvoker& SocketClient::Invoker()
{
    std::lock_guard guard(_state->lock);
    if (!_state->rpc)
        _state->rpc = std::make_shared<RpcInvoker>();
    return *_state->rpc;
}

// Frames the text as one whole payload with no byte count of its own: "abcd" becomes a 10-byte
// frame with length 4. A receiver that works like Dispatch takes its first two bytes as the type.
void SocketClient::Send(std::string_view text)
{
    Encoder frame(Protocol::HEADER_SIZE + text.size());
    if (Protocol::HEADER_SIZE + text.size() > kWriteBufferSize)
        throw ProtocolException("The frame does not fit the write buffer");
    frame.WriteGeneralMarker(static_cast<uint32_t>(text.size()));
    std::memcpy(frame.GetBuffer().data() + Protocol::HEADER_SIZE, text.data(), text.size());
    // Sends the whole buffer rather than Written(), because memcpy does not move the position past
    // the header.
    _state->Send(frame.GetBuffer());
}

// Adds no framing: the caller passes complete frames.
void SocketClient::Send(std::span<const uint8_t> bytes)
{
    _state->Send(bytes);
}

// The frame is encoded before the slot is stored and the number advanced, so an encoding error
// leaves both as they were. Without dataJson no argument text is written at all, not even an empty
// one.
void SocketClient::RequestInternal(std::string_view method, std::optional<std::string> dataJson, ResponseSlot slot)
{
    State& s = *_state;
    bool failed = false;
    std::optional<NetError> refused;
    {
        std::lock_guard guard(s.lock);
        if (s.fd < 0 || !s.connected) {
            refused = NetError(NetErrorCode::Disconnect, "Disconnected while processing");
        } else if (s.slots[s.msgSeqId]) {
            // Never replace a callback that still waits for its answer.
            refused = NetError(NetErrorCode::Internal, "Too many requests waiting for an answer");
        } else {
            // Throws ProtocolException to the caller when the frame does not fit; nothing changes.
            s.encoder.Reset();
            s.encoder.Seek(Protocol::HEADER_SIZE);
            s.encoder.WriteApiRequestMarker(s.msgSeqId, method);
            if (dataJson)
                s.encoder.WriteString(*dataJson);
            size_t size = s.encoder.Position();
            s.encoder.Seek(0);
            s.encoder.WriteGeneralMarker(static_cast<uint32_t>(size - Protocol::HEADER_SIZE));
            // Stored before the send, so that neither a quick response nor a disconnect can miss
            // it.
            s.slots[s.msgSeqId] = std::move(slot);
            // Wraps to 0 after 1023. A number is reused only once its slot is empty, so the oldest
            // unanswered request blocks new ones when its turn comes round.
            s.msgSeqId = static_cast<uint16_t>((s.msgSeqId + 1) & 0x3FF);
            s.SendLocked(std::span<const uint8_t>(s.writeBuffer.data(), size), failed);
        }
    }
    if (refused) {
        if (std::string_view(*refused->code) == NetErrorCode::Disconnect)
            s.QueueError(ErrorEventArgs(*refused));
        // The slot is still whole here, because it is moved from only in the branch that accepts
        // the request.
        slot.onFail(*refused);
        return;
    }
    // Disconnect also fails the slot just stored, so the requester hears of the failed send
    // through onFail.
    if (failed)
        s.Disconnect();
}

engine::Connection SocketClient::OnConnected(std::function<void()> handler)
{
    return _state->connectedEvent.Connect(std::move(handler));
}

engine::Connection SocketClient::OnDisconnected(std::function<void()> handler)
{
    return _state->disconnectedEvent.Connect(std::move(handler));
}

engine::Connection SocketClient::OnReceived(std::function<void(const ReceiveEventArgs&)> handler)
{
    return _state->receivedEvent.Connect(std::move(handler));
}

engine::Connection SocketClient::OnError(std::function<void(const ErrorEventArgs&)> handler)
{
    return _state->errorEvent.Connect(std::move(handler));
}

// Gives the first IPv4 address that this machine's own host name resolves to, or none when either
// step fails. The lookup can block.
std::optional<std::string> SocketClient::GetIpAddress()
{
    char name[256] = {};
    // Leaves the last byte of the zeroed array alone, so the name ends in a null even if it is cut
    // short.
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    ::freeaddrinfo(found);
    return std::string(text);
}

} // namespace ZarvoHelper::Net

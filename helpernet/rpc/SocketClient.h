#pragma once

#include "helpernet/Callback.h"
#include "helpernet/MainThreadQueue.h"
#include "helpernet/NetError.h"
#include "helpernet/rpc/Decoder.h"
#include "helpernet/rpc/ErrorEventArgs.h"
#include "helpernet/rpc/ReceiveEventArgs.h"
#include "helpernet/rpc/RpcInvoker.h"

#include "engine/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ZarvoHelper::Net {

// One TCP connection to an RPC server: frames the byte stream, answers pings, sends requests and
// matches their responses by sequence number, and hands incoming requests and events to its
// invoker. Socket work runs on the client's own I/O thread (name lookup included, so the main
// loop never blocks); callbacks, Error and Disconnected reach the main loop through
// MainThreadQueue, Connected and Received are raised on the I/O thread.
class SocketClient {
public:
    static constexpr size_t kReadBufferSize = 0x80000;
    static constexpr size_t kWriteBufferSize = 10240;
    static constexpr uint16_t MAX_MSGS_QUEUE_LEN = 1024;

    SocketClient(std::string host, int port);
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    void Connect(Callback<NetError> callback = nullptr);
    // Pending requests complete with a "disconnect" error.
    void Disconnect();
    bool IsConnected() const;

    template <class T> void Serve(std::shared_ptr<T> api) { Invoker().Serve(std::move(api)); }

    // One data frame whose payload is the text's bytes. Throws ProtocolException when too large.
    void Send(std::string_view text);
    // Whole frames, sent unchanged.
    void Send(std::span<const uint8_t> bytes);
    void Send(std::span<const uint8_t> bytes, size_t offset, size_t size) { Send(bytes.subspan(offset, size)); }

    template <class TErr = std::map<std::string, std::string>, class TRes = std::map<std::string, std::string>>
    void Request(std::string_view method, Callback<TErr, TRes> callback)
    {
        RequestInternal(method, std::nullopt, MakeSlot<TErr, TRes>(std::move(callback)));
    }
    template <class TErr> void Request(std::string_view method, Callback<TErr> callback)
    {
        RequestInternal(method, std::nullopt, MakeSlot<TErr, JsonValue>(Drop<TErr>(std::move(callback))));
    }
    template <class TData, class TErr, class TRes>
    void Request(std::string_view method, const TData& data, Callback<TErr, TRes> callback)
    {
        RequestInternal(method, JSON::Serialize(data), MakeSlot<TErr, TRes>(std::move(callback)));
    }
    template <class TData, class TErr> void Request(std::string_view method, const TData& data, Callback<TErr> callback)
    {
        RequestInternal(method, JSON::Serialize(data), MakeSlot<TErr, JsonValue>(Drop<TErr>(std::move(callback))));
    }

    [[nodiscard]] engine::Connection OnConnected(std::function<void()> handler);
    [[nodiscard]] engine::Connection OnDisconnected(std::function<void()> handler);
    [[nodiscard]] engine::Connection OnReceived(std::function<void(const ReceiveEventArgs&)> handler);
    [[nodiscard]] engine::Connection OnError(std::function<void(const ErrorEventArgs&)> handler);

    // The first IPv4 address of this host's own name, or none.
    static std::optional<std::string> GetIpAddress();

    // What a response slot does with its response, or with the end of the connection.
    struct ResponseSlot {
        std::function<void(Decoder&)> onResponse;
        std::function<void(const NetError&)> onFail;
    };

private:
    struct State;

    RpcInvoker& Invoker();
    void RequestInternal(std::string_view method, std::optional<std::string> dataJson, ResponseSlot slot);

    template <class TErr> static std::optional<TErr> ErrorAs(const NetError& e)
    {
        if constexpr (std::is_same_v<TErr, NetError>) {
            return e;
        } else {
            try {
                return JSON::Deserialize<TErr>(JSON::Serialize(e));
            } catch (const std::exception&) {
                return TErr{};
            }
        }
    }
    template <class TErr> static Callback<TErr, JsonValue> Drop(Callback<TErr> callback)
    {
        if (!callback)
            return nullptr;
        return [callback](std::optional<TErr> err, std::optional<JsonValue>) { callback(std::move(err)); };
    }
    template <class TErr, class TRes> static ResponseSlot MakeSlot(Callback<TErr, TRes> callback)
    {
        ResponseSlot slot;
        slot.onResponse = [callback](Decoder& d) {
            uint16_t flag = d.ReadUInt16();
            std::optional<TErr> err;
            std::optional<TRes> res;
            if (flag != 0) {
                // An unreadable error is a dispatch failure: it ends the connection.
                err = d.ReadJson<TErr>();
                if (!err)
                    err = TErr{};
            } else {
                try {
                    res = d.ReadJson<TRes>();
                } catch (const std::exception&) {
                    res.reset();
                }
            }
            if (callback)
                MainThreadQueue::DeferCallback<TErr, TRes>(callback, std::move(err), std::move(res));
        };
        slot.onFail = [callback](const NetError& e) {
            if (callback)
                MainThreadQueue::DeferCallback<TErr, TRes>(callback, ErrorAs<TErr>(e), std::nullopt);
        };
        return slot;
    }

    std::shared_ptr<State> _state;
};

} // namespace ZarvoHelper::Net

#pragma once

#include "helpernet/Callback.h"
#include "helpernet/json/JSON.h"
#include "helpernet/reflect/RpcMethodInfo.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ZarvoHelper::Net {

class Decoder;

// The serving half of the socket RPC: the explicitly registered handlers of one API object
// (NetMethod and NetEvent registrations of its type), found by case-insensitive name. Arguments
// are decoded on the receiving thread; handlers run on the main loop.
class RpcInvoker {
public:
    struct Rpc {
        std::weak_ptr<void> target;
        const RpcMethodInfo* method{nullptr};
    };
    // Sends one response frame for a request's sequence number.
    using ResponseSender = std::function<void(uint16_t seq, bool isError, const std::string& json)>;

    // Replaces every earlier registration. Throws std::invalid_argument on names that repeat
    // case-insensitively.
    template <class T> void Serve(std::shared_ptr<T> target)
    {
        ServeMethods(std::weak_ptr<void>(std::static_pointer_cast<void>(target)), TypeRegistry::Of<T>().Methods);
    }

    // Throws std::invalid_argument "rcp {name} doesn't exist".
    Rpc Lookup(std::string_view name) const;
    // Calls a handler with trees as its arguments; the callback gets the answer's trees.
    void Invoke(std::string_view name, const std::vector<JsonValue>& args, Callback<JsonValue, JsonValue> callback);
    void InvokeInternal(const Rpc& rpc, const std::vector<JsonValue>& args, RpcResponder responder);

    // The decoder stands after the payload's type. Throws on an unknown method or a bad body.
    void ProcessApiRequest(Decoder& decoder, ResponseSender sender);
    void ProcessEvent(Decoder& decoder);

private:
    void ServeMethods(std::weak_ptr<void> target, const std::vector<RpcMethodInfo>& methods);
    static std::vector<JsonValue> ReadArgs(Decoder& decoder, size_t count);

    mutable std::mutex _lock;
    std::shared_ptr<const std::map<std::string, Rpc>> _rpcs{std::make_shared<std::map<std::string, Rpc>>()};
};

} // namespace ZarvoHelper::Net

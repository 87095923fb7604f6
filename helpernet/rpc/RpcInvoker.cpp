/*
 * Turns a request or event payload into a handler call on the main loop. The payload is read in
 * wire order: sequence number (requests only), name, then as many JSON texts as the found method
 * declares. Bind joins the arguments, target and responder into one callable, which is queued. The
 * method table is replaced whole under the lock, so a lookup in progress keeps the table it
 * started with.
 */
#include "helpernet/rpc/RpcInvoker.h"

#include "helpernet/MainThreadQueue.h"
#include "helpernet/rpc/Decoder.h"

#include <stdexcept>

namespace ZarvoHelper::Net {

namespace {

// Makes the key for both storing and finding. The unsigned cast keeps bytes above 0x7F within the
// range tolower accepts.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

void RpcInvoker::ServeMethods(std::weak_ptr<void> target, const std::vector<RpcMethodInfo>& methods)
{
    auto rpcs = std::make_shared<std::map<std::string, Rpc>>();
    for (const RpcMethodInfo& m : methods) {
        // The table keeps a pointer to the method, so the vector passed in must outlive it; Serve
        // passes the registry's, which is never emptied.
        if (!rpcs->emplace(Lower(m.Name), Rpc{target, &m}).second)
            throw std::invalid_argument("rcp " + m.Name + " is registered twice");
    }
    std::lock_guard lock(_lock);
    _rpcs = std::move(rpcs);
}

RpcInvoker::Rpc RpcInvoker::Lookup(std::string_view name) const
{
    std::shared_ptr<const std::map<std::string, Rpc>> rpcs;
    {
        std::lock_guard lock(_lock);
        rpcs = _rpcs;
    }
    auto it = rpcs->find(Lower(name));
    if (it == rpcs->end())
        throw std::invalid_argument("rcp " + std::string(name) + " doesn't exist");
    return it->second;
}

void RpcInvoker::Invoke(std::string_view name, const std::vector<JsonValue>& args,
                        Callback<JsonValue, JsonValue> callback)
{
    RpcResponder responder;
    if (callback)
        responder = [callback](bool isError, const std::string& json) {
            JsonValue tree = json.empty() ? JsonValue() : JSON::Deserialize(json);
            if (isError)
                callback(tree, std::nullopt);
            else
                callback(std::nullopt, tree);
        };
    InvokeInternal(Lookup(name), args, std::move(responder));
}

void RpcInvoker::InvokeInternal(const Rpc& rpc, const std::vector<JsonValue>& args, RpcResponder responder)
{
    // Bind runs on the calling thread; only the callable it returns waits for the main loop.
    std::function<void()> call = rpc.method->Bind(args, rpc.target, std::move(responder));
    MainThreadQueue::DeferDone(std::move(call));
}

std::vector<JsonValue> RpcInvoker::ReadArgs(Decoder& decoder, size_t count)
{
    std::vector<JsonValue> args;
    args.reserve(count);
    for (size_t i = 0; i < count; ++i)
        args.push_back(decoder.ReadJsonTree());
    return args;
}

void RpcInvoker::ProcessApiRequest(Decoder& decoder, ResponseSender sender)
{
    uint16_t seq = decoder.ReadUInt16();
    std::string name = decoder.ReadString();
    Rpc rpc = Lookup(name);
    // The payload carries no argument count, so the name must be resolved before the arguments can
    // be read.
    std::vector<JsonValue> args = ReadArgs(decoder, rpc.method->DecodedArgs);
    RpcResponder responder = [sender = std::move(sender), seq](bool isError, const std::string& json) {
        sender(seq, isError, json);
    };
    InvokeInternal(rpc, args, std::move(responder));
}

void RpcInvoker::ProcessEvent(Decoder& decoder)
{
    std::string name = decoder.ReadString();
    Rpc rpc = Lookup(name);
    std::vector<JsonValue> args = ReadArgs(decoder, rpc.method->DecodedArgs);
    // An event has no sequence number to answer, hence the null responder.
    InvokeInternal(rpc, args, nullptr);
}

} // namespace ZarvoHelper::Net

/*
 * Drives the RPC decoder over one payload of arbitrary bytes; ProtocolException and JsonException
 * count as a proper refusal, and any other exception escapes and fails the run.
 */
#include "helpernet/json/JsonException.h"
#include "helpernet/rpc/Decoder.h"
#include "helpernet/rpc/ProtocolException.h"

#include <cstddef>
#include <cstdint>

// One payload as the socket client dispatches it: type, then the body by type.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZarvoHelper::Net;
    Decoder d(std::span<const uint8_t>(data, size));
    try {
        uint16_t type = d.ReadUInt16();
        // Type 151 carries a number then a string, 152 two numbers, 150 just a string; other types
        // go straight to the trees.
        if (type == 151 || type == 152)
            d.ReadUInt16();
        if (type == 150 || type == 151)
            d.ReadString();
        if (type == 152)
            d.ReadUInt16();
        while (!d.IsEmpty())
            d.ReadJsonTree();
    } catch (const ProtocolException&) {
    } catch (const JsonException&) {
    }
    return 0;
}

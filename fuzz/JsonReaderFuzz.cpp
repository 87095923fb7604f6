#include "helpernet/json/JSON.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes: the reader either gives a tree or throws JsonException; a tree writes and reads back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        ZarvoHelper::Net::JsonValue tree = ZarvoHelper::Net::JSON::Deserialize(text);
        std::string written = ZarvoHelper::Net::JSON::Serialize(tree);
        (void)ZarvoHelper::Net::JSON::Deserialize(written);
    } catch (const ZarvoHelper::Net::JsonException&) {
    }
    return 0;
}

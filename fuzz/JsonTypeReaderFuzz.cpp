/*
 * Runs the same arbitrary text through the typed JSON reader twice, first into a record of mixed
 * member types, then into a list of a record that nests itself. Each Describe ties JSON names to
 * member pointers. The values read are dropped, so what is tested is the reading itself: a
 * JsonException is an accepted end, while any other exception escapes and fails the run.
 */
#include "helpernet/json/JSONTypeDeserializer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Members of every kind the direct reader treats apart.
struct Inner {
    int32_t N{0};
    // A list of its own type lets the input choose how deep the reader has to recurse.
    std::vector<Inner> Children;
    static void Describe(ZarvoHelper::TypeBuilder<Inner>& b)
    {
        b.Property("N", &Inner::N).Property("Children", &Inner::Children);
    }
};

struct Target {
    std::string Text;
    bool Flag{false};
    int16_t Short{0};
    uint64_t Big{0};
    float Single{0};
    ZarvoHelper::Net::Decimal Money;
    ZarvoHelper::Net::DateTime When;
    std::optional<double> Maybe;
    std::vector<std::optional<std::string>> Names;
    Inner Nested;
    static void Describe(ZarvoHelper::TypeBuilder<Target>& b)
    {
        b.Property("Text", &Target::Text)
            .Property("Flag", &Target::Flag)
            .Property("Short", &Target::Short)
            .Property("Big", &Target::Big)
            .Property("Single", &Target::Single)
            .Property("Money", &Target::Money)
            .Property("When", &Target::When)
            .Property("Maybe", &Target::Maybe)
            .Property("Names", &Target::Names)
            .Property("Nested", &Target::Nested);
    }
};

} // namespace

// Any bytes: the direct reader either gives a value or throws JsonException.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)ZarvoHelper::Net::JSONTypeDeserializer(text).Deserialize<Target>();
    } catch (const ZarvoHelper::Net::JsonException&) {
    }
    // Has its own try, so text refused for Target is still read with a list as the root.
    try {
        (void)ZarvoHelper::Net::JSONTypeDeserializer(text).Deserialize<std::vector<Inner>>();
    } catch (const ZarvoHelper::Net::JsonException&) {
    }
    return 0;
}

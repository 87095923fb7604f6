#include "platform/culture/DateTime.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Any bytes as a ".zarvo" cache file: header, checksum and payload are checked, and the payload is
// decoded into a model-shaped record or refused; never a crash, a hang or a stack overflow. Inputs
// that pass the checksum are rare by chance, so each input is also tried as a payload in a frame of
// its own.
namespace {

struct Item {
    int32_t DatabaseId{0};
    std::string Title;
    std::vector<int64_t> Values;
    VOXLA_RECORD(Item, VOXLA_FIELD(DatabaseId), VOXLA_FIELD(Title), VOXLA_FIELD(Values))
};

struct Model {
    std::vector<std::shared_ptr<Item>> Items;
    std::map<std::string, std::vector<std::string>> Lists;
    std::shared_ptr<Item> Current;
    platform::DateTime When{};
    double Ratio{0};
    bool Flag{false};
    VOXLA_RECORD(Model, VOXLA_FIELD(Items), VOXLA_FIELD(Lists), VOXLA_FIELD(Current), VOXLA_FIELD(When),
                 VOXLA_FIELD(Ratio), VOXLA_FIELD(Flag))
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    Model asFile;
    (void)platform::ObjectGraphSerializer::Decode(bytes, asFile);
    Model asPayload;
    auto framed =
        platform::ObjectGraphSerializer::Frame(Model::RecordName, std::vector<uint8_t>(data, data + size));
    if (platform::ObjectGraphSerializer::Decode(framed, asPayload))
        (void)platform::ObjectGraphSerializer::Encode(asPayload);
    return 0;
}
